#include "runtime/state_file.h"

#include "runtime/file_write.h"

#include <fcntl.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace poolsheets::runtime {

namespace {

constexpr mode_t kNewFileMode = 0644;
// An emergency copy may land in a shared folder: the owner alone reads it.
constexpr mode_t kEmergencyMode = 0600;
constexpr int kEmergencyNameAttempts = 100;
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryUniqueLength = 6;  // mkostemp's XXXXXX
// Older saves kept a second name of the old file beside the temporary one.
constexpr std::string_view kOldLinkSuffix = ".old";

std::string systemText(int errorCode) { return std::strerror(errorCode); }

int openRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The lock file beside the state file: the one lock that every start of the
// suite has always taken, and that outside scripts may take too. Another
// user's lock file still takes our lock when opened for reading. There is no
// weaker fallback: two programs that locked different things would both run.
int openLockFile(const std::string& lockPath) {
  int fd = openRetrying(lockPath.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, kNewFileMode);
  if (fd >= 0) return fd;
  const int createError = errno;
  fd = openRetrying(lockPath.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) errno = createError;
  return fd;
}

// The state file itself, for its lock. Opened for writing where allowed: a
// network file system grants an exclusive lock only on such a descriptor.
int openForItsLock(const std::string& target) {
  const int fd = openRetrying(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) return fd;
  return openRetrying(target.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

// 0, or the error number of a lock that was not granted (EWOULDBLOCK: another
// holds it).
int takeLock(int fd) {
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  return locked == 0 ? 0 : errno;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The descriptors that the program this one replaced left open for it (see
// handLocksOnAtExec) are named in this variable, which is read once and
// removed, so that no later program (a spooler) is told of them.
constexpr const char* kHandedLocks = "POOLSHEETS_HANDED_LOCKS";

std::vector<int> takeHandedDescriptors() {
  std::vector<int> handed;
  const char* value = std::getenv(kHandedLocks);
  if (value == nullptr) return handed;
  const std::string numbers = value;
  ::unsetenv(kHandedLocks);
  std::size_t at = 0;
  while (at < numbers.size()) {
    char* end = nullptr;
    const long fd = std::strtol(numbers.c_str() + at, &end, 10);
    if (end == numbers.c_str() + at) break;
    if (fd >= 0 && fd < 65536) handed.push_back(static_cast<int>(fd));
    at = static_cast<std::size_t>(end - numbers.c_str());
    while (at < numbers.size() && numbers[at] == ' ') ++at;
  }
  // Whatever becomes of them, they go no further than this program.
  for (const int fd : handed) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
  return handed;
}

// The handed descriptor that leads to the file, or -1: it came through
// execv, and the locks on it are this program's now.
int handedDescriptorOf(const std::string& path, const std::vector<int>& handed) {
  struct stat wanted{};
  if (handed.empty() || ::stat(path.c_str(), &wanted) != 0) return -1;
  for (const int fd : handed) {
    struct stat info{};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && sameFile(info, wanted)) return fd;
  }
  return -1;
}

// The process holding a lock on the file, as the kernel's table of locks
// names it: "1: FLOCK  ADVISORY  WRITE 4242 08:02:1311 0 EOF" (device in
// hexadecimal, inode in decimal). Waiters ("->") hold nothing.
std::optional<long> lockHolder(const struct stat& file) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    if (line.find("->") != std::string::npos) continue;
    long pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(line.c_str(), "%*d: %*s %*s %*s %ld %x:%x:%llu", &pid, &major, &minor, &inode) != 4) continue;
    if (pid <= 0 || inode != file.st_ino || major != ::major(file.st_dev) || minor != ::minor(file.st_dev)) continue;
    return pid;
  }
  return std::nullopt;
}

// "in use by ZOV (process 4242)", as far as the system tells.
std::string inUseBy(int lockedFd) {
  struct stat info{};
  std::optional<long> pid;
  if (::fstat(lockedFd, &info) == 0) pid = lockHolder(info);
  if (!pid) return "in use by another program";
  std::ifstream comm("/proc/" + std::to_string(*pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  if (name.empty()) return "in use by process " + std::to_string(*pid);
  return "in use by " + name + " (process " + std::to_string(*pid) + ")";
}

// A name that one of our saves gives its temporary file: BASE.tmp-XXXXXX,
// or BASE.tmp-XXXXXX.old from older saves.
bool isTemporaryName(std::string_view name, std::string_view base) {
  if (name.size() < base.size() + kTemporaryInfix.size() || name.substr(0, base.size()) != base) return false;
  name.remove_prefix(base.size());
  if (name.substr(0, kTemporaryInfix.size()) != kTemporaryInfix) return false;
  name.remove_prefix(kTemporaryInfix.size());
  if (name.size() == kTemporaryUniqueLength + kOldLinkSuffix.size() && name.ends_with(kOldLinkSuffix)) {
    name.remove_suffix(kOldLinkSuffix.size());
  }
  return name.size() == kTemporaryUniqueLength;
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
  // Removes the file now; the reason when it stays behind.
  std::string remove() {
    closeFile();
    std::string reason;
    if (!name.empty() && ::unlink(name.c_str()) != 0 && errno != ENOENT) {
      reason = "; the temporary file " + name + " could not be removed: " + systemText(errno);
    }
    name.clear();
    return reason;
  }
  std::string name;
  int fd = -1;
};

}  // namespace

StateFile::Descriptor& StateFile::Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) reset(std::exchange(other.fd_, -1));
  return *this;
}

