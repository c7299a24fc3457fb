// poolstate: creates a set-up state file, shows one, changes single elements.
// Exit status 0 when done, 2 when the command line or the file is refused,
// 1 for any other failure; every message is one line on standard error.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "poolstate/pool_setup.h"
#include "poolstate/state_edit.h"
#include "poolstate/state_report.h"
#include "runtime/state_file.h"
#include "runtime/text.h"
#include "state/state_codec.h"

namespace fs = std::filesystem;
using namespace poolsheets;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;

constexpr const char* kHelp = R"(Usage:
  poolstate new FILE [--printer-type 1|2|3] [--port LPT1:|LPT2:] [--sample] [--force]
  poolstate show FILE [--json]
  poolstate set FILE NAME=VALUE ...
  poolstate --help | --version

new    Creates a set-up state file: stateReady -1, runMode 1, white on blue,
       every player number free, and the printer strings of the printer type
       (1 Epson and compatibles, 2 LaserJet Series II and compatibles,
       3 any other printer: form feeds only; default 3) for the port (default
       LPT1:). programPath is the directory of this program, where poolsheets
       and ZOV are installed beside it.
       --sample  a pool in week 5 of the 2026 season: 32 teams, 18 weeks of
                 games, 36 players; reports go to files in a reports/ folder
                 created beside FILE.
       --force   replaces an existing FILE (never one that a program holds).
show   Prints the settings, control values, texts, printer strings, active
       players and the schedule; --json prints the same as JSON. Reads without
       a lock, so it works on a file that poolsheets or ZOV holds.
set    Changes single elements, all of them or none:
         runMode, stateReady, printerType     whole numbers
         normalForeground 0..31, normalBackground 0..15
         programPath, dataFileName            texts
         cv.N       control value N, 0..70
         text.N     shared text N, 0..40
         printer.N  printer string N, 1..16 as in the printer-string table:
                    1 printerDevice, 2 startOfReport, 3 formFeed, ...,
                    16 endOfReport
       Texts, as show prints them: \e is ESC, \xHH any byte, \\ a backslash.
       Example: poolstate set pool.state cv.31=7 'printer.3=\x0C'

Exit status: 0 done, 2 command line or file refused, 1 other failures.
)";

int usage(const std::string& message) {
  std::cerr << "poolstate: " << message << " (poolstate --help shows the usage)\n";
  return kRefused;
}

int fail(int status, const std::string& message) {
  std::cerr << "poolstate: " << message << "\n";
  return status;
}

std::string formatError(const std::string& path, const StateFormatError& e) {
  // The codec's message names the element and the byte offset already.
  return path + ": not a usable state file: " + e.what();
}

// The directory of this executable, where poolsheets and ZOV live beside it.
std::string programDirectory(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  std::string dir = exe.parent_path().string();
  return dir.ends_with('/') ? dir : dir + "/";
}

std::optional<std::string> portName(std::string value) {
  value = runtime::upperCase(value);
  if (!value.ends_with(':')) value += ':';
  if (value == "LPT1:" || value == "LPT2:") return value;
  return std::nullopt;
}

