// The ncurses back end on a pseudo-terminal: the bytes it sends for a screen,
// the keys it makes of the bytes a terminal sends, resizes, hang-ups and stop
// signals.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/curses_terminal.h"
#include "runtime/screen.h"
#include "support/harness.h"

namespace poolsheets::runtime {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal of the given size with a CursesTerminal on its slave side;
// everything the terminal sends is collected from the master side.
class PtyTerminal {
 public:
  explicit PtyTerminal(const char* term, int rows = 25, int columns = 80) {
    setenv("TERM", term, 1);
    // The size must come from the pty, as it does in a real terminal.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("no pty slave");
    resize(rows, columns);
    out_ = fdopen(dup(slave_), "w");
    in_ = fdopen(dup(slave_), "r");
    drainer_ = std::thread([this] { drain(); });
    terminal = std::make_unique<CursesTerminal>(out_, in_);
  }

  ~PtyTerminal() {
    terminal.reset();
    stop_ = true;
    drainer_.join();
    std::fclose(out_);
    std::fclose(in_);
    close(slave_);
    if (master_ >= 0) close(master_);
  }

  void resize(int rows, int columns) {
    struct winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  void type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("typing failed");
    }
  }

  // The terminal window closes.
  void hangUp() {
    stop_ = true;
    drainer_.join();
    close(master_);
    master_ = -1;
    drainer_ = std::thread([] {});
  }

  // Everything sent since the last call, once the terminal has been quiet a moment.
  std::string takeOutput() {
    std::this_thread::sleep_for(30ms);
    std::lock_guard lock(mutex_);
    std::string taken;
    taken.swap(output_);
    return taken;
  }

  std::unique_ptr<CursesTerminal> terminal;

