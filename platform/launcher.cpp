/*
 * Turns a module name into an exec of this process, so a return from Start means failure.
 */
#include "platform/launcher.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace relk {

HostLauncher::HostLauncher(std::function<void()> beforeExec, std::function<void()> afterFailure)
    : beforeExec_(std::move(beforeExec)), afterFailure_(std::move(afterFailure)) {}

bool HostLauncher::Start(std::string_view module) {
  std::string name(module);
  // Only plain module names are started; they never carry a path.
  if (name.empty() || name.find('/') != std::string::npos) return false;
  std::error_code ec;
  // When this link cannot be read, sibling stays empty and only the execvp search is left.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path sibling = ec ? std::filesystem::path() : self.parent_path() / name;
  if (beforeExec_) beforeExec_();
  char* argv[] = {name.data(), nullptr};
  if (!sibling.empty() && ::access(sibling.c_str(), X_OK) == 0) ::execv(sibling.c_str(), argv);
  ::execvp(name.c_str(), argv);
  // Reached only once execvp has failed; a refused name returns before either callback runs.
  if (afterFailure_) afterFailure_();
  return false;
}

}  // namespace relk
