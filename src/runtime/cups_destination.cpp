#include "runtime/cups_destination.h"

#include "runtime/file_write.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace poolsheets::runtime {

namespace {

struct Failure {
  int number;
  std::string message;
};

// A printer's state as CUPS reports it (printer-state 5).
constexpr std::string_view kStopped = "5";
constexpr std::size_t kChunk = 64 * 1024;

bool hasReason(const std::string& reasons, std::string_view reason) {
  // Reasons come as a comma-separated list, each possibly with -error, -warning or -report.
  std::size_t at = 0;
  while ((at = reasons.find(reason, at)) != std::string::npos) {
    const bool startOk = at == 0 || reasons[at - 1] == ',';
    const std::size_t end = at + reason.size();
    const bool endOk = end == reasons.size() || reasons[end] == ',' || reasons[end] == '-';
    if (startOk && endOk) return true;
    at = end;
  }
  return false;
}

std::string option(const cups_dest_t* dest, const char* name) {
  const char* value = cupsGetOption(name, dest->num_options, dest->options);
  return value != nullptr ? value : "";
}

// The report waits in a file nobody else can see until it is submitted.
int unnamedTemporaryFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string folder = dir != nullptr && *dir != '\0' ? dir : "/tmp";
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string pattern = folder + "/poolsheets-job-XXXXXX";
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

class CupsChannel : public OutputChannel {
 public:
  CupsChannel(ErrorTraps& traps, PrintJob job, std::string queue, bool raw, const PdfRenderer& renderer,
              int timeoutSeconds)
      : traps_(traps), job_(std::move(job)), queue_(std::move(queue)), raw_(raw), timeout_(timeoutSeconds) {
    label_ = queue_.empty() ? std::string("the default CUPS destination") : "CUPS queue " + queue_;
    // A queue that cannot print is told before the report is laid out, as
    // a printer that is off is told at the first byte.
    while (auto failure = submit(false)) fail(*failure);
    while ((fd_ = unnamedTemporaryFile()) < 0) fail(localFailure(errno));
    if (!raw_) rendering_ = renderer(job_, [this](std::string_view bytes) { keep(bytes); });
  }

  ~CupsChannel() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void write(std::string_view bytes) override {
    if (raw_) {
      keep(bytes);
    } else {
      try {
        rendering_->feed(bytes);
      } catch (const RenderingRefused& refused) {
        failRefused(refused);
      }
    }
  }

  void close() override {
    if (closed_) return;
    closed_ = true;
    try {
      if (rendering_) rendering_->finish();
    } catch (const RenderingRefused& refused) {
      failRefused(refused);
    }
    while (auto failure = submit(true)) fail(*failure);
    ::close(fd_);
    fd_ = -1;
  }

 private:
  // Nothing can be retried: the rendering refuses every later byte as well.
  [[noreturn]] void failRefused(const RenderingRefused& refused) {
    for (;;) fail({error::DeviceIoError, label_ + ": " + refused.what()});
  }

  void fail(const Failure& failure) { traps_.raise(RuntimeError{failure.number, job_.deviceName, failure.message}); }

  Failure localFailure(int errorCode) const {
    return {error::DeviceIoError, "the job's temporary file: " + std::string(std::strerror(errorCode))};
  }

  void keep(std::string_view bytes) {
    while (const int errorCode = writeFrom(fd_, bytes)) fail(localFailure(errorCode));
  }

  static int onTimeout(http_t*, void* data) {
    *static_cast<bool*>(data) = true;
    return 0;  // give up the request
  }

  // Why the server did not do what was asked, as a trap number.
  Failure serverFailure(const std::string& what) const {
    if (timedOut_) {
      return {error::DeviceTimeout, label_ + ": no answer from the CUPS server for " + std::to_string(timeout_) + " seconds"};
    }
    const ipp_status_t status = cupsLastError();
    const std::string reason = cupsLastErrorString() != nullptr ? cupsLastErrorString() : "";
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) {
      return {error::DeviceFault, label_ + ": the CUPS server is not reachable (" + reason + ")"};
    }
    return {error::DeviceIoError, label_ + ": " + what + " (" + reason + ")"};
  }

