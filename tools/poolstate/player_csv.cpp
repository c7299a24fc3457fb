/*
 * Reads and writes the pool's players as CSV in three stages. parsePlayers maps each header cell
 * to a shown player field or to the number column. checkPlayers turns each row's cells into
 * record-form values through cellValue, works out which player the row is, gives unnumbered new
 * rows free numbers, and counts left-alone rows that differ, using a scratch copy. applyPlayers
 * writes the plan. Each stage records problems.count() on entry and returns nullopt if any were
 * added, so applyPlayers only ever sees a plan with no problem against it. exportPlayers writes
 * the columns parsePlayers accepts.
 */
#include "poolstate/player_csv.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>

#include "poolstate/cp437_text.h"
#include "poolstate/text_escapes.h"
#include "runtime/text.h"
#include "state/player_table.h"

namespace poolsheets::tools {

namespace {

// A number cell: digits with a sign, "+" allowed as spreadsheets write it.
// Digits past what 64 bits hold are a number still, outside every field.
std::optional<std::int64_t> numberCell(std::string_view text) {
  // The sign check on '-' is left to from_chars; only a leading '+' is stripped here. A lone "+"
  // becomes empty and is refused just below.
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text is refused before the error code is read. "12a" fails here, and so does
  // "99999999999999999999x", even though its digits overflow.
  if (text.empty() || end != text.data() + text.size()) return std::nullopt;
  // Overflow clamps to the 64-bit limit rather than failing. "-99999999999999999999" becomes the
  // minimum, so the member's holds() check later reports "is outside" and not "is not a whole
  // number".
  if (ec == std::errc::result_out_of_range)
    return text.starts_with('-') ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  if (ec != std::errc{}) return std::nullopt;
  return value;
}

// Case-blind and trimmed. An empty cell reads as yes, and anything not listed is nullopt, which
// the caller reports as "is not Y or N".
std::optional<bool> yesNo(std::string_view text) {
  const std::string v = lowerAscii(trimmed(text));
  if (v == "y" || v == "yes" || v == "true" || v == "1" || v.empty()) return true;
  if (v == "n" || v == "no" || v == "false" || v == "0") return false;
  return std::nullopt;
}

// First and last name as a lookup key: trimmed, any case.
std::string nameKey(std::string_view first, std::string_view last) {
  // The newline between the parts keeps first "An" with last "Ne" apart from first "Ann" with last
  // "e".
  return cp437Lower(trimmed(first)) + '\n' + cp437Lower(trimmed(last));
}

// Only used in the refusal message, to show the name the pool holds. The stored fields are
// right-trimmed first.
std::string storedName(const SharedState& state, int n) {
  return shownCp437(runtime::trimRight(playerText(state, n, field::firstName))) + " " +
         shownCp437(runtime::trimRight(playerText(state, n, field::lastName)));
}

// Values come from cellValue. Number texts are decimal and within the member's range, so stol
// parses them, and yes/no values are exactly "Y" or "N".
void writeValues(SharedState& state, int n, const PlayerChange& change) {
  PlayerRecord record(state, n);
  for (const auto& [c, value] : change.values) {
    if (c->isNumber()) record.setNumber(c->member, static_cast<std::int32_t>(std::stol(value)));
    else if (c->isYesNo()) record.setNumber(c->member, value == "Y" ? kSet : 0);
    else record.setText(c->member, value);
  }
}

// Player n's record starts n * kRecordSize bytes into the table. The copy is compared before and
// after a write to tell an update from no change.
std::vector<std::uint8_t> recordBytes(const SharedState& state, int n) {
  const auto from = state.playerTable.begin() + static_cast<std::ptrdiff_t>(n) * kRecordSize;
  return {from, from + kRecordSize};
}

// One cell in the record's form, or a problem with it.
struct CellValue {
  // Set exactly when problem is empty; note may accompany a value but never a problem.
  std::optional<std::string> value;
  std::string problem;
  std::string note;
};

CellValue cellValue(const PlayerField& c, const std::string& cell, const PlayerImportOptions& options) {
  const std::string what = std::string(c.name) + " " + quotedValue(cell);
  CellValue out;
  if (c.isNumber()) {
    const std::string text = trimmed(cell);
    // An empty number cell stores 0.
    auto n = text.empty() ? std::optional<std::int64_t>(0) : numberCell(text);
    // What the record holds, not what its screen field shows: a season's
    // winnings outgrow the screen, and an export must come back in whole.
    if (!n) out.problem = what + " is not a whole number";
    else if (!c.member.holds(*n))
      out.problem = what + " is outside " + std::to_string(c.member.lowest()) + ".." +
                    std::to_string(c.member.highest());
    else out.value = std::to_string(*n);
    return out;
  }
  if (c.isYesNo()) {
    auto yes = yesNo(cell);
    if (!yes) out.problem = what + " is not Y or N";
    else out.value = *yes ? "Y" : "N";
    return out;
  }
  // A name never starts with a blank (the screen refuses one): blanks a
  // spreadsheet left around it go.
  const std::string text = c.required ? trimmed(unguardedCell(cell)) : runtime::trimRight(unguardedCell(cell));
  Cp437Text converted = cp437FromUtf8(text, options.transliterate);
  if (!converted.refusal.empty()) {
    out.problem = what + " " + converted.refusal;
    return out;
  }
  std::string bytes = std::move(converted.bytes);
  // UpperText fields are stored upper-cased whatever case the cell used.
  if (c.fieldClass == FieldClass::UpperText) bytes = cp437Upper(bytes);
  std::vector<std::string> notes;
  if (!converted.folds.empty()) {
    std::string folds;
    for (const auto& f : converted.folds) folds += (folds.empty() ? "" : ", ") + f;
    notes.push_back("transliterated " + folds);
  }
  // The record width is in bytes, and code page 437 text is one byte per character. With width 15
  // and an 18-character name, --truncate keeps 15, trims trailing blanks and notes "cut to 15
  // characters (18 characters, the field holds 15)". Without it the row is refused.
  const auto width = static_cast<std::size_t>(c.member.width);
  if (bytes.size() > width) {
    const std::string length = std::to_string(bytes.size()) + " characters, the field holds " +
                               std::to_string(width);
    if (!options.truncate) {
      out.problem = what + ": " + length + " (--truncate cuts it)";
      return out;
    }
    bytes = runtime::trimRight(bytes.substr(0, width));
    notes.push_back("cut to " + std::to_string(width) + " characters (" + length + ")");
  }
  // Judged after conversion and cutting, so the value tested is the one that would be stored.
  if (c.required && !isAcceptableName(bytes)) {
    out.problem = std::string(c.name) + " is blank";
    return out;
  }
  if (!notes.empty()) {
    out.note = what + " becomes \"" + shownCp437(bytes) + "\":";
    for (const auto& n : notes) out.note += " " + n + ";";
    // Each note ends with ';'; this drops the last one.
    out.note.pop_back();
  }
  out.value = std::move(bytes);
  return out;
}

}  // namespace

std::optional<ParsedPlayers> parsePlayers(const std::string& csvName, std::string_view csv,
                                          ImportProblems& problems) {
  CsvProblems bad{csvName, problems};
  const std::size_t before = problems.count();
  auto table = readCsv(csv, bad);
  if (!table) return std::nullopt;

  ParsedPlayers parsed;
  parsed.csvName = csvName;
  parsed.headerLine = table->headerLine;
  // Every column must be one we know: a misspelt one would drop its data.
  parsed.columns.assign(table->header.size(), nullptr);
  refuseRepeatedColumns(*table, {}, bad);
  for (std::size_t i = 0; i < table->header.size(); ++i) {
    const std::string name = lowerAscii(trimmed(table->header[i]));
    if (name == "number") {
      parsed.numberColumn = i;
      continue;
    }
    // Only shown fields match, case-blind, so a hidden field's name is an unknown column too.
    for (const auto& c : playerFields())
      if (c.shown() && lowerAscii(c.name) == name) parsed.columns[i] = &c;
    if (!parsed.columns[i])
      bad.add(table->headerLine,
              "unknown column " + quotedValue(table->header[i]) + " (poolstate export-players writes every column there is)");
  }
  // Covers CSV reading, repeated columns and unknown columns alike.
  if (problems.count() != before) return std::nullopt;
  parsed.rows = std::move(table->rows);
  return parsed;
}

std::optional<PlayerPlan> checkPlayers(const SharedState& state, const ParsedPlayers& parsed,
                                       const PlayerImportOptions& options, ImportProblems& problems) {
  CsvProblems bad{parsed.csvName, problems};
  const std::size_t before = problems.count();
  std::optional<std::size_t> firstColumn, lastColumn;
  for (std::size_t i = 0; i < parsed.columns.size(); ++i) {
    if (!parsed.columns[i]) continue;
    // Name columns are found by record offset, not by header text.
    if (parsed.columns[i]->member.offset == field::firstName.offset) firstColumn = i;
    if (parsed.columns[i]->member.offset == field::lastName.offset) lastColumn = i;
  }
  const bool names = firstColumn && lastColumn;
  // Without names a row can only update a player its number names.
  if (!names && !(options.replace && parsed.numberColumn)) {
    for (auto [column, name] : {std::pair{firstColumn, "firstName"}, std::pair{lastColumn, "lastName"}})
      if (!column)
        bad.add(parsed.headerLine, std::string("no \"") + name +
                                       "\" column (only --replace with a number column updates players without names)");
    return std::nullopt;
  }

  // Active players by name, to find the rows without a number.
  std::map<std::string, std::vector<int>> activeByName;
  // A list longer than one means several active players share the name.
  for (int n = 1; n <= kMaxPlayers; ++n)
    if (isActivePlayer(state, n))
      activeByName[nameKey(playerText(state, n, field::firstName), playerText(state, n, field::lastName))].push_back(n);

  PlayerPlan plan;
  // Number to the first line that claims it. This drives duplicate detection and keeps free-number
  // assignment off numbers the file uses.
  std::map<int, int> lineOfNumber;  // numbers the file names or takes
  for (const CsvRow& row : parsed.rows) {
    PlayerChange change{PlayerChange::New, row.line, 0, {}};
    bool good = true;
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < parsed.columns.size(); ++i) {
      const PlayerField* c = parsed.columns[i];
      if (!c) continue;
      // Every cell is checked even after a bad one, so all of a row's problems are listed
      // together.
      CellValue cell = cellValue(*c, row.fields[i], options);
      if (!cell.problem.empty()) {
        bad.add(row.line, cell.problem);
        good = false;
        continue;
      }
      if (!cell.note.empty()) notes.push_back(cell.note);
      change.values.emplace_back(c, std::move(*cell.value));
    }

    // Which player the row is.
    // Names compare as the pool holds them: code page 437, transliterated and cut.
    std::string first, last;
    // Names compare in their converted, cut form, as the pool stores them.
    for (const auto& [c, value] : change.values) {
      if (c->member.offset == field::firstName.offset) first = value;
      if (c->member.offset == field::lastName.offset) last = value;
    }
    const std::string key = names ? nameKey(first, last) : "";
    std::optional<int> number;
    const std::string numberText = parsed.numberColumn ? trimmed(row.fields[*parsed.numberColumn]) : "";
    if (!numberText.empty()) {
      auto n = numberCell(numberText);
      // A bad number skips the row entirely, so it claims no number in lineOfNumber.
      if (!n || *n < 1 || *n > kMaxPlayers) {
        bad.add(row.line, "number " + quotedValue(numberText) + " is not a player number 1 to 99");
        continue;
      }
      number = static_cast<int>(*n);
    }
    // Active player: replace gives Update, the same name gives LeaveAlone, and another name is
    // refused. Inactive number with names: the row stays New with that number. Inactive number
    // without names: refused.
    if (number) {
      change.number = *number;
      if (isActivePlayer(state, *number)) {
        const bool sameName =
            names && key == nameKey(playerText(state, *number, field::firstName), playerText(state, *number, field::lastName));
        // With replace, the row's name columns, if present, overwrite the player's name even when
        // it differs.
        if (options.replace) {
          change.kind = PlayerChange::Update;
        } else if (sameName) {
          change.kind = PlayerChange::LeaveAlone;
        } else if (names) {
          bad.add(row.line, "player " + std::to_string(*number) + " is " + storedName(state, *number) +
                                ", not this row's name (--replace overwrites it)");
          good = false;
        } else {
          bad.add(row.line, "player " + std::to_string(*number) + " exists (--replace updates it)");
          good = false;
        }
      } else if (!names) {
        bad.add(row.line, "player " + std::to_string(*number) +
                              " is not in the pool: a new player needs the columns firstName and lastName");
        good = false;
      }
    } else if (!names) {
      bad.add(row.line, "no number: which player the row is for is not known");
      good = false;
    } else if (auto found = activeByName.find(key); found != activeByName.end()) {
      if (found->second.size() > 1) {
        bad.add(row.line, "the name is that of players " + std::to_string(found->second[0]) + " and " +
                              std::to_string(found->second[1]) + " (a number column tells them apart)");
        good = false;
      } else {
        change.number = found->second[0];
        change.kind = options.replace ? PlayerChange::Update : PlayerChange::LeaveAlone;
      }
    }
    if (change.number != 0) {
      if (auto [at, isFirst] = lineOfNumber.try_emplace(change.number, row.line); !isFirst) {
        bad.add(row.line, "player " + std::to_string(change.number) + " is on line " + std::to_string(at->second) +
                              " already");
        good = false;
      }
    }
    if (!good) continue;
    // Notes are kept only for rows that pass.
    for (auto& note : notes) plan.notes.push_back(parsed.csvName + ":" + std::to_string(row.line) + ": " + note);
    plan.changes.push_back(std::move(change));
  }
  if (problems.count() != before) return std::nullopt;

