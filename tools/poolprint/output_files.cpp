#include "output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <vector>

namespace poolprint {

namespace {

std::string reason(int error) { return std::strerror(error); }

std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string printable(std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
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

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  if (target_.empty() || target_.back() == '/') throw BadInput("no file name to write to");
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    throw BadInput(printable(target_) + ": is a folder");
  }
  temporary_ = directoryOf(target_) + "/." + baseName(target_) + ".XXXXXX";
  std::vector<char> name(temporary_.begin(), temporary_.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) {
    const int error = errno;
    throw std::runtime_error(printable(target_) + ": cannot write: " + reason(error));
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
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      throw std::runtime_error(printable(target_) + ": cannot write: " + reason(error));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void AtomicFile::commit() {
  if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
    const int error = errno;
    fd_ = -1;
    throw std::runtime_error(printable(target_) + ": cannot write: " + reason(error));
  }
  fd_ = -1;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    throw std::runtime_error(printable(target_) + ": cannot write: " + reason(error));
  }
  committed_ = true;
}

void ensureDirectory(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    if (!S_ISDIR(existing.st_mode)) throw BadInput(printable(path) + ": is not a folder");
    return;
  }
  if (::mkdir(path.c_str(), 0777) != 0) {
    const int error = errno;
    throw std::runtime_error(printable(path) + ": cannot make the folder: " + reason(error));
  }
}

void readInput(const std::string& path, const std::function<void(std::string_view)>& piece, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw BadInput(printable(path) + ": cannot read: " + reason(error));
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw BadInput(printable(path) + ": is a folder, not a report file");
  }
  std::vector<char> buffer(1 << 16);
  while (limit > 0) {
    const ssize_t got = ::read(fd, buffer.data(), std::min(buffer.size(), limit));
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw std::runtime_error(printable(path) + ": cannot read: " + reason(error));
    }
    if (got == 0) break;
    limit -= static_cast<std::size_t>(got);
    try {
      piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  ::close(fd);
}

}  // namespace poolprint
