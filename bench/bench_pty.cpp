// The real program on a pseudo-terminal, each figure beside its floor in the
// same run: start-up to the first screen against an ncursesw hello world, a
// season of pick sheets through the curses back end against the same report
// code on the virtual console and against one write of its bytes, state saves
// per field move and per accepted change, and wake-ups while idle at a menu.
// POOLSHEETS_BENCH_PROGRAM names another poolsheets binary to measure.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "season.h"
#include "state/state_codec.h"

namespace {

using namespace poolsheets;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kF10 = "\033[21~";
constexpr std::string_view kDown = "\033OB";
constexpr std::string_view kUp = "\033OA";

std::string programPath() {
  if (const char* p = std::getenv("POOLSHEETS_BENCH_PROGRAM"); p != nullptr && *p != '\0') return p;
  return POOLSHEETS_BIN_DIR "/poolsheets";
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A program on its own 80x25 pseudo-terminal, its output read as it comes.
class PtyProgram {
 public:
  explicit PtyProgram(std::vector<std::string> argv) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&fd_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~PtyProgram() { stop(); }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return pid_; }

  // Reads until the output since the last call holds the text.
  void waitFor(std::string_view text, int timeoutMs = 20000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t at;
    while ((at = seen_.find(text)) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 || !readSome(static_cast<int>(left))) {
        throw std::runtime_error("timed out waiting for " + std::string(text));
      }
    }
    seen_.erase(0, at + text.size());
  }
  // Reads until the program has been silent for quietMs.
  void drain(int quietMs) {
    while (readSome(quietMs)) {
    }
    seen_.clear();
  }
  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n <= 0) throw std::runtime_error("cannot type into the pseudo-terminal");
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // CPU time the program has used so far, in milliseconds (scheduler's count, ns resolution).
  double cpuMs() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns / 1e6;
  }
  // Times the program was switched out (sleeps and preemptions) so far.
  long contextSwitches() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    long total = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total += std::stol(line.substr(line.find(':') + 1));
      }
    }
    return total;
  }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    drain(20);
    ::waitpid(pid_, nullptr, 0);
    ::close(fd_);
    pid_ = -1;
  }

 private:
  bool readSome(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string seen_;
};

// A scratch folder with a state file in it.
struct StateDir {
  explicit StateDir(const SharedState& state)
      : dir(fs::temp_directory_path() / ("poolsheets-bench-pty-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
    write(state);
  }
  ~StateDir() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  void write(const SharedState& state) const {
    const auto bytes = encodeState(state);
    std::ofstream(path(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
  }
  std::string path() const { return (dir / "pool.state").string(); }
  std::string reportDirectory() const { return dir.string() + "/"; }
  fs::path dir;
};

// Start-up to the first drawn screen, poolsheets and the hello world in turns.
void BM_StartUpOnPty(benchmark::State& st) {
  SharedState state = bench::season("/tmp/", 1);
  state.runMode = 1;
  StateDir d(state);
  double hello = 0;
  double program = 0;
  for (auto _ : st) {
    auto start = Clock::now();
    {
      PtyProgram p({POOLSHEETS_BIN_DIR "/bench_ncurses_hello"});
      p.waitFor("HELLO WORLD");
      hello += msSince(start);
    }
    start = Clock::now();
    {
      PtyProgram p({programPath(), d.path()});
      p.waitFor("MAINTAIN PLAYER RECORDS & LISTS");
      program += msSince(start);
    }
  }
  const auto n = static_cast<double>(st.iterations());
  st.counters["hello_ms"] = hello / n;
  st.counters["poolsheets_ms"] = program / n;
  st.counters["ratio"] = program / hello;
}
BENCHMARK(BM_StartUpOnPty)->Unit(benchmark::kMillisecond)->Iterations(20);

// A season of pick sheets into a report file: CPU of the real program (curses
// back end on a pty) against the same report code on the virtual console,
// against one buffered write of the same bytes.
void BM_PickSheetSeasonOnPty(benchmark::State& st) {
  bench::SeasonBench harness(bench::kSeasonWeeks);
  harness.printSeason();
  const std::string bytes = harness.contents();
  SharedState state = bench::season("", bench::kSeasonWeeks);
  StateDir d(state);
  state.sharedTexts[text::reportDirectory] = d.reportDirectory();
  d.write(state);
  const fs::path report = d.dir / "PKSHT3.RPT";

  double realCpu = 0, realWall = 0, harnessCpu = 0, writeCpu = 0;
  for (auto _ : st) {
    double t0 = threadCpuMs();
    harness.printSeason();
    harnessCpu += threadCpuMs() - t0;
    t0 = threadCpuMs();
    bench::writeOnce(harness.dir / "ONE.RPT", bytes);
    writeCpu += threadCpuMs() - t0;

    fs::remove(report);
    PtyProgram p({programPath(), d.path()});
    p.waitFor("PRINT PLAYER PICK SHEETS");
    p.send("3");
    p.waitFor("F10=CONTINUE");
    p.drain(50);
    const double cpuBefore = p.cpuMs();
    const auto start = Clock::now();
    p.send(kF10);
    p.send("N");
    std::error_code ec;
    while (!fs::exists(report, ec) || fs::file_size(report, ec) < bytes.size()) p.drain(2);
    p.drain(100);
    realWall += msSince(start) - 100;
    realCpu += p.cpuMs() - cpuBefore;
    if (fs::file_size(report) != bytes.size()) st.SkipWithError("the real program wrote other bytes");
  }
  const auto n = static_cast<double>(st.iterations());
  st.counters["real_cpu_ms"] = realCpu / n;
  st.counters["real_wall_ms"] = realWall / n;
  st.counters["harness_cpu_ms"] = harnessCpu / n;
  st.counters["one_write_cpu_ms"] = writeCpu / n;
  st.counters["real_vs_harness"] = realCpu / harnessCpu;
  st.counters["harness_vs_write"] = harnessCpu / writeCpu;
  st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PickSheetSeasonOnPty)->Unit(benchmark::kMillisecond)->Iterations(5);

// Counts the state file's saves: each one renames a temporary file onto it.
class SaveCounter {
 public:
  explicit SaveCounter(const fs::path& dir) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The temporary file's creation is watched too: the kernel folds an
    // unread event into an identical one before it, and every other rename
    // would be lost.
    inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MOVED_TO);
  }
  ~SaveCounter() { ::close(fd_); }
  int take() {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && std::string_view(event->name) == "pool.state") ++count;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return count;
  }

