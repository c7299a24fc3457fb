/*
 * Byte-writing and path helpers for the descriptor-based destinations: writeFrom drains a view
 * through write(2) and keeps what is left in it, while the path helpers split or resolve a path
 * without writing anything.
 */
#include "runtime/file_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace poolsheets::runtime {

int writeFrom(int fd, std::string_view& bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    // A write that takes nothing counts as a full disk, so the loop cannot spin forever on it.
    const int errorCode = n == 0 ? ENOSPC : errno;
    if (errorCode != EINTR) return errorCode;
  }
  return 0;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string resolvedPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  // When realpath fails (for example, the file does not exist yet), the path is returned as given.
  if (resolved == nullptr) return path;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

std::string baseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace poolsheets::runtime
