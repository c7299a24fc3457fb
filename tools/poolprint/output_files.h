#pragma once
// The files poolprint reads and writes. The input is read once, front to
// back, so that a pipe works as well as a file. Each output appears whole
// under its name or not at all: bytes go to a temporary file beside the
// target, renamed over it only when everything was written and synced; and
// only a regular file is ever replaced, never a device, a link or a folder.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace poolprint {

// A failure that is the input's or the command line's fault (exit 2); every
// other failure is a std::runtime_error (exit 1).
class BadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refuses (BadInput) a path that exists and is not a regular file.
void checkReplaceable(const std::string& path);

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

// The folder of PNG pages. Pages are written into a hidden folder inside it
// and moved in by commit(), which first removes the pages of an earlier run
// (page-NNNN.png) and leaves every other file alone. A run that fails leaves
// the folder as it was, and takes away the folder when it made it.
class PageFolder {
 public:
  explicit PageFolder(std::string path);
  ~PageFolder();
  PageFolder(const PageFolder&) = delete;
  PageFolder& operator=(const PageFolder&) = delete;

  void add(const std::string& name, std::string_view bytes);
  // Returns how many pages of an earlier run were removed.
  int commit();

 private:
  std::vector<std::string> earlierPages() const;

  std::string path_;
  std::string staging_;
  std::vector<std::string> added_;
  bool made_ = false;
  bool committed_ = false;
};

class InputFile {
 public:
  // A missing or unreadable file, or a folder, is bad input.
  explicit InputFile(std::string path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads to the end in pieces, handing each to `piece`.
  void read(const std::function<void(std::string_view)>& piece);

 private:
  std::string path_;
  int fd_ = -1;
};

// For messages: the text with control bytes and backslashes written as \xNN.
std::string printable(std::string_view text);

}  // namespace poolprint
