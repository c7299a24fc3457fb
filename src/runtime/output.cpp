#include "runtime/output.h"

#include "runtime/destination_prefixes.h"
#include "runtime/file_write.h"
#include "runtime/stop_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace poolsheets::runtime {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Report files go to disk in blocks of this size.
constexpr std::size_t kReportBufferSize = 64 * 1024;
constexpr std::string_view kDevicePrefix = "/dev/";
// How often a write held up by a printer that takes nothing looks at the
// keyboard, and whether the spooler is still there.
constexpr std::chrono::milliseconds kWaitSlice{100};
// How long output that is only tried (a given-up report's closing strings)
// waits for a printer before it is dropped.
constexpr std::chrono::seconds kTryPatience{2};
// The spooler's pipe holds no more than this, so that a report stays close
// behind a command that takes its bytes slowly (the smallest pipe there is).
constexpr int kSpoolerPipeSize = 4096;

std::string systemText(int errorCode) { return std::strerror(errorCode); }

std::vector<std::string> splitAtBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

void closeQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// "LPT1:", "lpt1", "PRN" -> the port's number 1..9; 0 for any other name.
int printerPortNumber(const std::string& deviceName) {
  std::string name;
  for (char c : deviceName) {
    if (c != ' ') name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (name == "PRN") return 1;
  if (name.size() == 4 && name.compare(0, 3, "LPT") == 0 && name[3] >= '1' && name[3] <= '9') return name[3] - '0';
  return 0;
}

// The destination of a printer port: the environment's choice or the port's
// usual device.
std::string printerDestination(int port) {
  const std::string variable = "POOL_LPT" + std::to_string(port);
  const char* value = std::getenv(variable.c_str());
  if (value != nullptr && *value != '\0') return value;
  return "/dev/lp" + std::to_string(port - 1);
}

struct Failure {
  int number;
  std::string message;
};

// A printer port: a device node, a plain file or a spooler command fed
// through a pipe. Writes never block for longer than the printer timeout, so
// a printer that stops taking bytes reaches the trap instead of freezing the
// screen.
class PrinterChannel : public OutputChannel {
 public:
  PrinterChannel(ErrorTraps& traps, std::string deviceName, std::string destination, int timeoutSeconds)
      : traps_(traps),
        deviceName_(std::move(deviceName)),
        destination_(std::move(destination)),
        timeout_(std::max(timeoutSeconds, 0)) {
    isSpooler_ = !destination_.empty() && destination_.front() == '|';
    label_ = isSpooler_ ? destination_.substr(1) : destination_;
    connect();
  }

  ~PrinterChannel() override {
    closeQuietly(fd_);
    closeQuietly(spoolerInput_);
    // A spooler still running finishes its job on its own; it is not waited for here.
    if (child_ > 0) ::waitpid(child_, nullptr, WNOHANG);
  }

  void write(std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      if (fd_ < 0) {
        connect();
        continue;
      }
      if (auto failure = send(bytes, done)) fail(*failure);
    }
  }

  bool mayStall() const override { return !plainFile_; }
  std::string whereTo() const override { return destination_; }

  void close() override {
    if (closed_) return;
    closed_ = true;
    if (isSpooler_) {
      closeQuietly(fd_);
      // A retry after a timeout waits for the same job again.
      while (auto failure = finishSpooler()) fail(*failure);
      closeQuietly(spoolerInput_);
      return;
    }
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
      const int errorCode = errno;
      fail({printerErrorNumber(errorCode), label_ + ": " + systemText(errorCode)});
    }
  }

 private:
  // The trap decides: it returns for a retry, or throws to end the program
  // (or to give up the report). Until the output gets on, an ending says
  // what the printer was doing.
  void fail(const Failure& failure) {
    RuntimeError error{failure.number, deviceName_, failure.message};
    unresolved_ = failureCause(error);
    traps_.raise(error);
  }

  // A stop signal ends the wait; the ending names the fault being retried.
  void endIfStopped() { endIfStopSignalled(unresolved_); }

  void connect() {
    while (true) {
      auto failure = isSpooler_ ? startSpooler() : openDevice();
      if (!failure) return;
      fail(*failure);
    }
  }

  std::optional<Failure> openDevice() {
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // A missing device node means the printer is not there; creating a plain
    // file in its place would swallow every later report.
    const bool deviceNode = destination_.compare(0, kDevicePrefix.size(), kDevicePrefix) == 0;
    if (!deviceNode) flags |= O_CREAT;
    int fd;
    do {
      fd = ::open(destination_.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      const int errorCode = errno;
      return Failure{printerErrorNumber(errorCode), label_ + ": " + systemText(errorCode)};
    }
    fd_ = fd;
    struct stat info{};
    plainFile_ = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    return std::nullopt;
  }

  // Runs the spooler without a shell. Whether exec worked is learnt from a
  // close-on-exec pipe: it reads end-of-file when the command started, the
  // error number when it did not.
  std::optional<Failure> startSpooler() {
    const std::vector<std::string> words = splitAtBlanks(label_);
    if (words.empty()) return Failure{error::DeviceIoError, "no spooler command given"};
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);

    int data[2];
    int status[2];
    if (::pipe2(data, O_CLOEXEC) != 0) return systemFailure(errno);
    if (::pipe2(status, O_CLOEXEC) != 0) {
      const int errorCode = errno;
      ::close(data[0]);
      ::close(data[1]);
      return systemFailure(errorCode);
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      const int errorCode = errno;
      for (int fd : {data[0], data[1], status[0], status[1]}) ::close(fd);
      return systemFailure(errorCode);
    }
    if (pid == 0) {
      // Only async-signal-safe calls from here to exec.
      struct sigaction defaultAction{};
      defaultAction.sa_handler = SIG_DFL;
      ::sigaction(SIGPIPE, &defaultAction, nullptr);
      sigset_t none;
      ::sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::dup2(data[0], STDIN_FILENO);
      // The spooler's chatter would land in the middle of the full-screen display.
      const int nullDevice = ::open("/dev/null", O_WRONLY);
      if (nullDevice >= 0) {
        ::dup2(nullDevice, STDOUT_FILENO);
        ::dup2(nullDevice, STDERR_FILENO);
      }
      ::execvp(argv[0], argv.data());
      const int errorCode = errno;
      [[maybe_unused]] auto ignored = ::write(status[1], &errorCode, sizeof errorCode);
      ::_exit(127);
    }
    ::close(status[1]);
    int execError = 0;
    ssize_t got;
    do {
      got = ::read(status[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(status[0]);
    if (got == static_cast<ssize_t>(sizeof execError)) {
      ::close(data[0]);
      ::close(data[1]);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      return Failure{error::DeviceIoError, "cannot start " + words.front() + ": " + systemText(execError)};
    }
    ::fcntl(data[1], F_SETFL, ::fcntl(data[1], F_GETFL) | O_NONBLOCK);
    // Best effort: a system that refuses keeps its usual pipe.
    ::fcntl(data[1], F_SETPIPE_SZ, kSpoolerPipeSize);
    fd_ = data[1];
    // Our own copy of the reading end: once the command has ended, what is
    // still in the pipe is what it never took.
    spoolerInput_ = data[0];
    child_ = pid;
    spoolerStatus_.reset();
    return std::nullopt;
  }

  Failure systemFailure(int errorCode) const {
    return Failure{error::DeviceIoError, label_ + ": " + systemText(errorCode)};
  }

  std::chrono::milliseconds timeout() const {
    const std::chrono::milliseconds full = std::chrono::seconds(timeout_);
    return traps_.quiet() ? std::min<std::chrono::milliseconds>(full, kTryPatience) : full;
  }

  // Writes from `done` on; returns when everything is taken or with the reason it stopped.
  std::optional<Failure> send(std::string_view bytes, std::size_t& done) {
    auto deadline = SteadyClock::now() + timeout();
    // While the printer takes nothing, the screen says so and the keyboard is
    // read: ESC gives the report up, Ctrl+C ends the program.
    std::optional<PrinterWaiting> waiting;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        deadline = SteadyClock::now() + timeout();
        unresolved_.reset();
        waiting.reset();
        continue;
      }
      const int errorCode = n == 0 ? EAGAIN : errno;
      if (errorCode == EINTR) continue;
      if (errorCode == EAGAIN || errorCode == EWOULDBLOCK) {
        // A user who gives up on a jammed printer and closes the terminal is
        // not kept waiting for the printer's timeout.
        endIfStopped();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) {
          return Failure{error::DeviceTimeout,
                         label_ + ": no progress for " + std::to_string(timeout_) + " seconds"};
        }
        // The pipe stays open while we hold its reading end, so a spooler
        // that has ended shows only as a pipe that never drains.
        if (isSpooler_ && spoolerEnded()) {
          dropConnection();
          return Failure{error::DeviceIoError, label_ + ": ended before it took the whole report" + spoolerEnding()};
        }
        if (!waiting) waiting.emplace(traps_, deviceName_, label_ + ": waiting for the printer");
        waiting->stillWaiting();
        const auto slice = std::min(left, std::chrono::milliseconds(kWaitSlice));
        pollfd waitFor{fd_, POLLOUT, 0};
        // Whatever poll reports (ready, hang-up, error), the next write tells the real story.
        ::poll(&waitFor, 1, static_cast<int>(std::min<long long>(slice.count() + 1, 60'000)));
        continue;
      }
      if (isSpooler_ && errorCode == EPIPE) {
        dropConnection();
        return Failure{error::DeviceIoError, label_ + ": the command stopped reading (" + systemText(errorCode) + ")"};
      }
      // A printer that left the bus, a FIFO whose reader has gone: the
      // descriptor is of no further use, a retry opens the destination again.
      if (errorCode == EPIPE || errorCode == ENODEV || errorCode == ENXIO || errorCode == EBADF) dropConnection();
      return Failure{printerErrorNumber(errorCode), label_ + ": " + systemText(errorCode)};
    }
    return std::nullopt;
  }

  void dropConnection() {
    closeQuietly(fd_);
    closeQuietly(spoolerInput_);
    if (child_ > 0) {
      if (::waitpid(child_, nullptr, WNOHANG) != 0) child_ = -1;
    }
  }

  // Whether the spooler has ended; its status is kept for the report.
  bool spoolerEnded() {
    if (spoolerStatus_) return true;
    if (child_ <= 0) return false;
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(child_, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    child_ = -1;
    // Reaped by someone else (SIGCHLD ignored): ended, with nothing to learn.
    spoolerStatus_ = r < 0 ? 0 : status;
    return true;
  }

  // " (exit status 0)": how the spooler ended, for the messages.
  std::string spoolerEnding() const {
    if (!spoolerStatus_) return "";
    const int status = *spoolerStatus_;
    if (WIFSIGNALED(status)) return " (ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    return " (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  }

  std::size_t bytesNotTaken() const {
    int count = 0;
    if (spoolerInput_ < 0 || ::ioctl(spoolerInput_, FIONREAD, &count) != 0 || count < 0) return 0;
    return static_cast<std::size_t>(count);
  }

  // Waits for the spooler to take in the job. A command that fails, or that
  // ends before it has read every byte, is a device I/O error whatever it says.
  std::optional<Failure> finishSpooler() {
    const auto deadline = SteadyClock::now() + timeout();
    {
      PrinterWaiting waiting(traps_, deviceName_, label_ + ": waiting for the command to finish");
      while (!spoolerEnded()) {
        if (child_ <= 0) return std::nullopt;
        endIfStopped();
        if (SteadyClock::now() >= deadline) {
          return Failure{error::DeviceTimeout,
                         label_ + ": did not finish within " + std::to_string(timeout_) + " seconds"};
        }
        waiting.stillWaiting();
        ::poll(nullptr, 0, 10);
      }
    }
    const int status = *spoolerStatus_;
    if (WIFSIGNALED(status)) return Failure{error::DeviceIoError, label_ + ": ended by signal " + std::to_string(WTERMSIG(status))};
    if (WEXITSTATUS(status) != 0) return Failure{error::DeviceIoError, label_ + ": exit status " + std::to_string(WEXITSTATUS(status))};
    if (const std::size_t left = bytesNotTaken(); left > 0) {
      return Failure{error::DeviceIoError, label_ + ": ended before it took the whole report, " + std::to_string(left) +
                                               " bytes not taken" + spoolerEnding()};
    }
    return std::nullopt;
  }

  ErrorTraps& traps_;
  std::string deviceName_;
  std::string destination_;
  std::string label_;  // the path, or the spooler's command line
  int timeout_;
  bool isSpooler_ = false;
  bool plainFile_ = false;  // a file in place of a printer: it never stalls
  bool closed_ = false;
  std::optional<std::string> unresolved_;  // the fault being retried, for an ending
  int fd_ = -1;
  int spoolerInput_ = -1;
  pid_t child_ = -1;
  std::optional<int> spoolerStatus_;  // the wait status, once the spooler has ended
};

// A report file, written through a buffer; a block as large as the buffer
// goes to the file as it is.
class ReportFileChannel : public OutputChannel {
 public:
  ReportFileChannel(ErrorTraps& traps, std::string path) : traps_(traps), path_(std::move(path)) {
    buffer_.reserve(kReportBufferSize);
    while (true) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644);
      if (fd_ >= 0) return;
      if (errno == EINTR) continue;
      fail(errno);
    }
  }

  ~ReportFileChannel() override {
    if (fd_ < 0) return;
    // Left without close() (the program is ending): keep what was written so
    // far, without asking a trap that may no longer be there.
    std::string_view rest(buffer_);
    writeFrom(fd_, rest);
    ::close(fd_);
  }

  void write(std::string_view bytes) override {
    if (buffer_.empty() && bytes.size() >= kReportBufferSize) {
      send(bytes);
      return;
    }
    while (!bytes.empty()) {
      const std::size_t take = std::min(kReportBufferSize - buffer_.size(), bytes.size());
      buffer_.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      if (buffer_.size() == kReportBufferSize) flush();
    }
  }

  void close() override {
    if (fd_ < 0) return;
    flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) fail(errno);
  }

 private:
  void fail(int errorCode) {
    traps_.raise(RuntimeError{reportFileErrorNumber(errorCode), path_, systemText(errorCode)});
  }

  // What the file took leaves the buffer at once, so a retry sends only the
  // rest, and a program that ends meanwhile does not send it twice.
  void flush() {
    for (;;) {
      std::string_view rest(buffer_);
      const int errorCode = writeFrom(fd_, rest);
      buffer_.erase(0, buffer_.size() - rest.size());
      if (errorCode == 0) return;
      fail(errorCode);
    }
  }

  // A block past the buffer; a retry sends only what the file has not taken yet.
  void send(std::string_view bytes) {
    while (const int errorCode = writeFrom(fd_, bytes)) fail(errorCode);
  }

  ErrorTraps& traps_;
  std::string path_;
  std::string buffer_;
  int fd_ = -1;
};

}  // namespace

