#include "platform/terminal_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/cp437.h"

namespace relk {
namespace {

// The one process-wide flag of the program: a signal handler can do no more
// than record which signal came. ReadKey and Tick turn it into Interrupted.
volatile std::sig_atomic_t gPendingSignal = 0;

extern "C" void RecordSignal(int sig) {
  gPendingSignal = sig;
}

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

void ThrowIfSignalled() {
  if (int sig = gPendingSignal) throw Interrupted(sig);
}

bool LocaleIsUtf8() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The glyphs are drawn through a UTF-8 locale, whatever the environment says
// (LANG unset included). Only the character type category is touched.
void UseUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") && LocaleIsUtf8()) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) && LocaleIsUtf8()) return;
  }
}

// PC colour numbers have blue in bit 0 and red in bit 2; the terminal's
// colour numbers the other way round.
short AnsiColour(int pc) {
  return static_cast<short>((pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2));
}

constexpr int kBorderPairs = 128;  // 128 + border colour: blanks in the border colour

// Why the terminal named by TERM cannot show the screens, or "" when it can:
// its description must be known and must be able to put the cursor on any
// row and column. Only the description is read; nothing is sent.
std::string TerminalTypeProblem() {
  const char* term = std::getenv("TERM");
  const std::string advice = "; run it in a terminal such as xterm or linux.";
  if (!term || !*term) return "no terminal type is set (TERM)" + advice;
  const std::string named = std::string("the terminal \"") + term + "\" (TERM)";
  int found = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &found) != OK || found != 1)
    return named + " is not known here" + advice;
  const char* cup = tigetstr("cup");
  const bool positions = cup && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!positions) return named + " cannot position the cursor" + advice;
  return "";
}

// Asks the terminal to make its window large enough for the screen (the
// xterm window-size request, honoured by many terminals; the others ignore
// it). A dimension that is already large enough is kept.
void AskForRoom() {
  const std::string request = "\x1b[8;" + std::to_string(std::max(LINES, kRows)) + ";" +
                              std::to_string(std::max(COLS, kCols)) + "t";
  if (write(STDOUT_FILENO, request.data(), request.size()) < 0) {
    // The request is only a courtesy; the message below says what to do.
  }
}

}  // namespace

Key DecodeKey(RawKey raw) {
  if (raw.keyCode) {
    switch (raw.value) {
      case KEY_ENTER:
        return keys::kEnter;
      case KEY_BACKSPACE:
        return keys::kBackspace;
      case KEY_UP:
        return keys::kUp;
      case KEY_DOWN:
        return keys::kDown;
      case KEY_LEFT:
        return keys::kLeft;
      case KEY_RIGHT:
        return keys::kRight;
      case KEY_HOME:
      case KEY_A1:
        return keys::kHome;
      case KEY_END:
      case KEY_C1:
        return keys::kEnd;
      case KEY_PPAGE:
      case KEY_A3:
        return keys::kPgUp;
      case KEY_NPAGE:
      case KEY_C3:
        return keys::kPgDn;
      case KEY_IC:
        return keys::kInsert;
      case KEY_DC:
        return keys::kDelete;
      default:
        if (raw.value >= static_cast<uint32_t>(KEY_F(1)) &&
            raw.value <= static_cast<uint32_t>(KEY_F(10)))
          return keys::F(static_cast<int>(raw.value - KEY_F(0)));
        return keys::kOther;
    }
  }
  const uint32_t c = raw.value;
  if (c == '\r' || c == '\n') return keys::kEnter;
  if (c == 127 || c == 8) return keys::kBackspace;
  if (c == 0 || c > 126) return keys::kOther;
  return Key(1, static_cast<char>(c));  // printable ASCII, Escape, other control characters
}

struct CursesTerminal::Impl {
  SCREEN* screen = nullptr;
  bool colour = false;   // the terminal has colours at all
  bool sixteen = false;  // ... and 16 foreground colours (else bright is bold)
  std::array<wchar_t, 256> glyphs{};
  std::array<struct sigaction, kSignals.size()> oldActions{};

  // The frame last presented, for redrawing after a resize.
  Grid cells{};
  int row = 1;
  int col = 1;
  bool cursorVisible = false;
  int border = 0;
  std::chrono::steady_clock::time_point lastPresent{};

  void SetUpColours();
  cchar_t CellOf(uint8_t ch, uint8_t attr) const;
  cchar_t BorderCell() const;
  static bool TooSmall() { return LINES < kRows || COLS < kCols; }
  void WaitForRoom();
  void Draw();
};

void CursesTerminal::Impl::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  colour = true;
  sixteen = COLORS >= 16 && COLOR_PAIRS >= kBorderPairs + 16;
  // Pair 0 (light grey on black) cannot be defined, only declared.
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  const int fgCount = sixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < fgCount; ++fg) {
      int pair = bg * fgCount + (fg ^ 7);
      if (pair != 0) init_pair(static_cast<short>(pair), AnsiColour(fg), AnsiColour(bg));
    }
  }
  if (sixteen) {
    for (int b = 0; b < 16; ++b)
      init_pair(static_cast<short>(kBorderPairs + b), COLOR_WHITE, AnsiColour(b));
  }
}

cchar_t CursesTerminal::Impl::CellOf(uint8_t ch, uint8_t attr) const {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  attr_t attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
  short pair = 0;
  if (sixteen) {
    pair = static_cast<short>(bg * 16 + (fg ^ 7));
  } else {
    if (fg >= 8) attrs |= A_BOLD;
    if (colour) {
      pair = static_cast<short>(bg * 8 + ((fg & 7) ^ 7));
    } else if (bg != 0) {
      attrs |= A_REVERSE;
    }
  }
  const wchar_t text[2] = {glyphs[ch], L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attrs, pair, nullptr);
  return cell;
}

