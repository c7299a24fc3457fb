#pragma once
// The shared state's file on disk: read whole, written back whole, atomically
// and durably (temporary file in the same directory, fsync, rename, fsync of
// the directory), under an exclusive lock held for as long as this object lives.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace poolsheets::runtime {

struct StateFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The steps of a save, for fault injection in tests.
enum class SaveStep { CreateTemporary, WriteTemporary, SyncTemporary, Rename, SyncDirectory };

class StateFile {
 public:
  // Opens and locks the file. Throws StateFileError (a one-line message naming
  // the file) when it is missing, unreadable or locked by another program.
  // With lockForWriting false only reading is allowed and no lock is taken.
  explicit StateFile(std::string path, bool lockForWriting = true);
  ~StateFile();
  StateFile(const StateFile&) = delete;
  StateFile& operator=(const StateFile&) = delete;

  const std::string& path() const { return path_; }
  std::vector<std::uint8_t> read() const;
  // Replaces the file's contents. On failure throws StateFileError and leaves
  // the old file as it was, with no temporary file behind.
  void write(const std::vector<std::uint8_t>& bytes);

  // Test hook: the next save fails at this step.
  void failNextSaveAt(SaveStep step) { failAt_ = static_cast<int>(step); }

 private:
  std::string path_;
  int lockFd_ = -1;
  int failAt_ = -1;
};

}  // namespace poolsheets::runtime
