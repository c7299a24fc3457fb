#pragma once
// The files poolprint writes: each appears whole under its name or not at
// all. Bytes go to a temporary file beside the target, which is renamed over
// it only when everything was written and synced.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace poolprint {

// A failure that is the input's fault (exit 2); every other failure is a
// std::runtime_error (exit 1).
class BadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AtomicFile {
 public:
  explicit AtomicFile(std::string target);
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void write(std::string_view bytes);
  void commit();

 private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

// Makes the folder (one level) when it is missing.
void ensureDirectory(const std::string& path);

// Reads the input in pieces, up to `limit` bytes, handing each to `piece`.
// A missing or unreadable file, or a folder, is bad input.
void readInput(const std::string& path, const std::function<void(std::string_view)>& piece,
               std::size_t limit = static_cast<std::size_t>(-1));

// For messages: the text with control bytes and backslashes written as \xNN.
std::string printable(std::string_view text);

}  // namespace poolprint
