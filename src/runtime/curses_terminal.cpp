#include "runtime/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <clocale>
#include <csignal>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "runtime/cp437.h"
#include "runtime/curses_keys.h"

namespace poolsheets::runtime {

namespace {



constexpr std::string_view kEnlargeNotice = "Please enlarge the terminal to 80 x 25";

// The PC numbers its colours blue-green-red from the low bit, curses red-green-blue.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The keys that a terminal description may name in a form of its own, by
// their terminfo capability. The decoder knows the common forms already; these
// add what an unusual description says, never overriding the common ones.
struct DescribedKey {
  const char* capability;
  Key key;
};
const std::array<DescribedKey, 23> kDescribedKeys = {{
    {"kf1", functionKey(1)},          {"kf2", functionKey(2)},          {"kf3", functionKey(3)},
    {"kf4", functionKey(4)},          {"kf5", functionKey(5)},          {"kf6", functionKey(6)},
    {"kf7", functionKey(7)},          {"kf8", functionKey(8)},          {"kf9", functionKey(9)},
    {"kf10", functionKey(10)},        {"khome", Key::scanCode(scan::Home)}, {"kend", Key::scanCode(scan::End)},
    {"kich1", Key::scanCode(scan::Insert)}, {"kdch1", Key::scanCode(scan::Delete)},
    {"kpp", Key::scanCode(scan::PgUp)}, {"knp", Key::scanCode(scan::PgDn)},
    {"kcuu1", Key::scanCode(scan::Up)}, {"kcud1", Key::scanCode(scan::Down)},
    {"kcub1", Key::scanCode(scan::Left)}, {"kcuf1", Key::scanCode(scan::Right)},
    {"kLFT5", Key::scanCode(scan::CtrlLeft)}, {"kRIT5", Key::scanCode(scan::CtrlRight)},
    {"kEND5", Key::scanCode(scan::CtrlEnd)},
}};

// How long the rest of an escape sequence or of a UTF-8 character may take
// to follow its first byte. A terminal sends a key's bytes in one go, so this
// is only ever waited out after ESC alone, which then counts as ESC.
constexpr int kSequenceWaitMs = 25;

// Consecutive empty reads while input claims to be readable before the input
// counts as gone (end of file on a closed pipe or file).
constexpr int kEmptyReadsOfLostInput = 3;

// Set by SIGIO when the terminal has sent something: while a report runs, the
// look between its blocks reads this note rather than asking the kernel.
volatile std::sig_atomic_t gInputArrived = 1;

extern "C" void noteInputArrived(int /*sig*/) { gInputArrived = 1; }

// The longest a look relies on the note alone: a resize, or input that never
// announces itself, is still seen within this many nanoseconds.
constexpr long long kFullLookInterval = 100'000'000;

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// SIGWINCH is held back except while a key wait sleeps: ncurses' handler then
// interrupts the sleep, and a resize can never slip in between the look at
// the input and the sleep and be left unseen until the next key.
void holdResizeSignal(bool hold) {
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  pthread_sigmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &resize, nullptr);
}

bool localeIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

const char* terminfoString(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

struct Style {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};

}  // namespace

struct CursesTerminal::State {
  std::FILE* out = nullptr;
  std::FILE* in = nullptr;
  SCREEN* screen = nullptr;
  bool active = false;  // in curses mode (not given back with restore())

  // What the terminal shows, cell by cell, so that a present() sends only changes.
  std::array<Cell, kRows * kColumns> drawn{};
  bool drawnValid = false;
  // The last model presented: a resize redraws it without the program's help.
  std::optional<Screen> latest;
  bool noticeShown = false;

  // Colours.
  bool colour = false;
  bool brightColours = false;  // 16 colours and pairs enough: bright = colour + 8
  std::array<short, 16 * 8> pairOf{};  // by curses foreground * 8 + background; 0 = none yet
  short nextPair = 1;
  std::array<std::optional<Style>, 256> styleOf{};