 private:
  void drain() {
    char buffer[4096];
    while (!stop_) {
      struct pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      std::lock_guard lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  std::thread drainer_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
};

// A screen with all 256 codes, 64 to a row on rows 1..4, and a menu line.
Screen allCodesScreen() {
  Screen screen;
  for (int code = 0; code < 256; ++code) {
    screen.setCell(1 + code / 64, 1 + code % 64, Cell{static_cast<std::uint8_t>(code), 0x07});
  }
  screen.printAt(10, 21, " 1 - Maintain Player Records");
  return screen;
}

class TerminalTypes : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalTypes, DrawsEveryCodeAsItsGlyphAndNoTextByteAsAControl) {
  PtyTerminal pty(GetParam());
  pty.terminal->present(allCodesScreen());
  const std::string sent = pty.takeOutput();
  for (int row = 0; row < 4; ++row) {
    std::size_t at = 0;
    for (int column = 0; column < 64; ++column) {
      const auto code = static_cast<char>(row * 64 + column);
      const std::string glyph = cp437ToUtf8(std::string_view(&code, 1));
      const std::size_t found = sent.find(glyph, at);
      ASSERT_NE(found, std::string::npos)
          << "code " << row * 64 + column << " missing in " << testing::visible(sent);
      at = found + glyph.size();
    }
  }
  // The terminal moves and colours with escape sequences, CR, LF, BS and the
  // character set shifts SO/SI; any other control byte would be a text byte
  // that went out raw.
  for (unsigned char c : sent) {
    if (c < 0x20 && c != 0x1B && c != '\r' && c != '\n' && c != '\b' && c != 0x0E && c != 0x0F) {
      ADD_FAILURE() << "control byte " << int(c) << " sent: " << testing::visible(sent);
      break;
    }
  }
  EXPECT_NE(sent.find("1 - Maintain Player Records"), std::string::npos);
}

TEST_P(TerminalTypes, AChangedCellSendsOnlyThatCell) {
  PtyTerminal pty(GetParam());
  Screen screen = allCodesScreen();
  pty.terminal->present(screen);
  const std::size_t fullDraw = pty.takeOutput().size();

  screen.setCell(10, 60, Cell{'X', 0x70});
  pty.terminal->present(screen);
  const std::string oneCell = pty.takeOutput();
  EXPECT_NE(oneCell.find('X'), std::string::npos);
  EXPECT_LT(oneCell.size(), 64u) << testing::visible(oneCell) << " (the full screen took " << fullDraw << ")";

  pty.terminal->present(screen);
  EXPECT_EQ(pty.takeOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(CursesTerminal, TerminalTypes, ::testing::Values("xterm-256color", "screen", "linux"));

struct ColourCase {
  const char* term;
  std::uint8_t attr;
  std::vector<std::string> sequences;  // patterns; each must match in what is sent
};

TEST(CursesTerminal, PcColoursBecomeTheTerminalsColours) {
  const ColourCase cases[] = {
      // Blue is 1 on the PC and 4 in curses; brown (6) is curses' yellow (3).
      {"xterm-256color", 0x17, {"\x1b\\[37m", "\x1b\\[44m"}},
      {"xterm-256color", 0x46, {"\x1b\\[33m", "\x1b\\[41m"}},
      // Bright white on blue: colour 15 where there are 16 colours ...
      {"xterm-256color", 0x1F, {"\x1b\\[97m", "\x1b\\[44m"}},
      // ... bold white where there are 8.
      {"screen", 0x1F, {"\x1b\\[(0;)?1m", "\x1b\\[37m", "\x1b\\[44m"}},
      // Blink.
      {"xterm-256color", 0x87, {"\x1b\\[(0;)?5m"}},
  };
  for (const ColourCase& c : cases) {
    PtyTerminal pty(c.term);
    Screen screen;
    screen.setCell(5, 5, Cell{'Q', c.attr});
    pty.terminal->present(screen);
    const std::string sent = pty.takeOutput();
    for (const std::string& sequence : c.sequences) {
      EXPECT_TRUE(std::regex_search(sent, std::regex(sequence)))
          << c.term << " attr " << int(c.attr) << " lacks " << testing::visible(sequence) << " in "
          << testing::visible(sent);
    }
  }
}

struct TypedKey {
  std::string_view bytes;
  Key key;
};

// What xterm and tmux send for each key, for the terminal types that differ.
void expectKeys(const char* term, const std::vector<TypedKey>& keys) {
  PtyTerminal pty(term);
  pty.terminal->present(Screen());
  for (const TypedKey& k : keys) {
    pty.type(k.bytes);
    EXPECT_EQ(keyName(pty.terminal->waitKey()), keyName(k.key)) << term << ": " << testing::visible(std::string(k.bytes));
  }
}

const std::vector<TypedKey> kCommonKeys = {
    {"a", Key::character('a')},
    {"+", Key::character('+')},
    {"\r", kEnter},
    {"\x7f", kBackspace},
    {"\b", kBackspace},
    {"\x1bOP", functionKey(1)},
    {"\x1b[18~", functionKey(7)},
    {"\x1b[21~", functionKey(10)},
    {"\x1b[2~", Key::scanCode(scan::Insert)},
    {"\x1b[3~", Key::scanCode(scan::Delete)},
    {"\x1b[5~", Key::scanCode(scan::PgUp)},
    {"\x1b[6~", Key::scanCode(scan::PgDn)},
    {"\x1bOA", Key::scanCode(scan::Up)},
    {"\x1bOB", Key::scanCode(scan::Down)},
    {"\x1bOD", Key::scanCode(scan::Left)},
    {"\x1bOC", Key::scanCode(scan::Right)},
    {"\x1b[1;5D", Key::scanCode(scan::CtrlLeft)},
    {"\x1b[1;5C", Key::scanCode(scan::CtrlRight)},
    {"\x1b[1;5F", Key::scanCode(scan::CtrlEnd)},
    // F12 and a Ctrl+letter are not keys of the program: the next key comes through.
    {"\x1b[24~\x01z", Key::character('z')},
    {"\x1b", kEsc},
};

TEST(CursesTerminal, KeysOfAnXterm) {
  std::vector<TypedKey> keys = kCommonKeys;
  keys.push_back({"\x1bOH", Key::scanCode(scan::Home)});
  keys.push_back({"\x1bOF", Key::scanCode(scan::End)});
  expectKeys("xterm-256color", keys);
}

TEST(CursesTerminal, KeysOfTmuxWithTermScreen) {
  // screen's terminfo names no Ctrl+arrows; tmux sends the xterm forms anyway.
  std::vector<TypedKey> keys = kCommonKeys;
  keys.push_back({"\x1b[1~", Key::scanCode(scan::Home)});
  keys.push_back({"\x1b[4~", Key::scanCode(scan::End)});
  expectKeys("screen", keys);
}

// tmux and PuTTY send the vt220 Home and End even where TERM says xterm, and
// keys the terminal type does not know must never read as ESC: at a menu that
// would hand the pool back, in a record it would ask to delete the player.
TEST(CursesTerminal, HomeAndEndOfOtherTerminalsAndUnknownSequencesAreNotEsc) {
  expectKeys("xterm-256color", {
                                   {"\x1b[1~", Key::scanCode(scan::Home)},
                                   {"\x1b[4~", Key::scanCode(scan::End)},
                                   {"\x1b[H", Key::scanCode(scan::Home)},
                                   {"\x1b[F", Key::scanCode(scan::End)},
                                   {"\x1b[7~", Key::scanCode(scan::Home)},
                                   {"\x1b[8~", Key::scanCode(scan::End)},
                                   {"\x1b[1;2P\x1b[99;5~\x1bOzq", Key::character('q')},
                                   {"\x1b", kEsc},
                               });
  expectKeys("screen", {
                           {"\x1bOH", Key::scanCode(scan::Home)},
                           {"\x1bOF", Key::scanCode(scan::End)},
                           {"\x1b[57;3uq", Key::character('q')},
                       });
}

// vt100's description names F1..F4 only (and keypad keys as F5..F10), yet
// the emulators on serial lines and telnet send the xterm and vt220 forms:
// every function key, the editing keys and the Ctrl+arrows still arrive.
TEST(CursesTerminal, KeysOfAnEmulatorUnderTermVt100) {
  std::vector<TypedKey> keys = kCommonKeys;
  keys.push_back({"\x1b[1~", Key::scanCode(scan::Home)});
  keys.push_back({"\x1b[4~", Key::scanCode(scan::End)});
  keys.push_back({"\x1b[H", Key::scanCode(scan::Home)});
  keys.push_back({"\x1b[F", Key::scanCode(scan::End)});
  keys.push_back({"\x1b[A", Key::scanCode(scan::Up)});
  keys.push_back({"\x1b[15~", functionKey(5)});
  keys.push_back({"\x1bOv", Key::character('6')});
  expectKeys("vt100", keys);
}

// Characters arrive as UTF-8 and reach the program as their code page 437
// byte, on every terminal type; one the code page lacks is the untypable key.
TEST(CursesTerminal, TypedAccentedLettersArriveAsCodePage437Bytes) {
  for (const char* term : {"xterm-256color", "vt100", "linux"}) {
    expectKeys(term, {
                         {"\xC3\xA9", Key::character(0x82)},
                         {"\xC3\xB1", Key::character(0xA4)},
                         {"\xE2\x82\xAC", kUntypable},
                         {"\xC3\x89", Key::character(0x90)},
                     });
  }
}

// The numeric keypad in application mode (tmux sends it so whatever TERM
// says): its digits, signs and Enter are the keys printed on it.
TEST(CursesTerminal, TheNumericKeypadTypesItsOwnKeys) {
  for (const char* term : {"screen", "xterm-256color"}) {
    expectKeys(term, {
                         {"\x1bOM", kEnter},
                         {"\x1bOp", Key::character('0')},
                         {"\x1bOu", Key::character('5')},
                         {"\x1bOy", Key::character('9')},
                         {"\x1bOk", Key::character('+')},
                         {"\x1bOm", Key::character('-')},
                         {"\x1bOn", Key::character('.')},
                         {"\x1b", kEsc},
                     });
  }
}

TEST(CursesTerminal, EscAloneArrivesPromptly) {
  PtyTerminal pty("xterm-256color");
  pty.terminal->present(Screen());
  pty.type("\x1b");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pty.terminal->waitKey(), kEsc);
  // Generous: the point is that ESC is not held back for a second, as ncurses does by default.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST(CursesTerminal, ASmallTerminalShowsANoticeUntilItIsEnlarged) {
  PtyTerminal pty("xterm-256color", 24, 80);
  Screen screen;
  screen.printAt(1, 24, "MAINTAIN PLAYER RECORDS & LISTS");
  pty.terminal->present(screen);
  std::string sent = pty.takeOutput();
  EXPECT_NE(sent.find("Please enlarge the terminal to 80 x 25"), std::string::npos) << testing::visible(sent);
  EXPECT_EQ(sent.find("MAINTAIN"), std::string::npos);

  // Keys typed at the notice would act on a screen the user cannot see.
  pty.type("1");
  EXPECT_EQ(pty.terminal->pollKey(), std::nullopt);

  pty.resize(30, 100);
  std::raise(SIGWINCH);
  // The resize arrives with the next key poll and redraws the model unasked.
  sent.clear();
  for (int i = 0; i < 50 && sent.find("MAINTAIN") == std::string::npos; ++i) {
    EXPECT_EQ(pty.terminal->pollKey(), std::nullopt);
    sent += pty.takeOutput();
  }
  EXPECT_NE(sent.find("MAINTAIN PLAYER RECORDS & LISTS"), std::string::npos) << testing::visible(sent);
  pty.type("2");
  EXPECT_EQ(pty.terminal->waitKey(), Key::character('2'));
}

// A terminal type that cannot place the cursor (TERM=dumb, as in an editor's
// shell window) would scroll every screen away; it is refused like an unknown one.
TEST(CursesTerminal, ATerminalThatCannotPlaceTheCursorIsRefused) {
  setenv("TERM", "dumb", 1);
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  std::FILE* out = fdopen(dup(slave), "w");
  std::FILE* in = fdopen(dup(slave), "r");
  EXPECT_THROW(CursesTerminal(out, in), std::runtime_error);
  std::fclose(out);
  std::fclose(in);
  close(slave);
  close(master);
}

TEST(CursesTerminal, ALostTerminalStopsTheKeyWait) {
  PtyTerminal pty("xterm-256color");
  pty.terminal->present(Screen());
  pty.hangUp();
  try {
    pty.terminal->waitKey();
    ADD_FAILURE() << "waitKey returned";
  } catch (const TerminalStopped& stopped) {
    EXPECT_EQ(stopped.signal, SIGHUP);
  }
}

TEST(CursesTerminal, RestoreGivesTheTerminalBackAndPresentTakesItOver) {
  PtyTerminal pty("xterm-256color");
  Screen screen;
  screen.printAt(3, 3, "FIRST");
  pty.terminal->present(screen);
  pty.takeOutput();
  pty.terminal->restore();
  pty.terminal->restore();
  pty.takeOutput();
  screen.printAt(4, 3, "SECOND");
  pty.terminal->present(screen);
  const std::string sent = pty.takeOutput();
  // The whole screen comes back, not only what changed while it was away.
  EXPECT_NE(sent.find("FIRST"), std::string::npos) << testing::visible(sent);
  EXPECT_NE(sent.find("SECOND"), std::string::npos);
}

using CursesTerminalDeathTest = ::testing::Test;

TEST_F(CursesTerminalDeathTest, AStopSignalEndsTheKeyWait) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    EXPECT_EXIT(
        {
          CursesTerminal::installSignalHandlers();
          PtyTerminal pty("xterm-256color");
          std::raise(sig);
          try {
            pty.terminal->waitKey();
          } catch (const TerminalStopped& stopped) {
            std::_Exit(stopped.signal == sig ? 0 : 1);
          }
          std::_Exit(2);
        },
        ::testing::ExitedWithCode(0), "")
        << "signal " << sig;
  }
}

