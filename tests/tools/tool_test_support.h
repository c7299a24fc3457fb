/*
 * Runs the built command-line tools as child processes, keeping their exit status, standard output
 * and standard error apart. Also gives each test a private temporary directory.
 * ScratchDirectory::run sends each tool's standard error to a file in that directory, and load
 * decodes a state file there.
 */
#pragma once
// Running the built tools from the tests, and scratch directories for their
// files.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/state_file.h"
#include "state/shared_state.h"
#include "state/state_codec.h"

namespace poolsheets::testing {

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Wraps the word in single quotes, so the shell expands nothing. An embedded quote closes the
// quoting, adds an escaped quote, and reopens it: it's becomes 'it'\''s'.
inline std::string shellQuoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

inline std::string readWhole(const std::string& path) {
  const auto bytes = runtime::StateFile(path, false).read();
  return {bytes.begin(), bytes.end()};
}

// Runs a tool from the build's bin directory with the arguments, no shell
// interpretation of them; standard output and error are kept apart.
inline CommandResult runTool(const std::string& tool, const std::vector<std::string>& args,
                             const std::string& errFile) {
  std::string command = shellQuoted(std::string(POOLSHEETS_BIN_DIR) + "/" + tool);
  for (const auto& a : args) command += " " + shellQuoted(a);
  // popen only captures standard output, so standard error goes to a file. Standard input comes
  // from /dev/null, so a tool reading keys sees end of input instead of waiting on the test's own
  // input.
  command += " 2>" + shellQuoted(errFile) + " </dev/null";
  CommandResult result;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  // If popen fails, status stays -1 and both outputs stay empty.
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int raw = ::pclose(pipe);
  // A child ended by a signal reports -1, the same as a failed start.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // The error file is read only after pclose, when the child has finished writing it.
  result.err = readWhole(errFile);
  return result;
}

// A fresh directory per test, removed afterwards.
class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // Two random numbers in the name keep tests running in parallel out of each other's
    // directories.
    dir = std::filesystem::temp_directory_path() /
          ("poolsheets-tools-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string path(const std::string& name) const { return (dir / name).string(); }
  CommandResult run(const std::string& tool, const std::vector<std::string>& args) const {
    // Every run in a test reuses the same stderr.txt, so each result holds only that run's errors.
    return runTool(tool, args, path("stderr.txt"));
  }
  CommandResult poolstate(const std::vector<std::string>& args) const { return run("poolstate", args); }
  SharedState load(const std::string& file) const {
    return decodeState(runtime::StateFile(file, false).read());
  }

  std::filesystem::path dir;
};

}  // namespace poolsheets::testing