  // Cursor: -1 unknown, else the curs_set visibility last asked for.
  int cursorVisibility = -1;
  const char* setCursorStyle = nullptr;    // DECSCUSR, where terminfo has it
  const char* resetCursorStyle = nullptr;
  int cursorStyle = -1;

  // Keys are decoded here, not by ncurses' keypad mode, whose table is the
  // terminal description's alone: emulators send the xterm and vt220 forms
  // whatever TERM says, and a vt100 description names no F7 or F10 of theirs.
  KeyDecoder decoder;
  int emptyReads = 0;
  // ncurses may hold bytes already read (the rest of a sequence, a key put
  // back): until a read comes back empty, the descriptor alone does not tell.
  bool mayHoldKeys = true;
  // The signal mask with SIGWINCH let through, for the looks and sleeps that
  // open the door to a resize: kept so that no look asks the kernel for it.
  sigset_t resizeOpen{};
  // Input announced by SIGIO, from taking the terminal over to giving it back:
  // asked for only then, when no printer spooler or other child runs, since
  // for a moment the signal goes to the whole foreground process group.
  bool announced = false;
  long long lastFullLook = 0;

  Style styleFor(std::uint8_t attr);
  short pairFor(short foreground, short background);
  void addDescribedKeys();
  void takeOver();
  bool tooSmall() const { return LINES < kRows || COLS < kColumns; }
  void showNotice();
  void draw(const Screen& screen);
  void placeCursor(const Screen& screen);
  void redrawAll();
  void checkStop() const;
  // A control string of its own, past ncurses (whose putp writes to stdout,
  // not to this terminal). Only strings without padding go this way.
  void sendControl(const char* control) {
    if (control == nullptr) return;
    std::fputs(control, out);
    std::fflush(out);
  }
  void checkLost();
  bool inputWaitingOrResized();
  void letResizeThrough();
  void announceInput(bool on);
  bool nothingAnnounced();
  void sleepUntilSomethingHappens() const;
  bool inputWithin(int milliseconds) const;
  std::optional<Key> readKey(bool wait);
  std::optional<Key> decodedKey();
};

short CursesTerminal::State::pairFor(short foreground, short background) {
  short& pair = pairOf[static_cast<std::size_t>(foreground * 8 + background)];
  if (pair == 0) {
    // Out of pairs (TERM=screen has 64), a combination shows in the terminal's
    // own colours rather than in the wrong ones.
    if (nextPair >= COLOR_PAIRS) return 0;
    init_pair(nextPair, foreground, background);
    pair = nextPair++;
  }
  return pair;
}

Style CursesTerminal::State::styleFor(std::uint8_t attr) {
  if (styleOf[attr]) return *styleOf[attr];
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  const bool bright = (foreground & 0x08) != 0;
  Style style;
  if (colour) {
    short fg = kCursesColour[static_cast<std::size_t>(foreground & 0x07)];
    if (bright) {
      if (brightColours) {
        fg = static_cast<short>(fg + 8);
      } else {
        style.attrs |= A_BOLD;
      }
    }
    style.pair = pairFor(fg, kCursesColour[static_cast<std::size_t>(background)]);
  } else {
    // A monochrome terminal: light backgrounds (reverse fields) in reverse video.
    if (background != 0) style.attrs |= A_REVERSE;
    if (bright) style.attrs |= A_BOLD;
  }
  if (attr & 0x80) style.attrs |= A_BLINK;
  styleOf[attr] = style;
  return style;
}

void CursesTerminal::State::addDescribedKeys() {
  for (const DescribedKey& described : kDescribedKeys) {
    if (const char* sequence = terminfoString(described.capability)) decoder.addSequence(sequence, described.key);
  }
}

void CursesTerminal::State::takeOver() {
  if (active) return;
  // Another program may have drawn meanwhile: repaint everything.
  clearok(curscr, TRUE);
  cursorVisibility = -1;
  cursorStyle = -1;
  active = true;
  holdResizeSignal(true);
  announceInput(true);
}

void CursesTerminal::State::showNotice() {
  if (noticeShown) return;
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, kEnlargeNotice.data(), std::min(COLS, static_cast<int>(kEnlargeNotice.size())));
  leaveok(stdscr, TRUE);
  if (cursorVisibility != 0) {
    curs_set(0);
    cursorVisibility = 0;
  }
  wrefresh(stdscr);
  noticeShown = true;
  drawnValid = false;
}

