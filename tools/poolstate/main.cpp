// poolstate: creates a set-up state file, shows one, changes single elements,
// and brings a season's schedule and players in and out as CSV.
// Exit status 0 when done, 2 when the command line, the state file or a CSV is
// refused, 1 for any other failure; every ending with another status than 0
// leaves one line on standard error that says why.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "poolstate/csv_files.h"
#include "poolstate/player_csv.h"
#include "poolstate/pool_setup.h"
#include "poolstate/scenarios_command.h"
#include "poolstate/schedule_csv.h"
#include "poolstate/scoring_commands.h"
#include "poolstate/state_edit.h"
#include "poolstate/state_report.h"
#include "poolstate/text_escapes.h"
#include "runtime/exit_status.h"
#include "runtime/state_file.h"
#include "runtime/text.h"
#include "state/settings.h"
#include "state/state_codec.h"

namespace fs = std::filesystem;
using namespace poolsheets;

namespace {

// The `if (int status = ...) return status;` pattern below relies on kOk being 0, the status of a
// finished run.
constexpr int kOk = runtime::exitStatus::done;
constexpr int kFailed = runtime::exitStatus::failed;
constexpr int kRefused = runtime::exitStatus::refused;

constexpr const char* kDescription = "The set-up and diagnostics tool of the pool's state file.";

// The usage notes CLI11 prints after the option list for --help: the commands, their ranges, field
// widths and exit statuses.
constexpr const char* kFooter = R"(
new    Creates a set-up state file: stateReady -1, runMode 1, white on blue,
       every player number free, and the printer strings of the printer type
       (1 Epson and compatibles, 2 LaserJet Series II and compatibles,
       3 any other printer: form feeds only; default 3) for the port (default
       LPT1:). programPath is the directory of this program, where poolsheets
       and ZOV are installed beside it. --sample makes it a pool in week 5 of
       the 2026 season with reports in a reports/ folder beside FILE.
show   Prints the settings, control values, texts, printer strings, active
       players and the schedule; --json prints the same as JSON. Reads without
       a lock, so it works on a file that poolsheets or ZOV holds.
set    Changes single elements, all of them or none:
         runMode, stateReady                  whole numbers
         printerType 1..3, normalForeground 0..31, normalBackground 0..15
         programPath, dataFileName            texts
         cv.N       control value N, 0..70, or its name: currentWeek (week)
                    1..weeksInSeason, weeksInSeason 1..21, slotsPerWeek 1..18,
                    highestPlayerNumber 1..99, listSequence and labelSequence
                    1..3, labelLines 4..14, paperSize 1..2, headingMethod
                    1..2, poolNumber, reportToFile; the money: weeklyFee,
                    firstPrizePercent, secondPrizePercent, thirdPrizePercent,
                    gamesRightOption and mondayTieOption (0 off, 1 on: the
                    sheets show their boxes), gamesRightOptionFee,
                    mondayTieOptionFee, tieBreakerRule, seasonPot, ...
         text.N     shared text N, 0..40, or reportTitle, reportDirectory
         printer.N  printer string N, 1..16 as in the printer-string table:
                    1 printerDevice, 2 startOfReport, 3 formFeed, ...,
                    16 endOfReport
       Texts, as show prints them: \e is ESC, \xHH any byte, \\ a backslash.
       Example: poolstate set pool.state week=6 'printer.3=\x0C'
import-schedule  Replaces the season's schedule from a CSV with the columns
       week, date (or gameday), away (or away_team, visitor), home (or
       home_team) and optionally time (or gametime), season and game_type.
       Team names print in 12 characters.
export-schedule  Writes week,date,day,time,away,home.
import-players   Adds players from a CSV whose columns are named as the
       player record's fields (as export-players writes them). A row of a
       player already in the pool (same number and name, or same name) is
       left alone; --replace updates it. Widths: firstName 10,
       middleInitial 1, lastName 15, addressLine1..3 25, homePhone and
       workPhone 16, notes 15, deptCode 5.
export-players   Writes every active player.
import-picks     A week's sheets: number (or firstName and lastName),
       g1..g18 (1 or A away, 2 or H home, or the team's name), p1..p18
       points, tieBreaker, gamesRightOption and mondayTieOption (X, Y, 1 or
       empty); the week is --week, else the week column, else the current
       week. export-picks writes the held week's sheets the same way.
import-results   Final scores of a published games file: week, away_team
       (or away), home_team (or home), away_score, home_score, and season
       and game_type (REG rows only) when there; --teams maps codes to names.
set-result FILE WEEK GAME 1|2|T|X|0, WEEK total N|none, WEEK tiebreaker G.
results [--json], close-week, reopen-week [--week N], clear-picks,
standings [--json], new-season: the week's scoring and the season.
scenarios [--json]  Who can still finish 1st, 2nd or 3rd in the held week,
       over every way the games left can end (a tie is not considered) and
       every tie-breaker total; with at most 4 games left, the ways to 1st
       in words.
CSV files are UTF-8 of at most 4 MiB. Texts take every character of code
page 437 (accented letters among them); --transliterate folds the
letters it lacks to ASCII, --truncate cuts texts longer than their field. Exports write
through a temporary file; a text starting with = + - @ gets a ' in front.

Exit status: 0 done, 2 command line, state file or CSV refused, 1 other failures.
)";

// One line on standard error; control bytes in it are shown as \xHH.
int fail(int status, const std::string& message) {
  // The whole message goes through messageText, so a path or CSV value with control bytes cannot
  // break the single line.
  std::cerr << "poolstate: " << tools::messageText(message) << std::endl;
  return status;
}

// Paths echoed on standard output are escaped the same way error messages are.
std::string shown(const std::string& path) { return tools::messageText(path); }

// Whatever went to standard output must have arrived: a full disk or a
// closed pipe is a failure, not a success.
int finishOutput(int status) {
  // Flushes the C++ stream and then the C stream beneath it; a failure in either, or the error
  // flag on stdout, turns the status into kFailed. errno can be 0 when the stream failed without
  // setting it, and EIO names the failure then.
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout))
    return fail(kFailed, std::string("standard output: cannot write: ") + std::strerror(errno ? errno : EIO));
  return status;
}

