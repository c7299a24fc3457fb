/*
 * Turns CSV bytes into a CsvTable through libcsv and provides the cell helpers the importers
 * share. readCsv feeds the parser one physical line at a time and counts lines, so each record's
 * first line is known. Reader's static callbacks gather fields; at each record's end they skip
 * blank rows, take the first row as the header and keep later rows only when their width matches
 * it. Every width mismatch is reported before readCsv gives up, so one run lists every short or
 * long row. The remaining functions quote fields for export, guard formula-like cells, cut values
 * for messages and choose one season's rows.
 */
#include "poolstate/csv_table.h"

#include <csv.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include "poolstate/import_limits.h"
#include "poolstate/text_escapes.h"
#include "runtime/cp437.h"

namespace poolsheets::tools {

namespace {

// What the parser's callbacks build, and the line each record started on.
struct Reader {
  // Holds a reference to the caller's problem list, so a Reader must not outlive it.
  explicit Reader(CsvProblems& p) : problems(p) {}
  CsvProblems& problems;
  CsvTable table;
  std::vector<std::string> fields;
  int recordStart = 0;
  bool headerSeen = false;
  bool rowsCut = false;

  // libcsv calls this once per field with the field's bytes; a null pointer is taken as an empty
  // field.
  static void field(void* data, std::size_t length, void* self) {
    auto* r = static_cast<Reader*>(self);
    r->fields.emplace_back(data ? static_cast<const char*>(data) : "", data ? length : 0);
  }
  // libcsv calls this at the end of each record. At that point fields holds the record's cells and
  // recordStart the line it began on; both are reset afterwards so the next fed line can start a
  // new record.
  static void record(int, void* self) {
    auto* r = static_cast<Reader*>(self);
    // A row of nothing but empty cells is a spreadsheet's blank line.
    bool empty = true;
    for (const auto& f : r->fields) empty = empty && trimmed(f).empty();
    if (empty) {
      r->fields.clear();
      r->recordStart = 0;
      return;
    }
    if (!r->headerSeen) {
      r->table.header = std::move(r->fields);
      r->table.headerLine = r->recordStart;
      r->headerSeen = true;
    } else if (r->fields.size() != r->table.header.size()) {
      // Taking such a row would blank or zero the fields it lacks.
      const auto n = r->fields.size();
      r->problems.add(r->recordStart, std::to_string(n) + (n == 1 ? " field" : " fields") + " where the header has " +
                                          std::to_string(r->table.header.size()) +
                                          (n < r->table.header.size() ? " (a row cut short?)" : ""));
      // rowsCut makes readCsv return none, but only after the whole file is parsed, so every
      // mismatched row is listed first.
      r->rowsCut = true;
    } else {
      r->table.rows.push_back({r->recordStart, std::move(r->fields)});
    }
    r->fields.clear();
    r->recordStart = 0;
  }
};

bool blankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// One line end: LF, CRLF, or a CR alone as old Macintosh files write them.
std::size_t endOfLine(std::string_view bytes, std::size_t from) {
  const std::size_t end = bytes.find_first_of("\r\n", from);
  if (end == std::string_view::npos) return bytes.size();
  // Example: in "a\r\nb" from 0, the break is found at 1 and the \r is followed by \n, so 3 is
  // returned and the next line starts at b. A \r that is the last byte ends its line alone.
  if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') return end + 2;
  return end + 1;
}

}  // namespace

void ImportProblems::add(std::string_view file, int line, std::string_view what) {
  // The first kProblemsListed (20) problems are kept as text. Later ones only raise unlisted, so
  // count() still reports them all.
  if (lines.size() >= kProblemsListed) {
    ++unlisted;
    return;
  }
  lines.push_back(std::string(file) + ":" + std::to_string(line) + ": " + std::string(what));
}

const std::string& CsvRow::at(std::optional<std::size_t> column) const {
  // A static empty string, so the returned reference stays valid for an absent column or for a row
  // too short to have it.
  static const std::string kNone;
  return column && *column < fields.size() ? fields[*column] : kNone;
}

std::optional<std::size_t> CsvTable::column(std::initializer_list<std::string_view> names) const {
  // Names are tried in the order given, each against the whole header. With {"away", "away_team"}
  // and a header holding away_team in column 2 and away in column 5, the result is 5. Header names
  // are trimmed; the given names are only lower-cased.
  for (auto name : names)
    for (std::size_t i = 0; i < header.size(); ++i)
      if (lowerAscii(trimmed(header[i])) == lowerAscii(name)) return i;
  return std::nullopt;
}

void refuseRepeatedColumns(const CsvTable& table, std::initializer_list<std::string_view> read, CsvProblems& problems) {
  std::map<std::string, int> seen;
  for (const std::string& written : table.header) {
    const std::string name = lowerAscii(trimmed(written));
    // An empty read list makes every column count.
    const bool counts = read.size() == 0 || std::any_of(read.begin(), read.end(), [&](std::string_view r) {
                          return lowerAscii(r) == name;
                        });
    // Counting to exactly 2 reports a name on its second appearance and stays silent on a third.
    if (counts && ++seen[name] == 2) problems.add(table.headerLine, "column " + quotedValue(written) + " appears twice");
  }
}

std::optional<std::size_t> columnOnce(const CsvTable& table, std::initializer_list<std::string_view> names,
                                      CsvProblems& problems) {
  refuseRepeatedColumns(table, names, problems);
  return table.column(names);
}

std::optional<CsvTable> readCsv(std::string_view bytes, CsvProblems& problems) {
  // A UTF-8 byte-order mark would otherwise become part of the first header name.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  csv_parser parser;
  // CSV_STRICT makes a misplaced quote an error instead of text. CSV_STRICT_FINI makes a quote
  // still open at the end an error in csv_fini. A failing init is reported as a failed allocation.
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
  // csv_free runs on every return, including each refusal below.
  std::unique_ptr<csv_parser, void (*)(csv_parser*)> owner(&parser, csv_free);

  // Fed a line at a time, so that a record's first line is known: a record
  // starts on the first line that is fed while none is open.
  Reader reader(problems);
  int line = 0;
  std::size_t from = 0;
  while (from < bytes.size()) {
    const std::size_t end = endOfLine(bytes, from);
    const std::string_view chunk = bytes.substr(from, end - from);
    ++line;
    // A quoted field that spans lines keeps recordStart at its first line, because record() resets
    // it only when the record ends. A blank line never starts a record.
    if (reader.recordStart == 0 && !blankLine(chunk)) reader.recordStart = line;
    // csv_parse returns how many bytes it consumed. Fewer than the chunk means it stopped at an
    // error, and the line just fed is the one named.
    if (csv_parse(&parser, chunk.data(), chunk.size(), Reader::field, Reader::record, &reader) != chunk.size()) {
      problems.add(line, std::string("not valid CSV: ") + csv_strerror(csv_error(&parser)) +
                             " (a quote out of place?)");
      return std::nullopt;
    }
    from = end;
  }
  // csv_fini completes a last record that has no line end and reports a quote left open.
  if (csv_fini(&parser, Reader::field, Reader::record, &reader) != 0) {
    problems.add(reader.recordStart ? reader.recordStart : line, "not valid CSV: a quoted field is never closed");
    return std::nullopt;
  }
  if (!reader.headerSeen) {
    problems.add(1, "empty file (a header row naming the columns comes first)");
    return std::nullopt;
  }
  // The width problems are already listed; the table is dropped so that none of its rows is
  // imported.
  if (reader.rowsCut) return std::nullopt;
  return std::move(reader.table);
}

std::string csvLine(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& f = fields[i];
    // Blanks at either end are quoted too: readers trim them from a bare field.
    const bool quote = f.find_first_of(",\"\r\n") != std::string::npos ||
                       (!f.empty() && (f.front() == ' ' || f.back() == ' ' || f.front() == '\t' || f.back() == '\t'));
    if (!quote) {
      out += f;
      continue;
    }
    // Each character becomes at most two (a doubled quote), plus the two enclosing quotes. For
    // example, a"b becomes "a""b", 6 of the 8 bytes reserved. csv_write returns the length used,
    // which trims the buffer.
    std::string quoted(f.size() * 2 + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), f.data(), f.size()));
    out += quoted;
  }
  return out + "\n";
}