void StateFile::Descriptor::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

StateFile::StateFile(std::string path, bool lockForWriting, const Check& check) : path_(std::move(path)) {
  const int fd = openRetrying(path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw StateFileError(path_ + ": " + systemText(errno));
  struct stat info{};
  const bool isDirectory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  ::close(fd);
  if (isDirectory) throw StateFileError(path_ + ": " + systemText(EISDIR));
  // A file that is refused gets nothing new beside it, not even a lock file.
  if (check) check(read());
  if (!lockForWriting) return;

  const std::string target = resolvedPath(path_);
  const std::string lockPath = target + ".lock";
  const std::vector<int> handed = takeHandedDescriptors();
  lockFile_.reset(handedDescriptorOf(lockPath, handed));
  if (lockFile_.get() < 0) lockFile_.reset(openLockFile(lockPath));
  if (lockFile_.get() < 0) {
    throw StateFileError(path_ + ": cannot create the lock file " + lockPath + ": " + systemText(errno));
  }
  if (const int errorCode = takeLock(lockFile_.get())) {
    if (errorCode == EWOULDBLOCK) throw StateFileError(path_ + ": " + inUseBy(lockFile_.get()));
    throw StateFileError(path_ + ": cannot lock: " + systemText(errorCode));
  }
  lockTheFileItself(target, handed);
  removeLeftoverTemporaries();
}

StateFile::~StateFile() = default;

// The lock file is found by name, and a second name of the same file (a hard
// link) has a lock file of its own. The file itself is the same whatever name
// reaches it, so it is locked as well. A save puts a new file under the name,
// and the lock moves onto it (write()). The name is looked at again once the
// lock is held: a program outside the suite may have put another file there
// in between.
void StateFile::lockTheFileItself(const std::string& target, const std::vector<int>& handed) {
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    Descriptor file(attempt == 1 ? handedDescriptorOf(target, handed) : -1);
    if (file.get() < 0) file.reset(openForItsLock(target));
    if (file.get() < 0) throw StateFileError(path_ + ": " + systemText(errno));
    if (const int errorCode = takeLock(file.get())) {
      if (errorCode == EWOULDBLOCK) throw StateFileError(path_ + ": " + inUseBy(file.get()));
      throw StateFileError(path_ + ": cannot lock: " + systemText(errorCode));
    }
    struct stat locked{}, named{};
    const bool stillThere =
        ::fstat(file.get(), &locked) == 0 && ::stat(target.c_str(), &named) == 0 && sameFile(locked, named);
    if (stillThere || attempt == kAttempts) {
      fileLock_ = std::move(file);
      return;
    }
  }
}

void StateFile::handLocksOnAtExec(bool handOn) {
  std::string named;
  for (const Descriptor* lock : {&lockFile_, &fileLock_}) {
    if (lock->get() < 0) continue;
    const int flags = ::fcntl(lock->get(), F_GETFD);
    if (flags >= 0) ::fcntl(lock->get(), F_SETFD, handOn ? flags & ~FD_CLOEXEC : flags | FD_CLOEXEC);
    named += (named.empty() ? "" : " ") + std::to_string(lock->get());
  }
  if (handOn) {
    ::setenv(kHandedLocks, named.c_str(), 1);
  } else {
    ::unsetenv(kHandedLocks);
  }
}

