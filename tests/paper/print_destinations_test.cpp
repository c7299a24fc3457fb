// The printer destinations that make PDF or go to CUPS: "pdf:DIR",
// "cups:QUEUE" and "cups-raw:QUEUE", through the real output devices.
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <algorithm>
#include <cups/cups.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/error_traps.h"
#include "paper/paper_support.h"
#include "paper/pdf_rendering.h"
#include "paper/private_cups.h"
#include "runtime/output.h"
#include "runtime/pdf_destination.h"
#include "runtime/print_destinations.h"
#include "runtime/stop_signal.h"
#include "support/harness.h"

namespace poolsheets::paper {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Sets an environment variable for the test's length.
class Environment {
 public:
  Environment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~Environment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Records each failure; the first `retries` ask for a retry after running `beforeRetry`.
struct RecordingTrap : runtime::ErrorTrap {
  std::vector<runtime::RuntimeError> errors;
  std::function<void()> beforeRetry;
  runtime::TrapAction handle(const runtime::RuntimeError& error) override {
    errors.push_back(error);
    if (beforeRetry) beforeRetry();
    return runtime::TrapAction::Retry;
  }
};

// Records the failure and leaves it unhandled.
struct RefusingTrap : runtime::ErrorTrap {
  std::vector<runtime::RuntimeError> errors;
  runtime::TrapAction handle(const runtime::RuntimeError& error) override {
    errors.push_back(error);
    return runtime::TrapAction::NotHandled;
  }
};

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string pdfText(const std::string& path) { return runCommand("pdftotext -layout " + quote(path) + " -").out; }

// Gives where the channel says the report went.
std::string printReport(runtime::OutputDevices& devices, const runtime::PrintJob& job, const std::string& bytes) {
  auto channel = devices.openPrinter(job);
  // In pieces, as a report sends its blocks.
  for (std::size_t at = 0; at < bytes.size(); at += 700) channel->write(std::string_view(bytes).substr(at, 700));
  channel->close();
  return channel->whereTo();
}

TEST(PdfFileName, HoldsTheTitleDateTimeAndSequence) {
  std::tm when{};
  when.tm_year = 126;
  when.tm_mon = 11;
  when.tm_mday = 13;
  when.tm_hour = 7;
  when.tm_min = 5;
  when.tm_sec = 9;
  EXPECT_EQ("player-list-20261213-070509-1.pdf", runtime::pdfFileName("Player List", when, 1));
  EXPECT_EQ("game-result-sheets-20261213-070509-12.pdf", runtime::pdfFileName(" Game Result/Sheets ", when, 12));
  EXPECT_EQ("report-20261213-070509-2.pdf", runtime::pdfFileName("../..", when, 2));
}

// Each report is a PDF of its own, named for it; nothing half-written is
// left in the folder, and a second report the same second does not replace
// the first.
TEST(PdfDestination, WritesEachReportAsANewPdf) {
  ScratchDir dir;
  Environment lpt1("POOL_LPT1", "pdf:" + dir.path);
  runtime::ErrorTraps traps;
  RecordingTrap trap;
  traps.arm(&trap);
  runtime::SystemOutputDevices devices(traps);
  devices.setPrinterDestinations(runtime::openPrinterDestination);
  devices.setPdfRenderer(makePdfRendering);

  const std::string list = fixture("reports/fixtures/list_epson.txt");
  const std::string first = printReport(devices, {"LPT1:", "Player List", 1}, list);
  const std::string second = printReport(devices, {"LPT1:", "Player List", 1}, list);
  EXPECT_TRUE(trap.errors.empty());

  const auto names = entries(dir.path);
  ASSERT_EQ(2u, names.size());
  // Each channel names the file it became.
  EXPECT_NE(first, second);
  for (const std::string& where : {first, second}) {
    EXPECT_TRUE(std::find(names.begin(), names.end(), where.substr(where.rfind('/') + 1)) != names.end()) << where;
    EXPECT_EQ(where.substr(0, where.rfind('/')), dir.path) << where;
  }
  for (const auto& name : names) {
    EXPECT_EQ(0u, name.find("player-list-")) << name;
    EXPECT_EQ(".pdf", name.substr(name.size() - 4)) << name;
    const std::string text = pdfText(dir.path + "/" + name);
    EXPECT_NE(std::string::npos, text.find("PLAYER COUNT 1")) << text;
    EXPECT_NE(std::string::npos, text.find("Green Gus G")) << text;
    const std::string info = runCommand("pdfinfo " + quote(dir.path + "/" + name)).out;
    EXPECT_NE(std::string::npos, info.find("Player List")) << info;
  }
}

// A missing folder is a printer that is not on; once it is there, a retry
// prints the whole report.
TEST(PdfDestination, AMissingFolderGoesToTheTrapAndARetryPrints) {
  ScratchDir dir;
  const std::string folder = dir.path + "/pdfs";
  Environment lpt1("POOL_LPT1", "pdf:" + folder);
  runtime::ErrorTraps traps;
  RecordingTrap trap;
  trap.beforeRetry = [&] { fs::create_directory(folder); };
  traps.arm(&trap);
  runtime::SystemOutputDevices devices(traps);
  devices.setPrinterDestinations(runtime::openPrinterDestination);
  devices.setPdfRenderer(makePdfRendering);

  printReport(devices, {"LPT1:", "Pick Sheets", 2}, "WEEK 5\r\n");
  ASSERT_EQ(1u, trap.errors.size());
  EXPECT_EQ(runtime::error::DeviceFault, trap.errors[0].number);
  EXPECT_EQ("LPT1:", trap.errors[0].device);
  EXPECT_EQ("pdf:" + folder + ": No such file or directory", trap.errors[0].systemMessage);
  const auto names = entries(folder);
  ASSERT_EQ(1u, names.size());
  EXPECT_NE(std::string::npos, pdfText(folder + "/" + names[0]).find("WEEK 5"));
}

// The folder removed and made again while the report waits (at a printer
// message, say): the unfinished PDF went with it, so no retry can print the
// report. That is a device error naming the folder, not "not on" for ever.
TEST(PdfDestination, AnUnfinishedFileThatIsGoneIsADeviceErrorWithTheReason) {
  ScratchDir dir;
  const std::string folder = dir.path + "/pdfs";
  fs::create_directory(folder);
  Environment lpt1("POOL_LPT1", "pdf:" + folder);
  runtime::ErrorTraps traps;
  RefusingTrap trap;
  traps.arm(&trap);
  runtime::SystemOutputDevices devices(traps);
  devices.setPrinterDestinations(runtime::openPrinterDestination);
  devices.setPdfRenderer(makePdfRendering);

  auto channel = devices.openPrinter(runtime::PrintJob{"LPT1:", "Player List", 1});
  channel->write(fixture("reports/fixtures/list_epson.txt"));
  fs::remove_all(folder);
  fs::create_directory(folder);
  EXPECT_THROW(channel->close(), runtime::UnhandledError);
  ASSERT_EQ(trap.errors.size(), 1u);
  EXPECT_EQ(trap.errors[0].number, runtime::error::DeviceIoError);
  EXPECT_EQ(trap.errors[0].systemMessage.rfind("pdf:" + folder + ": the report's unfinished file ", 0), 0u)
      << trap.errors[0].systemMessage;
  EXPECT_NE(trap.errors[0].systemMessage.find("was removed"), std::string::npos);
  channel.reset();
  EXPECT_TRUE(entries(folder).empty());
}

class CupsDestination : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateCupsServer::available()) GTEST_SKIP() << "no cupsd or cups-client";
    server_ = std::make_unique<PrivateCupsServer>();
    ASSERT_TRUE(server_->running());
    cupsServerVariable_ = std::make_unique<Environment>("CUPS_SERVER", server_->socket());
    cupsSetServer(nullptr);  // the library reads CUPS_SERVER again
  }
  void TearDown() override { cupsSetServer(nullptr); }

  // An attribute of the queue's last completed job, "" when it has none.
  std::string jobAttribute(const std::string& queue, const char* name) {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (http == nullptr) return "(no server)";
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "completed");
    const char* asked[] = {"job-id", name};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, asked);
    ipp_t* response = cupsDoRequest(http, request, "/");
    std::string value;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr; a = ippNextAttribute(response)) {
      if (ippGetName(a) != nullptr && std::strcmp(ippGetName(a), name) == 0) {
        value = ippGetString(a, 0, nullptr) != nullptr ? ippGetString(a, 0, nullptr) : "";
      }
    }
    ippDelete(response);
    httpClose(http);
    return value;
  }

  std::unique_ptr<PrivateCupsServer> server_;
  std::unique_ptr<Environment> cupsServerVariable_;
};

