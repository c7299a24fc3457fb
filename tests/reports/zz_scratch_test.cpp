/*
 * Exploratory tests with no expectations. Each queues keys in a harness, runs a report or the
 * options screen, and prints what results to standard output. The cases are label heights outside
 * the usual range, setting paper options on printer type 2, and a player list whose fields and
 * title are at long lengths. They fail only if the called code throws.
 */
#include <gtest/gtest.h>
#include "reports/player_labels.h"
#include "reports/player_list.h"
#include "reports/print_options.h"
#include "report_test_support.h"
#include "runtime/keys.h"
#include "support/harness.h"
namespace poolsheets { namespace {
using testing::Harness;
TEST(Scratch, LabelsOddHeights) {
  for (int v : {100, -5, 99}) {
    // Each value gets a fresh harness, so no state carries over between runs.
    Harness h; h.state.control(cv::labelLines) = v;
    h.press(runtime::functionKey(10));
    h.type("\x1b");
    printPlayerLabels(h.program);
    std::cout << v << " [" << h.row(23) << "]\n";
  }
}
TEST(Scratch, Options2) {
  Harness h; h.state.printerType=2; h.state.control(cv::paperSize)=0;
  h.press(runtime::functionKey(10));
  h.type("2");
  h.press(runtime::functionKey(10));
  setPrintOptions(h.program);
  std::cout << h.program.pageLength << " " << h.state.control(cv::paperSize) << "\n";
  for (int r=1;r<=25;++r) std::cout << r << "|" << h.row(r) << "|\n";
}
TEST(Scratch, ListLongNames) {
  Harness h; h.program.pageLength=60;
  // Each field is given a long value, so the layout of the list can be looked at.
  testing::addPlayer(h.state, {.number=1, .lastName="ABCDEFGHIJKLMNO", .firstName="ABCDEFGHIJ", .middleInitial="Z", .deptCode="12345", .weekPrepaidThrough=123, .notes="123456789012345", .addressLine1="1234567890123456789012345", .homePhone="1234567890123456"});
  h.state.sharedTexts[text::reportTitle] = std::string(78,'t');
  h.type("1");
  printPlayerList(h.program);
  std::cout << testing::visible(h.devices.contents("LPT1:"));
}
}}
