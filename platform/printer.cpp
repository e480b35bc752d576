#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/cp437.h"

extern char** environ;

namespace relk {
namespace {

constexpr size_t kReasonWidth = 78;
// How much of a command's error output is kept: enough for its last line.
constexpr size_t kErrorTail = 4096;

// One line of host text (UTF-8) as code page 437 for the screen: control
// characters become blanks, characters without a code page 437 form "?",
// at most 78 characters.
std::string ScreenLine(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < kReasonWidth;) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t cp = b;
    size_t len = 1;
    if (b >= 0xC0) {
      len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      if (i + len > text.size()) len = 1;
      cp = b & (0x3F >> (len - 1));
      for (size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
          len = 1;
          cp = U'?';
          break;
        }
        cp = (cp << 6) | (c & 0x3F);
      }
    } else if (b >= 0x80) {
      cp = U'?';
    }
    i += len;
    if (cp < 0x20 || cp == 0x7F) {
      out.push_back(' ');
      continue;
    }
    const int byte = UnicodeToCp437(cp);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The last line of text that is not blank.
std::string LastLine(std::string_view text) {
  size_t end = text.size();
  for (;;) {
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' ')) {
      --end;
    }
    if (end == 0) return {};
    size_t start = text.rfind('\n', end - 1);
    start = start == std::string_view::npos ? 0 : start + 1;
    std::string line = ScreenLine(text.substr(start, end - start));
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) return line.substr(first);
    end = start;
  }
}

bool WriteAll(int fd, std::string_view bytes, int* error) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Appends each run to a file or device, opened for the run.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override { EndRun(); }
  bool Write(std::string_view bytes) override {
    if (fd_ < 0) {
      if (!running_) reason_.clear();
      running_ = true;
      fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
      if (fd_ < 0) {
        Fail(errno);
        return false;
      }
    }
    int error = 0;
    if (WriteAll(fd_, bytes, &error)) return true;
    Fail(error);
    return false;
  }
  bool EndRun() override {
    running_ = false;
    if (fd_ < 0) return true;
    bool ok = ::close(fd_) == 0;
    if (!ok) Fail(errno);
    fd_ = -1;
    return ok;
  }
  std::string FailureReason() const override { return reason_; }

 private:
  void Fail(int error) {
    if (reason_.empty()) reason_ = ScreenLine(path_ + ": " + std::strerror(error));
  }

  std::string path_;
  int fd_ = -1;
  bool running_ = false;  // between the first Write of a run and EndRun
  std::string reason_;
};