  // With `send` false only asks whether the queue can print now. Returns
  // nothing once the server has taken the job: a retry after any failure
  // submits only a job that it did not take.
  std::optional<Failure> submit(bool send) {
    timedOut_ = false;
    const int timeoutMs = timeout_ > 0 ? timeout_ * 1000 : 1;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr);
    if (http == nullptr) {
      return Failure{error::DeviceFault, label_ + ": the CUPS server at " + std::string(cupsServer()) + " is not reachable"};
    }
    httpSetTimeout(http, timeout_ > 0 ? timeout_ : 1, onTimeout, &timedOut_);
    auto result = submitOn(http, send);
    httpClose(http);
    return result;
  }

  std::optional<Failure> submitOn(http_t* http, bool send) {
    cups_dest_t* dest = cupsGetNamedDest(http, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
    if (dest == nullptr) {
      const ipp_status_t status = cupsLastError();
      if (!timedOut_ && (status == IPP_STATUS_ERROR_NOT_FOUND || status <= IPP_STATUS_OK_EVENTS_COMPLETE)) {
        return Failure{error::DeviceIoError, queue_.empty() ? "CUPS has no default destination"
                                                             : "CUPS has no queue named " + queue_};
      }
      return serverFailure("the queue cannot be found");
    }
    auto result = submitTo(http, dest, send);
    cupsFreeDests(1, dest);
    return result;
  }

  std::optional<Failure> submitTo(http_t* http, cups_dest_t* dest, bool send) {
    const std::string reasons = option(dest, "printer-state-reasons");
    if (option(dest, "printer-state") == kStopped || hasReason(reasons, "paused")) {
      return Failure{error::DeviceFault, label_ + " is stopped"};
    }
    if (hasReason(reasons, "media-empty") || hasReason(reasons, "media-needed")) {
      return Failure{error::OutOfPaper, label_ + ": out of paper"};
    }
    if (hasReason(reasons, "offline")) return Failure{error::DeviceFault, label_ + ": the printer is off-line"};
    if (option(dest, "printer-is-accepting-jobs") == "false") {
      return Failure{error::DeviceIoError, label_ + " does not accept jobs"};
    }
    if (!send) return std::nullopt;

    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    auto result = sendJob(http, dest, info);
    if (info != nullptr) cupsFreeDestInfo(info);
    return result;
  }

  std::optional<Failure> sendJob(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
    int jobId = 0;
    const char* title = job_.title.empty() ? "poolsheets" : job_.title.c_str();
    if (cupsCreateDestJob(http, dest, info, &jobId, title, 0, nullptr) != IPP_STATUS_OK || jobId <= 0) {
      return serverFailure("the job was refused");
    }
    const char* format = raw_ ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
    std::optional<Failure> failure;
    if (cupsStartDestDocument(http, dest, info, jobId, title, format, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
      failure = serverFailure("the job was refused");
    } else if (auto notSent = sendDocument(http)) {
      failure = notSent;
      cupsFinishDestDocument(http, dest, info);
    } else if (cupsFinishDestDocument(http, dest, info) != IPP_STATUS_OK) {
      failure = serverFailure("the job was aborted");
    }
    // Half a job must not print beside the whole one a retry sends.
    if (failure) cupsCancelDestJob(http, dest, jobId);
    return failure;
  }

  std::optional<Failure> sendDocument(http_t* http) {
    if (::lseek(fd_, 0, SEEK_SET) < 0) return localFailure(errno);
    std::vector<char> chunk(kChunk);
    while (true) {
      const ssize_t n = ::read(fd_, chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return localFailure(errno);
      if (n == 0) return std::nullopt;
      if (cupsWriteRequestData(http, chunk.data(), static_cast<std::size_t>(n)) != HTTP_STATUS_CONTINUE) {
        return serverFailure("the job could not be sent");
      }
    }
  }

  ErrorTraps& traps_;
  PrintJob job_;
  std::string queue_;
  std::string label_;
  bool raw_;
  int timeout_;
  bool timedOut_ = false;
  bool closed_ = false;
  int fd_ = -1;
  std::unique_ptr<PdfRendering> rendering_;
};

}  // namespace

std::unique_ptr<OutputChannel> openCupsQueue(ErrorTraps& traps, const PrintJob& job, const std::string& queue,
                                             bool raw, const PdfRenderer& renderer, int timeoutSeconds) {
  while (!raw && !renderer) {
    traps.raise(RuntimeError{error::DeviceIoError, job.deviceName, "this program cannot make PDF"});
  }
  return std::make_unique<CupsChannel>(traps, job, queue, raw, renderer, timeoutSeconds);
}

}  // namespace poolsheets::runtime
