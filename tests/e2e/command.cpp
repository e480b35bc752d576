/*
 * Runs a program to its end with a given input and collects its output, error output and status.
 * The environment is built first, then three pipes are tied to the child's standard streams. One
 * poll loop serves them all, so neither side stalls on a full pipe, and the child is waited for
 * once they are closed.
 */
#include "tests/e2e/command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace relk::test {

CommandResult RunCommand(const std::vector<std::string>& args, const std::string& input,
                         const std::filesystem::path& workdir,
                         const std::vector<std::string>& changes) {
  // A change "A=1" replaces an inherited A; a bare "A" only removes it.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string var = *e;
    std::string name = var.substr(0, var.find('='));
    bool drop = false;
    for (const std::string& c : changes) drop = drop || c.substr(0, c.find('=')) == name;
    if (!drop) env.push_back(var);
  }
  for (const std::string& c : changes) {
    if (c.find('=') != std::string::npos) env.push_back(c);
  }

  int in[2], out[2], err[2];
  // Close-on-exec leaves the child just the copies on 0, 1 and 2. If it kept the write end of its
  // own input, it would never see the end of it.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  if (!workdir.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());
  }
  // These arrays point into args and env, which must stay unchanged until the spawn returns.
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held the write ends, its reads would never report the end of output.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
  }
  // Writing to a child that has stopped reading then fails with EPIPE, which closes the input
  // below, instead of killing this process. The setting stays in force after the call.
  std::signal(SIGPIPE, SIG_IGN);
  // A blocking write of a large input could wait forever on a child that is itself waiting for its
  // output to be read.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  CommandResult result;
  size_t written = 0;
  int inFd = in[1];
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  int outFd = out[0], errFd = err[0];
  while (inFd >= 0 || outFd >= 0 || errFd >= 0) {
    // poll skips negative descriptors, so a closed stream can keep its slot.
    pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (inFd >= 0 && fds[0].revents) {
      ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
    for (int k : {1, 2}) {
      int& fd = k == 1 ? outFd : errFd;
      if (fd < 0 || !fds[k].revents) continue;
      char buf[4096];
      ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0) {
        (k == 1 ? result.out : result.err).append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal reports as shells do: signal 9 gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace relk::test
