#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

extern char** environ;

namespace relk {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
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
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
    return WriteAll(fd_, bytes);
  }
  bool EndRun() override {
    if (fd_ < 0) return true;
    bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// Starts the command for each run and feeds it the run on standard input.
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::vector<std::string> argv) : argv_(std::move(argv)) {}
  ~CommandPrinter() override { EndRun(); }
  bool Write(std::string_view bytes) override {
    if (fd_ < 0 && !Start()) return false;
    return WriteAll(fd_, bytes);
  }
  bool EndRun() override {
    if (fd_ < 0) return true;
    ::close(fd_);
    fd_ = -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  bool Start() {
    if (argv_.empty()) return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // The command's output would write over the screen: send it nowhere.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (auto& a : argv_) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
      ::close(fds[1]);
      return false;
    }
    // A command that ends early must not kill the program with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    pid_ = pid;
    fd_ = fds[1];
    return true;
  }

  std::vector<std::string> argv_;
  int fd_ = -1;
  pid_t pid_ = -1;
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
