/*
 * Drives a program through the tmux command line: each keystroke, screen read and cursor query is
 * a tmux process of its own, started by Run and aimed at the socket in home_. The constructor
 * writes a config and starts a session whose shell runs the program between two marker lines.
 * Screen reads turn tmux's output into one code point or PaneCell per column, and the waits repeat
 * such reads until a condition holds. Since each read is a new snapshot, two reads in one
 * condition may see different moments. The exit status and terminal state come from the end
 * marker, so they need it still on the screen.
 */
#include "tests/e2e/tty.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace relk::test {
namespace {

// Runs a command without a shell and returns what it wrote (stdout and
// stderr together); throws when it cannot be started or fails.
std::string Run(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is empty, so a command cannot take input meant for the terminal the tests run
  // in.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  // Descriptors 1 and 2 already hold the write end, so the originals go. A descendant that
  // outlives the command would otherwise keep the pipe open and the read loop below would not
  // reach its end.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> argv;
  // The pointers lead into args, which outlives the spawn call; posix_spawnp only wants the type
  // without const.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or read would never return 0.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start " + args[0]);
  }
  std::string out;
  char buf[4096];
  // Read to the end before waitpid: a command that writes more than the pipe holds would block,
  // and waiting for it first would hang both sides.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal counts as a failure just as a nonzero status does; the captured output goes
  // into the message.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string cmd;
    for (const std::string& a : args) cmd += a + " ";
    throw std::runtime_error("command failed: " + cmd + "\n" + out);
  }
  return out;
}

// The lead byte gives the number of continuation bytes and, masked, the top bits. "▄" is E2 96 84:
// extra is 2, E2 & 0F gives 2, and two shifts by six bits with 16 and 04 (hex) give U+2584. A
// sequence cut off at the end still yields one code point, without reading past the string.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    size_t j = i + 1;
    for (; j < s.size() && j <= i + static_cast<size_t>(extra); ++j)
      cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    out.push_back(cp);
    i = j;
  }
  return out;
}

// The inverse of DecodeUtf8, needed because columns are counted in code points while the tests
// compare UTF-8 strings.
std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Empty lines are kept, so an index stays a screen row; the newline at the very end adds no extra
// line.
std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Applies one SGR sequence's parameters to a cell style.
void ApplySgr(const std::vector<int>& p, PaneCell& style) {
  // A sequence without parameters is a reset, like 0. The reset also blanks ch, which does no harm
  // because Cells sets ch for each cell after copying the style.
  if (p.empty()) style = PaneCell{};
  // Parameters act from left to right: 0;1;33 clears the style, then sets bold, then foreground 3.
  for (size_t i = 0; i < p.size(); ++i) {
    int v = p[i];
    if (v == 0) {
      style = PaneCell{};
    } else if (v == 1) {
      style.bold = true;
    } else if (v == 22) {
      style.bold = false;
    } else if (v == 5) {
      style.blink = true;
    } else if (v == 25) {
      style.blink = false;
    } else if (v == 7) {
      style.reverse = true;
    } else if (v == 27) {
      style.reverse = false;
    } else if (v >= 30 && v <= 37) {
      style.fg = v - 30;
    } else if (v == 39) {
      style.fg = -1;
    } else if (v >= 40 && v <= 47) {
      style.bg = v - 40;
    } else if (v == 49) {
      style.bg = -1;
    } else if (v >= 90 && v <= 97) {
      style.fg = v - 90 + 8;
    } else if (v >= 100 && v <= 107) {
      style.bg = v - 100 + 8;
    } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? style.fg : style.bg) = p[i + 2];
      // Steps over the 5 and the colour number. For 38;5;12 the foreground becomes 12; without the
      // skip the 5 would be read again as blink.
      i += 2;
    }
  }
}

// Terminal colours have red in bit 0 and blue in bit 2, PC colours the other way round. Green (2)
// and bright (8) stay, the outer two swap: terminal 4 becomes 1 (blue), terminal 11 becomes 14
// (yellow).
int PcFromTerminal(int colour) {
  return (colour & 0x0A) | ((colour & 1) << 2) | ((colour & 4) >> 2);
}

}  // namespace