// Both kinds of queue get the report as one job: the PDF queue pages that
// read back as the report's lines, the raw queue the very bytes.
TEST_F(CupsDestination, SubmitsEachReportAsOneJob) {
  const std::string pdfOut = server_->addFileQueue("office");
  const std::string rawOut = server_->addFileQueue("back-room");
  runtime::ErrorTraps traps;
  RecordingTrap trap;
  traps.arm(&trap);
  runtime::SystemOutputDevices devices(traps);
  devices.setPrinterDestinations(runtime::openPrinterDestination);
  devices.setPdfRenderer(makePdfRendering);
  const std::string list = fixture("reports/fixtures/list_epson.txt");

  {
    Environment lpt1("POOL_LPT1", "cups:office");
    printReport(devices, {"LPT1:", "Player List", 1}, list);
  }
  {
    Environment lpt2("POOL_LPT2", "cups-raw:back-room");
    printReport(devices, {"LPT2:", "Player List", 1}, list);
  }
  EXPECT_TRUE(trap.errors.empty());
  ASSERT_TRUE(server_->waitForCompleted("office", 1));
  ASSERT_TRUE(server_->waitForCompleted("back-room", 1));
  EXPECT_EQ(1, server_->completedJobs("office"));
  EXPECT_EQ(1, server_->completedJobs("back-room"));
  EXPECT_EQ(0u, readFile(pdfOut).find("%PDF-"));
  const std::string text = pdfText(pdfOut);
  EXPECT_NE(std::string::npos, text.find("PLAYER COUNT 1")) << text;
  EXPECT_NE(std::string::npos, text.find("Green Gus G")) << text;
  EXPECT_EQ(list, readFile(rawOut));
  // The PDF is drawn for the whole sheet: the server fits it to what the
  // printer can print. The raw job is the printer's own bytes and asks nothing.
  EXPECT_EQ(jobAttribute("office", "print-scaling"), "fit");
  EXPECT_EQ(jobAttribute("back-room", "print-scaling"), "");
}

