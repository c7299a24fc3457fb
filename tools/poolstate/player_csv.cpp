#include "poolstate/player_csv.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "players/player_table.h"
#include "poolstate/csv_table.h"
#include "poolstate/text_escapes.h"
#include "runtime/text.h"

namespace poolsheets::tools {

namespace {

constexpr int kLastPlayer = kPlayers - 1;  // 99

// How the maintenance screen takes a field: a text as typed (upper case for
// the two upper-case fields), Y or N, or a number of at most `digits`
// characters with its sign.
struct Column {
  const char* name;
  RecordField field;
  enum Kind { Text, UpperText, YesNo, Number } kind;
  int digits = 0;
};

// Record order. Fields no screen shows (the extra ones) are not here: they
// keep their content.
constexpr Column kColumns[] = {
    {"firstName", field::firstName, Column::Text},
    {"middleInitial", field::middleInitial, Column::UpperText},
    {"lastName", field::lastName, Column::Text},
    {"addressLine1", field::addressLine1, Column::Text},
    {"addressLine2", field::addressLine2, Column::Text},
    {"addressLine3", field::addressLine3, Column::Text},
    {"homePhone", field::homePhone, Column::Text},
    {"workPhone", field::workPhone, Column::Text},
    {"notes", field::notes, Column::Text},
    {"printIndividually", field::printIndividually, Column::YesNo},
    {"ytdRight", field::ytdRight, Column::Number, 3},
    {"ytdWrong", field::ytdWrong, Column::Number, 3},
    {"ytdTotalPoints", field::ytdTotalPoints, Column::Number, 4},
    {"ytdRegular1stCount", field::ytdRegular1stCount, Column::Number, 2},
    {"ytdRegular1stAmount", field::ytdRegular1stAmount, Column::Number, 7},
    {"ytdRegular2ndCount", field::ytdRegular2ndCount, Column::Number, 2},
    {"ytdRegular2ndAmount", field::ytdRegular2ndAmount, Column::Number, 7},
    {"ytdRegular3rdCount", field::ytdRegular3rdCount, Column::Number, 2},
    {"ytdRightOptionWeeks", field::ytdRightOptionWeeks, Column::Number, 2},
    {"ytdRightOptionWins", field::ytdRightOptionWins, Column::Number, 2},
    {"ytdRightOptionWinnings", field::ytdRightOptionWinnings, Column::Number, 7},
    {"ytdMondayTieWeeks", field::ytdMondayTieWeeks, Column::Number, 2},
    {"ytdMondayTieWins", field::ytdMondayTieWins, Column::Number, 2},
    {"ytdMondayTieWinnings", field::ytdMondayTieWinnings, Column::Number, 7},
    {"ytdWeeksPlayed", field::ytdWeeksPlayed, Column::Number, 2},
    {"lastWeekPlayed", field::lastWeekPlayed, Column::Number, 2},
    {"weekPrepaidThrough", field::weekPrepaidThrough, Column::Number, 2},
    {"deptCode", field::deptCode, Column::UpperText},
    {"yearsPlayed", field::yearsPlayed, Column::Number, 2},
};

// The range a screen field of that many characters holds: a minus sign
// takes one of them.
std::pair<long, long> numberRange(int digits) {
  long top = 1;
  for (int i = 0; i < digits; ++i) top *= 10;
  return {-(top / 10 - 1), top - 1};
}

std::optional<long> wholeNumber(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> yesNo(std::string_view text) {
  const std::string v = lowerAscii(trimmed(text));
  if (v == "y" || v == "yes" || v == "true" || v == "1" || v.empty()) return true;
  if (v == "n" || v == "no" || v == "false" || v == "0") return false;
  return std::nullopt;
}

bool printableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

struct Row {
  int line;
  std::optional<int> number;
  std::vector<std::pair<const Column*, std::string>> values;
};

}  // namespace

std::optional<PlayersImported> importPlayers(SharedState& state, const std::string& csvName, std::string_view csv,
                                             bool replace, std::vector<std::string>& problems) {
  CsvProblems bad{csvName, {}};
  auto finish = [&]() -> std::optional<PlayersImported> {
    problems = bad.lines;
    return std::nullopt;
  };
  auto table = readCsv(csv, bad);
  if (!table) return finish();

  // Every column must be one we know: a misspelt one would drop its data.
  std::vector<const Column*> columnOf(table->header.size(), nullptr);
  std::optional<std::size_t> numberColumn;
  std::map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < table->header.size(); ++i) {
    const std::string name = lowerAscii(trimmed(table->header[i]));
    if (auto [at, first] = seen.try_emplace(name, i); !first) {
      bad.add(table->headerLine, "column \"" + messageText(table->header[i]) + "\" appears twice");
      continue;
    }
    if (name == "number") {
      numberColumn = i;
      continue;
    }
    for (const auto& c : kColumns)
      if (lowerAscii(c.name) == name) columnOf[i] = &c;
    if (!columnOf[i])
      bad.add(table->headerLine, "unknown column \"" + messageText(table->header[i]) +
                                     "\" (poolstate export-players writes every column there is)");
  }
  for (const char* required : {"firstname", "lastname"})
    if (!seen.contains(required))
      bad.add(table->headerLine, std::string("no \"") + (required[0] == 'f' ? "firstName" : "lastName") + "\" column");
  if (!bad.empty()) return finish();