std::filesystem::path BinDir() {
  return RELK_BIN_DIR;
}

int PaneCell::PcFg() const {
  // The default foreground has no number to convert, so bold picks white (15) over light grey (7)
  // directly. For a numbered colour bold adds 8: bold 3 becomes 6, then 14. The reverse flag is
  // not applied here; a caller has to look at it separately.
  if (fg < 0) return bold ? 15 : 7;
  int c = PcFromTerminal(fg);
  return bold && fg < 8 ? c | 8 : c;
}

int PaneCell::PcBg() const {
  return bg < 0 ? 0 : PcFromTerminal(bg);
}

Tty::Tty(const std::filesystem::path& workdir, const std::string& program)
    : Tty(workdir, program, Options{}) {}

Tty::Tty(const std::filesystem::path& workdir, const std::string& program, Options options) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "relk-tty-XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl then holds the real name. A folder for each Tty
  // gives each its own server, and tests can run side by side.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  home_ = tmpl;
  socket_ = (home_ / "tmux").string();
  // Session, window and pane. The session name must agree with -s below and with the target in
  // Resize.
  target_ = "relk:0.0";
  const std::filesystem::path config = home_ / "tmux.conf";
  {
    // The inner block closes the file before tmux reads it. With the status line off, all rows
    // belong to the pane, the last one included.
    std::ofstream out(config);
    out << "set -g status off\n"
        << "set -g remain-on-exit on\n"
        << "set -g default-terminal \"" << options.term << "\"\n"
        << "set -s escape-time 0\n";
  }
  // A relative path with a slash is resolved in workdir, because the pane starts there.
  const std::filesystem::path exe =
      program.find('/') == std::string::npos ? BinDir() / program : std::filesystem::path(program);
  // The shell around the program shows where its output begins and whether
  // the terminal's line settings came back as they were; then it stays, so
  // that the screen is left as the program left it (a dead pane would scroll
  // and hide its cursor). Ctrl-C is for the program, not for the shell.
  const std::string script =
      "trap true INT; s=$(stty -g); echo TTY-START; \"$@\"; r=$?; "
      "if [ \"$s\" = \"$(stty -g)\" ]; then t=restored; else t=changed; fi; "
      "echo \"TTY-EXIT $r $t\"; read t";
  // The word sh after the script becomes $0, and everything from env on becomes "$@". Without it
  // env would be taken as $0 and dropped. As separate arguments, the program's path and the
  // assignments need no quoting inside the script.
  std::vector<std::string> args = {"tmux",        "-u",
                                   "-S",          socket_,
                                   "-f",          config.string(),
                                   "new-session", "-d",
                                   "-s",          "relk",
                                   "-x",          std::to_string(options.cols),
                                   "-y",          std::to_string(options.rows),
                                   "-c",          workdir.string(),
                                   "sh",          "-c",
                                   script,        "sh",
                                   "env"};
  // env wants its options first, then the assignments, then the program. A name that is in both
  // lists ends up set.
  for (const std::string& name : options.unset) {
    args.push_back("-u");
    args.push_back(name);
  }
  for (const std::string& assignment : options.set) args.push_back(assignment);
  args.push_back(exe.string());
  try {
    Run(args);
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so the server and the
    // folder are cleared here.
    Stop();
    throw;
  }
}

Tty::~Tty() {
  Stop();
}

// The server goes first, since its socket lies in the folder removed afterwards. Nothing may
// escape, as the destructor calls this: Run's exception is swallowed and remove_all reports
// through ec.
void Tty::Stop() {
  try {
    Tmux({"kill-server"});
  } catch (const std::exception&) {
    // no server is running
  }
  std::error_code ec;
  std::filesystem::remove_all(home_, ec);
}