// A stopped queue is a printer that is not on: the user sees the message,
// starts the queue, presses a key, and the report prints once. It holds when
// the queue stops while the report is being printed as well.
TEST_F(CupsDestination, AStoppedQueueShowsNotOnAndAKeyAfterStartingItPrintsOnce) {
  const std::string rawOut = server_->addFileQueue("counter");
  ASSERT_EQ(0, server_->admin("cupsdisable", "counter").status);

  poolsheets::testing::Harness h;
  MainErrorTrap mainTrap(h.program);
  h.traps.arm(&mainTrap);
  std::vector<std::string> row25;
  h.console.setIdleHook([&] {
    row25.push_back(h.row(25));
    server_->admin("cupsenable", "counter");
  });
  h.type("kk");
  runtime::SystemOutputDevices devices(h.traps);
  devices.setPrinterDestinations(runtime::openPrinterDestination);
  Environment lpt1("POOL_LPT1", "cups-raw:counter");

  const std::string list = fixture("reports/fixtures/list_epson.txt");
  auto channel = devices.openPrinter(runtime::PrintJob{"LPT1:", "Player List", 1});
  channel->write(list);
  ASSERT_EQ(0, server_->admin("cupsdisable", "counter").status);
  channel->close();

  ASSERT_EQ(2u, row25.size());
  for (const auto& row : row25) {
    EXPECT_NE(std::string::npos, row.find(" PRINTER IS NOT ON - LPT1: - PRESS ANY KEY TO CONTINUE ")) << row;
  }
  ASSERT_TRUE(server_->waitForCompleted("counter", 1));
  EXPECT_EQ(1, server_->completedJobs("counter"));
  EXPECT_EQ(list, readFile(rawOut));
}