  // New rows without a number take the lowest free numbers that no row names.
  for (auto& change : plan.changes) {
    if (change.number != 0) continue;
    const auto free = firstFreePlayerNumber(state, [&](int n) { return lineOfNumber.contains(n); });
    if (!free) {
      bad.add(change.line, "no free player number: 99 players are the most a pool holds");
      continue;
    }
    change.number = *free;
    lineOfNumber[change.number] = change.line;
  }
  if (problems.count() != before) return std::nullopt;

  // What the rows left alone would have changed, so the summary can say so.
  SharedState scratch = state;
  for (const auto& change : plan.changes) {
    if (change.kind != PlayerChange::LeaveAlone) continue;
    writeValues(scratch, change.number, change);
    if (recordBytes(scratch, change.number) != recordBytes(state, change.number)) ++plan.differing;
  }
  return plan;
}

PlayersImported applyPlayers(SharedState& state, const PlayerPlan& plan) {
  PlayersImported counts;
  counts.differing = plan.differing;
  counts.notes = plan.notes;
  for (const auto& change : plan.changes) {
    const int n = change.number;
    // Left-alone rows always count as unchanged here, even when plan.differing counted them.
    if (change.kind == PlayerChange::LeaveAlone) {
      ++counts.unchanged;
      continue;
    }
    // A New change on an inactive number starts a fresh record and marks it active with status
    // "A". Otherwise it is written like an update.
    if (change.kind == PlayerChange::New && !isActivePlayer(state, n)) {
      startNewPlayerRecord(state, n);
      writeValues(state, n, change);
      PlayerRecord(state, n).setText(field::status, "A");
      ++counts.added;
      continue;
    }
    const auto before = recordBytes(state, n);
    writeValues(state, n, change);
    // An Update whose values match the record counts as unchanged.
    if (recordBytes(state, n) == before) ++counts.unchanged;
    else ++counts.updated;
  }
  // Recomputed because additions can raise the highest active number.
  state.control(cv::highestPlayerNumber) = highestActivePlayerNumber(state);
  return counts;
}