// The wait sleeps until something happens: a signal sent from elsewhere while
// it sleeps must still end it (the self-pipe), with no key typed.
TEST_F(CursesTerminalDeathTest, AStopSignalDuringTheWaitEndsIt) {
  EXPECT_EXIT(
      {
        CursesTerminal::installSignalHandlers();
        PtyTerminal pty("xterm-256color");
        std::thread sender([] {
          std::this_thread::sleep_for(200ms);
          ::kill(::getpid(), SIGTERM);
        });
        sender.detach();
        try {
          pty.terminal->waitKey();
        } catch (const TerminalStopped& stopped) {
          std::_Exit(stopped.signal == SIGTERM ? 0 : 1);
        }
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

// Raw mode hands Ctrl+C over as a byte: it ends the program as SIGINT does,
// at a key wait and at a look for ESC between the blocks of a report alike.
TEST(CursesTerminal, CtrlCEndsTheProgramAsSigintDoes) {
  for (const bool waiting : {true, false}) {
    PtyTerminal pty("xterm-256color");
    pty.terminal->present(Screen());
    pty.type("\x03");
    if (!waiting) std::this_thread::sleep_for(50ms);
    try {
      if (waiting) {
        pty.terminal->waitKey();
      } else {
        pty.terminal->pollKey();
      }
      ADD_FAILURE() << "Ctrl+C was taken for a key";
    } catch (const TerminalStopped& stopped) {
      EXPECT_EQ(stopped.signal, SIGINT);
    }
  }
}

// A resize while the wait sleeps redraws the screen at once, and the wait goes
// on to the next key.
TEST(CursesTerminal, AResizeDuringTheWaitRedrawsAtOnce) {
  PtyTerminal pty("xterm-256color");
  Screen screen;
  screen.printAt(1, 24, "MAINTAIN PLAYER RECORDS & LISTS");
  pty.terminal->present(screen);
  pty.takeOutput();
  const pthread_t waiter = pthread_self();
  std::thread typist([&pty, waiter] {
    std::this_thread::sleep_for(100ms);
    pty.resize(30, 100);
    // What the kernel sends the terminal's foreground process on a resize.
    pthread_kill(waiter, SIGWINCH);
    std::this_thread::sleep_for(200ms);
    const std::string sent = pty.takeOutput();
    EXPECT_NE(sent.find("MAINTAIN PLAYER RECORDS & LISTS"), std::string::npos) << testing::visible(sent);
    pty.type("7");
  });
  EXPECT_EQ(pty.terminal->waitKey(), Key::character('7'));
  typist.join();
}

}  // namespace
}  // namespace poolsheets::runtime
