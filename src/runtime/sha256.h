#pragma once
// SHA-256, for checking that a file is the very one the build made (the
// printing module): a damaged or partial copy must be refused before it is
// mapped into the program.

#include <optional>
#include <string>
#include <string_view>

namespace poolsheets::runtime {

// The digest of the bytes, as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

// The digest of a whole file, or nothing when it cannot be read.
std::optional<std::string> fileSha256Hex(const std::string& path);

}  // namespace poolsheets::runtime
