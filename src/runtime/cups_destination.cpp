#include "runtime/cups_destination.h"

#include "runtime/destination_prefixes.h"
#include "runtime/file_write.h"
#include "runtime/stop_signal.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace poolsheets::runtime {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Failure {
  int number;
  std::string message;
};

constexpr std::size_t kChunk = 64 * 1024;
// libcups waits in slices of this length and asks between them whether to
// go on: the program's own limit, a stop signal and the keyboard (ESC,
// Ctrl+C) are all heard within it.
constexpr double kWaitSliceSeconds = 0.1;
constexpr int kConnectSliceMs = 100;
// A job left half-sent is cancelled even when the limit has run out.
constexpr std::chrono::seconds kCancelPatience{5};
// How long output that is only tried waits for the server.
constexpr std::chrono::seconds kTryPatience{2};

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


// No password prompt may land on the full-screen display: a server that wants
// one refuses the job instead.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// Owns a request's answer.
struct Answer {
  ipp_t* ipp = nullptr;
  ~Answer() { ippDelete(ipp); }
  Answer(ipp_t* answer) : ipp(answer) {}
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;
  explicit operator bool() const { return ipp != nullptr; }
  ipp_status_t status() const { return ippGetStatusCode(ipp); }
  bool failed() const { return status() > IPP_STATUS_OK_EVENTS_COMPLETE; }
  std::string text(const char* name) const {
    ipp_attribute_t* attr = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    const char* value = attr != nullptr ? ippGetString(attr, 0, nullptr) : nullptr;
    return value != nullptr ? value : "";
  }
  std::string texts(const char* name) const {
    std::string joined;
    ipp_attribute_t* attr = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    for (int i = 0; attr != nullptr && i < ippGetCount(attr); ++i) {
      const char* value = ippGetString(attr, i, nullptr);
      if (value == nullptr) continue;
      if (!joined.empty()) joined += ',';
      joined += value;
    }
    return joined;
  }
  int integer(const char* name) const {
    ipp_attribute_t* attr = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
    return attr != nullptr ? ippGetInteger(attr, 0) : 0;
  }
  bool boolean(const char* name, bool otherwise) const {
    ipp_attribute_t* attr = ippFindAttribute(ipp, name, IPP_TAG_BOOLEAN);
    return attr != nullptr ? ippGetBoolean(attr, 0) != 0 : otherwise;
  }
};

// Every call to the server goes through requests on one connection of our
// own, whose waits answer to the program's limit: the library's helpers that
// look a queue up open connections of their own, which wait a minute each.
class CupsChannel : public OutputChannel {
 public:
  CupsChannel(ErrorTraps& traps, PrintJob job, std::string queue, bool raw, const PdfRenderer& renderer,
              int timeoutSeconds)
      : traps_(traps), job_(std::move(job)), queue_(std::move(queue)), raw_(raw), timeout_(std::max(timeoutSeconds, 1)) {
    label_ = std::string(raw_ ? destination::cupsRaw : destination::cups) + queue_;
    cupsSetPasswordCB2(noPassword, nullptr);
    // A queue that cannot print is told before the report is laid out, as
    // a printer that is off is told at the first byte.
    while (auto failure = submit(false)) fail(*failure);
    while ((fd_ = unnamedTemporaryFile()) < 0) fail(localFailure(errno));
    if (!raw_) rendering_ = renderer(job_, [this](std::string_view bytes) { keep(bytes); });
  }

  ~CupsChannel() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool mayStall() const override { return raw_; }
  std::string whereTo() const override { return label_; }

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
    // What was given up in the middle leaves a hole in the job: it is not sent.
    if (broken_) return;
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
  void fail(const Failure& failure) {
    RuntimeError error{failure.number, job_.deviceName, failure.message};
    unresolved_ = failureCause(error);
    traps_.raise(error);
  }

  // "cups:Office: queue stopped"; the default destination is "cups: ...".
  std::string said(const std::string& reason) const {
    return label_ + (label_.back() == ':' ? " " : ": ") + reason;
  }

  // Nothing can be retried: the rendering refuses every later byte as well.
  [[noreturn]] void failRefused(const RenderingRefused& refused) {
    for (;;) fail({error::DeviceIoError, said(refused.what())});
  }

  Failure localFailure(int errorCode) const {
    return {printerErrorNumber(errorCode), said("the job's temporary file: " + std::string(std::strerror(errorCode)))};
  }

  void keep(std::string_view bytes) {
    try {
      while (const int errorCode = writeFrom(fd_, bytes)) fail(localFailure(errorCode));
    } catch (...) {
      broken_ = true;
      throw;
    }
  }

