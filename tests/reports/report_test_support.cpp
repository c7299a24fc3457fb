/*
 * Helpers shared by the report tests. They fill SharedState with players through PlayerRecord, and
 * build each printer type's table of 16 strings. They also compare printed bytes with fixture
 * files. addSamplePlayers and addFullBlockPlayers both call addPlayer and then set
 * highestPlayerNumber, which decides which record numbers a report looks at. The fixture compare
 * either checks or rewrites, depending on an environment variable.
 */
#include "report_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "state/player_table.h"
#include "support/harness.h"

namespace poolsheets::testing {

// Writes every field of the record, the empty ones included, after marking it active with status
// "A".
void addPlayer(SharedState& state, const TestPlayer& p) {
  PlayerRecord r(state, p.number);
  r.setText(field::status, "A");
  r.setText(field::lastName, p.lastName);
  r.setText(field::firstName, p.firstName);
  r.setText(field::middleInitial, p.middleInitial);
  r.setText(field::deptCode, p.deptCode);
  r.setText(field::notes, p.notes);
  r.setText(field::addressLine1, p.addressLine1);
  r.setText(field::addressLine2, p.addressLine2);
  r.setText(field::addressLine3, p.addressLine3);
  r.setText(field::homePhone, p.homePhone);
  r.setText(field::workPhone, p.workPhone);
  r.setNumber(field::weekPrepaidThrough, p.weekPrepaidThrough);
  r.setNumber(field::printIndividually, p.printIndividually);
}

// Six active players and two traps: record 5 is made free after its data is written, and record 27
// lies above highestPlayerNumber 25.
void addSamplePlayers(SharedState& state) {
  addPlayer(state, {.number = 7, .lastName = "Jones", .firstName = "Mary", .middleInitial = "K",
                    .deptCode = "SALES", .weekPrepaidThrough = 5, .printIndividually = -1, .notes = "PAID CASH",
                    .addressLine1 = "12 Elm Street", .addressLine2 = "Springfield IL 62701",
                    .homePhone = "(217) 555-0134", .workPhone = "x4410"});
  addPlayer(state, {.number = 10, .lastName = "Smith", .firstName = "John", .middleInitial = "A",
                    .deptCode = "ACCT", .weekPrepaidThrough = 12, .printIndividually = 0,
                    .addressLine1 = "4 Oak Lane", .addressLine2 = "Apt 2", .addressLine3 = "Dover DE 19901",
                    .homePhone = "555-2000", .workPhone = "555-2001"});
  // Same name and initial as player 10 but a different department and a higher number, so sorting
  // must break the tie.
  addPlayer(state, {.number = 9, .lastName = "Smith", .firstName = "John", .middleInitial = "A",
                    .deptCode = "SALES", .weekPrepaidThrough = 0, .notes = "ASK ABOUT WK 3"});
  // Lower-case names, an empty initial and department, and a negative week.
  addPlayer(state, {.number = 3, .lastName = "adams", .firstName = "bob", .middleInitial = "",
                    .deptCode = "", .weekPrepaidThrough = -2, .printIndividually = 0,
                    .workPhone = "555-9999"});
  // An initial that is one blank, and a lower-case department.
  addPlayer(state, {.number = 22, .lastName = "Brown", .firstName = "Ann", .middleInitial = " ",
                    .deptCode = "acct", .weekPrepaidThrough = 17, .notes = "LEFT-HANDED",
                    .addressLine3 = "c/o Mail Room"});
  addPlayer(state, {.number = 14, .lastName = "Zimmerman-Oberst", .firstName = "Alexandria", .middleInitial = "Q",
                    .deptCode = "ZZTOP", .weekPrepaidThrough = 9});
  // Data in a free record and in a record above the highest number: neither is printed.
  addPlayer(state, {.number = 5, .lastName = "Deleted", .firstName = "Dora", .middleInitial = "D", .deptCode = "X"});
  // Overwrites only the status, so the name and department stay in a record that no longer counts
  // as active.
  PlayerRecord(state, 5).setText(field::status, " ");
  addPlayer(state, {.number = 27, .lastName = "Late", .firstName = "Larry", .middleInitial = "L", .deptCode = "X"});
  state.control(cv::highestPlayerNumber) = 25;
}

void addFullBlockPlayers(SharedState& state, int count) {
  for (int n = 1; n <= count; ++n) {
    // Zero-pads to two digits: 7 gives "07" and 12 gives "12"; from 100 up the id has three
    // digits.
    const std::string id = (n < 10 ? "0" : "") + std::to_string(n);
    // Week cycles 0..19 (n = 25 gives 5); even numbers print individually (-1), odd ones do not
    // (0).
    addPlayer(state, {.number = n, .lastName = "Player" + id, .firstName = "First" + id, .middleInitial = "M",
                      .deptCode = "D" + id, .weekPrepaidThrough = static_cast<std::int16_t>(n % 20),
                      .printIndividually = static_cast<std::int16_t>(n % 2 == 0 ? -1 : 0), .notes = "NOTE " + id,
                      .addressLine1 = id + " First Street", .addressLine2 = id + " Second Floor",
                      .addressLine3 = "Town " + id, .homePhone = "555-01" + id, .workPhone = "555-02" + id});
  }
  // Set last, to exactly count, so player numbers 1 through count are all in range.
  state.control(cv::highestPlayerNumber) = count;
}

// Each table has 16 strings, with device "LPT1:" first.
PrinterStrings printerStringsOfType(int printerType) {
  const std::string esc = "\x1b";
  switch (printerType) {
    case 1:
      return {"LPT1:", esc + "P", "\x0c", "", "", esc + "2", esc + "0", "", "",
              esc + "G" + esc + "E", esc + "H" + esc + "F", esc + "\x0f", "\x12", esc + "M\x0f", esc + "P\x12", ""};
    case 2:
      return {"LPT1:",
              esc + "E" + esc + "(10U" + esc + "(s0p10.00h12.00v0s0b3T",
              esc + "&l0H",
              esc + "&l66P" + esc + "&l2A",
              esc + "&l84P" + esc + "&l3A",
              esc + "&l7.27C",
              esc + "&l6.23C",
              esc + "&l7.34C",
              esc + "&l6.24C",
              esc + "(s3B",
              esc + "(s0B",
              esc + "(10U" + esc + "(s0p16.66h8.5v0s0b0T",
              esc + "(10U" + esc + "(s0p10.00h12.00v0s0b3T",
              esc + "(10U" + esc + "(s0p16.66h8.5v0s0b0T" + esc + "&k6.00H",
              esc + "(10U" + esc + "(s0p10.00h12.00v0s0b3T" + esc + "&k12.00H",
              esc + "E"};
    default:
      // Any type other than 1 and 2 gets this table, whose only strings are the device and the
      // third entry.
      return {"LPT1:", "", "\x0c", "", "", "", "", "", "", "", "", "", "", "", "", ""};
  }
}

std::string readFixture(const std::string& name) {
  // Binary mode keeps CR LF pairs as they are. A missing file gives an empty result, because
  // nothing can be read from it.
  std::ifstream in(std::string(TEST_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void expectMatchesFixture(const std::string& actual, const std::string& name) {
  // A rewrite fails the run, so that it never passes unseen.
  if (std::getenv("POOLSHEETS_UPDATE_FIXTURES") != nullptr) {
    // The file is opened in binary and truncated, so it then holds exactly the actual bytes.
    std::ofstream(std::string(TEST_FIXTURES) + "/" + name, std::ios::binary) << actual;
    ADD_FAILURE() << "fixture " << name << " rewritten because POOLSHEETS_UPDATE_FIXTURES is set; "
                  << "check it by eye and run again without the variable";
    // The compare is skipped, so the only failure is the rewrite notice above.
    return;
  }
  const std::string expected = readFixture(name);
  // A plain bool check, so the only output is the control-visible forms passed to the failure
  // message.
  EXPECT_TRUE(actual == expected) << "printed output differs from fixture " << name << "\n--- expected:\n"
                                  << visible(expected) << "\n--- actual:\n"
                                  << visible(actual);
}

}  // namespace poolsheets::testing
