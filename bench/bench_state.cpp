// Load and save of a full state file, and start-up to the first drawn menu on
// the virtual console.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/output.h"
#include "support/memory_output.h"
#include "runtime/process.h"
#include "support/virtual_process.h"
#include "runtime/runtime.h"
#include "runtime/state_file.h"
#include "support/virtual_terminal.h"
#include "state/program.h"
#include "app/start_up.h"
#include "state/state_codec.h"

namespace {

using namespace poolsheets;

// Every element filled: 99 players, a full schedule, all team names, a tail.
SharedState fullState() {
  SharedState s;
  s.stateReady = -1;
  // The filler values fill each element so that encoding writes every part at full size rather
  // than defaults.
  s.runMode = 1;
  s.programPath = "/opt/pool/bin/";
  s.dataFileName = "WKCU01.DAT";
  s.normalForeground = 15;
  s.normalBackground = 1;
  // Each of the 71 control values gets a distinct multiple of 3 before the named controls below
  // are set.
  for (int i = 0; i < 71; ++i) s.controlValues[static_cast<std::size_t>(i)] = i * 3;
  s.control(cv::poolNumber) = 7;
  s.control(cv::currentWeek) = 5;
  for (auto& t : s.sharedTexts) t = "SHARED TEXT OF THE POOL";
  for (std::size_t i = 0; i < s.scheduleTable.size(); ++i) s.scheduleTable[i] = static_cast<std::int32_t>(i * 7);
  for (auto& t : s.teamNames) t = "Kansas City";
  // Player bytes cycle through the letters A to Z.
  for (std::size_t i = 0; i < s.playerTable.size(); ++i) s.playerTable[i] = static_cast<std::uint8_t>('A' + i % 26);
  for (auto& e : s.playerEntries) e = "ENTRY";
  for (auto* snap : {&s.errorStatusSave, &s.promptStatusSave}) {
    for (auto& c : snap->characters) c = " ";
    for (auto& c : snap->colours) c = 0x17;
  }
  s.printerType = 1;
  for (auto& p : s.printerStrings) p = "\x1b@";
  s.tail.assign(4096, 0x5a);
  return s;
}

// The process id in the name keeps concurrent benchmark runs off each other's file.
std::string benchPath() {
  return (std::filesystem::temp_directory_path() / ("poolsheets-bench-" + std::to_string(::getpid()) + ".state"))
      .string();
}

void BM_LoadStateFile(benchmark::State& st) {
  const std::string path = benchPath();
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    auto bytes = encodeState(fullState());
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  runtime::StateFile file(path);
  for (auto _ : st) {
    auto state = decodeState(file.read());
    benchmark::DoNotOptimize(state);
  }
  // The file is read once more after the loop, only to report its size.
  st.counters["bytes"] = static_cast<double>(file.read().size());
  // Both the state file and the path with ".lock" appended are removed.
  std::filesystem::remove(path);
  std::filesystem::remove(path + ".lock");
}
BENCHMARK(BM_LoadStateFile);

void BM_SaveStateFile(benchmark::State& st) {
  const std::string path = benchPath();
  SharedState state = fullState();
  {
    // An empty file is created so that the path exists before StateFile is built on it.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fclose(f);
  }
  runtime::StateFile file(path);
  for (auto _ : st) {
    // Atomic and durable: temporary file, fsync, rename, fsync of the directory.
    file.write(encodeState(state));
  }
  std::filesystem::remove(path);
  std::filesystem::remove(path + ".lock");
}
BENCHMARK(BM_SaveStateFile)->Unit(benchmark::kMicrosecond);

void BM_StartUpToFirstMenu(benchmark::State& st) {
  // Every object is built inside the loop, so each iteration starts up from nothing.
  for (auto _ : st) {
    SharedState state = fullState();
    runtime::VirtualTerminal terminal;
    runtime::Console console(terminal);
    runtime::ErrorTraps traps;
    runtime::MemoryOutputDevices devices(traps);
    runtime::FixedClock clock(runtime::Date{2026, 12, 13});
    runtime::VirtualProcess process;
    runtime::Runtime rt{console, traps, devices, clock, process};
    Program program(state, rt);
    // Any call to writeState during startUp does nothing.
    program.writeState = [] {};
    try {
      // No keys are queued on the terminal, so the menu's wait for its option throws
      // KeyScriptEnded.
      startUp(program);
    } catch (const runtime::KeyScriptEnded&) {
      // The menu is drawn and waits for its option.
    }
    // Reading one cell keeps the drawn screen from being optimised away.
    benchmark::DoNotOptimize(console.screen().charAt(1, 1));
  }
}
BENCHMARK(BM_StartUpToFirstMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
