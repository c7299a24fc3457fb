#pragma once
// CSV as spreadsheets and published data sets write it (RFC 4180 quoting, LF,
// CRLF or CR line ends, UTF-8 with or without a byte-order mark), read with
// libcsv into rows that remember the line they start on, so every complaint
// about a row can name it. Writing quotes a field only when it has to.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace poolsheets::tools {

// The problems of an import, "FILE:LINE: what is wrong", in the order found.
// The first screenful is kept; the others are only counted.
struct ImportProblems {
  std::vector<std::string> lines;
  std::size_t unlisted = 0;
  void add(std::string_view file, int line, std::string_view what);
  bool empty() const { return lines.empty(); }
  std::size_t count() const { return lines.size() + unlisted; }
};

// The problems of one file.
struct CsvProblems {
  std::string fileName;
  ImportProblems& list;
  void add(int line, std::string_view what) { list.add(fileName, line, what); }
  bool empty() const { return list.empty(); }
};

struct CsvRow {
  int line = 0;
  std::vector<std::string> fields;
  // The field of a column, "" for no column.
  const std::string& at(std::optional<std::size_t> column) const;
};

struct CsvTable {
  std::vector<std::string> header;  // names as written
  int headerLine = 1;
  std::vector<CsvRow> rows;

  // The column whose name matches one of the names (any case), in the order
  // the names are given; none when the file has no such column.
  std::optional<std::size_t> column(std::initializer_list<std::string_view> names) const;
};

// A header that names a column the import reads more than once (any case,
// blanks around it ignored) is a problem on the header line: which of the
// two holds the values would be a guess. `read` lists the names the import
// reads; empty, every column counts. Each repeated name is told once.
void refuseRepeatedColumns(const CsvTable& table, std::initializer_list<std::string_view> read, CsvProblems& problems);
// The column of one of the names, as CsvTable::column finds it, with each of
// the names that the header repeats refused.
std::optional<std::size_t> columnOnce(const CsvTable& table, std::initializer_list<std::string_view> names,
                                      CsvProblems& problems);

// The table, or none with the problems listed (an empty file, a quote out of
// place, a row with more or fewer fields than the header: a row cut short
// must not blank the fields it lost). Blank lines between rows are skipped.
std::optional<CsvTable> readCsv(std::string_view bytes, CsvProblems& problems);

// The rows of one season's regular-season games (game_type REG, when the
// column is there): with `season` given, the rows of that season; without,
// the file must hold one season only, and a second is refused on its first
// row. None after a refusal.
std::optional<std::vector<const CsvRow*>> seasonRows(const CsvTable& table, std::optional<std::size_t> gameTypeColumn,
                                                     std::optional<std::size_t> seasonColumn,
                                                     std::optional<int> season, CsvProblems& problems);

// The whole number a cell holds, digits with an optional minus sign and
// nothing else; none for anything else.
std::optional<int> wholeNumber(std::string_view text);

// One CSV line, LF-terminated.
std::string csvLine(const std::vector<std::string>& fields);

// A spreadsheet runs a cell that starts with = + - or @ as a formula. A text
// is exported with a ' in front of it then, as spreadsheets expect, and
// imported without it again. A text that starts with ' and then such a
// sign gets one more ', so that every text comes back as it went out.
std::string guardedCell(std::string_view text);
std::string unguardedCell(std::string_view cell);

// A CSV value for a message: quoted, cut after a few dozen characters.
std::string quotedValue(std::string_view value);

// Lower case of ASCII letters, for names matched without regard to case.
std::string lowerAscii(std::string_view text);
// The text without blanks and tabs at either end.
std::string trimmed(std::string_view text);

}  // namespace poolsheets::tools