// No such queue, and no server at all: the traps the contract names.
TEST_F(CupsDestination, AnUnknownQueueAndAMissingServerGoToTheirTraps) {
  ScratchDir dir;
  struct Case {
    std::string server;
    int number;
  };
  for (const Case& c : {Case{server_->socket(), runtime::error::DeviceIoError},
                        Case{dir.path + "/no-cupsd.sock", runtime::error::DeviceFault}}) {
    Environment serverVariable("CUPS_SERVER", c.server);
    cupsSetServer(nullptr);
    Environment lpt1("POOL_LPT1", "cups:nowhere");
    runtime::ErrorTraps traps;
    RefusingTrap trap;
    traps.arm(&trap);
    runtime::SystemOutputDevices devices(traps);
    devices.setPrinterDestinations(runtime::openPrinterDestination);
    devices.setPdfRenderer(makePdfRendering);
    EXPECT_THROW(devices.openPrinter(runtime::PrintJob{"LPT1:", "Player List", 1}), runtime::UnhandledError);
    ASSERT_EQ(1u, trap.errors.size()) << c.server;
    EXPECT_EQ(c.number, trap.errors[0].number) << c.server << ": " << trap.errors[0].systemMessage;
    EXPECT_EQ("LPT1:", trap.errors[0].device);
  }
}

// A server that takes the connection and then says nothing, or says
// something that is no HTTP.
class SilentServer {
 public:
  explicit SilentServer(bool garbage) : garbage_(garbage) {
    path_ = dir_.path + "/cups.sock";
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 16), 0);
    thread_ = std::thread([this] { serve(); });
  }
  ~SilentServer() {
    stop_ = true;
    thread_.join();
    for (int fd : clients_) ::close(fd);
    ::close(listener_);
  }
  const std::string& path() const { return path_; }

 private:
  void serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      clients_.push_back(client);
      if (garbage_) {
        char request[4096];
        [[maybe_unused]] auto got = ::read(client, request, sizeof request);
        const std::string junk = "HELLO THERE\r\n\r\n\x01\x02 not http at all";
        [[maybe_unused]] auto sent = ::write(client, junk.data(), junk.size());
        ::close(client);
        clients_.pop_back();
      }
    }
  }

  ScratchDir dir_;
  std::string path_;
  bool garbage_;
  int listener_ = -1;
  std::vector<int> clients_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A server that hangs is no answer within the program's limit (one second
// here, thirty in the program), not the library's own minute per request;
// one that answers garbage is no answer either, not "no such queue".
TEST(CupsServerThatDoesNotAnswer, IsADeviceTimeoutWithinTheLimit) {
  for (const bool garbage : {false, true}) {
    SCOPED_TRACE(garbage ? "garbage" : "silent");
    SilentServer server(garbage);
    Environment serverVariable("CUPS_SERVER", server.path());
    cupsSetServer(nullptr);
    Environment lpt1("POOL_LPT1", "cups:Office");
    runtime::ErrorTraps traps;
    RefusingTrap trap;
    traps.arm(&trap);
    runtime::SystemOutputDevices devices(traps);
    devices.setPrinterDestinations(runtime::openPrinterDestination);
    devices.setPdfRenderer(makePdfRendering);
    devices.setPrinterTimeout(1);
    EXPECT_THROW(devices.openPrinter(runtime::PrintJob{"LPT1:", "Player List", 1}), runtime::UnhandledError);
    ASSERT_EQ(trap.errors.size(), 1u);
    EXPECT_EQ(trap.errors[0].number, runtime::error::DeviceTimeout) << trap.errors[0].systemMessage;
    EXPECT_EQ(trap.errors[0].systemMessage.rfind("cups:Office: no ", 0), 0u) << trap.errors[0].systemMessage;
  }
  cupsSetServer(nullptr);
}