std::optional<PlayersImported> importPlayers(SharedState& state, const std::string& csvName, std::string_view csv,
                                             const PlayerImportOptions& options, ImportProblems& problems) {
  auto parsed = parsePlayers(csvName, csv, problems);
  if (!parsed) return std::nullopt;
  auto plan = checkPlayers(state, *parsed, options, problems);
  if (!plan) return std::nullopt;
  return applyPlayers(state, *plan);
}

std::string exportPlayers(const SharedState& state) {
  // Same column order and names that parsePlayers matches. Yes/no export as Y/N, which yesNo reads
  // back, and numbers as the raw record value.
  std::vector<std::string> header{"number"};
  for (const auto& c : playerFields())
    if (c.shown()) header.emplace_back(c.name);
  std::string out = csvLine(header);
  for (int n = 1; n <= kMaxPlayers; ++n) {
    if (!isActivePlayer(state, n)) continue;
    std::vector<std::string> fields{std::to_string(n)};
    for (const auto& c : playerFields()) {
      if (!c.shown()) continue;
      if (c.isYesNo()) fields.emplace_back(playerNumberField(state, n, c.member) != 0 ? "Y" : "N");
      else if (c.isNumber()) fields.push_back(std::to_string(playerNumberField(state, n, c.member)));
      else fields.push_back(guardedCell(utf8FromCp437(runtime::trimRight(playerText(state, n, c.member)))));
    }
    out += csvLine(fields);
  }
  return out;
}

}  // namespace poolsheets::tools