void CursesTerminal::State::placeCursor(const Screen& model) {
  if (!model.cursorVisible()) {
    leaveok(stdscr, TRUE);
    if (cursorVisibility != 0 && curs_set(0) != ERR) cursorVisibility = 0;
    return;
  }
  const bool block = model.cursorShape() == CursorShape::Block;
  const int visibility = block ? 2 : 1;
  if (cursorVisibility != visibility) {
    if (curs_set(visibility) == ERR) curs_set(1);
    cursorVisibility = visibility;
  }
  // Terminals that know DECSCUSR get the PC's blinking block or underline.
  const int style = block ? 1 : 3;
  if (setCursorStyle != nullptr && cursorStyle != style) {
    sendControl(tiparm(setCursorStyle, style));
    cursorStyle = style;
  }
  leaveok(stdscr, FALSE);
  wmove(stdscr, model.cursorRow() - 1, std::min(model.cursorColumn(), kColumns) - 1);
}

void CursesTerminal::State::draw(const Screen& model) {
  if (noticeShown) {
    werase(stdscr);
    clearok(curscr, TRUE);
    noticeShown = false;
    drawnValid = false;
  }
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell cell = model.cell(row + 1, column + 1);
      Cell& shown = drawn[static_cast<std::size_t>(row * kColumns + column)];
      if (drawnValid && shown == cell) continue;
      const Style style = styleFor(cell.attr);
      const wchar_t glyph[2] = {static_cast<wchar_t>(cp437Glyph(cell.ch)), L'\0'};
      cchar_t cc;
      setcchar(&cc, glyph, style.attrs, style.pair, nullptr);
      // The bottom-right cell reports ERR (the cursor cannot move past it) but is drawn.
      mvwadd_wch(stdscr, row, column, &cc);
      shown = cell;
    }
  }
  drawnValid = true;
  placeCursor(model);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::State::redrawAll() {
  if (tooSmall()) {
    noticeShown = false;
    showNotice();
    return;
  }
  werase(stdscr);
  clearok(curscr, TRUE);
  drawnValid = false;
  noticeShown = false;
  if (latest) {
    draw(*latest);
  } else {
    wrefresh(stdscr);
  }
}

void CursesTerminal::State::checkStop() const {
  endIfStopSignalled();
}

void CursesTerminal::State::checkLost() {
  struct pollfd input{};
  input.fd = fileno(in);
  input.events = POLLIN;
  if (poll(&input, 1, 0) <= 0) {
    emptyReads = 0;
    return;
  }
  if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) throw TerminalStopped(SIGHUP);
  // Readable yet nothing read, again and again: the input is at its end.
  if (++emptyReads >= kEmptyReadsOfLostInput) throw TerminalStopped(SIGHUP);
}

// A look that does not sleep, in one system call: a resize that is waiting
// comes through it too, and ncurses' handler then queues KEY_RESIZE.
bool CursesTerminal::State::inputWaitingOrResized() {
  struct pollfd input{};
  input.fd = fileno(in);
  input.events = POLLIN;
  const timespec now{};
  const int ready = ppoll(&input, 1, &now, &resizeOpen);
  if (ready < 0 && errno == EINTR) {
    mayHoldKeys = true;
    return true;
  }
  return ready != 0;
}