std::string Tty::Tmux(std::vector<std::string> args) const {
  args.insert(args.begin(), {"tmux", "-u", "-S", socket_});
  return Run(args);
}

// Asks tmux to expand a format such as #{cursor_y}. The line end is cut off so that comparisons
// with "1" or with a process number work.
std::string Tty::Display(const std::string& format) const {
  std::string out = Tmux({"display-message", "-p", "-t", target_, format});
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

void Tty::Keys(std::string_view key) {
  Tmux({"send-keys", "-t", target_, std::string(key)});
}

void Tty::Type(std::string_view text) {
  Tmux({"send-keys", "-t", target_, "-l", std::string(text)});
}

void Tty::Resize(int cols, int rows) {
  Tmux({"resize-window", "-t", "relk:0", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

void Tty::Signal(int sig) {
  // The program is the one child of the pane's shell.
  const std::string shell = Display("#{pane_pid}");
  // env replaces itself with the program, so the program is the shell's direct child and is found
  // by its parent's number. Entries without a readable stat, or processes that have just ended,
  // are passed over.
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    // The command name stands in parentheses and may itself hold spaces or parentheses, so the
    // last one counts. In "4711 (a b) S 4700" the fields after it are the state S and the parent
    // 4700.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::string state, ppid;
    fields >> state >> ppid;
    if (ppid == shell) {
      kill(std::stoi(entry.path().filename().string()), sig);
      return;
    }
  }
  throw std::runtime_error("the program is not running");
}

std::vector<std::u32string> Tty::Lines() const {
  const int cols = std::stoi(Display("#{pane_width}"));
  std::vector<std::u32string> lines;
  for (const std::string& line : SplitLines(Tmux({"capture-pane", "-p", "-N", "-t", target_}))) {
    std::u32string cells = DecodeUtf8(line);
    // Short lines are filled up to the pane's width, so each column can be addressed even where
    // nothing was drawn.
    if (cells.size() < static_cast<size_t>(cols)) cells.resize(static_cast<size_t>(cols), U' ');
    lines.push_back(cells);
  }
  return lines;
}

std::string Tty::Styled() const {
  return Tmux({"capture-pane", "-p", "-e", "-N", "-t", target_});
}

std::vector<std::vector<PaneCell>> Tty::Cells() const {
  const int cols = std::stoi(Display("#{pane_width}"));
  std::vector<std::vector<PaneCell>> rows;
  // Lives outside the row loop: a style set on one line stays in force on the next until a
  // sequence changes it.
  PaneCell style;
  for (const std::string& line : SplitLines(Styled())) {
    std::vector<PaneCell> row;
    std::u32string text = DecodeUtf8(line);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == U'\x1b' && i + 1 < text.size() && text[i + 1] == U'[') {
        std::vector<int> params;
        int value = 0;
        bool any = false;
        size_t j = i + 2;
        for (; j < text.size() && (text[j] == U';' || (text[j] >= U'0' && text[j] <= U'9')); ++j) {
          if (text[j] == U';') {
            params.push_back(value);
            value = 0;
            any = false;
          } else {
            value = value * 10 + static_cast<int>(text[j] - U'0');
            any = true;
          }
        }
        // Tells an empty list from a trailing empty parameter: "[m" gives none, "[1;33m" gives 1
        // and 33, "[1;m" gives 1 and 0.
        if (any || !params.empty()) params.push_back(value);
        if (j < text.size() && text[j] == U'm') ApplySgr(params, style);
        // j is at the final letter and the loop's ++i steps past it, so a sequence takes up no
        // column. Sequences ending in a letter other than m are skipped without effect.
        i = j;
        continue;
      }
      PaneCell cell = style;
      cell.ch = text[i];
      row.push_back(cell);
    }
    PaneCell blank = style;
    blank.ch = U' ';
    if (row.size() < static_cast<size_t>(cols)) row.resize(static_cast<size_t>(cols), blank);
    rows.push_back(row);
  }
  return rows;
}

// Row and column count from 1. A start outside the screen gives an empty string, and a run past
// the line's end is cut short there.
std::string Tty::Text(int row, int col, int length) const {
  std::vector<std::u32string> lines = Lines();
  if (row < 1 || row > static_cast<int>(lines.size())) return "";
  const std::u32string& line = lines[static_cast<size_t>(row - 1)];
  if (col < 1 || col > static_cast<int>(line.size())) return "";
  return EncodeUtf8(line.substr(static_cast<size_t>(col - 1), static_cast<size_t>(length)));
}

std::string Tty::Row(int row) const {
  return Text(row, 1, 1000);
}

std::string Tty::Dump() const {
  std::string out;
  int r = 0;
  for (const std::u32string& line : Lines()) {
    ++r;
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + EncodeUtf8(line) + "|\n";
  }
  return out;
}

// tmux counts from 0; the added 1 makes the result comparable with the rows and columns of Text.
int Tty::CursorRow() const {
  return std::stoi(Display("#{cursor_y}")) + 1;
}
int Tty::CursorCol() const {
  return std::stoi(Display("#{cursor_x}")) + 1;
}
bool Tty::CursorVisible() const {
  return Display("#{cursor_flag}") == "1";
}
bool Tty::AlternateScreen() const {
  return Display("#{alternate_on}") == "1";
}
bool Tty::BellRang() const {
  return Display("#{window_bell_flag}") == "1";
}

testing::AssertionResult Tty::WaitUntil(const std::function<bool()>& done, std::string_view what,
                                        std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The condition is tested before the clock, so it is tried at least once, and once more after
    // the last sleep. An exception from a failed tmux command ends the wait at once.
    if (done()) return testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(20ms);
  }
  return testing::AssertionFailure() << "timed out waiting for " << what << "; the screen:\n"
                                     << Dump();
}

