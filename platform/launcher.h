// Program hand-over: the running program is replaced by a sibling program
// of the system, named by its module name (RELK, RELKTCM3, ...).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace relk {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Replaces the running program by the module. Returns only when it could
  // not be started (false), or, in a test, true to say it would have been.
  virtual bool Start(std::string_view module) = 0;
};

// Looks for an executable of the module's name in the directory of the
// running program, then on the search path, and replaces this process with
// it, without a shell. beforeExec runs first (it restores the terminal);
// afterFailure runs when the start failed (it takes the terminal back).
class HostLauncher : public Launcher {
 public:
  HostLauncher(std::function<void()> beforeExec, std::function<void()> afterFailure);
  bool Start(std::string_view module) override;

 private:
  std::function<void()> beforeExec_;
  std::function<void()> afterFailure_;
};

}  // namespace relk
