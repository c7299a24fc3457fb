#pragma once
// CSV as spreadsheets and published data sets write it (RFC 4180 quoting, LF
// or CRLF, UTF-8 with or without a byte-order mark), read with libcsv into
// rows that remember the line they start on, so every complaint about a row
// can name it. Writing quotes a field only when it has to.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace poolsheets::tools {

// "FILE:LINE: what is wrong", one per bad row, all of them listed.
struct CsvProblems {
  std::string fileName;
  std::vector<std::string> lines;
  void add(int line, const std::string& what);
  bool empty() const { return lines.empty(); }
};

struct CsvRow {
  int line = 0;
  std::vector<std::string> fields;
  // The field of a column, "" for a column the row does not reach.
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

// The table, or none with the problems listed (an empty file, a quote out of
// place). Blank lines between rows are skipped.
std::optional<CsvTable> readCsv(std::string_view bytes, CsvProblems& problems);

// One CSV line, LF-terminated.
std::string csvLine(const std::vector<std::string>& fields);

// Lower case of ASCII letters, for names matched without regard to case.
std::string lowerAscii(std::string_view text);
// The text without blanks and tabs at either end.
std::string trimmed(std::string_view text);

}  // namespace poolsheets::tools
