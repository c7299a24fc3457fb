#include "runtime/pdf_destination.h"

#include "runtime/destination_prefixes.h"
#include "runtime/file_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

namespace poolsheets::runtime {

namespace {

// Thrown from the byte sink when the channel is being dropped without close:
// the trap must not be asked then.
struct Abandoned {};

class PdfFileChannel : public OutputChannel {
 public:
  PdfFileChannel(ErrorTraps& traps, PrintJob job, std::string directory, const PdfRenderer& renderer)
      : traps_(traps), job_(std::move(job)), directory_(std::move(directory)) {
    label_ = std::string(destination::pdf) + directory_;
    if (directory_.empty()) directory_ = ".";
    while (auto errorCode = createTemporary()) fail(*errorCode);
    try {
      rendering_ = renderer(job_, [this](std::string_view bytes) { send(bytes); });
    } catch (...) {
      discard();
      throw;
    }
  }

  ~PdfFileChannel() override {
    if (fd_ < 0) return;
    // Left without close() (the program is ending): what was printed is kept,
    // as on paper, if it can be finished without asking anyone.
    quiet_ = true;
    try {
      if (broken_) throw Abandoned{};
      rendering_->finish();
      if (::fsync(fd_) != 0 || temporaryGone()) throw Abandoned{};
      if (publish()) throw Abandoned{};
      ::close(fd_);
      fd_ = -1;
    } catch (...) {
      discard();
    }
  }

  // The file once it has its name; the folder before.
  std::string whereTo() const override { return published_.empty() ? label_ : published_; }

  void write(std::string_view bytes) override {
    try {
      rendering_->feed(bytes);
    } catch (const RenderingRefused& refused) {
      failRefused(refused);
    }
  }

  void close() override {
    if (fd_ < 0) return;
    // A report given up in the middle of a page has a PDF with a hole in it:
    // nothing of it is published.
    if (broken_) {
      discard();
      return;
    }
    try {
      rendering_->finish();
    } catch (const RenderingRefused& refused) {
      failRefused(refused);
    }
    while (::fsync(fd_) != 0) {
      if (errno != EINTR) fail(errno);
    }
    while (auto errorCode = publish()) fail(*errorCode);
    ::close(fd_);
    fd_ = -1;
    // The new name must survive a crash as well as the contents.
    const int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }

 private:
  // Nothing can be retried: the rendering refuses every later byte as well.
  [[noreturn]] void failRefused(const RenderingRefused& refused) {
    for (;;) traps_.raise(RuntimeError{error::DeviceIoError, job_.deviceName, label_ + ": " + refused.what()});
  }

  // The user knows the destination by its setting: "pdf:/srv/pdfs: No space left on device".
  void fail(int errorCode) {
    if (quiet_) throw Abandoned{};
    // The half-written file went with its folder (or was removed): no retry
    // can bring back what was drawn into it.
    if (temporaryGone()) {
      traps_.raise(RuntimeError{error::DeviceIoError, job_.deviceName,
                                label_ + ": the report's unfinished file " + temporary_ + " was removed"});
      return;
    }
    traps_.raise(RuntimeError{printerErrorNumber(errorCode), job_.deviceName, label_ + ": " + std::strerror(errorCode)});
  }

  bool temporaryGone() const {
    struct stat st{};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_nlink == 0;
  }

  void discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }

  std::optional<int> createTemporary() {
    std::string pattern = directory_ + "/.poolsheets-XXXXXX.part";
    const int fd = ::mkostemps(pattern.data(), 5, O_CLOEXEC);
    if (fd < 0) return errno;
    // mkstemp's private mode would keep the PDF from whoever else reads the folder.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    fd_ = fd;
    temporary_ = pattern;
    return std::nullopt;
  }

  // A retry writes from the first byte the file did not take. Bytes that are
  // given up leave the PDF broken.
  void send(std::string_view bytes) {
    try {
      while (const int errorCode = writeFrom(fd_, bytes)) fail(errorCode);
    } catch (...) {
      broken_ = true;
      throw;
    }
  }

  // Gives the finished file its name; a name already taken moves on to the
  // next sequence number. A file that is gone cannot be named.
  std::optional<int> publish() {
    if (temporaryGone()) return ENOENT;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    for (int sequence = 1; sequence < 10000; ++sequence) {
      const std::string target = directory_ + "/" + pdfFileName(job_.title, local, sequence);
      if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        published_ = target;
        return std::nullopt;
      }
      int errorCode = errno;
      if (errorCode == EINVAL || errorCode == ENOSYS) {
        // A file system without no-replace renames: a hard link never replaces either.
        if (::link(temporary_.c_str(), target.c_str()) == 0) {
          ::unlink(temporary_.c_str());
          published_ = target;
          return std::nullopt;
        }
        errorCode = errno;
      }
      if (errorCode != EEXIST) return errorCode;
    }
    return EEXIST;
  }

  ErrorTraps& traps_;
  PrintJob job_;
  std::string directory_;
  std::string label_;  // "pdf:" and the folder as it was set
  std::string temporary_;
  std::string published_;  // the finished file's path
  std::unique_ptr<PdfRendering> rendering_;
  int fd_ = -1;
  bool quiet_ = false;
  bool broken_ = false;
};

}  // namespace

std::string pdfFileName(const std::string& title, const std::tm& when, int sequence) {
  std::string name;
  for (char c : title) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) && u < 0x80) {
      name += static_cast<char>(std::tolower(u));
    } else if (!name.empty() && name.back() != '-') {
      name += '-';
    }
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  if (name.empty()) name = "report";
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
  return name + "-" + stamp + "-" + std::to_string(sequence) + ".pdf";
}

std::unique_ptr<OutputChannel> openPdfFile(ErrorTraps& traps, const PrintJob& job, const std::string& directory,
                                           const PdfRenderer& renderer) {
  while (!renderer) {
    traps.raise(RuntimeError{error::DeviceIoError, job.deviceName, "this program cannot make PDF"});
  }
  return std::make_unique<PdfFileChannel>(traps, job, directory, renderer);
}

}  // namespace poolsheets::runtime
