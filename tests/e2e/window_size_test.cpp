// A window smaller than the screen, on a pseudo-terminal of our own: the
// program first asks the terminal to grow (the xterm window-size request),
// and shows its request for a larger window only when the terminal does not.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "common/system_file.h"
#include "tests/e2e/tty.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

const std::string kResizeRequest = "\x1b[8;25;80t";
const std::string kTooSmall = "Please make the terminal window at least 80 columns by 25 rows";

// RELK on a pseudo-terminal of rows x cols, TERM=xterm, reading everything
// it writes. Ends it with SIGTERM.
class Pty {
 public:
  Pty(const std::filesystem::path& workdir, int rows, int cols) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    const std::string slave = ptsname(master_);
    Resize(rows, cols);
    const std::string exe = (BinDir() / "RELK").string();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      setsid();
      int fd = open(slave.c_str(), O_RDWR);  // the controlling terminal
      if (fd < 0 || chdir(workdir.c_str()) != 0) _exit(127);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      if (fd > 2) close(fd);
      close(master_);
      setenv("TERM", "xterm", 1);
      execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Pty() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  void Resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  // Reads until the output holds text; false after the timeout.
  bool ReadUntil(const std::string& text, std::chrono::milliseconds timeout = Tty::kTimeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return false;
      output_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }

  // SIGTERM, then the exit status.
  int End() {
    kill(pid_, SIGTERM);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& Output() const { return output_; }

 private:
  int master_ = -1;
  pid_t pid_ = 0;
  std::string output_;
};

struct Installation {
  Installation() { dir.Write("RELK.SYS", EncodeSystemRecord(SampleSystemRecord())); }
  TempDir dir;
};

TEST(WindowSize, TerminalThatDoesNotGrowGetsTheRequestAndTheMessage) {
  Installation inst;
  Pty pty(inst.dir.Path(), 24, 80);
  ASSERT_TRUE(pty.ReadUntil(kTooSmall)) << pty.Output();
  const size_t request = pty.Output().find(kResizeRequest);
  ASSERT_NE(request, std::string::npos) << "no window-size request";
  EXPECT_LT(request, pty.Output().find(kTooSmall)) << "the request comes first";
  EXPECT_TRUE(pty.ReadUntil("resize -s 25 80")) << pty.Output();
  EXPECT_EQ(pty.End(), 128 + SIGTERM);
}

TEST(WindowSize, TerminalThatGrowsShowsTheMenuWithoutTheMessage) {
  Installation inst;
  Pty pty(inst.dir.Path(), 24, 80);
  ASSERT_TRUE(pty.ReadUntil(kResizeRequest)) << pty.Output();
  pty.Resize(25, 80);  // as a terminal honouring the request does
  ASSERT_TRUE(pty.ReadUntil("MAIN MENU")) << pty.Output();
  EXPECT_EQ(pty.Output().find(kTooSmall), std::string::npos) << pty.Output();
  EXPECT_EQ(pty.End(), 128 + SIGTERM);
}

TEST(WindowSize, RequestKeepsALargerDimension) {
  Installation inst;
  Pty pty(inst.dir.Path(), 30, 60);
  ASSERT_TRUE(pty.ReadUntil("\x1b[8;30;80t")) << pty.Output();
  EXPECT_EQ(pty.End(), 128 + SIGTERM);
}

}  // namespace
}  // namespace relk::test
