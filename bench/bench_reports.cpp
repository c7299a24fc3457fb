// The player list (99 players, blocks of five lines) and the labels (99
// players, 14 lines each) into a report file, each against writing the same
// bytes to the same file with one buffered write.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "state/player_table.h"
#include "state/printer_setup.h"
#include "reports/player_labels.h"
#include "reports/player_list.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/keys.h"
#include "runtime/output.h"
#include "runtime/process.h"
#include "runtime/runtime.h"
#include "support/virtual_terminal.h"
#include "state/program.h"
#include "bench_support.h"

namespace {

using namespace poolsheets;
namespace fs = std::filesystem;

// Pads to two digits, so 7 gives "07" and 42 gives "42"; callers pass only 1 to 99 or remainders
// of % 100 and % 7, so no result is longer.
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Builds a pool of 99 active players whose reports go to files in reportDirectory, setting each
// control value, title and printer string the list and labels read.
SharedState fullPool(const std::string& reportDirectory) {
  SharedState s;
  s.stateReady = -1;
  s.runMode = 1;
  s.normalForeground = 15;
  s.normalBackground = 1;
  s.control(cv::currentWeek) = 5;
  s.control(cv::poolNumber) = 7;
  s.control(cv::highestPlayerNumber) = 99;
  s.control(cv::listSequence) = 1;
  s.control(cv::labelSequence) = 1;
  s.control(cv::labelLines) = 14;
  s.control(cv::headingMethod) = 1;
  s.control(cv::reportToFile) = 1;
  s.sharedTexts[text::reportTitle] = "ACME CORP OFFICE POOL";
  s.sharedTexts[text::reportDirectory] = reportDirectory;
  s.printerType = 1;
  s.printerStrings = printerStringsFor(PrinterType::Epson, "LPT1:");
  // Both saved screen snapshots get a blank and one colour in every cell, so neither is left at
  // its default.
  for (auto* snap : {&s.errorStatusSave, &s.promptStatusSave}) {
    for (auto& c : snap->characters) c = " ";
    for (auto& c : snap->colours) c = 0x1f;
  }
  // Players run 1 to 99, the same as highestPlayerNumber above.
  for (int n = 1; n <= 99; ++n) {
    PlayerRecord r(s, n);
    const std::string id = twoDigits(n);
    r.setText(field::status, "A");
    // Names out of number order, so the sort has work to do.
    r.setText(field::lastName, "Player" + twoDigits((n * 37) % 100));
    r.setText(field::firstName, "First" + id);
    r.setText(field::middleInitial, "M");
    // Department codes cycle D00 to D06 by n % 7.
    r.setText(field::deptCode, "D" + twoDigits(n % 7));
    r.setText(field::notes, "NOTE " + id);
    r.setText(field::addressLine1, id + " First Street");
    r.setText(field::addressLine2, id + " Second Floor");
    r.setText(field::addressLine3, "Town " + id);
    r.setText(field::homePhone, "555-01" + id);
    r.setText(field::workPhone, "555-02" + id);
    // Prepaid weeks run 0 to 17 by n % 18: player 18 gets 0 and player 19 gets 1.
    r.setNumber(field::weekPrepaidThrough, n % 18);
    r.setNumber(field::printIndividually, -1);
  }
  return s;
}

// The base bench's state is replaced by the full pool, pointed at the bench's own report folder,
// with 60-line pages.
struct ReportBench : bench::FileReportBench {
  ReportBench() : FileReportBench("reports") {
    state = fullPool(reportDirectory());
    program.pageLength = 60;
  }
};

// The key is typed before the report runs, so it is already waiting when the report reads its
// answer.
void printList(ReportBench& b) {
  b.terminal.type("1");
  printPlayerList(b.program);
}

// The labels take "1" and then F10, both queued ahead of the report.
void printLabels(ReportBench& b) {
  b.terminal.type("1");
  b.terminal.press(runtime::functionKey(10));
  printPlayerLabels(b.program);
}

// Every iteration prints the whole list again; the bytes counter is the file's size after the last
// run.
void BM_PlayerList99(benchmark::State& st) {
  ReportBench b;
  for (auto _ : st) printList(b);
  st.counters["bytes"] = static_cast<double>(b.contents("PLYRLST.RPT").size());
}
BENCHMARK(BM_PlayerList99)->Unit(benchmark::kMicrosecond);

// One print makes the bytes; the loop times only rewriting them, the floor the list is held
// against.
void BM_PlayerList99_OneWrite(benchmark::State& st) {
  ReportBench b;
  printList(b);
  const std::string bytes = b.contents("PLYRLST.RPT");
  for (auto _ : st) bench::writeOnce(b.dir / "PLYRLST.RPT", bytes);
  st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlayerList99_OneWrite)->Unit(benchmark::kMicrosecond);

void BM_Labels99Height14(benchmark::State& st) {
  ReportBench b;
  for (auto _ : st) printLabels(b);
  st.counters["bytes"] = static_cast<double>(b.contents("PLYRLBS.RPT").size());
}
BENCHMARK(BM_Labels99Height14)->Unit(benchmark::kMicrosecond);

// As for the list: print once, then time only rewriting the same label bytes.
void BM_Labels99Height14_OneWrite(benchmark::State& st) {
  ReportBench b;
  printLabels(b);
  const std::string bytes = b.contents("PLYRLBS.RPT");
  for (auto _ : st) bench::writeOnce(b.dir / "PLYRLBS.RPT", bytes);
  st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Labels99Height14_OneWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