testing::AssertionResult Tty::WaitCursorAt(int row, int col, std::string_view what,
                                           std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return CursorRow() == row && CursorCol() == col; }, what, timeout);
}

testing::AssertionResult Tty::WaitFor(std::string_view text, std::chrono::milliseconds timeout) {
  // The search goes line by line, so a text broken over two rows is not found.
  const std::u32string wanted = DecodeUtf8(text);
  return WaitUntil(
      [&] {
        for (const std::u32string& line : Lines())
          if (line.find(wanted) != std::u32string::npos) return true;
        return false;
      },
      "\"" + std::string(text) + "\"", timeout);
}

testing::AssertionResult Tty::WaitForAt(int row, int col, std::string_view text,
                                        std::chrono::milliseconds timeout) {
  // Decoded only for its length in columns: "▄" has three bytes but fills one cell.
  const std::u32string wanted = DecodeUtf8(text);
  return WaitUntil([&] { return Text(row, col, static_cast<int>(wanted.size())) == text; },
                   "\"" + std::string(text) + "\" at row " + std::to_string(row) + ", column " +
                       std::to_string(col),
                   timeout);
}

testing::AssertionResult Tty::WaitExited(std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return ExitLine().has_value(); }, "the program to end", timeout);
}

std::optional<std::string> Tty::ExitLine() const {
  for (const std::u32string& line : Lines()) {
    std::string text = EncodeUtf8(line);
    // The marker must begin the line, and its last word must be there too, so a line caught half
    // written does not count as the end.
    if (text.rfind("TTY-EXIT ", 0) == 0 &&
        (text.find(" restored") != std::string::npos || text.find(" changed") != std::string::npos))
      return text;
  }
  return std::nullopt;
}

int Tty::ExitStatus() const {
  std::optional<std::string> line = ExitLine();
  // The prefix "TTY-EXIT " has 9 characters and stoi stops at the next blank: "TTY-EXIT 0
  // restored" gives 0. While there is no such line the result is -1.
  return line ? std::stoi(line->substr(9)) : -1;
}

bool Tty::TerminalRestored() const {
  std::optional<std::string> line = ExitLine();
  return line && line->find(" restored") != std::string::npos;
}

