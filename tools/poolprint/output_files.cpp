/*
 * Makes each output appear whole or not at all, and reads the input in one forward pass.
 * AtomicFile writes into a hidden mkostemp file beside the target; commit syncs it, closes it and
 * renames it over the target, and the destructor unlinks the temporary when commit was not
 * reached. PageFolder stages pages in a hidden mkdtemp folder inside the target folder; commit
 * removes the earlier page-NNNN.png files, renames the staged pages in and drops the staging
 * folder. An uncommitted PageFolder deletes its staging tree, and the folder too when it made it.
 * checkReplaceable runs before anything is created and again before the final rename or removal.
 */
#include "output_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/file_write.h"

namespace poolprint {

namespace {

std::string reason(int error) { return std::strerror(error); }

using poolsheets::runtime::baseName;
using poolsheets::runtime::directoryOf;

std::runtime_error cannotWrite(const std::string& path, int error) {
  return std::runtime_error(printable(path) + ": cannot write: " + reason(error));
}

// page-0001.png and on: the names PNG pages are given.
bool isPageName(const std::string& name) {
  constexpr std::string_view kPrefix = "page-";
  constexpr std::string_view kSuffix = ".png";
  // The shortest accepted name has four digits: "page-0001.png" is 13 bytes, so "page-1.png" is
  // rejected. Only the run of digits is checked, so "page-12345.png" is accepted.
  if (name.size() < kPrefix.size() + 4 + kSuffix.size()) return false;
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  for (std::size_t i = kPrefix.size(); i < name.size() - kSuffix.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// Only ~PageFolder calls this, so failures of unlink and rmdir go unreported.
void removeTree(const std::string& folder) {
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
  }
  ::rmdir(folder.c_str());
}

}  // namespace

std::string printable(std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    // Bytes below 32, byte 127 and the backslash are escaped, so a tab becomes "\x09" and a
    // literal backslash becomes "\x5c". Bytes 128 and up pass through unchanged, so UTF-8 names
    // stay readable.
    if (byte < 32 || byte == 127 || byte == '\\') {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

void checkReplaceable(const std::string& path) {
  struct stat existing {};
  // lstat sees a symlink as itself, so a link is refused instead of followed. Any lstat failure,
  // such as a missing path, passes, as does a regular file.
  if (::lstat(path.c_str(), &existing) != 0 || S_ISREG(existing.st_mode)) return;
  if (S_ISDIR(existing.st_mode)) throw BadInput(printable(path) + ": is a folder");
  throw BadInput(printable(path) + ": is not a regular file (a device, a link or the like); poolprint replaces only files");
}

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  // A name that ends in '/' has no file part, so there is nothing to name the target or its
  // temporary after.
  if (target_.empty() || target_.back() == '/') throw BadInput("no file name to write to");
  checkReplaceable(target_);
  // The temporary sits in the target's own directory, so the later rename stays within one
  // filesystem. The leading dot hides it: "out/week5.pdf" gives "out/.week5.pdf.XXXXXX".
  temporary_ = directoryOf(target_) + "/." + baseName(target_) + ".XXXXXX";
  // mkostemp rewrites the X's in place, so it needs a writable, NUL-terminated copy; the generated
  // name is copied back once the call succeeds.
  std::vector<char> name(temporary_.begin(), temporary_.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    temporary_.clear();
    throw cannotWrite(target_, error);
  }
  temporary_ = name.data();
  // mkstemp makes the file private; the finished file gets the usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void AtomicFile::write(std::string_view bytes) {
  if (const int error = poolsheets::runtime::writeFrom(fd_, bytes)) throw cannotWrite(target_, error);
}

// fsync comes before close and rename, so the data is on disk before the name points at it. fd_
// becomes -1 on both paths, so the destructor never closes it a second time.
void AtomicFile::commit() {
  if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
    const int error = errno;
    fd_ = -1;
    throw cannotWrite(target_, error);
  }
  fd_ = -1;
  // Whatever took the name while the pages were drawn is looked at again.
  checkReplaceable(target_);
  // On failure committed_ stays false, so the destructor removes the temporary and leaves the
  // target untouched.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw cannotWrite(target_, errno);
  committed_ = true;
}

// An existing path must be a directory whose page names are all regular files. Otherwise the
// folder is made, and made_ records this so that a failed run removes it again.
PageFolder::PageFolder(std::string path) : path_(std::move(path)) {
  if (path_.empty()) throw BadInput("no folder to write the pages to");
  struct stat existing {};
  if (::stat(path_.c_str(), &existing) == 0) {
    if (!S_ISDIR(existing.st_mode)) throw BadInput(printable(path_) + ": is not a folder");
    // A page name that is no file would be replaced by a page: refused first.
    for (const std::string& name : earlierPages()) checkReplaceable(path_ + "/" + name);
  } else if (::mkdir(path_.c_str(), 0777) == 0) {
    made_ = true;
  } else {
    const int error = errno;
    throw std::runtime_error(printable(path_) + ": cannot make the folder: " + reason(error));
  }
  // The staging folder lives inside the target folder, so the final renames stay on one
  // filesystem.
  std::string pattern = path_ + "/.poolprint-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    const int error = errno;
    // The destructor does not run when the constructor throws, so a folder made here is removed by
    // hand.
    if (made_) ::rmdir(path_.c_str());
    throw cannotWrite(path_, error);
  }
  staging_ = pattern;
}

// A committed folder is left alone. Otherwise the staged pages go, and so does a folder this run
// made; rmdir leaves that folder in place if anything else is in it.
PageFolder::~PageFolder() {
  if (committed_) return;
  removeTree(staging_);
  if (made_) ::rmdir(path_.c_str());
}

std::vector<std::string> PageFolder::earlierPages() const {
  std::vector<std::string> pages;
  DIR* dir = ::opendir(path_.c_str());
  if (dir == nullptr) {
    const int error = errno;
    throw std::runtime_error(printable(path_) + ": cannot read the folder: " + reason(error));
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (isPageName(entry->d_name)) pages.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  // readdir order is unspecified; sorting makes the checks and removals go in page order.
  std::sort(pages.begin(), pages.end());
  return pages;
}

void PageFolder::add(const std::string& name, std::string_view bytes) {
  const std::string path = staging_ + "/" + name;
  // O_EXCL refuses a name that already exists, so a page number handed in twice fails instead of
  // overwriting the first page.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // Errors name the page's final path, not the hidden staging path.
  if (fd < 0) throw cannotWrite(path_ + "/" + name, errno);
  added_.push_back(name);
  if (const int error = poolsheets::runtime::writeFrom(fd, bytes)) {
    ::close(fd);
    throw cannotWrite(path_ + "/" + name, error);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) throw cannotWrite(path_ + "/" + name, errno);
}

int PageFolder::commit() {
  // The folder is listed again at commit. Every earlier page is checked before any is unlinked, so
  // a page name that is not a file refuses the whole commit with nothing changed.
  const std::vector<std::string> earlier = earlierPages();
  for (const std::string& name : earlier) checkReplaceable(path_ + "/" + name);
  int removed = 0;
  for (const std::string& name : earlier) {
    // ENOENT is tolerated: a page that vanished since the listing still counts toward the number
    // removed.
    if (::unlink((path_ + "/" + name).c_str()) != 0 && errno != ENOENT) throw cannotWrite(path_ + "/" + name, errno);
    ++removed;
  }
  for (const std::string& name : added_) {
    if (::rename((staging_ + "/" + name).c_str(), (path_ + "/" + name).c_str()) != 0) {
      throw cannotWrite(path_ + "/" + name, errno);
    }
  }
  committed_ = true;
  ::rmdir(staging_.c_str());
  return removed;
}

InputFile::InputFile(std::string path) : path_(std::move(path)) {
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    throw BadInput(printable(path_) + ": cannot read: " + reason(error));
  }
  struct stat info {};
  // A pipe or device is accepted, so input can be streamed. If fstat itself fails, the file is
  // accepted and any read error surfaces in read().
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw BadInput(printable(path_) + ": is a folder, not a report file");
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void InputFile::read(const std::function<void(std::string_view)>& piece) {
  // A 64 KiB buffer (1 << 16) is reused for every piece; each view handed to piece is valid only
  // until the next read.
  std::vector<char> buffer(1 << 16);
  while (true) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got < 0) {
      // A read interrupted by a signal is retried. A result of 0 is the end of input, so an empty
      // file never calls piece.
      if (errno == EINTR) continue;
      const int error = errno;
      throw std::runtime_error(printable(path_) + ": cannot read: " + reason(error));
    }
    if (got == 0) return;
    piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
}

}  // namespace poolprint