 private:
  int fd_ = -1;
};

// Moves between the fields of a player record (Down, Up, no change) and
// accepted changes of the first name (each with a move down and back), on the
// real program.
void BM_SavesPerFieldMove(benchmark::State& st) {
  SharedState state = bench::season("/tmp/", 1);
  state.runMode = 1;
  constexpr int kMoves = 100;
  constexpr int kChanges = 10;
  double moveSaves = 0, changeSaves = 0;
  for (auto _ : st) {
    StateDir d(state);
    PtyProgram p({programPath(), d.path()});
    p.waitFor("MAINTAIN PLAYER RECORDS & LISTS");
    p.send("1");
    p.waitFor("Enter PLAYER #");
    p.send("1\r");
    // Row 25 changes only where it differs: "F9=NAME LOOKUP" becomes "F10=CONTINUE" as "10=CONTINUE".
    p.waitFor("DELETE this Player");
    p.drain(100);
    SaveCounter saves(d.dir);
    for (int i = 0; i < kMoves; ++i) {
      p.send(i % 2 == 0 ? kDown : kUp);
      p.drain(5);
    }
    p.drain(200);
    moveSaves += saves.take();
    // Each change of the first name, then down to the next field and back.
    for (int i = 0; i < kChanges; ++i) {
      p.send(i % 2 == 0 ? "Q" : "R");
      p.send(kDown);
      p.drain(5);
      p.send(kUp);
      p.drain(5);
    }
    p.drain(200);
    changeSaves += saves.take();
  }
  const auto n = static_cast<double>(st.iterations());
  st.counters["saves_per_100_moves"] = moveSaves / n;
  st.counters["saves_per_change"] = changeSaves / n / kChanges;
}
BENCHMARK(BM_SavesPerFieldMove)->Unit(benchmark::kMillisecond)->Iterations(2);

// Idle at the player menu: how often the program wakes up in a second.
void BM_IdleWakeUps(benchmark::State& st) {
  SharedState state = bench::season("/tmp/", 1);
  state.runMode = 1;
  StateDir d(state);
  PtyProgram p({programPath(), d.path()});
  p.waitFor("MAINTAIN PLAYER RECORDS & LISTS");
  p.drain(200);
  double wakeUps = 0;
  double cpu = 0;
  for (auto _ : st) {
    const long before = p.contextSwitches();
    const double cpuBefore = p.cpuMs();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    wakeUps += static_cast<double>(p.contextSwitches() - before);
    cpu += p.cpuMs() - cpuBefore;
  }
  const auto n = static_cast<double>(st.iterations());
  st.counters["wake_ups_per_s"] = wakeUps / n;
  st.counters["cpu_ms_per_s"] = cpu / n;
}
BENCHMARK(BM_IdleWakeUps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
