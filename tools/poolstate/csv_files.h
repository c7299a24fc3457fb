#pragma once
// The CSV files poolstate reads and writes. An import reads a regular file of
// bounded size, before the state's lock is taken, so that a device, a FIFO or
// a runaway file can neither hang the tool nor exhaust memory while another
// program waits for the pool. An export replaces its file as the state file
// is replaced: a temporary file beside it, flushed, then renamed, so that a
// full disk leaves the previous export whole.

#include <optional>
#include <string>
#include <string_view>

namespace poolsheets::tools {

// The bytes of a CSV, or none with `error` set to a one-line message that
// names the file (missing, not a regular file, larger than kCsvMaxBytes,
// unreadable).
std::optional<std::string> readCsvFile(const std::string& path, std::string& error);

// Whether `output` is the state file or its lock file under any name (a
// link, a relative path, a symbolic link).
bool isStateFileOrLock(const std::string& output, const std::string& stateFile);

// Writes the export atomically; "" when done, else a one-line message. A
// device or a FIFO (/dev/stdout, a pipe) is written directly: there is no
// file to replace.
std::string writeExportFile(const std::string& output, std::string_view bytes);

}  // namespace poolsheets::tools