// While the server says nothing the keyboard is read, as at every wait of the
// program: ESC gives the report up, Ctrl+C ends the program, at once rather
// than after the program's thirty seconds.
TEST(CupsServerThatDoesNotAnswer, TheWaitHearsEscAndCtrlC) {
  struct Answering : runtime::PrinterWait {
    std::function<runtime::WaitAnswer()> answer;
    int over = 0;
    runtime::WaitAnswer waiting(std::chrono::milliseconds waited) override {
      return waited >= std::chrono::milliseconds(300) ? answer() : runtime::WaitAnswer::KeepWaiting;
    }
    void waitOver() override { ++over; }
  };
  struct Case {
    const char* name;
    std::function<runtime::WaitAnswer()> answer;
    const char* outcome;
  };
  const Case cases[] = {
      {"ESC", [] { return runtime::WaitAnswer::CancelReport; }, "given up"},
      {"Ctrl+C", []() -> runtime::WaitAnswer { throw runtime::TerminalStopped(SIGINT); }, "ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SilentServer server(false);
    Environment serverVariable("CUPS_SERVER", server.path());
    cupsSetServer(nullptr);
    Environment lpt1("POOL_LPT1", "cups:Office");
    runtime::ErrorTraps traps;
    RefusingTrap trap;
    traps.arm(&trap);
    traps.allowCancel(true);
    Answering wait;
    wait.answer = c.answer;
    traps.setPrinterWait(&wait);
    runtime::SystemOutputDevices devices(traps);
    devices.setPrinterDestinations(runtime::openPrinterDestination);
    devices.setPdfRenderer(makePdfRendering);
    const auto started = std::chrono::steady_clock::now();
    std::string outcome = "opened";
    try {
      devices.openPrinter(runtime::PrintJob{"LPT1:", "Player List", 1});
    } catch (const runtime::OutputCancelled&) {
      outcome = "given up";
    } catch (const runtime::TerminalStopped& stopped) {
      outcome = "ended";
      EXPECT_NE(stopped.reason().find("LPT1: cups:Office: waiting for the CUPS server"), std::string::npos)
          << stopped.reason();
    } catch (const runtime::UnhandledError& e) {
      outcome = runtime::standardReport(e.error);
    }
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(trap.errors.empty());
    EXPECT_EQ(wait.over, 1);
  }
  cupsSetServer(nullptr);
}

// Ctrl+C or SIGTERM while the server hangs ends the program at once, and the
// ending names the fault the user was retrying.
TEST(CupsServerThatDoesNotAnswer, AStopSignalEndsTheWaitAndNamesTheFault) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        SilentServer server(false);
        Environment serverVariable("CUPS_SERVER", server.path());
        cupsSetServer(nullptr);
        Environment lpt1("POOL_LPT1", "cups:Office");
        runtime::installStopSignalHandlers();
        runtime::ErrorTraps traps;
        struct RetryOnce : runtime::ErrorTrap {
          runtime::TrapAction handle(const runtime::RuntimeError&) override {
            // The next attempt has the program's full thirty seconds; the
            // signal comes long before.
            const pthread_t waiting = pthread_self();
            std::thread([waiting] {
              std::this_thread::sleep_for(std::chrono::milliseconds(300));
              pthread_kill(waiting, SIGTERM);
            }).detach();
            devices->setPrinterTimeout(30);
            return runtime::TrapAction::Retry;
          }
          runtime::SystemOutputDevices* devices = nullptr;
        } trap;
        traps.arm(&trap);
        runtime::SystemOutputDevices devices(traps);
        trap.devices = &devices;
        devices.setPrinterDestinations(runtime::openPrinterDestination);
        devices.setPdfRenderer(makePdfRendering);
        devices.setPrinterTimeout(1);
        try {
          devices.openPrinter(runtime::PrintJob{"LPT1:", "Player List", 1});
        } catch (const runtime::TerminalStopped& stopped) {
          std::fprintf(stderr, "%s\n", stopped.reason().c_str());
          std::_Exit(128 + stopped.signal);
        } catch (...) {
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(128 + SIGTERM),
      "ended by signal 15.*; LPT1: cups:Office: no answer from the CUPS server for 1 seconds");
}

}  // namespace
}  // namespace poolsheets::paper
