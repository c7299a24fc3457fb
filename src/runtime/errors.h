#pragma once
// The error-trap service. A failing operation (a printer or file write) sends
// its error number and device to the trap in force; the trap either asks for
// the operation to be retried or ends the program. Ending unwinds to main()
// through ProgramEnd or UnhandledError, where the state is written and the
// terminal restored.

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace poolsheets::runtime {

namespace error {
inline constexpr int DeviceTimeout = 24;
inline constexpr int DeviceFault = 25;
inline constexpr int OutOfPaper = 27;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIoError = 57;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int BadFileName = 64;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskMediaError = 72;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
}  // namespace error

struct RuntimeError {
  int number = 0;
  std::string device;         // as the user knows it: "LPT1:", a file's path
  std::string systemMessage;  // the system's own words, for the standard report
};

// The error number of a system error (errno) at a printer destination (a
// device, a FIFO, a spooler, the files of "pdf:" and "cups:") and at a report
// file; one table holds both.
int printerErrorNumber(int systemError);
int reportFileErrorNumber(int systemError);

// The meaning of an error number ("device timeout", "out of paper", ...).
std::string errorMeaning(int number);
// A signal as the user reads it: "signal 15 (Terminated)".
std::string signalText(int sig);
// The text with every control byte shown as \e or \xHH, so that a message
// cannot move the cursor or retitle the terminal it is shown on.
std::string visibleText(std::string_view text);

// The standard report: number, meaning, device, the system's message; one line.
std::string standardReport(const RuntimeError& error);

// Retry the failing output, leave the error unhandled, or give up the report
// whose output failed (ESC at a printer message while a report prints).
enum class TrapAction { Retry, NotHandled, CancelReport };

// Thrown out of a failing output when the report it belongs to is given up,
// or when output that is only tried (a cancelled report's closing strings)
// is not taken. The report catches it; it is never an ending of the program.
struct OutputCancelled {
  RuntimeError error;
};

class ErrorTrap {
 public:
  virtual ~ErrorTrap() = default;
  // Shows what the trap shows; returns Retry, NotHandled, or throws ProgramEnd.
  virtual TrapAction handle(const RuntimeError& error) = 0;
};

// Every ending of the program unwinds to main() as a ProgramEnd: main()
// writes the state, restores the terminal, then shows the reason (one line,
// never empty for a status other than 0) and exits with the status.
struct ProgramEnd : std::runtime_error {
  explicit ProgramEnd(int status = 0, const std::string& reason = {}) : std::runtime_error(reason), exitStatus(status) {}
  std::string reason() const { return cause.empty() ? what() : std::string(what()) + "; " + cause; }
  // What the program was held by when it ended (a printer that failed), so
  // that the line on standard error says more than the signal that ended it.
  void addCause(const std::string& text) {
    if (text.empty() || std::string(what()).find(text) != std::string::npos) return;
    if (cause.find(text) != std::string::npos) return;
    cause = cause.empty() ? text : cause + "; " + text;
  }
  int exitStatus;
  std::string cause;
};

// An error no trap handled: ends with status 1 and the standard report.
struct UnhandledError : ProgramEnd {
  explicit UnhandledError(RuntimeError e) : ProgramEnd(1, standardReport(e)), error(std::move(e)) {}
  RuntimeError error;
};

// What the user may do while a destination waits for a printer, a spooler or
// a CUPS server that has not answered yet.
enum class WaitAnswer { KeepWaiting, CancelReport };

// The layer above's side of such a wait: the destinations know no screen, so
// whoever builds the services supplies one of these, which reads the keyboard
// and says on the screen that the program waits.
class PrinterWait {
 public:
  virtual ~PrinterWait() = default;
  // Called every tenth of a second or so while the wait lasts; `waited` is
  // the time since it began. Answers CancelReport for ESC (while a report may
  // be given up); throws to end the program (Ctrl+C, a stop signal), as any
  // key wait does.
  virtual WaitAnswer waiting(std::chrono::milliseconds waited) = 0;
  // The wait is over (the bytes moved on, or its failure goes to the trap).
  virtual void waitOver() = 0;
};

class ErrorTraps {
 public:
  // Arming replaces the trap in force; nullptr disarms.
  void arm(ErrorTrap* trap) { armed_ = trap; }
  ErrorTrap* armed() const { return armed_; }
  // Sends a failure to the trap in force. Returns when the failing operation is
  // to be retried; throws UnhandledError (or the trap's ProgramEnd) otherwise.
  // A failure raised while the trap itself runs is never handled.
  // A trap that answers CancelReport makes this throw OutputCancelled; a
  // ProgramEnd that leaves the trap (a key wait ended by a signal, an error
  // that ends the program) carries the failure's own reason.
  void raise(const RuntimeError& error);

  // Whether a report is open whose output may be given up at a printer
  // message; only then does ESC at the message mean "cancel".
  void allowCancel(bool allowed) { cancelAllowed_ = allowed; }
  bool cancelAllowed() const { return cancelAllowed_; }

  // While quiet, output is only tried: a failure throws OutputCancelled at
  // once, without a message and without waiting the printer's full timeout.
  void setQuiet(bool quiet) { quiet_ = quiet; }
  bool quiet() const { return quiet_; }

  // Who hears about the destinations' waits; nullptr: nobody (waits then
  // last until the destination's own time limit).
  void setPrinterWait(PrinterWait* wait) { wait_ = wait; }
  // A destination still waits for `device` (the port, "LPT1:"); `what` says
  // for what ("cups:Office: waiting for the CUPS server"), for an ending
  // while it waits. Throws OutputCancelled when the user gives the report up.
  void waiting(const std::string& device, const std::string& what, std::chrono::milliseconds waited);
  void waitOver();

 private:
  PrinterWait* wait_ = nullptr;
  bool waitShown_ = false;
  ErrorTrap* armed_ = nullptr;
  bool inTrap_ = false;
  bool cancelAllowed_ = false;
  bool quiet_ = false;
};

// The failure as the user reads it at the end: the port and the
// destination's own reason ("LPT1: pdf:/x: No such file or directory").
std::string failureCause(const RuntimeError& error);

// One wait of a destination, from its first "no progress" to the moment the
// bytes move on or the wait fails: tells the traps as it goes on, and that it
// is over when it ends, however it ends.
class PrinterWaiting {
 public:
  PrinterWaiting(ErrorTraps& traps, std::string device, std::string what)
      : traps_(traps), device_(std::move(device)), what_(std::move(what)), started_(std::chrono::steady_clock::now()) {}
  ~PrinterWaiting() { traps_.waitOver(); }
  PrinterWaiting(const PrinterWaiting&) = delete;
  PrinterWaiting& operator=(const PrinterWaiting&) = delete;
  // Throws OutputCancelled, or what ends the program.
  void stillWaiting();

 private:
  ErrorTraps& traps_;
  std::string device_;
  std::string what_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace poolsheets::runtime