// A look for keys that does not sleep still sees a resize that is waiting.
void CursesTerminal::State::letResizeThrough() {
  sigset_t pending;
  if (sigpending(&pending) != 0 || sigismember(&pending, SIGWINCH) != 1) return;
  holdResizeSignal(false);
  holdResizeSignal(true);
  mayHoldKeys = true;
}

// Asks the kernel for SIGIO when the terminal sends something, sent to this
// process alone (a printer spooler started meanwhile must not get it), or
// stops asking. Where the input cannot announce itself, every look asks.
void CursesTerminal::State::announceInput(bool on) {
  if (on == announced) return;
  const int fd = fileno(in);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return;
  if (!on) {
    fcntl(fd, F_SETFL, flags & ~O_ASYNC);
    announced = false;
    return;
  }
  static const bool handlerSet = [] {
    struct sigaction action {};
    action.sa_handler = noteInputArrived;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGIO, &action, nullptr) == 0;
  }();
  if (!handlerSet) return;
  gInputArrived = 1;
  // The terminal names its foreground process group as the owner: replaced.
  if (fcntl(fd, F_SETFL, flags | O_ASYNC) != 0) return;
  if (fcntl(fd, F_SETOWN, getpid()) != 0) {
    fcntl(fd, F_SETFL, flags & ~O_ASYNC);
    return;
  }
  announced = true;
  lastFullLook = monotonicNs();
}

// True when a look may end without a system call: SIGIO has not announced
// anything since the last look, and the last full look is recent.
bool CursesTerminal::State::nothingAnnounced() {
  if (!announced || gInputArrived != 0) return false;
  const long long now = monotonicNs();
  if (now - lastFullLook >= kFullLookInterval) {
    lastFullLook = now;
    return false;
  }
  return true;
}

// Sleeps until the terminal sends something, a stop signal arrives (the
// self-pipe) or the terminal is resized (SIGWINCH, let through only here).
void CursesTerminal::State::sleepUntilSomethingHappens() const {
  std::array<pollfd, 2> watched{};
  watched[0].fd = fileno(in);
  watched[0].events = POLLIN;
  watched[1].fd = stopSignalWakeFd();
  watched[1].events = POLLIN;
  const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
  // Whatever ends the sleep (a byte, a signal, EINTR) is sorted out by the caller.
  ppoll(watched.data(), count, nullptr, &resizeOpen);
}

// Waits up to the given time for the terminal to send something.
bool CursesTerminal::State::inputWithin(int milliseconds) const {
  struct pollfd input{};
  input.fd = fileno(in);
  input.events = POLLIN;
  return poll(&input, 1, milliseconds) > 0;
}

// One key; without `wait`, only a key that is already there. Resizes and
// sequences that are no key are dealt with here and waited past.
std::optional<Key> CursesTerminal::State::readKey(bool wait) {
  checkStop();
  if (!active) {
    takeOver();
    redrawAll();
  }
  // The look below lets a waiting resize through itself; a read straight away does not.
  if (!wait) {
    if (auto key = decodedKey()) return key;
    if (!mayHoldKeys && !decoder.pending() && nothingAnnounced()) return std::nullopt;
    // Cleared before the look: a key that arrives after it sets it again.
    gInputArrived = 0;
    if (mayHoldKeys) letResizeThrough();
  }
  for (;;) {
    if (auto key = decodedKey()) return key;
    int code = ERR;
    // Between the blocks of a report this is one ppoll() when nothing was typed.
    const bool tried = mayHoldKeys || inputWaitingOrResized();
    if (tried) {
      wtimeout(stdscr, 0);
      code = wgetch(stdscr);
    }
    checkStop();
    if (code == ERR) {
      mayHoldKeys = false;
      if (tried) checkLost();
      if (decoder.pending()) {
        // The rest of a key's bytes is on its way, or ESC was typed alone.
        if (inputWithin(kSequenceWaitMs)) {
          mayHoldKeys = true;
        } else {
          decoder.timeOut();
        }
        continue;
      }
      if (!wait) return std::nullopt;
      sleepUntilSomethingHappens();
      checkStop();
      // A resize that arrived during the sleep is waiting in ncurses' queue.
      mayHoldKeys = true;
      continue;
    }
    mayHoldKeys = true;
    emptyReads = 0;
    if (code == KEY_RESIZE) {
      redrawAll();
    } else if (code >= 0 && code <= 0xFF) {
      decoder.feed(static_cast<unsigned char>(code));
    }
  }
}

