#pragma once
// The shared state's file on disk: read whole, written back whole, atomically
// and durably (temporary file in the same directory with the file's own mode,
// fsync, rename, fsync of the directory), under an exclusive lock held for as
// long as this object lives, or handed on to the program of the suite that
// takes this one's place.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace poolsheets::runtime {

// One line naming the file, the step and the system's reason; systemError is
// the error number behind it (0 when there is none), for a screen's short
// word on the reason.
struct StateFileError : std::runtime_error {
  explicit StateFileError(const std::string& message, int errorNumber = 0)
      : std::runtime_error(message), systemError(errorNumber) {}
  int systemError;
};

// The new bytes replaced the file, but the directory could not be flushed:
// the file holds the new state now, yet a power cut may still bring back the
// old one. Saving again is the remedy, as for any other failed save.
struct StateFileNotFlushed : StateFileError {
  using StateFileError::StateFileError;
};

// Where the program's state goes when it is saved.
class StateStore {
 public:
  virtual ~StateStore() = default;
  virtual const std::string& path() const = 0;
  // Replaces the stored bytes; throws StateFileError when it cannot.
  virtual void write(const std::vector<std::uint8_t>& bytes) = 0;
};

class StateFile : public StateStore {
 public:
  // Looks at the file's bytes before anything is created beside it; throws
  // to refuse the file.
  using Check = std::function<void(const std::vector<std::uint8_t>&)>;

  // Opens and locks the file. Throws StateFileError (a one-line message naming
  // the file) when it is missing, unreadable, locked by another program (named
  // with its process id where the system tells them) or when its lock file
  // cannot be created; whatever `check` throws comes through unchanged, and
  // then no lock file was made. With lockForWriting false only reading is
  // allowed and no lock is taken. Temporary files that a killed save left
  // behind are removed once the lock is held.
  //
  // Two locks are held: one on STATEFILE.lock beside the file, as every
  // program of the suite always took it, and one on the file itself, so that
  // a second name of the same file (a hard link) is refused as well. Each
  // save moves the second one onto the new file before it takes the name.
  // Locks that the program this one replaced handed on (see
  // handLocksOnAtExec) are taken up rather than fought over; no other
  // descriptor this program came with is.
  explicit StateFile(std::string path, bool lockForWriting = true, const Check& check = {});
  ~StateFile() override;
  StateFile(const StateFile&) = delete;
  StateFile& operator=(const StateFile&) = delete;

  const std::string& path() const override { return path_; }
  std::vector<std::uint8_t> read() const;
  // Replaces the file's contents. On failure throws StateFileError and leaves
  // the old file as it was, with no temporary file behind; StateFileNotFlushed
  // when only the last step, flushing the directory, failed.
  void write(const std::vector<std::uint8_t>& bytes) override;

  // Whether the locks go along into a program started in this one's place
  // (execv): set just before the hand-over, cleared again when the program
  // could not be started. Their descriptors stay open across execv and are
  // named in the environment for the started program's StateFile, which
  // takes them up; another program started meanwhile (a spooler) never gets
  // them.
  void handLocksOnAtExec(bool handOn);

 private:
  // A descriptor that closes itself, so that a refusal halfway through the
  // constructor lets go of what it had taken.
  class Descriptor {
   public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept;
    int get() const { return fd_; }
    void reset(int fd = -1);

   private:
    int fd_ = -1;
  };

  void lockTheFileItself(const std::string& target, const std::vector<int>& handed);
  void removeLeftoverTemporaries() const;

  std::string path_;
  Descriptor lockFile_;  // STATEFILE.lock
  Descriptor fileLock_;  // the file now under the state file's name
};

// The last resort of an ending that could not write the state file: the
// bytes go to a new file named after it (BASE.unsaved-YYYYMMDD-HHMMSS),
// beside it when its folder takes new files, else in $HOME, else in the
// temporary folder ($TMPDIR or /tmp). Created afresh (never over another
// file or through a link), readable by the owner alone, flushed to disk.
// Returns its path; throws StateFileError naming every place tried.
std::string writeEmergencyCopy(const std::string& statePath, const std::vector<std::uint8_t>& bytes);

}  // namespace poolsheets::runtime