testing::AssertionResult WaitMainMenu(Tty& tty) {
  return tty.WaitUntil(
      [&] {
        return tty.Text(13, 35, 9) == "MAIN MENU" && tty.Text(22, 47, 1) == "0" &&
               tty.CursorRow() == 22 && tty.CursorCol() == 47;
      },
      "the main menu waiting for an answer");
}

testing::AssertionResult WaitReceivablesMenu(Tty& tty) {
  return tty.WaitUntil(
      [&] {
        // "Command: 0" starts at column 19 and is 10 long, so its 0 stands at column 28, where the
        // cursor must rest on it.
        return tty.Text(5, 32, 16) == "RECEIVABLES MENU" && tty.Text(22, 19, 10) == "Command: 0" &&
               tty.CursorRow() == 22 && tty.CursorCol() == 28;
      },
      "the receivables menu waiting for an answer");
}

testing::AssertionResult WaitReportsMenu(Tty& tty) {
  return tty.WaitUntil(
      [&] {
        // The same sum here: 16 characters from column 30 put the default 0 at column 45, under
        // the cursor.
        return tty.Text(5, 34, 12) == "REPORTS MENU" &&
               tty.Text(19, 30, 16) == "Report Option: 0" && tty.CursorRow() == 19 &&
               tty.CursorCol() == 45;
      },
      "the reports menu waiting for an answer");
}

void Answer(Tty& tty, const std::string& typed) {
  // With nothing typed, Enter alone accepts the default standing in the field.
  if (!typed.empty()) tty.Type(typed);
  tty.Keys("Enter");
}

void AnswerAt(Tty& tty, int row, int col, const std::string& what, const std::string& typed) {
  EXPECT_TRUE(tty.WaitCursorAt(row, col, what)) << tty.Dump();
  Answer(tty, typed);
}

testing::AssertionResult WriteLabelsOfAllCustomers(Tty& tty) {
  // Each answer waits for the cursor at its prompt, so keys do not run ahead of the screen. A
  // cursor that fails to arrive is recorded by AnswerAt; the returned result covers only the two
  // menu texts.
  AnswerAt(tty, 15, 39, "the mailing label menu", "2");
  if (testing::AssertionResult shown = tty.WaitFor("SELECT MAILING LABEL OPTION"); !shown)
    return shown << tty.Dump();
  AnswerAt(tty, 17, 54, "the selection menu", "1");
  AnswerAt(tty, 7, 29, "the starting ID", "");
  AnswerAt(tty, 8, 27, "the ending ID", "");
  if (testing::AssertionResult back = tty.WaitForAt(7, 31, "MAILING LABEL MENU"); !back)
    return back << tty.Dump();
  return testing::AssertionSuccess();
}

testing::AssertionResult AcceptWholeCategoryRange(Tty& tty) {
  if (testing::AssertionResult shown = tty.WaitFor("SELECT TRANSACTION CATEGORY PRINT RANGE");
      !shown)
    return shown << tty.Dump();
  // The heading alone does not show that input is awaited; the cursor at the prompt does, and only
  // then is Enter sent.
  if (testing::AssertionResult prompt =
          tty.WaitCursorAt(12, 52, "the line prompt of the category range");
      !prompt)
    return prompt << tty.Dump();
  tty.Keys("Enter");
  return testing::AssertionSuccess();
}

Tty::Options PrinterTo(const std::filesystem::path& file) {
  Tty::Options options;
  // Passed through env in the pane, so the variable reaches the program and the test's own
  // environment stays as it is.
  options.set = {"RELK_PRINTER=" + file.string()};
  return options;
}

bool WriteDemoInstallation(const std::filesystem::path& dir) {
  const std::string command =
      (BinDir() / "relk-demo").string() + " '" + dir.string() + "' > /dev/null";
  // The result is 0 only when the command ran and ended with status 0. Only standard output is
  // discarded, so error messages still show in the test's output.
  return std::system(command.c_str()) == 0;
}

}  // namespace relk::test
