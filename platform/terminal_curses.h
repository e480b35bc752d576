// The terminal face of the console, on ncursesw: the 80 x 25 grid is drawn
// with the Unicode glyph of each code page 437 byte, in the PC colours, and
// keys are decoded into the PC key codes the programs expect.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/console.h"

namespace relk {

// Thrown out of ReadKey or Tick when SIGINT, SIGTERM or SIGHUP arrived; the
// program unwinds (no file is left half written: whole-file rewrites go
// through a temporary file) and ends with the terminal restored.
struct Interrupted : std::runtime_error {
  explicit Interrupted(int sig) : std::runtime_error("interrupted by a signal"), signal(sig) {}
  int signal;
};

// One result of the terminal's key read: a character, or (keyCode true) a
// curses key code such as KEY_UP.
struct RawKey {
  bool keyCode;
  uint32_t value;
};

// The PC key of a raw key: Enter (CR, LF, keypad Enter) is "\r", Escape
// "\x1b", Backspace (127, 8, KEY_BACKSPACE) "\b", printable ASCII and other
// control characters are themselves, the cursor and editing keys and F1..F10
// are "\0" + scan code, and anything else (non-ASCII text included) is
// keys::kOther.
Key DecodeKey(RawKey raw);

class CursesTerminal : public Terminal {
 public:
  // Sets up the terminal (through a UTF-8 locale whatever LANG says) and
  // installs the signal handlers. One instance per process. Without a
  // terminal, or with one (TERM) that is unknown or cannot position the
  // cursor, returns nullptr and says why in problem, as one sentence.
  static std::unique_ptr<CursesTerminal> Open(std::string* problem = nullptr);
  ~CursesTerminal() override;  // restores the terminal

  void Present(const Frame& frame) override;
  Key ReadKey() override;
  void Bell() override;
  void Tick(const Frame& frame) override;

  // Gives the terminal back as it was (before a hand-over) and takes it again.
  void Suspend();
  void Resume();

 private:
  CursesTerminal();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace relk