// Only the holder of the lock may do this: another program's save in progress
// owns a temporary file of the same pattern.
void StateFile::removeLeftoverTemporaries() const {
  const std::string target = resolvedPath(path_);
  const std::string base = baseName(target);
  DIR* directory = ::opendir(directoryOf(target).c_str());
  if (directory == nullptr) return;
  const int directoryFd = ::dirfd(directory);
  while (const dirent* entry = ::readdir(directory)) {
    if (!isTemporaryName(entry->d_name, base)) continue;
    struct stat info{};
    if (::fstatat(directoryFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    // A leftover that cannot be removed costs disk space, not correctness.
    ::unlinkat(directoryFd, entry->d_name, 0);
  }
  ::closedir(directory);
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
  if (lockFile_.get() < 0) throw StateFileError(path_ + ": opened for reading only");
  const std::string target = resolvedPath(path_);
  // The rename would replace a file its owner made read-only; a save must
  // respect that as a plain write would.
  if (::access(target.c_str(), W_OK) != 0 && errno == EACCES) {
    throw StateFileError(path_ + ": cannot save: " + systemText(EACCES), EACCES);
  }
  struct stat original{};
  if (::stat(target.c_str(), &original) != 0) {
    const int errorCode = errno;
    throw StateFileError(path_ + ": cannot save (reading the file's mode): " + systemText(errorCode), errorCode);
  }

  TemporaryFile temporary;
  auto failure = [&](std::string_view step, int errorCode) {
    std::string message = path_ + ": cannot save (" + std::string(step) + "): " + systemText(errorCode);
    return StateFileError(message + temporary.remove(), errorCode);
  };

  std::string name = target + std::string(kTemporaryInfix) + std::string(kTemporaryUniqueLength, 'X');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw failure("creating the temporary file", errno);
  temporary.name = name;
  temporary.fd = fd;
  // The new file is locked before it takes the name, so that no moment passes
  // in which the file under the name is free.
  if (const int errorCode = takeLock(fd)) throw failure("locking the temporary file", errorCode);
  Descriptor newLock(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (newLock.get() < 0) throw failure("locking the temporary file", errno);
  // The new file takes the old one's permissions; one that cannot would widen
  // or narrow who may read the pool's state.
  if (::fchmod(fd, original.st_mode & 07777) != 0) throw failure("setting the temporary file's mode", errno);

  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const int errorCode = writeFrom(fd, rest)) throw failure("writing the temporary file", errorCode);
  if (::fsync(fd) != 0) throw failure("flushing the temporary file to disk", errno);
  // Some file systems report a lost write only at close.
  if (temporary.closeFile() != 0) throw failure("closing the temporary file", errno);
  if (::rename(temporary.name.c_str(), target.c_str()) != 0) throw failure("replacing the file", errno);
  temporary.name.clear();
  // The old file, gone from the name, is let go.
  fileLock_ = std::move(newLock);

  // From here on the file holds the new bytes whatever happens.
  const std::string directory = directoryOf(target);
  const int directoryFd = openRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int directoryError = directoryFd < 0 ? errno : 0;
  if (directoryFd >= 0) {
    if (::fsync(directoryFd) != 0) directoryError = errno;
    ::close(directoryFd);
  }
  if (directoryError != 0) {
    throw StateFileNotFlushed(
        path_ + ": saved, but the directory could not be flushed to disk: " + systemText(directoryError),
        directoryError);
  }
}

namespace {

// BASE.unsaved-YYYYMMDD-HHMMSS in the folder, then -2, -3 ... behind it
// while such a file exists.
std::string createEmergencyFile(const std::string& folder, const std::string& base, int& fd) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
  const std::string stem = (folder == "/" ? "" : folder) + "/" + base + ".unsaved-" + stamp.data();
  for (int attempt = 1; attempt <= kEmergencyNameAttempts; ++attempt) {
    std::string name = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
    fd = openRetrying(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kEmergencyMode);
    if (fd >= 0 || errno != EEXIST) return name;
  }
  return stem;
}

// The bytes in a new file of the folder; its path, or the reason it failed.
bool writeNewFile(const std::string& folder, const std::string& base, const std::vector<std::uint8_t>& bytes,
                  std::string& result) {
  int fd = -1;
  const std::string name = createEmergencyFile(folder, base, fd);
  if (fd < 0) {
    result = folder + ": " + systemText(errno);
    return false;
  }
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  int errorCode = writeFrom(fd, rest);
  if (errorCode == 0 && ::fsync(fd) != 0) errorCode = errno;
  if (::close(fd) != 0 && errorCode == 0) errorCode = errno;
  if (errorCode != 0) {
    ::unlink(name.c_str());
    result = name + ": " + systemText(errorCode);
    return false;
  }
  result = name;
  return true;
}

}  // namespace

std::string writeEmergencyCopy(const std::string& statePath, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> folders{directoryOf(resolvedPath(statePath))};
  for (const char* variable : {"HOME", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') folders.emplace_back(value);
  }
  folders.emplace_back("/tmp");
  const std::string base = baseName(statePath);
  std::string failures;
  for (const std::string& folder : folders) {
    std::string result;
    if (writeNewFile(folder, base, bytes, result)) return result;
    failures += (failures.empty() ? "" : "; ") + result;
  }
  throw StateFileError(statePath + ": no emergency copy could be written (" + failures + ")");
}

}  // namespace poolsheets::runtime
