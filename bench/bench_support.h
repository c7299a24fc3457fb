#pragma once
// For the report benchmarks: a program on the virtual console whose reports
// go to real files in a scratch folder, and the plain write they are timed against.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/output.h"
#include "runtime/process.h"
#include "support/virtual_process.h"
#include "runtime/runtime.h"
#include "support/virtual_terminal.h"
#include "state/program.h"
#include "state/shared_state.h"

namespace poolsheets::bench {

struct FileReportBench {
  explicit FileReportBench(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / ("poolsheets-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~FileReportBench() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  FileReportBench(const FileReportBench&) = delete;
  FileReportBench& operator=(const FileReportBench&) = delete;

  // The report directory as the state names it: a plain prefix ending in "/".
  std::string reportDirectory() const { return dir.string() + "/"; }

  std::string contents(const std::string& fileName) const {
    std::ifstream in(dir / fileName, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir;
  SharedState state;
  runtime::VirtualTerminal terminal;
  runtime::Console console{terminal};
  runtime::ErrorTraps traps;
  runtime::SystemOutputDevices devices{traps};
  runtime::FixedClock clock{runtime::Date{2026, 12, 13}};
  runtime::VirtualProcess process;
  runtime::Runtime rt{console, traps, devices, clock, process};
  Program program{state, rt};
};

// The same bytes with one buffered write: what a report is measured against.
inline void writeOnce(const std::filesystem::path& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::setvbuf(f, nullptr, _IOFBF, bytes.size() + 1);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace poolsheets::bench