  // libcups asks between slices of a wait whether to go on. What the user
  // says meanwhile (ESC, Ctrl+C) cannot be thrown through the C library: it
  // stops the wait and is thrown once the library has returned.
  static int goOn(http_t*, void* data) {
    auto* self = static_cast<CupsChannel*>(data);
    if (pendingStopSignal() != 0 || self->waitEnded_) return 0;
    try {
      if (self->waiting_ != nullptr) self->waiting_->stillWaiting();
    } catch (...) {
      self->waitEnded_ = std::current_exception();
      return 0;
    }
    if (SteadyClock::now() >= self->deadline_) {
      self->timedOut_ = true;
      return 0;
    }
    return 1;
  }

  // The user's answer during a wait, or a stop signal, ends the wait at once;
  // an ending names the fault being retried.
  void endIfStopped() {
    if (waitEnded_) std::rethrow_exception(std::exchange(waitEnded_, nullptr));
    endIfStopSignalled(unresolved_);
  }

  std::chrono::seconds limit() const {
    const std::chrono::seconds full(timeout_);
    return traps_.quiet() ? std::min(full, std::chrono::seconds(kTryPatience)) : full;
  }

  Failure noAnswer() const {
    if (timedOut_) {
      return {error::DeviceTimeout, said("no answer from the CUPS server for " + std::to_string(limit().count()) + " seconds")};
    }
    const std::string reason = cupsLastErrorString() != nullptr ? cupsLastErrorString() : "";
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
      return {error::DeviceFault, said("the CUPS server is not reachable (" + reason + ")")};
    }
    // Whatever came back was no IPP answer: the server is there but not
    // answering, which waiting (and a retry) may mend.
    return {error::DeviceTimeout, said("no usable answer from the CUPS server (" + reason + ")")};
  }

  // The connection, tried in slices until the limit so a stop signal is heard.
  http_t* connect() {
    while (true) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - SteadyClock::now());
      if (left.count() <= 0) {
        timedOut_ = true;
        return nullptr;
      }
      const int slice = static_cast<int>(std::min<long long>(left.count(), kConnectSliceMs));
      const auto started = SteadyClock::now();
      http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, slice, nullptr);
      if (http != nullptr) return http;
      endIfStopped();
      if (waiting_ != nullptr) waiting_->stillWaiting();
      // Refused at once: nobody listens there.
      if (SteadyClock::now() - started < std::chrono::milliseconds(slice / 2)) return nullptr;
    }
  }

  // With `send` false only asks whether the queue can print now. Returns
  // nothing once the server has taken the job: a retry after any failure
  // submits only a job that it did not take.
  std::optional<Failure> submit(bool send) {
    timedOut_ = false;
    deadline_ = SteadyClock::now() + limit();
    // Every request of this submission is one wait for the server.
    PrinterWaiting waiting(traps_, job_.deviceName, said("waiting for the CUPS server"));
    waiting_ = &waiting;
    struct Forget {
      PrinterWaiting*& waiting;
      ~Forget() { waiting = nullptr; }
    } forget{waiting_};
    http_t* http = connect();
    if (http == nullptr) {
      if (timedOut_) return noAnswer();
      return Failure{error::DeviceFault, said("the CUPS server at " + std::string(cupsServer()) + " is not reachable")};
    }
    httpSetTimeout(http, kWaitSliceSeconds, goOn, this);
    std::optional<Failure> result;
    try {
      result = submitOn(http, send);
    } catch (...) {
      httpClose(http);
      throw;
    }
    httpClose(http);
    endIfStopped();
    return result;
  }

  std::optional<Failure> submitOn(http_t* http, bool send) {
    std::string name = queue_;
    if (name.empty()) {
      const char* chosen = cupsGetDefault2(http);
      endIfStopped();
      if (chosen == nullptr) {
        if (timedOut_ || cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) return noAnswer();
        return Failure{error::DeviceIoError, said("CUPS has no default destination")};
      }
      name = chosen;
    }
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     name.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kAsked[] = {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs",
                                         "printer-uri-supported"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, kAsked);
    const Answer printer(cupsDoRequest(http, request, "/"));
    endIfStopped();
    if (!printer) return noAnswer();
    if (printer.status() == IPP_STATUS_ERROR_NOT_FOUND) {
      return Failure{error::DeviceIoError, said("no such queue")};
    }
    if (printer.failed()) return refused(printer, "the queue cannot be asked");

    const std::string reasons = printer.texts("printer-state-reasons");
    if (printer.integer("printer-state") == IPP_PSTATE_STOPPED || hasReason(reasons, "paused")) {
      return Failure{error::DeviceFault, said("queue stopped")};
    }
    if (hasReason(reasons, "media-empty") || hasReason(reasons, "media-needed")) {
      return Failure{error::OutOfPaper, said("out of paper")};
    }
    if (hasReason(reasons, "offline")) return Failure{error::DeviceFault, said("the printer is off-line")};
    if (!printer.boolean("printer-is-accepting-jobs", true)) {
      return Failure{error::DeviceIoError, said("does not accept jobs")};
    }
    if (!send) return std::nullopt;
    const std::string printerUri = printer.text("printer-uri-supported");
    return sendJob(http, printerUri.empty() ? std::string(uri) : printerUri);
  }

  // An answer that says no: a server that is shutting down is not there;
  // anything else ends with the server's words.
  Failure refused(const Answer& answer, const std::string& what) const {
    const std::string reason = ippErrorString(answer.status());
    if (answer.status() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
      return {error::DeviceFault, said("the CUPS server is not reachable (" + reason + ")")};
    }
    return {error::DeviceIoError, said(what + " (" + reason + ")")};
  }

  ipp_t* jobRequest(ipp_op_t operation, const std::string& printerUri) const {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
  }

  std::optional<Failure> sendJob(http_t* http, const std::string& printerUri) {
    const std::string title = job_.title.empty() ? "poolsheets" : job_.title;
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, printerUri.c_str(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
      std::snprintf(resource, sizeof resource, "/");
    }

    ipp_t* create = jobRequest(IPP_OP_CREATE_JOB, printerUri);
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    // The pages are drawn for the whole sheet; the printer's unprintable
    // margins must shrink them, not cut them.
    if (!raw_) ippAddString(create, IPP_TAG_JOB, IPP_TAG_KEYWORD, "print-scaling", nullptr, "fit");
    const Answer created(cupsDoRequest(http, create, resource));
    endIfStopped();
    if (!created) return noAnswer();
    const int jobId = created.integer("job-id");
    if (created.failed() || jobId <= 0) return refused(created, "the job was refused");

    std::optional<Failure> failure;
    try {
      failure = sendDocument(http, printerUri, resource, jobId);
      endIfStopped();
    } catch (const OutputCancelled&) {
      // Given up while the server took the document: none of it prints.
      cancelJob(http, printerUri, resource, jobId);
      throw;
    }
    // Half a job must not print beside the whole one a retry sends.
    if (failure) cancelJob(http, printerUri, resource, jobId);
    return failure;
  }

  std::optional<Failure> sendDocument(http_t* http, const std::string& printerUri, const char* resource, int jobId) {
    ipp_t* request = jobRequest(IPP_OP_SEND_DOCUMENT, printerUri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 raw_ ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF);
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    if (::lseek(fd_, 0, SEEK_SET) < 0) {
      ippDelete(request);
      return localFailure(errno);
    }
    const http_status_t started = cupsSendRequest(http, request, resource, CUPS_LENGTH_VARIABLE);
    ippDelete(request);
    if (started != HTTP_STATUS_CONTINUE) return noAnswer();
    std::vector<char> chunk(kChunk);
    while (true) {
      const ssize_t n = ::read(fd_, chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return localFailure(errno);
      if (n == 0) break;
      if (cupsWriteRequestData(http, chunk.data(), static_cast<std::size_t>(n)) != HTTP_STATUS_CONTINUE) {
        return noAnswer();
      }
    }
    const Answer finished(cupsGetResponse(http, resource));
    if (!finished) return noAnswer();
    if (finished.failed()) return refused(finished, "the job was aborted");
    return std::nullopt;
  }

  void cancelJob(http_t* http, const std::string& printerUri, const char* resource, int jobId) {
    if (pendingStopSignal() != 0) return;
    // The user has had the last word on this job already.
    waiting_ = nullptr;
    deadline_ = std::max(deadline_, SteadyClock::now() + kCancelPatience);
    ipp_t* request = jobRequest(IPP_OP_CANCEL_JOB, printerUri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    const Answer ignored(cupsDoRequest(http, request, resource));
  }

  ErrorTraps& traps_;
  PrintJob job_;
  std::string queue_;
  std::string label_;  // the destination as it was set: "cups:Office"
  bool raw_;
  int timeout_;
  SteadyClock::time_point deadline_{};
  bool timedOut_ = false;
  bool closed_ = false;
  bool broken_ = false;
  int fd_ = -1;
  std::unique_ptr<PdfRendering> rendering_;
  std::optional<std::string> unresolved_;  // the fault being retried, for an ending
  PrinterWaiting* waiting_ = nullptr;      // the submission's wait for the server
  std::exception_ptr waitEnded_;           // what the user said during a wait in libcups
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
