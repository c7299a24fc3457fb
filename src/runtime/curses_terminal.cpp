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

// Ctrl+Left, Ctrl+Right and Ctrl+End: the terminfo names that carry them, and
// the sequences that xterm-like and rxvt-like terminals send where the
// terminal type (screen, linux) does not name them. Home and End come in the
// xterm, vt220 and rxvt forms whatever TERM says (tmux and PuTTY send the
// vt220 ones under TERM=xterm), so every form is taken.
struct ModifiedKey {
  const char* capability;
  std::uint8_t scanCode;
  std::array<const char*, 4> sequences;  // unused places are null
};
constexpr std::array<ModifiedKey, 5> kModifiedKeys = {{
    {"kLFT5", scan::CtrlLeft, {"\033[1;5D", "\033Od", nullptr, nullptr}},
    {"kRIT5", scan::CtrlRight, {"\033[1;5C", "\033Oc", nullptr, nullptr}},
    {"kEND5", scan::CtrlEnd, {"\033[1;5F", "\033[8^", nullptr, nullptr}},
    {nullptr, scan::Home, {"\033[1~", "\033[H", "\033OH", "\033[7~"}},
    {nullptr, scan::End, {"\033[4~", "\033[F", "\033OF", "\033[8~"}},
}};
// The numeric keypad in application mode (tmux sends it so whatever TERM
// says): SS3 and a byte for each key, typed as the key printed on it.
struct KeypadKey {
  const char* sequence;
  Key key;
};
const std::array<KeypadKey, 17> kKeypadKeys = {{
    {"\033Op", Key::character('0')}, {"\033Oq", Key::character('1')}, {"\033Or", Key::character('2')},
    {"\033Os", Key::character('3')}, {"\033Ot", Key::character('4')}, {"\033Ou", Key::character('5')},
    {"\033Ov", Key::character('6')}, {"\033Ow", Key::character('7')}, {"\033Ox", Key::character('8')},
    {"\033Oy", Key::character('9')}, {"\033Oj", Key::character('*')}, {"\033Ok", Key::character('+')},
    {"\033Ol", Key::character(',')}, {"\033Om", Key::character('-')}, {"\033On", Key::character('.')},
    {"\033Oo", Key::character('/')}, {"\033OM", kEnter},
}};
// Codes for the sequences defined here: far above the ones ncurses hands out
// for terminfo's own extended keys, and within its 16-bit key values.
constexpr int kFirstOwnKeyCode = 0x3000;

// Ctrl+C: raw mode hands it over as a byte instead of raising SIGINT.
constexpr int kCtrlC = 3;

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

  RuntimeKeyCodes runtimeKeys;
  std::map<int, Key> keypadKeys;  // by the code ncurses gives the keypad's sequence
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
  void defineModifiedKeys();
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
  std::optional<Key> readKey(bool wait);
  std::optional<Key> keyFromCode(int code);
  bool swallowUnknownSequence();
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

void CursesTerminal::State::defineModifiedKeys() {
  int nextCode = kFirstOwnKeyCode;
  for (const ModifiedKey& key : kModifiedKeys) {
    if (const char* sequence = key.capability != nullptr ? terminfoString(key.capability) : nullptr) {
      const int code = key_defined(sequence);
      if (code > 0) runtimeKeys[code] = key.scanCode;
    }
    for (const char* sequence : key.sequences) {
      if (sequence == nullptr) continue;
      const int code = key_defined(sequence);
      if (code > 0) {
        runtimeKeys.emplace(code, key.scanCode);
      } else if (code == 0 && define_key(sequence, nextCode) == OK) {
        runtimeKeys[nextCode++] = key.scanCode;
      }
    }
  }
  for (const KeypadKey& keypad : kKeypadKeys) {
    const int code = key_defined(keypad.sequence);
    if (code > 0) {
      keypadKeys.emplace(code, keypad.key);
    } else if (code == 0 && define_key(keypad.sequence, nextCode) == OK) {
      keypadKeys.emplace(nextCode++, keypad.key);
    }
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
    if (!mayHoldKeys && nothingAnnounced()) return std::nullopt;
    // Cleared before the look: a key that arrives after it sets it again.
    gInputArrived = 0;
    if (mayHoldKeys) letResizeThrough();
  }
  for (;;) {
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
      if (!wait) return std::nullopt;
      sleepUntilSomethingHappens();
      checkStop();
      // A resize that arrived during the sleep is waiting in ncurses' queue.
      mayHoldKeys = true;
      continue;
    }
    mayHoldKeys = true;
    emptyReads = 0;
    if (auto key = keyFromCode(code)) return key;
  }
}

std::optional<Key> CursesTerminal::State::keyFromCode(int code) {
  if (code == KEY_RESIZE) {
    redrawAll();
    return std::nullopt;
  }
  // The user's way out of any wait, a printer that never comes back included.
  if (code == kCtrlC) throw TerminalStopped(SIGINT);
  // Keys typed while the notice hides the screen would act blind.
  if (noticeShown) return std::nullopt;
  if (code == 27 && swallowUnknownSequence()) return std::nullopt;
  if (auto it = keypadKeys.find(code); it != keypadKeys.end()) return it->second;
  return translateCursesKey(code, runtimeKeys);
}

// ncurses hands back the ESC of a sequence that the terminal type does not
// name, and the rest of it behind. Those bytes are already waiting, while a
// lone ESC has nothing behind it: taken for ESC, such a key would leave a menu
// or ask to delete a player. A CSI sequence ends with its final byte, an SS3
// one after a single byte. True when the ESC began such a sequence.
bool CursesTerminal::State::swallowUnknownSequence() {
  wtimeout(stdscr, 0);
  const int introducer = wgetch(stdscr);
  if (introducer == ERR) return false;
  if (introducer != '[' && introducer != 'O') {
    ungetch(introducer);
    return false;
  }
  for (int next = wgetch(stdscr); next != ERR; next = wgetch(stdscr)) {
    if (introducer == 'O' || (next >= 0x40 && next <= 0x7E)) break;
    if (next < 0x20 || next > 0x3F) {
      ungetch(next);
      break;
    }
  }
  return true;
}

CursesTerminal::CursesTerminal(std::FILE* out, std::FILE* in) : state_(std::make_unique<State>()) {
  state_->out = out;
  state_->in = in;
  // The glyphs need a UTF-8 locale; a plain C locale would show them as escapes.
  std::setlocale(LC_CTYPE, "");
  if (!localeIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  // ESC alone must count as ESC within about 50 ms.
  set_escdelay(25);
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
  set_escdelay(25);  // again for this screen, whatever the environment's ESCDELAY says
  raw();
  noecho();
  nonl();  // Enter then arrives as 13, as on the PC
  keypad(stdscr, TRUE);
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
  state_->defineModifiedKeys();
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