namespace {

bool formulaStart(std::string_view text) {
  while (text.starts_with('\'')) text.remove_prefix(1);
  return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
}

}  // namespace

std::string guardedCell(std::string_view text) {
  return formulaStart(text) ? "'" + std::string(text) : std::string(text);
}

std::string unguardedCell(std::string_view cell) {
  // A cell loses one apostrophe only when the text after its apostrophes starts a formula. "'abc"
  // stays as it is, just as guardedCell left it.
  if (cell.starts_with('\'') && formulaStart(cell)) cell.remove_prefix(1);
  return std::string(cell);
}

std::string quotedValue(std::string_view value) {
  std::size_t pos = 0;
  // Advances pos over at most kValueShownCharacters (40) UTF-8 characters. If that reaches the end
  // the whole value is shown; otherwise the cut part is shown with "...".
  for (std::size_t shown = 0; pos < value.size() && shown < kValueShownCharacters; ++shown)
    (void)runtime::nextUtf8(value, pos);  // a bad byte counts as one character
  if (pos >= value.size()) return "\"" + messageText(value) + "\"";
  return "\"" + messageText(value.substr(0, pos)) + "...\"";
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  // from_chars takes an optional minus sign but no plus sign and no blanks, and an out-of-range
  // value gives an error code. So "-7" gives -7, while " 7", "+7" and "7x" give none.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::vector<const CsvRow*>> seasonRows(const CsvTable& table, std::optional<std::size_t> gameTypeColumn,
                                                     std::optional<std::size_t> seasonColumn,
                                                     std::optional<int> season, CsvProblems& problems) {
  std::vector<const CsvRow*> rows;
  std::optional<std::string> onlySeason;
  for (const CsvRow& row : table.rows) {
    // With a game-type column, only REG rows (any case, trimmed) pass. The rows skipped here play
    // no part in the one-season check.
    if (gameTypeColumn && lowerAscii(trimmed(row.at(gameTypeColumn))) != "reg") continue;
    if (seasonColumn) {
      const std::string s = trimmed(row.at(seasonColumn));
      if (season) {
        // A season cell that is not a whole number yields none, which never equals a given season,
        // so its row is skipped.
        if (wholeNumber(s) != season) continue;
      } else if (!onlySeason) {
        // The first kept row fixes the season text, even when that cell is empty. Every later row
        // must carry the same text.
        onlySeason = s;
      } else if (*onlySeason != s) {
        problems.add(row.line, "season " + quotedValue(s) + " after season " + quotedValue(*onlySeason) +
                                   " (--season picks one)");
        return std::nullopt;
      }
    }
    // The pointers point into table.rows, so the table must outlive the result.
    rows.push_back(&row);
  }
  return rows;
}

}  // namespace poolsheets::tools
