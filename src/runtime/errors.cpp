#include "runtime/errors.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace poolsheets::runtime {

namespace {

struct ErrorMeaning {
  int number;
  std::string_view meaning;
};

constexpr std::array kErrorMeanings{
    ErrorMeaning{error::DeviceTimeout, "Device timeout"},
    ErrorMeaning{error::DeviceFault, "Device fault"},
    ErrorMeaning{error::OutOfPaper, "Out of paper"},
    ErrorMeaning{error::FileNotFound, "File not found"},
    ErrorMeaning{error::DeviceIoError, "Device I/O error"},
    ErrorMeaning{error::DiskFull, "Disk full"},
    ErrorMeaning{error::InputPastEnd, "Input past end of file"},
    ErrorMeaning{error::BadFileName, "Bad file name"},
    ErrorMeaning{error::PermissionDenied, "Permission denied"},
    ErrorMeaning{error::DiskMediaError, "Disk-media error"},
    ErrorMeaning{error::PathFileAccessError, "Path/File access error"},
    ErrorMeaning{error::PathNotFound, "Path not found"},
};

// Marks the trap as running for as long as it runs, however it is left.
class TrapRunning {
 public:
  explicit TrapRunning(bool& flag) : flag_(flag) { flag_ = true; }
  ~TrapRunning() { flag_ = false; }
  TrapRunning(const TrapRunning&) = delete;
  TrapRunning& operator=(const TrapRunning&) = delete;

 private:
  bool& flag_;
};

// What the system says, as the trap of a printer and of a report file sees
// it: a printer that is absent or off-line is a device fault, a full disk is
// paper that ran out; a report file's failures end the program unhandled,
// with the number of the error that the old run time gave them.
struct SystemErrorRow {
  int systemError;
  int printer;
  int reportFile;
};
constexpr SystemErrorRow kSystemErrors[] = {
    {ENOENT, error::DeviceFault, error::PathNotFound},
    {ENOTDIR, error::DeviceFault, error::PathNotFound},
    {ENODEV, error::DeviceFault, error::PathFileAccessError},
    {ENXIO, error::DeviceFault, error::PathFileAccessError},
    {EIO, error::DeviceFault, error::DiskMediaError},
    {ENOSPC, error::OutOfPaper, error::DiskFull},
    {EDQUOT, error::OutOfPaper, error::DiskFull},
    {EAGAIN, error::DeviceTimeout, error::PathFileAccessError},
#if EWOULDBLOCK != EAGAIN
    {EWOULDBLOCK, error::DeviceTimeout, error::PathFileAccessError},
#endif
    {ETIMEDOUT, error::DeviceTimeout, error::PathFileAccessError},
    {EBUSY, error::DeviceTimeout, error::PathFileAccessError},
    {EACCES, error::DeviceIoError, error::PermissionDenied},
    {EPERM, error::DeviceIoError, error::PermissionDenied},
    {EROFS, error::DeviceIoError, error::PermissionDenied},
};

const SystemErrorRow* systemErrorRow(int systemError) {
  for (const auto& row : kSystemErrors)
    if (row.systemError == systemError) return &row;
  return nullptr;
}

}  // namespace

std::string errorMeaning(int number) {
  for (const auto& entry : kErrorMeanings) {
    if (entry.number == number) return std::string(entry.meaning);
  }
  return "Error " + std::to_string(number);
}

std::string signalText(int sig) {
  const char* name = ::strsignal(sig);
  std::string text = "signal " + std::to_string(sig);
  if (name != nullptr) text += std::string(" (") + name + ")";
  return text;
}

std::string visibleText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto escaped = [](unsigned char byte) {
    return std::string{'\\', 'x', kHex[byte >> 4], kHex[byte & 0x0F]};
  };
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0x1B) {
      shown += "\\e";
    } else if (byte < 0x20 || byte == 0x7F) {
      shown += escaped(byte);
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080..U+009F, the C1 controls some terminals obey even in UTF-8.
      shown += escaped(byte) + escaped(static_cast<unsigned char>(text[++i]));
    } else {
      shown += text[i];
    }
  }
  return shown;
}

std::string standardReport(const RuntimeError& error) {
  std::string report = "poolsheets: error " + std::to_string(error.number) + " (" + errorMeaning(error.number) + ")";
  if (!error.device.empty()) report += " on " + error.device;
  if (!error.systemMessage.empty()) {
    // A port name brings its own colon ("LPT1:"); a second one reads as a typo.
    report += (!error.device.empty() && error.device.back() == ':') ? " " : ": ";
    report += error.systemMessage;
  }
  return report;
}

std::string failureCause(const RuntimeError& error) {
  if (error.systemMessage.empty()) return error.device;
  if (error.device.empty()) return error.systemMessage;
  return error.device + (error.device.back() == ':' ? " " : ": ") + error.systemMessage;
}

void ErrorTraps::raise(const RuntimeError& error) {
  if (quiet_) throw OutputCancelled{error};
  // A trap that fails while it shows its message would otherwise call itself
  // without end; such a failure ends the program instead.
  if (armed_ == nullptr || inTrap_) throw UnhandledError(error);
  TrapAction action;
  try {
    TrapRunning running(inTrap_);
    action = armed_->handle(error);
  } catch (ProgramEnd& end) {
    end.addCause(failureCause(error));
    throw;
  }
  if (action == TrapAction::Retry) return;
  if (action == TrapAction::CancelReport && cancelAllowed_) throw OutputCancelled{error};
  throw UnhandledError(error);
}

void ErrorTraps::waiting(const std::string& device, const std::string& what, std::chrono::milliseconds waited) {
  // Output that is only tried waits briefly and bothers nobody; a trap's own
  // message already holds the screen.
  if (wait_ == nullptr || quiet_ || inTrap_) return;
  waitShown_ = true;
  WaitAnswer answer;
  try {
    answer = wait_->waiting(waited);
  } catch (ProgramEnd& end) {
    end.addCause(device + (device.ends_with(':') ? " " : ": ") + what);
    throw;
  }
  if (answer == WaitAnswer::CancelReport && cancelAllowed_) {
    throw OutputCancelled{RuntimeError{error::DeviceTimeout, device, what + ", given up"}};
  }
}

void ErrorTraps::waitOver() {
  if (!waitShown_) return;
  waitShown_ = false;
  if (wait_ != nullptr) wait_->waitOver();
}

void PrinterWaiting::stillWaiting() {
  traps_.waiting(device_, what_,
                 std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_));
}

}  // namespace poolsheets::runtime

namespace poolsheets::runtime {

int printerErrorNumber(int systemError) {
  const SystemErrorRow* row = systemErrorRow(systemError);
  return row ? row->printer : error::DeviceIoError;
}

int reportFileErrorNumber(int systemError) {
  const SystemErrorRow* row = systemErrorRow(systemError);
  return row ? row->reportFile : error::PathFileAccessError;
}

}  // namespace poolsheets::runtime