bool isPrinterDestination(std::string_view destination) {
  return !destination::prefixOf(destination).empty();
}

SystemOutputDevices::SystemOutputDevices(ErrorTraps& traps) : traps_(traps) {
  // A printer FIFO or spooler that goes away must be an error number, not the end of the program.
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

std::unique_ptr<OutputChannel> SystemOutputDevices::openPrinter(const PrintJob& job) {
  const std::string& deviceName = job.deviceName;
  int port;
  while ((port = printerPortNumber(deviceName)) == 0) {
    traps_.raise(RuntimeError{error::BadFileName, deviceName, "not a printer port"});
  }
  const std::string destination = printerDestination(port);
  if (isPrinterDestination(destination)) {
    while (!printerDestinations_) {
      traps_.raise(RuntimeError{error::DeviceIoError, deviceName, "this program cannot print to " + destination});
    }
    if (auto channel = printerDestinations_(traps_, job, destination, pdfRenderer_, printerTimeout_)) return channel;
  }
  return std::make_unique<PrinterChannel>(traps_, deviceName, destination, printerTimeout_);
}

std::unique_ptr<OutputChannel> SystemOutputDevices::openReportFile(const std::string& path) {
  return std::make_unique<ReportFileChannel>(traps_, path);
}

}  // namespace poolsheets::runtime