cchar_t CursesTerminal::Impl::BorderCell() const {
  short pair = 0;
  if (sixteen) {
    pair = static_cast<short>(kBorderPairs + border);
  } else if (colour) {
    pair = static_cast<short>((border & 7) * 8);
  }
  const wchar_t text[2] = {L' ', L'\0'};
  cchar_t cell;
  setcchar(&cell, text, A_NORMAL, pair, nullptr);
  return cell;
}

// A terminal smaller than the screen is first asked to grow; when it stays
// small, a request for a larger window is shown until it has grown. Keys
// typed meanwhile are dropped.
void CursesTerminal::Impl::WaitForRoom() {
  if (!TooSmall()) return;
  AskForRoom();
  // A terminal that honours the request reports its new size at once.
  timeout(500);
  wint_t ch = 0;
  get_wch(&ch);
  timeout(-1);
  ThrowIfSignalled();
  while (TooSmall()) {
    attrset(A_NORMAL);
    erase();
    const std::string text =
        "Please make the terminal window at least 80 columns by 25 rows (now " +
        std::to_string(COLS) + " x " + std::to_string(LINES) + ").";
    mvaddstr(0, 0, text.c_str());
    mvaddstr(getcury(stdscr) + 1, 0,
             "Resize the window, or end the program with Ctrl-C and run: resize -s 25 80");
    refresh();
    get_wch(&ch);
    ThrowIfSignalled();
  }
}

void CursesTerminal::Impl::Draw() {
  WaitForRoom();
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      cchar_t cell = CellOf(cells[r][c].ch, cells[r][c].attr);
      mvadd_wch(r, c, &cell);
    }
  }
  const cchar_t blank = BorderCell();
  for (int r = 0; r < LINES; ++r) {
    for (int c = r < kRows ? kCols : 0; c < COLS; ++c) mvadd_wch(r, c, &blank);
  }
  move(row - 1, col - 1);
  curs_set(cursorVisible ? 1 : 0);
  refresh();
  lastPresent = std::chrono::steady_clock::now();
}

CursesTerminal::CursesTerminal() : impl_(std::make_unique<Impl>()) {}

CursesTerminal::~CursesTerminal() {
  if (impl_->screen) {
    endwin();
    delscreen(impl_->screen);
  }
  for (size_t i = 0; i < kSignals.size(); ++i)
    sigaction(kSignals[i], &impl_->oldActions[i], nullptr);
}

std::unique_ptr<CursesTerminal> CursesTerminal::Open(std::string* problem) {
  auto refuse = [&](std::string why) -> std::unique_ptr<CursesTerminal> {
    if (problem) *problem = std::move(why);
    return nullptr;
  };
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return refuse("this program needs a terminal.");
  if (std::string why = TerminalTypeProblem(); !why.empty()) return refuse(why);
  UseUtf8Locale();
  std::unique_ptr<CursesTerminal> t(new CursesTerminal());
  Impl& m = *t->impl_;
  // Installed before the terminal is set up, so that curses leaves these
  // signals to us. No SA_RESTART: a waiting key read returns at once.
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &action, &m.oldActions[i]);
    // A signal the program was started ignoring (nohup) stays ignored.
    if (m.oldActions[i].sa_handler == SIG_IGN) sigaction(kSignals[i], &m.oldActions[i], nullptr);
  }
  m.screen = newterm(nullptr, stdout, stdin);
  if (!m.screen) return refuse("the terminal cannot be set up.");
  set_term(m.screen);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  m.SetUpColours();
  for (int b = 0; b < 256; ++b) {
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    wchar_t wc = static_cast<wchar_t>(cp);
    // Byte 0 shows blank; a glyph the locale cannot draw in one cell shows as "?".
    m.glyphs[static_cast<size_t>(b)] = cp == 0 ? L' ' : (wcwidth(wc) == 1 ? wc : L'?');
  }
  return t;
}

void CursesTerminal::Present(const Frame& frame) {
  impl_->cells = frame.cells;
  impl_->row = frame.row;
  impl_->col = frame.col;
  impl_->cursorVisible = frame.cursorVisible;
  impl_->border = frame.border & 15;
  impl_->Draw();
}

Key CursesTerminal::ReadKey() {
  for (int failures = 0;;) {
    ThrowIfSignalled();
    wint_t ch = 0;
    const int r = get_wch(&ch);
    ThrowIfSignalled();
    if (r == ERR) {
      // An interrupted read comes back as ERR; a read that keeps failing
      // means the terminal is gone, which ends the program like a hang-up.
      if (++failures > 100) throw Interrupted(SIGHUP);
      continue;
    }
    failures = 0;
    if (r == KEY_CODE_YES && ch == KEY_RESIZE) {
      clearok(curscr, TRUE);
      impl_->Draw();
      continue;
    }
    return DecodeKey(RawKey{r == KEY_CODE_YES, static_cast<uint32_t>(ch)});
  }
}

void CursesTerminal::Bell() {
  beep();
}

void CursesTerminal::Tick(const Frame& frame) {
  ThrowIfSignalled();
  if (std::chrono::steady_clock::now() - impl_->lastPresent >= std::chrono::milliseconds(50))
    Present(frame);
}

void CursesTerminal::Suspend() {
  endwin();
}

void CursesTerminal::Resume() {
  clearok(curscr, TRUE);
  refresh();
}

}  // namespace relk
