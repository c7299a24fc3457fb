#include "runtime/state_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace poolsheets::runtime {

namespace {

constexpr mode_t kNewFileMode = 0644;

struct SaveStepText {
  SaveStep step;
  std::string_view text;
};

constexpr std::array kSaveStepTexts{
    SaveStepText{SaveStep::CreateTemporary, "creating the temporary file"},
    SaveStepText{SaveStep::WriteTemporary, "writing the temporary file"},
    SaveStepText{SaveStep::SyncTemporary, "flushing the temporary file to disk"},
    SaveStepText{SaveStep::Rename, "replacing the file"},
    SaveStepText{SaveStep::SyncDirectory, "flushing the directory to disk"},
};

std::string_view stepText(SaveStep step) {
  for (const auto& entry : kSaveStepTexts) {
    if (entry.step == step) return entry.text;
  }
  return "saving";
}

std::string systemText(int errorCode) { return std::strerror(errorCode); }

// The file a symbolic link names, so that a save replaces the file and not the link.
std::string resolvedPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int openRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The lock lives on a side file: every save renames a new inode over the
// state file, and a lock on the old inode would protect nothing.
int openLockFile(const std::string& statePath) {
  const std::string lockPath = resolvedPath(statePath) + ".lock";
  int fd = openRetrying(lockPath.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, kNewFileMode);
  if (fd >= 0) return fd;
  // Another user's lock file still takes our lock when opened for reading.
  fd = openRetrying(lockPath.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) return fd;
  // A directory where nothing can be created cannot see the state file
  // replaced either, so the state file itself is a stable thing to lock.
  return openRetrying(statePath.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

// The temporary file of one save; removed unless it became the state file.
class TemporaryFile {
 public:
  ~TemporaryFile() {
    closeFile();
    if (!name.empty()) ::unlink(name.c_str());
  }
  int closeFile() {
    int result = 0;
    if (fd >= 0) result = ::close(fd);
    fd = -1;
    return result;
  }
  std::string name;
  int fd = -1;
};

}  // namespace

StateFile::StateFile(std::string path, bool lockForWriting) : path_(std::move(path)) {
  const int fd = openRetrying(path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw StateFileError(path_ + ": " + systemText(errno));
  struct stat info{};
  const bool isDirectory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  ::close(fd);
  if (isDirectory) throw StateFileError(path_ + ": " + systemText(EISDIR));
  if (!lockForWriting) return;

  lockFd_ = openLockFile(path_);
  if (lockFd_ < 0) throw StateFileError(path_ + ": cannot lock: " + systemText(errno));
  int locked;
  do {
    locked = ::flock(lockFd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int errorCode = errno;
    ::close(lockFd_);
    lockFd_ = -1;
    if (errorCode == EWOULDBLOCK) throw StateFileError(path_ + ": in use by another program");
    throw StateFileError(path_ + ": cannot lock: " + systemText(errorCode));
  }
}

StateFile::~StateFile() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::vector<std::uint8_t> StateFile::read() const {
  const int fd = openRetrying(path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw StateFileError(path_ + ": " + systemText(errno));
  std::vector<std::uint8_t> bytes;
  struct stat info{};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::array<std::uint8_t, 65536> chunk{};
  while (true) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int errorCode = errno;
      ::close(fd);
      throw StateFileError(path_ + ": " + systemText(errorCode));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
  }
  ::close(fd);
  return bytes;
}

void StateFile::write(const std::vector<std::uint8_t>& bytes) {
  if (lockFd_ < 0) throw StateFileError(path_ + ": opened for reading only");
  const int failAt = std::exchange(failAt_, -1);
  // A step asked to fail behaves as if its system call had failed.
  auto injected = [&](SaveStep step) {
    if (failAt != static_cast<int>(step)) return false;
    errno = EIO;
    return true;
  };
  auto failure = [&](SaveStep step, int errorCode) {
    return StateFileError(path_ + ": cannot save (" + std::string(stepText(step)) + "): " + systemText(errorCode));
  };

  const std::string target = resolvedPath(path_);
  // The rename would replace a file its owner made read-only; a save must
  // respect that as a plain write would.
  if (::access(target.c_str(), W_OK) != 0 && errno == EACCES) {
    throw StateFileError(path_ + ": cannot save: " + systemText(EACCES));
  }
  TemporaryFile temporary;

  std::string name = target + ".tmp-XXXXXX";
  const int fd = injected(SaveStep::CreateTemporary) ? -1 : ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw failure(SaveStep::CreateTemporary, errno);
  temporary.name = name;
  temporary.fd = fd;
  struct stat original{};
  ::fchmod(fd, ::stat(target.c_str(), &original) == 0 ? (original.st_mode & 07777) : kNewFileMode);

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = injected(SaveStep::WriteTemporary) ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw failure(SaveStep::WriteTemporary, errno);
    if (n == 0) throw failure(SaveStep::WriteTemporary, ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  if (bytes.empty() && injected(SaveStep::WriteTemporary)) throw failure(SaveStep::WriteTemporary, errno);

  if (injected(SaveStep::SyncTemporary) || ::fsync(fd) != 0) throw failure(SaveStep::SyncTemporary, errno);
  // Some file systems report a lost write only at close.
  if (temporary.closeFile() != 0) throw failure(SaveStep::SyncTemporary, errno);

  // A second name for the old file, so that a save whose last step fails can
  // put the old contents back instead of leaving an unconfirmed new file.
  std::string backup = temporary.name + ".old";
  if (::link(target.c_str(), backup.c_str()) != 0) backup.clear();
  auto dropBackup = [&] {
    if (!backup.empty()) ::unlink(backup.c_str());
  };

  if (injected(SaveStep::Rename) || ::rename(temporary.name.c_str(), target.c_str()) != 0) {
    const int errorCode = errno;
    dropBackup();
    throw failure(SaveStep::Rename, errorCode);
  }
  temporary.name.clear();

  const std::string directory = directoryOf(target);
  const int directoryFd = openRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool directorySynced = directoryFd >= 0 && !injected(SaveStep::SyncDirectory) && ::fsync(directoryFd) == 0;
  const int directoryError = errno;
  if (directoryFd >= 0) ::close(directoryFd);
  if (!directorySynced) {
    if (!backup.empty() && ::rename(backup.c_str(), target.c_str()) != 0) dropBackup();
    throw failure(SaveStep::SyncDirectory, directoryError);
  }
  dropBackup();
}

}  // namespace poolsheets::runtime