// Starts the command for each run and feeds it the run on standard input.
// Its standard output goes to /dev/null (it would write over the screen);
// its error output is read through a pipe while the run goes on, and the
// tail is kept for the reason of a failed run.
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::vector<std::string> argv) : argv_(std::move(argv)) {}
  ~CommandPrinter() override { EndRun(); }
  bool Write(std::string_view bytes) override {
    if (fd_ < 0 && !Start()) return false;
    size_t done = 0;
    while (done < bytes.size()) {
      pollfd fds[2] = {{fd_, POLLOUT, 0}, {err_, POLLIN, 0}};
      const nfds_t count = err_ >= 0 ? 2 : 1;
      if (::poll(fds, count, -1) < 0) {
        if (errno == EINTR) continue;
        return WriteFailed(errno);
      }
      if (count == 2 && fds[1].revents != 0 && !ReadErrors()) {
        ::close(err_);
        err_ = -1;
      }
      if (fds[0].revents == 0) continue;
      ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return WriteFailed(errno);
      }
      done += static_cast<size_t>(n);
    }
    return true;
  }
  bool EndRun() override {
    if (fd_ < 0 && pid_ < 0) {
      const bool ok = !startFailed_;
      startFailed_ = false;
      return ok;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    const int status = Wait();
    pid_ = -1;
    if (err_ >= 0) ::close(err_);
    err_ = -1;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::string said = LastLine(errors_);
    if (!ok || writeError_ != 0) {
      if (!said.empty()) {
        reason_ = said;
      } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        reason_ =
            ScreenLine(argv_[0] + " ended with status " + std::to_string(WEXITSTATUS(status)));
      } else if (WIFSIGNALED(status)) {
        reason_ = ScreenLine(argv_[0] + " was ended by signal " + std::to_string(WTERMSIG(status)));
      } else if (writeError_ != 0) {
        reason_ = ScreenLine(argv_[0] + ": " + std::strerror(writeError_));
      }
    }
    return ok;
  }
  std::string FailureReason() const override { return reason_; }

 private:
  bool Start() {
    if (pid_ >= 0) return false;  // started, and writing to it has failed
    reason_.clear();
    errors_.clear();
    writeError_ = 0;
    startFailed_ = false;
    if (argv_.empty()) return StartFailed("the printer command is empty");
    int in[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return StartFailed(argv_[0] + ": " + std::strerror(errno));
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) {
      const int e = errno;
      ::close(in[0]);
      ::close(in[1]);
      return StartFailed(argv_[0] + ": " + std::strerror(e));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> args;
    for (auto& a : argv_) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(err[1]);
    if (rc != 0) {
      ::close(in[1]);
      ::close(err[0]);
      return StartFailed(argv_[0] + ": " + std::strerror(rc));
    }
    // A command that ends early must not kill the program with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    // Neither end may block the other: a command that writes much error
    // output while the program writes its input must not stall both.
    ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(err[0], F_SETFL, ::fcntl(err[0], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    fd_ = in[1];
    err_ = err[0];
    return true;
  }

  bool StartFailed(const std::string& why) {
    startFailed_ = true;
    reason_ = ScreenLine(why);
    return false;
  }

  bool WriteFailed(int error) {
    if (writeError_ == 0) writeError_ = error;
    // Nothing more goes to this command; EndRun collects its status.
    ::close(fd_);
    fd_ = -1;
    return false;
  }

  // Reads what the command has written to its error output so far; false at
  // its end.
  bool ReadErrors() {
    char buf[1024];
    for (;;) {
      ssize_t n = ::read(err_, buf, sizeof buf);
      if (n > 0) {
        errors_.append(buf, static_cast<size_t>(n));
        if (errors_.size() > 2 * kErrorTail) errors_.erase(0, errors_.size() - kErrorTail);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      return n < 0 && errno == EAGAIN;
    }
  }

  // Waits for the command to end while reading its error output. A command
  // that leaves a process of its own holding the error output does not keep
  // the program waiting once the command itself has ended.
  int Wait() {
    int status = 0;
    bool reading = err_ >= 0;
    for (;;) {
      if (reading) {
        pollfd fd = {err_, POLLIN, 0};
        if (::poll(&fd, 1, 200) > 0) reading = ReadErrors();
      }
      pid_t r = ::waitpid(pid_, &status, reading ? WNOHANG : 0);
      if (r == pid_) break;
      if (r < 0 && errno != EINTR) return 0;
    }
    if (reading) ReadErrors();
    return status;
  }

  std::vector<std::string> argv_;
  int fd_ = -1;   // the command's standard input
  int err_ = -1;  // its error output
  pid_t pid_ = -1;
  bool startFailed_ = false;
  int writeError_ = 0;
  std::string errors_;  // the tail of its error output
  std::string reason_;
};

}  // namespace

std::unique_ptr<Printer> MakePrinterFor(const std::string& setting) {
  if (setting.empty()) return std::make_unique<FilePrinter>("LPT1.PRN");
  if (setting[0] == '|') {
    std::istringstream words(setting.substr(1));
    std::vector<std::string> argv;
    for (std::string w; words >> w;) argv.push_back(w);
    return std::make_unique<CommandPrinter>(std::move(argv));
  }
  return std::make_unique<FilePrinter>(setting);
}

std::unique_ptr<Printer> MakeHostPrinter() {
  const char* v = std::getenv("RELK_PRINTER");
  return MakePrinterFor(v ? v : "");
}

}  // namespace relk