// The directory of this executable, where poolsheets and ZOV live beside it.
std::string programDirectory(const char* argv0) {
  std::error_code ec;
  // On Linux, /proc/self/exe links to the running executable. When that link cannot be read,
  // argv[0] made absolute is used.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  std::string dir = exe.parent_path().string();
  // The result always ends in '/', so file names can be appended directly.
  return dir.ends_with('/') ? dir : dir + "/";
}

// Example: "lpt2" becomes "LPT2:". "LPT1::" keeps its double colon and, like "COM1", gives none.
std::optional<std::string> portName(std::string value) {
  value = runtime::upperCase(value);
  if (!value.ends_with(':')) value += ':';
  if (value == "LPT1:" || value == "LPT2:") return value;
  return std::nullopt;
}

// A state file or a CSV named on the command line: missing, a directory or
// unreadable is a refusal; the message is ready for fail().
std::optional<std::string> unusableInput(const std::string& path, const char* what) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  // fs::status with an error code does not throw. A path it cannot examine has an unknown status
  // and reads as not existing, so it gets the "no such" message.
  if (!fs::exists(status)) return path + ": no such " + what;
  if (fs::is_directory(status)) return path + ": is a directory, not a " + what;
  return std::nullopt;
}

// Opens the state file, locked for writing or not, and decodes it; on a
// refusal returns the exit status after its message.
struct OpenState {
  // Empty until openState succeeds. The StateFile stays open for as long as OpenState lives, so a
  // save goes through the same object the state was read from.
  std::optional<runtime::StateFile> file;
  SharedState state;
};

// Returns kOk, or the status fail() returned after its one line on standard error; in that case
// `open` must not be used.
int openState(const std::string& path, bool forWriting, OpenState& open) {
  // A missing path or a directory is refused before any StateFile is constructed.
  if (auto why = unusableInput(path, "state file")) return fail(kRefused, *why);
  try {
    // A file that is no state file is refused before a lock file is made beside it.
    // The bytes are decoded again under the lock: another program may have
    // saved in between.
    open.file.emplace(path, forWriting, [](const std::vector<std::uint8_t>& bytes) { (void)decodeState(bytes); });
    open.state = decodeState(open.file->read());
  } catch (const runtime::StateFileError& e) {
    return fail(kRefused, e.what());
  } catch (const StateFormatError& e) {
    // The codec's message names the element and the byte offset already.
    return fail(kRefused, path + ": not a usable state file: " + e.what());
  }
  return kOk;
}

