// A built program on a real terminal: tmux runs it in a detached pane of
// 80 x 25 (its own server on a private socket), keys are sent as a user types
// them, and the screen is read back with its colours. Every wait is a wait on
// what the screen shows, polled every 20 ms up to a timeout.
//
//   Tty tty(dir.Path(), "RELK");
//   ASSERT_TRUE(tty.WaitFor("MAIN MENU"));
//   tty.Type("7");
//   tty.Keys("Enter");
//   ASSERT_TRUE(tty.WaitExited());
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace relk::test {

using namespace std::chrono_literals;

// The folder of the built programs.
std::filesystem::path BinDir();

// One cell of the pane as the terminal shows it. fg and bg are terminal
// colour numbers 0..15 (8..15 the bright ones) or -1 for the default.
struct PaneCell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  // The PC colour number the cell shows (bold on an 8-colour terminal is the
  // bright half; the terminal's default is light grey on black).
  int PcFg() const;
  int PcBg() const;
};

class Tty {
 public:
  struct Options {
    int cols = 80;
    int rows = 25;
    std::string term = "tmux-256color";  // TERM inside the pane
    // Environment changes for the program: names to unset, NAME=VALUE to set.
    std::vector<std::string> unset;
    std::vector<std::string> set;
  };
  static constexpr std::chrono::milliseconds kTimeout = 10s;

  // Starts program (a name in BinDir(), or a path) with workdir as its
  // current directory. The pane first prints "TTY-START"; when the program
  // ends it prints "TTY-EXIT <status> restored" (or "changed" when the
  // terminal's line settings differ from before) and waits.
  Tty(const std::filesystem::path& workdir, const std::string& program);
  Tty(const std::filesystem::path& workdir, const std::string& program, Options options);
  ~Tty();  // kills the tmux server
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Keys by tmux name ("Enter", "Escape", "BSpace", "Up", "F1", "C-c") or one
  // plain character; Type sends a text literally.
  void Keys(std::string_view key);
  void Type(std::string_view text);
  void Resize(int cols, int rows);
  // Sends a signal to the program (not to the shell around it).
  void Signal(int sig);

  // The screen now: lines as code points, one per column.
  std::vector<std::u32string> Lines() const;
  // Cells with their colours, rows 1.., columns 1...
  std::vector<std::vector<PaneCell>> Cells() const;
  // The text of a run of cells, as UTF-8.
  std::string Text(int row, int col, int length) const;
  std::string Row(int row) const;
  // The screen with row numbers, for failure messages.
  std::string Dump() const;
  // The screen with its colour codes, to compare two moments.
  std::string Styled() const;

  int CursorRow() const;  // 1-based
  int CursorCol() const;
  bool CursorVisible() const;
  bool AlternateScreen() const;
  bool BellRang() const;

  testing::AssertionResult WaitFor(std::string_view text,
                                   std::chrono::milliseconds timeout = kTimeout);
  testing::AssertionResult WaitForAt(int row, int col, std::string_view text,
                                     std::chrono::milliseconds timeout = kTimeout);
  testing::AssertionResult WaitUntil(const std::function<bool()>& done, std::string_view what,
                                     std::chrono::milliseconds timeout = kTimeout);
  // Waits for the cursor at row, col; what names the prompt that stands there.
  testing::AssertionResult WaitCursorAt(int row, int col, std::string_view what,
                                        std::chrono::milliseconds timeout = kTimeout);
  // Waits until the program has ended.
  testing::AssertionResult WaitExited(std::chrono::milliseconds timeout = kTimeout);
  // After WaitExited: the program's exit status, and whether the terminal's
  // line settings were given back as they were.
  int ExitStatus() const;
  bool TerminalRestored() const;

 private:
  std::string Tmux(std::vector<std::string> args) const;
  std::string Display(const std::string& format) const;
  std::optional<std::string> ExitLine() const;
  void Stop();

  std::filesystem::path home_;  // the private folder of socket and config
  std::string socket_;
  std::string target_;
};

// RELK's main menu drawn completely and waiting with its default answer:
// the answer field and the cursor come last.
testing::AssertionResult WaitMainMenu(Tty& tty);
// The same for RELKARM3's receivables menu and RELK's reports menu.
testing::AssertionResult WaitReceivablesMenu(Tty& tty);
testing::AssertionResult WaitReportsMenu(Tty& tty);

// Types the answer (none: the default) and Enter.
void Answer(Tty& tty, const std::string& typed);
// The same once the cursor stands at row, col (a cursor that does not come
// there fails the test; the keys are typed all the same).
void AnswerAt(Tty& tty, int row, int col, const std::string& what, const std::string& typed);

// From RELKUTL3's mailing label menu: option 2 with all customers selected
// and the ID range left open, back at the mailing label menu.
testing::AssertionResult WriteLabelsOfAllCustomers(Tty& tty);

// At the transaction category print range of RELK's reports: the line
// prompt reached, Enter takes the whole range.
testing::AssertionResult AcceptWholeCategoryRange(Tty& tty);

// Options under which the printer stream goes to the file (RELK_PRINTER).
Tty::Options PrinterTo(const std::filesystem::path& file);

// Writes the demo installation (relk-demo) into dir; false when it fails.
bool WriteDemoInstallation(const std::filesystem::path& dir);

}  // namespace relk::test
