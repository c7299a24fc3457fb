/*
 * Reads the CSVs an import takes in and writes the files an export produces, using POSIX file
 * calls. readCsvFile opens the path without blocking and refuses anything but a regular file. It
 * reads at most one byte past kCsvMaxBytes, so a file that grows during the read is still caught.
 * writeExportFile writes a device or FIFO in place; any other target gets a temporary file beside
 * it that is given its mode, flushed, closed and renamed over it. Descriptor closes each
 * descriptor once on every return path, and sameFile decides for isStateFileOrLock whether two
 * names reach one file.
 */
#include "poolstate/csv_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "poolstate/import_limits.h"
#include "runtime/file_write.h"

namespace poolsheets::tools {

namespace {

namespace fs = std::filesystem;

std::string systemText(int errorCode) { return std::strerror(errorCode); }

// Owns one descriptor. close() sets it to -1 so the destructor never closes it a second time, and
// returns close's result so a caller can see a write that is lost at close.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int close() {
    const int result = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

using runtime::resolvedPath;

// Two names are one file when stat gives both the same device and inode, so a hard link or a
// symbolic link matches too. When either stat fails, for example for a lock file not yet made, the
// absolute, weakly canonical paths are compared instead. An error in either of those gives false.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ea, eb;
  const fs::path pa = fs::weakly_canonical(fs::absolute(a), ea);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b), eb);
  return !ea && !eb && pa == pb;
}

// New files get what the user's umask allows of rw-rw-rw-, as a shell
// redirection would give them; mkstemp alone would make them private.
mode_t newFileMode() {
  // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
  // 022, 0666 & ~022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<std::string> readCsvFile(const std::string& path, std::string& error) {
  // Non-blocking, so that a FIFO with no writer cannot hold the open.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // ENOENT gets its own short wording; every other open failure carries the system's text.
    error = path + (errno == ENOENT ? ": no such file" : ": cannot read: " + systemText(errno));
    return std::nullopt;
  }
  Descriptor file(fd);
  struct stat info{};
  if (::fstat(fd, &info) != 0) {
    error = path + ": cannot read: " + systemText(errno);
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) {
    error = path + ": is a directory, not a file";
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path + ": not a regular file (a device, a pipe or a socket); a CSV is read from a file";
    return std::nullopt;
  }
  // One message serves both the size fstat reports and the size actually read.
  const std::string tooLarge = path + ": larger than " + kCsvMaxText +
                               ", more than a pool's CSV can hold (is it the right file?)";
  if (static_cast<std::uintmax_t>(info.st_size) > kCsvMaxBytes) {
    error = tooLarge;
    return std::nullopt;
  }
  // The size may change while it is read: the limit holds for what is read.
  std::string bytes(kCsvMaxBytes + 1, '\0');
  std::size_t done = 0;
  // The buffer is one byte longer than the limit, 4194305 bytes for 4 MiB. A short read just
  // continues, EINTR retries, and end of file stops the loop. A buffer filled to the last byte
  // proves the file is over the limit without reading further.
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": cannot read: " + systemText(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > kCsvMaxBytes) {
    error = tooLarge;
    return std::nullopt;
  }
  bytes.resize(done);
  return bytes;
}

bool isStateFileOrLock(const std::string& output, const std::string& stateFile) {
  return sameFile(output, stateFile) || sameFile(output, resolvedPath(stateFile) + ".lock");
}

std::string writeExportFile(const std::string& output, std::string_view bytes) {
  // The temporary is made beside the resolved target, so the rename stays within one file system,
  // where it replaces the target in one step.
  const std::string target = resolvedPath(output);
  auto failed = [&](int errorCode) { return output + ": cannot write: " + systemText(errorCode); };

  struct stat existing{};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return output + ": is a directory";
  // A device, FIFO or socket is opened and written in place. A rename would replace the node
  // itself instead of feeding it.
  if (exists && !S_ISREG(existing.st_mode)) {
    int fd;
    do {
      fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return failed(errno);
    Descriptor device(fd);
    if (int error = runtime::writeFrom(fd, bytes)) return failed(error);
    if (device.close() != 0) return failed(errno);
    return "";
  }

  // mkostemp replaces the XXXXXX with a unique suffix and creates the file exclusively.
  std::string temporary = target + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return failed(errno);
  Descriptor file(fd);
  auto discard = [&](int errorCode) {
    file.close();
    ::unlink(temporary.c_str());
    return failed(errorCode);
  };
  // An existing file's permission bits carry over; 07777 keeps the set-id and sticky bits and
  // drops the file type. A new file gets newFileMode.
  if (::fchmod(fd, exists ? existing.st_mode & 07777 : newFileMode()) != 0) return discard(errno);
  std::string_view rest = bytes;
  if (int error = runtime::writeFrom(fd, rest)) return discard(error);
  if (::fsync(fd) != 0) return discard(errno);
  // Some file systems report a lost write only at close.
  if (file.close() != 0) return discard(errno);
  // Until this rename the previous export is untouched, and each failure before it unlinks the
  // temporary.
  if (::rename(temporary.c_str(), target.c_str()) != 0) return discard(errno);
  const int directory = ::open(runtime::directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    // The export is in place; a directory that cannot be flushed costs only
    // durability across a power cut, which a plain write never had.
    ::fsync(directory);
    ::close(directory);
  }
  return "";
}

}  // namespace poolsheets::tools