// A write failure is kFailed, not kRefused: the input was taken, and only storing it went wrong.
int save(OpenState& open) {
  try {
    open.file->write(encodeState(open.state));
  } catch (const runtime::StateFileError& e) {
    return fail(kFailed, e.what());
  }
  return kOk;
}

// CSV problems, a screenful at most, then the line that says why nothing
// changed.
int refuseCsv(const tools::ImportProblems& problems, const std::string& csv, const std::string& file) {
  // Problem lines quote CSV contents and file names, so each is escaped like every other message.
  for (const auto& p : problems.lines) std::cerr << tools::messageText(p) << "\n";
  if (problems.unlisted > 0) std::cerr << "... and " << problems.unlisted << " more\n";
  const std::size_t count = problems.count();
  // Example: 25 problems print 20 lines, "... and 5 more" and then "CSV: 25 problems; FILE is
  // unchanged".
  return fail(kRefused, csv + ": " + std::to_string(count) + (count == 1 ? " problem" : " problems") + "; " + file +
                            " is unchanged");
}

// The texts an import transliterated or cut, one per line.
void listNotes(const std::vector<std::string>& notes) {
  for (const auto& n : notes) std::cout << tools::messageText(n) << "\n";
}

// plural(1, "new player", "new players") gives "1 new player"; plural(3, ...) gives "3 new
// players".
std::string plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One set of fields serves every subcommand. CLI11 binds each subcommand's options to these
// fields, and only the parsed subcommand fills them; the rest keep the defaults given here.
struct Options {
  std::string file;
  // new
  int printerType = static_cast<int>(PrinterType::Other);
  std::string port = "LPT1:";
  bool sample = false, force = false;
  // show
  bool json = false;
  // set
  std::vector<std::string> assignments;
  // import and export
  std::string csv, teams, output;
  // std::optional keeps "not given" apart from every number: season and week have no default
  // value.
  std::optional<int> season;
  bool replace = false, transliterate = false, truncate = false;
  // scoring
  std::optional<int> week;
  std::vector<std::string> words;
};