  std::vector<Row> rows;
  std::map<int, int> lineOfNumber;
  for (const auto& csvRow : table->rows) {
    Row row{csvRow.line, std::nullopt, {}};
    if (numberColumn) {
      const std::string text = trimmed(csvRow.at(numberColumn));
      auto n = text.empty() ? std::nullopt : wholeNumber(text);
      if (!text.empty() && (!n || *n < 1 || *n > kLastPlayer)) {
        bad.add(row.line, "number \"" + messageText(text) + "\" is not a player number 1 to 99");
      } else if (n) {
        row.number = static_cast<int>(*n);
        if (auto [at, first] = lineOfNumber.try_emplace(*row.number, row.line); !first)
          bad.add(row.line, "player " + text + " is on line " + std::to_string(at->second) + " already");
        else if (!replace && isActivePlayer(state, *row.number))
          bad.add(row.line, "player " + text + " exists (--replace overwrites it)");
      }
    }
    for (std::size_t i = 0; i < columnOf.size(); ++i) {
      const Column* c = columnOf[i];
      if (!c) continue;
      std::string value = csvRow.at(i);
      const std::string what = std::string(c->name) + " \"" + messageText(value) + "\"";
      if (c->kind == Column::Number) {
        const std::string text = trimmed(value);
        auto n = text.empty() ? std::optional<long>(0) : wholeNumber(text);
        auto [low, high] = numberRange(c->digits);
        if (!n) bad.add(row.line, what + " is not a whole number");
        else if (*n < low || *n > high)
          bad.add(row.line, what + " is outside " + std::to_string(low) + ".." + std::to_string(high));
        else value = std::to_string(*n);
      } else if (c->kind == Column::YesNo) {
        auto yes = yesNo(value);
        if (!yes) bad.add(row.line, what + " is not Y or N");
        else value = *yes ? "Y" : "N";
      } else {
        value = runtime::trimRight(value);
        if (!printableAscii(value)) bad.add(row.line, what + " holds a character that is not printable ASCII");
        else if (static_cast<int>(value.size()) > c->field.width)
          bad.add(row.line, what + " is longer than " + std::to_string(c->field.width) + " characters");
        else if (c->kind == Column::UpperText) value = runtime::upperCase(value);
        // Both names start with a character, as the screen insists.
        if ((c->field.offset == field::firstName.offset || c->field.offset == field::lastName.offset) &&
            (value.empty() || value[0] == ' '))
          bad.add(row.line, std::string(c->name) + (value.empty() ? " is blank" : " starts with a blank"));
      }
      row.values.emplace_back(c, std::move(value));
    }
    rows.push_back(std::move(row));
  }
  if (!bad.empty()) return finish();

  SharedState result = state;
  PlayersImported counts;
  // Rows without a number take the lowest free numbers that no row names.
  for (auto& row : rows) {
    if (row.number) continue;
    for (int n = 1; n <= kLastPlayer && !row.number; ++n)
      if (!isActivePlayer(result, n) && !lineOfNumber.contains(n)) row.number = n;
    if (!row.number) {
      bad.add(row.line, "no free player number: 99 players are the most a pool holds");
      continue;
    }
    lineOfNumber[*row.number] = row.line;
  }
  if (!bad.empty()) return finish();

  for (const auto& row : rows) {
    const int n = *row.number;
    if (isActivePlayer(result, n)) {
      ++counts.replaced;
    } else {
      startNewPlayerRecord(result, n);
      ++counts.added;
    }
    PlayerRecord record(result, n);
    for (const auto& [c, value] : row.values) {
      if (c->kind == Column::Number) record.setNumber(c->field, static_cast<std::int32_t>(std::stol(value)));
      else if (c->kind == Column::YesNo) record.setNumber(c->field, value == "Y" ? kSet : 0);
      else record.setText(c->field, value);
    }
    record.setText(field::status, "A");
  }
  result.control(cv::highestPlayerNumber) = highestActivePlayerNumber(result);
  state = std::move(result);
  return counts;
}

std::string exportPlayers(const SharedState& state) {
  std::vector<std::string> header{"number"};
  for (const auto& c : kColumns) header.emplace_back(c.name);
  std::string out = csvLine(header);
  for (int n = 1; n <= kLastPlayer; ++n) {
    if (!isActivePlayer(state, n)) continue;
    std::vector<std::string> fields{std::to_string(n)};
    for (const auto& c : kColumns) {
      if (c.kind == Column::YesNo) fields.emplace_back(playerNumberField(state, n, c.field) != 0 ? "Y" : "N");
      else if (c.kind == Column::Number) fields.push_back(std::to_string(playerNumberField(state, n, c.field)));
      else fields.push_back(runtime::trimRight(playerText(state, n, c.field)));
    }
    out += csvLine(fields);
  }
  return out;
}

}  // namespace poolsheets::tools