std::optional<Key> CursesTerminal::State::decodedKey() {
  while (const std::optional<Key> key = decoder.next()) {
    // The user's way out of any wait, a printer that never comes back included.
    if (*key == kCtrlC) throw TerminalStopped(SIGINT);
    // Keys typed while the notice hides the screen would act blind.
    if (noticeShown) continue;
    return key;
  }
  return std::nullopt;
}

CursesTerminal::CursesTerminal() : CursesTerminal(stdout, stdin) {}

CursesTerminal::CursesTerminal(std::FILE* out, std::FILE* in) : state_(std::make_unique<State>()) {
  state_->out = out;
  state_->in = in;
  // The glyphs need a UTF-8 locale; a plain C locale would show them as escapes.
  std::setlocale(LC_CTYPE, "");
  if (!localeIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  state_->screen = newterm(nullptr, out, in);
  if (state_->screen == nullptr) {
    throw std::runtime_error("cannot use the terminal (is TERM set to a terminal type this system knows?)");
  }
  set_term(state_->screen);
  if (terminfoString("cup") == nullptr) {
    // Without cursor addressing every screen would scroll away as it is drawn.
    endwin();
    delscreen(state_->screen);
    state_->screen = nullptr;
    throw std::runtime_error("cannot use the terminal (TERM names a terminal type that cannot place the cursor)");
  }
  raw();
  noecho();
  nonl();  // Enter then arrives as 13, as on the PC
  // Bytes as the terminal sends them: the decoder reads the keys, and the
  // terminal's keypad is left in the mode the user had it in.
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  if (has_colors()) {
    start_color();
    // Pair 0 is the terminal's own colours: the cells outside the 80x25 and
    // the notice show in them, and going back to them costs the fewest bytes.
    use_default_colors();
    state_->colour = true;
    state_->brightColours = COLORS >= 16 && COLOR_PAIRS > 16 * 8;
  }
  state_->setCursorStyle = terminfoString("Ss");
  state_->resetCursorStyle = terminfoString("Se");
  state_->addDescribedKeys();
  state_->active = true;
  holdResizeSignal(true);
  pthread_sigmask(SIG_SETMASK, nullptr, &state_->resizeOpen);
  sigdelset(&state_->resizeOpen, SIGWINCH);
  state_->announceInput(true);
}

CursesTerminal::~CursesTerminal() {
  restore();
  if (state_->screen != nullptr) delscreen(state_->screen);
}

void CursesTerminal::present(const Screen& screen) {
  State& s = *state_;
  s.latest = screen;
  s.takeOver();
  if (s.tooSmall()) {
    s.showNotice();
    return;
  }
  s.draw(screen);
}

std::optional<Key> CursesTerminal::pollKey() { return state_->readKey(false); }

Key CursesTerminal::waitKey() {
  for (;;) {
    if (auto key = state_->readKey(true)) return *key;
  }
}

void CursesTerminal::tone(int /*frequency*/, int /*ticks*/) {
  if (state_->active) beep();
}

void CursesTerminal::restore() {
  State& s = *state_;
  if (!s.active) return;
  s.announceInput(false);
  if (s.cursorStyle != -1 && s.resetCursorStyle != nullptr) s.sendControl(s.resetCursorStyle);
  endwin();
  std::fflush(s.out);
  s.active = false;
  // What runs next (ZOV, the shell) gets the signal mask it expects.
  holdResizeSignal(false);
}

void CursesTerminal::installSignalHandlers() { installStopSignalHandlers(); }

}  // namespace poolsheets::runtime