int commandNew(const Options& o, const char* argv0) {
  tools::PoolSetup setup;
  setup.printerType = static_cast<PrinterType>(o.printerType);
  // The port is checked before the file system is touched, so a bad --port leaves no file behind.
  auto port = portName(o.port);
  if (!port) return fail(kRefused, "--port takes LPT1: or LPT2: (poolstate --help shows the usage)");
  setup.port = *port;
  const std::string& file = o.file;

  // FILE is made absolute and normalised so that the reports folder lands beside it however it was
  // named.
  const fs::path path = fs::absolute(file).lexically_normal();
  setup.programPath = programDirectory(argv0);
  SharedState state = tools::newPoolState(setup);
  const fs::path reports = path.parent_path() / "reports";
  if (o.sample) tools::addSamplePool(state, reports.string() + "/");

  std::error_code ec;
  // symlink_status sees a dangling symbolic link as existing, so new never creates a file through
  // one unless --force is given.
  const bool exists = fs::exists(fs::symlink_status(file, ec)) || fs::exists(file, ec);
  if (exists && !o.force) return fail(kRefused, file + ": already exists (--force replaces it)");
  // Even with --force, an existing directory is refused. An existing file is kept and overwritten
  // by the write below.
  if (exists && fs::is_directory(file, ec)) return fail(kRefused, file + ": is a directory, not a state file");
  bool created = false;
  if (!exists) {
    // "x": created here and now, never over a file that appeared meanwhile.
    std::FILE* f = std::fopen(file.c_str(), "wx");
    if (!f) return fail(kFailed, file + ": cannot create: " + std::strerror(errno));
    // The empty file only reserves the name; StateFile opens it next.
    std::fclose(f);
    created = true;
  }
  // Removes the file only if this run created it. A file being replaced under --force is left as
  // it was when the failure came.
  auto discard = [&] {
    if (created) fs::remove(file, ec);
  };
  try {
    // Opened for writing. A failure to open is a refusal (outer catch), while a failure to write
    // is kFailed (inner catch).
    runtime::StateFile stateFile(file, true);
    if (o.sample) {
      // With --sample, the folder is made after the state file opens and before the state is
      // written. A folder that cannot be made therefore leaves no new state file behind.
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
  std::cout << "poolstate: created " << shown(file) << " (printer type " << o.printerType << ", "
            << printerTypeName(setup.printerType) << ", " << setup.port << ")";
  if (o.sample) std::cout << " with the sample pool; reports go to " << shown(reports.string()) << "/";
  std::cout << "\n";
  // Without --sample the pool has no games and no players, so the two import commands are
  // suggested.
  if (!o.sample)
    std::cout << "The season has no games yet: poolstate import-schedule " << shown(file)
              << " SEASON.csv brings one in, poolstate import-players " << shown(file)
              << " PLAYERS.csv the players.\n";
  return finishOutput(kOk);
}

int commandShow(const Options& o) {
  OpenState open;
  // Opened with forWriting false, so show works on a file another program holds.
  if (int status = openState(o.file, false, open)) return status;
  std::cout << (o.json ? tools::stateJson(open.state, o.file) : tools::stateReport(open.state, o.file));
  return finishOutput(kOk);
}

// The control value an assignment names, by its name or as cv.N.
std::optional<int> controlValueNamed(std::string_view assignment) {
  // The part before '=' names the element, and a named setting wins over the cv.N form. Example:
  // "cv.7=3" gives 7, while "cv.=3", "cv.123=1" and "cv.x=1" give none. The range is not checked
  // here, since the result is only compared with the fee indices.
  const std::string_view name = assignment.substr(0, assignment.find('='));
  if (const Setting* setting = settingNamed(name)) return setting->index;
  constexpr std::string_view kPrefix = "cv.";
  if (!name.starts_with(kPrefix) || name.size() == kPrefix.size() || name.size() > kPrefix.size() + 2) return std::nullopt;
  int index = 0;
  for (const char c : name.substr(kPrefix.size())) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + (c - '0');
  }
  return index;
}

// A fee set for a side option the pool does not offer is kept, but no sheet
// shows the option's box and nobody can enter it: the user is told so.
std::vector<std::string> optionsOffNotes(const SharedState& state, const std::vector<std::string>& assignments) {
  // Pairs a fee's control index with the index of the switch that offers its option, plus the
  // words the note uses.
  struct SideOption {
    int fee;
    int offered;
    const char* words;
  };
  static constexpr SideOption kOptions[] = {{cv::gamesRightOptionFee, cv::gamesRightOption, "the games-right option"},
                                            {cv::mondayTieOptionFee, cv::mondayTieOption,
                                             "the Monday-night / tie-breaker option"}};
  std::vector<std::string> notes;
  for (const SideOption& option : kOptions) {
    const bool feeSet = std::any_of(assignments.begin(), assignments.end(),
                                    [&](const std::string& a) { return controlValueNamed(a) == option.fee; });
    // A note is written only when this run assigned the fee, the fee is now nonzero and the option
    // is off. So "gamesRightOptionFee=2" on a pool with gamesRightOption 0 gives one note, and
    // "gamesRightOptionFee=0" gives none.
    if (!feeSet || state.control(option.fee) == 0 || state.control(option.offered) != 0) continue;
    const std::string offered = settingAt(option.offered)->name;
    notes.push_back(std::string("note: ") + settingAt(option.fee)->name + " is set, but " + option.words +
                    " is off (" + offered + " 0): no sheet shows its box; " + offered + "=1 turns it on");
  }
  return notes;
}

int commandSet(const Options& o) {
  OpenState open;
  if (int status = openState(o.file, true, open)) return status;
  // On an error the changed state in memory is dropped unsaved, so the file keeps every element as
  // it was.
  std::string error = tools::applyAssignments(open.state, o.assignments);
  if (!error.empty()) return fail(kRefused, o.file + ": " + error + "; nothing changed");
  if (int status = save(open)) return status;
  // The notes read the state as saved and go to standard error as warnings; the exit status stays
  // kOk.
  for (const std::string& note : optionsOffNotes(open.state, o.assignments)) std::cerr << "poolstate: " << note << "\n";
  return kOk;
}

int commandImportSchedule(const Options& o) {
  // The files are read before the lock is taken: a slow or wrong file must
  // not keep the pool from its other programs.
  std::string error;
  auto csv = tools::readCsvFile(o.csv, error);
  if (!csv) return fail(kRefused, error);
  std::optional<std::string> teams;
  if (!o.teams.empty()) {
    teams = tools::readCsvFile(o.teams, error);
    if (!teams) return fail(kRefused, error);
  }
  OpenState open;
  // Locked for writing only after both CSVs are in memory.
  if (int status = openState(o.file, true, open)) return status;
  tools::ScheduleImport import{o.csv, *csv, o.season, o.teams, std::nullopt, o.transliterate, o.truncate};
  if (teams) import.teams = *teams;
  tools::ImportProblems problems;
  // The import either returns a result or fills problems; with problems nothing is saved.
  auto imported = tools::importSchedule(open.state, import, problems);
  if (!imported) return refuseCsv(problems, o.csv, o.file);
  if (int status = save(open)) return status;
  // Notes and the summary are printed only after the save, so they never describe a change that
  // failed to be stored.
  listNotes(imported->notes);
  std::cout << "poolstate: imported " << imported->games << " games in " << imported->weeks << " weeks, "
            << imported->teams << " teams\n";
  return finishOutput(kOk);
}

int commandImportPlayers(const Options& o) {
  std::string error;
  auto csv = tools::readCsvFile(o.csv, error);
  if (!csv) return fail(kRefused, error);
  OpenState open;
  if (int status = openState(o.file, true, open)) return status;
  tools::ImportProblems problems;
  const tools::PlayerImportOptions options{o.replace, o.transliterate, o.truncate};
  // As with the schedule, only a successful import reaches the save.
  auto imported = tools::importPlayers(open.state, o.csv, *csv, options, problems);
  if (!imported) return refuseCsv(problems, o.csv, o.file);
  if (int status = save(open)) return status;
  listNotes(imported->notes);
  std::cout << "poolstate: imported " << plural(imported->added, "new player", "new players") << ", "
            << imported->updated << " updated, " << imported->unchanged << " unchanged";
  // differing counts rows that were left alone for want of --replace; the count is printed only
  // when it is above 0.
  if (imported->differing > 0)
    std::cout << " (" << plural(imported->differing, "row differs", "rows differ")
              << " from the pool: --replace updates them)";
  std::cout << "\n";
  return finishOutput(kOk);
}

int commandExport(const Options& o, bool schedule) {
  // An empty -o or "-" means standard output.
  const bool toFile = !o.output.empty() && o.output != "-";
  // Checked before the state is opened, so an export can never be written over the state file or
  // its lock under any name.
  if (toFile && tools::isStateFileOrLock(o.output, o.file))
    return fail(kRefused, o.output + ": is the state file or its lock; the export goes to another file");
  OpenState open;
  // Opened without a lock: an export only reads.
  if (int status = openState(o.file, false, open)) return status;
  const std::string csv = schedule ? tools::exportSchedule(open.state) : tools::exportPlayers(open.state);
  if (!toFile) {
    std::cout << csv;
    return finishOutput(kOk);
  }
  // A file export writes nothing to standard output, so there is nothing for finishOutput to
  // check; writeExportFile reports its own failures.
  if (std::string failure = tools::writeExportFile(o.output, csv); !failure.empty()) return fail(kFailed, failure);
  return kOk;
}

// A scoring command: the CSV files read before the lock, the state opened
// (locked when the command may write), the command run on it, and the state
// saved when it changed.
int commandScoring(const Options& o, tools::ScoringReply (*command)(SharedState&, const tools::ScoringRequest&),
                   bool writes) {
  tools::ScoringRequest request{o.week, o.season, o.json, o.csv, {}, o.teams, std::nullopt, o.words, o.transliterate};
  std::string error;
  std::optional<std::string> csv, teams;
  // Both CSVs are read before openState, so a slow or wrong file never holds the lock.
  if (!o.csv.empty()) {
    csv = tools::readCsvFile(o.csv, error);
    if (!csv) return fail(kRefused, error);
    request.csv = *csv;
  }
  if (!o.teams.empty()) {
    teams = tools::readCsvFile(o.teams, error);
    if (!teams) return fail(kRefused, error);
    request.teams = *teams;
  }
  const bool toFile = !o.output.empty() && o.output != "-";
  if (toFile && tools::isStateFileOrLock(o.output, o.file))
    return fail(kRefused, o.output + ": is the state file or its lock; the export goes to another file");
  OpenState open;
  // Locked only when the command may write.
  if (int status = openState(o.file, writes, open)) return status;
  tools::ScoringReply reply = command(open.state, request);
  // CSV problems are reported before a refusal; either way nothing is saved.
  if (!reply.problems.empty()) return refuseCsv(reply.problems, o.csv, o.file);
  if (!reply.refusal.empty())
    return fail(kRefused, o.file + ": " + reply.refusal + (writes ? "; " + o.file + " is unchanged" : ""));
  // Saved only when the command reports a change, so a command with nothing to do does not rewrite
  // the file.
  if (writes && reply.changed)
    if (int status = save(open)) return status;
  // Warnings follow the save on standard error, so reply.out on standard output stays pure CSV or
  // JSON.
  for (const auto& w : reply.warnings) std::cerr << "poolstate: " << tools::messageText(w) << "\n";
  if (toFile) {
    if (std::string failure = tools::writeExportFile(o.output, reply.out); !failure.empty()) return fail(kFailed, failure);
    return kOk;
  }
  std::cout << reply.out;
  return finishOutput(kOk);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{kDescription, "poolstate"};
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("poolstate ") + POOLSHEETS_VERSION);
  // Exactly one subcommand is required. A command line without one fails in parse and ends as a
  // refusal below.
  app.require_subcommand(1);
  Options o;

  auto* newCommand = app.add_subcommand("new", "Create a set-up state file");
  newCommand->add_option("FILE", o.file, "the state file to create")->required();
  newCommand->add_option("--printer-type", o.printerType, "1 Epson, 2 LaserJet II, 3 other (default)")
      ->check(CLI::Range(1, 3));
  newCommand->add_option("--port", o.port, "LPT1: (default) or LPT2:");
  newCommand->add_flag("--sample", o.sample, "a pool in mid-season");
  newCommand->add_flag("--force", o.force, "replace an existing FILE");

  auto* show = app.add_subcommand("show", "Print the state readably");
  show->add_option("FILE", o.file, "the state file")->required();
  show->add_flag("--json", o.json, "as JSON");

  auto* set = app.add_subcommand("set", "Change single elements");
  set->add_option("FILE", o.file, "the state file")->required();
  set->add_option("NAME=VALUE", o.assignments, "elements and their new values")->required();

  auto* importSchedule = app.add_subcommand("import-schedule", "Replace the season's schedule from a CSV");
  importSchedule->add_option("FILE", o.file, "the state file")->required();
  importSchedule->add_option("CSV", o.csv, "the schedule")->required();
  importSchedule->add_option("--season", o.season, "the season of a file that holds several");
  importSchedule->add_option("--teams", o.teams, "TEAMS.csv: columns team and name, the names to print");
  importSchedule->add_flag("--transliterate", o.transliterate, "fold letters code page 437 lacks to ASCII");
  importSchedule->add_flag("--truncate", o.truncate, "cut names longer than 12 characters");

  auto* exportSchedule = app.add_subcommand("export-schedule", "Write the season's schedule as CSV");
  exportSchedule->add_option("FILE", o.file, "the state file")->required();
  exportSchedule->add_option("-o,--output", o.output, "the CSV to write (default: standard output)");

  auto* importPlayers = app.add_subcommand("import-players", "Add players from a CSV");
  importPlayers->add_option("FILE", o.file, "the state file")->required();
  importPlayers->add_option("CSV", o.csv, "the players")->required();
  importPlayers->add_flag("--replace", o.replace, "update the players in the pool from their rows");
  importPlayers->add_flag("--transliterate", o.transliterate, "fold letters code page 437 lacks to ASCII");
  importPlayers->add_flag("--truncate", o.truncate, "cut texts longer than their field");

  auto* exportPlayers = app.add_subcommand("export-players", "Write the active players as CSV");
  exportPlayers->add_option("FILE", o.file, "the state file")->required();
  exportPlayers->add_option("-o,--output", o.output, "the CSV to write (default: standard output)");

  // The week's scoring.
  struct ScoringCommand {
    const char* name;
    const char* help;
    tools::ScoringReply (*run)(SharedState&, const tools::ScoringRequest&);
    bool writes;
    CLI::App* app = nullptr;
  };
  ScoringCommand scoring[] = {
      {"import-picks", "Enter the week's sheets from a CSV", tools::importPicksCommand, true},
      {"export-picks", "Write the held week's sheets as CSV", tools::exportPicksCommand, false},
      {"clear-picks", "Empty the held week's sheets", tools::clearPicksCommand, true},
      {"import-results", "Enter final scores from a published games file", tools::importResultsCommand, true},
      {"set-result", "Enter one result, a total or the tie-breaker game", tools::setResultCommand, true},
      {"results", "Print a week's scoring", tools::resultsCommand, false},
      {"scenarios", "Print who can still win the held week", tools::scenariosCommand, false},
      {"close-week", "Book the week into the players' records", tools::closeWeekCommand, true},
      {"reopen-week", "Take the last closed week out of the records", tools::reopenWeekCommand, true},
      {"standings", "Print the season so far", tools::standingsCommand, false},
      {"new-season", "Clear the season's figures, picks and results", tools::newSeasonCommand, true},
  };
  // Every scoring command takes FILE. Further options are added by name, so each command accepts
  // only the ones listed for it.
  for (auto& c : scoring) {
    c.app = app.add_subcommand(c.name, c.help);
    c.app->add_option("FILE", o.file, "the state file")->required();
    const std::string name = c.name;
    if (name == "import-picks" || name == "import-results") c.app->add_option("CSV", o.csv, "the CSV")->required();
    // set-result takes exactly three words into o.words, which the handler interprets.
    if (name == "set-result")
      c.app->add_option("WEEK GAME RESULT", o.words, "WEEK GAME 1|2|T|X|0, WEEK total N, WEEK tiebreaker G")
          ->expected(3)
          ->required();
    if (name == "import-picks")
      c.app->add_option("--week", o.week, "the week (default: the file's week column, else the current week)")
          ->check(CLI::Range(1, kMaxWeeks));
    if (name == "import-results")
      c.app->add_option("--week", o.week, "only the rows of this week (default: every week of the file)")
          ->check(CLI::Range(1, kMaxWeeks));
    if (name == "results" || name == "close-week")
      c.app->add_option("--week", o.week, "the week (default: the held week)")->check(CLI::Range(1, kMaxWeeks));
    if (name == "reopen-week")
      c.app->add_option("--week", o.week, "the week (default: the last closed week)")->check(CLI::Range(1, kMaxWeeks));
    if (name == "import-results") {
      c.app->add_option("--season", o.season, "the season of a file that holds several");
      c.app->add_option("--teams", o.teams, "TEAMS.csv: columns team and name, the file's codes to the pool's names");
    }
    if (name == "import-picks")
      c.app->add_flag("--transliterate", o.transliterate, "fold letters code page 437 lacks in names to ASCII");
    if (name == "results" || name == "standings" || name == "scenarios") c.app->add_flag("--json", o.json, "as JSON");
    if (name == "export-picks") c.app->add_option("-o,--output", o.output, "the CSV to write (default: standard output)");
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CLI11 prints the help; its write is still checked through finishOutput.
    app.exit(e, std::cout, std::cerr);
    return finishOutput(kOk);
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return finishOutput(kOk);
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    // CLI11 messages can span lines. Newlines become spaces so the refusal stays one line on
    // standard error.
    for (char& c : what)
      if (c == '\n') c = ' ';
    return fail(kRefused, what + " (poolstate --help shows the usage)");
  }

  try {
    // Each subcommand's parsed() flag picks its handler, and require_subcommand(1) leaves at most
    // one set.
    if (newCommand->parsed()) return commandNew(o, argv[0]);
    if (show->parsed()) return commandShow(o);
    if (set->parsed()) return commandSet(o);
    if (importSchedule->parsed()) return commandImportSchedule(o);
    if (importPlayers->parsed()) return commandImportPlayers(o);
    if (exportSchedule->parsed()) return commandExport(o, true);
    if (exportPlayers->parsed()) return commandExport(o, false);
    for (const auto& c : scoring)
      if (c.app->parsed()) return commandScoring(o, c.run, c.writes);
  } catch (const std::exception& e) {
    // Any other exception, such as std::bad_alloc from readCsv, ends as kFailed with its message.
    return fail(kFailed, e.what());
  }
  // Reached only when no listed subcommand reports parsed.
  return fail(kRefused, "no command (poolstate --help shows the usage)");
}