int commandNew(const std::vector<std::string>& args, const char* argv0) {
  tools::PoolSetup setup;
  bool sample = false, force = false;
  std::optional<std::string> file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--sample") {
      sample = true;
    } else if (a == "--force") {
      force = true;
    } else if (a == "--printer-type") {
      auto v = value();
      if (!v || (*v != "1" && *v != "2" && *v != "3")) return usage("--printer-type takes 1, 2 or 3");
      setup.printerType = static_cast<PrinterType>((*v)[0] - '0');
    } else if (a == "--port") {
      auto v = value();
      auto port = v ? portName(*v) : std::nullopt;
      if (!port) return usage("--port takes LPT1: or LPT2:");
      setup.port = *port;
    } else if (a.starts_with("--")) {
      return usage("unknown option " + a);
    } else if (file) {
      return usage("new takes one FILE");
    } else {
      file = a;
    }
  }
  if (!file) return usage("new needs a FILE");

  const fs::path path = fs::absolute(*file).lexically_normal();
  setup.programPath = programDirectory(argv0);
  SharedState state = tools::newPoolState(setup);
  const fs::path reports = path.parent_path() / "reports";
  if (sample) tools::addSamplePool(state, reports.string() + "/");

  std::error_code ec;
  const bool exists = fs::exists(fs::symlink_status(*file, ec)) || fs::exists(*file, ec);
  if (exists && !force) return fail(kRefused, *file + ": already exists (--force replaces it)");
  bool created = false;
  if (!exists) {
    // "x": created here and now, never over a file that appeared meanwhile.
    std::FILE* f = std::fopen(file->c_str(), "wx");
    if (!f) return fail(kFailed, *file + ": cannot create: " + std::strerror(errno));
    std::fclose(f);
    created = true;
  }
  auto discard = [&] {
    if (created) fs::remove(*file, ec);
  };
  try {
    runtime::StateFile stateFile(*file, true);
    if (sample) {
      fs::create_directories(reports, ec);
      if (ec) {
        discard();
        return fail(kFailed, reports.string() + ": cannot create the reports folder: " + ec.message());
      }
    }
    try {
      stateFile.write(encodeState(state));
    } catch (const runtime::StateFileError& e) {
      discard();
      return fail(kFailed, e.what());
    }
  } catch (const runtime::StateFileError& e) {
    discard();
    return fail(kRefused, e.what());
  }
  std::cout << "poolstate: created " << *file << " (printer type " << static_cast<int>(setup.printerType) << ", "
            << printerTypeName(setup.printerType) << ", " << setup.port << ")";
  if (sample) std::cout << " with the sample pool; reports go to " << reports.string() << "/";
  std::cout << "\n";
  return kOk;
}

int commandShow(const std::vector<std::string>& args) {
  bool json = false;
  std::optional<std::string> file;
  for (const auto& a : args) {
    if (a == "--json") json = true;
    else if (a.starts_with("--")) return usage("unknown option " + a);
    else if (file) return usage("show takes one FILE");
    else file = a;
  }
  if (!file) return usage("show needs a FILE");
  std::error_code ec;
  if (!fs::exists(*file, ec)) return fail(kFailed, *file + ": no such file");
  SharedState state;
  try {
    runtime::StateFile stateFile(*file, false);
    state = decodeState(stateFile.read());
  } catch (const runtime::StateFileError& e) {
    return fail(kFailed, e.what());
  } catch (const StateFormatError& e) {
    return fail(kRefused, formatError(*file, e));
  }
  std::cout << (json ? tools::stateJson(state, *file) : tools::stateReport(state, *file));
  return kOk;
}

int commandSet(const std::vector<std::string>& args) {
  if (args.empty()) return usage("set needs a FILE");
  const std::string& file = args[0];
  std::vector<std::string> assignments(args.begin() + 1, args.end());
  if (assignments.empty()) return usage("set needs at least one NAME=VALUE");
  std::error_code ec;
  if (!fs::exists(file, ec)) return fail(kFailed, file + ": no such file");
  try {
    runtime::StateFile stateFile(file, true);
    SharedState state;
    try {
      state = decodeState(stateFile.read());
    } catch (const StateFormatError& e) {
      return fail(kRefused, formatError(file, e));
    }
    std::string error = tools::applyAssignments(state, assignments);
    if (!error.empty()) return fail(kRefused, file + ": " + error + "; nothing changed");
    try {
      stateFile.write(encodeState(state));
    } catch (const runtime::StateFileError& e) {
      return fail(kFailed, e.what());
    }
  } catch (const runtime::StateFileError& e) {
    return fail(kRefused, e.what());
  }
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      return kOk;
    }
    if (a == "--version") {
      std::cout << "poolstate " << POOLSHEETS_VERSION << "\n";
      return kOk;
    }
  }
  if (args.empty()) return usage("no command");
  const std::string command = args[0];
  args.erase(args.begin());
  try {
    if (command == "new") return commandNew(args, argv[0]);
    if (command == "show") return commandShow(args);
    if (command == "set") return commandSet(args);
  } catch (const std::exception& e) {
    return fail(kFailed, e.what());
  }
  return usage("unknown command " + command);
}
