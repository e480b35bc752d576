#include "common/host.h"

#include <cstdio>
#include <string>

#include "platform/terminal_curses.h"

namespace relk {

int RunOnHost(ProgramTraits traits, const std::function<void(Context&)>& program) {
  std::string problem;
  std::unique_ptr<CursesTerminal> terminal = CursesTerminal::Open(&problem);
  if (!terminal) {
    std::fprintf(stderr, "%s: %s\n", traits.name.c_str(), problem.c_str());
    return 1;
  }
  Console console(*terminal);
  std::unique_ptr<Printer> printer = MakeHostPrinter();
  FileSystem files;
  HostClock clock;
  HostLauncher launcher([&] { terminal->Suspend(); }, [&] { terminal->Resume(); });
  Context ctx(console, *printer, files, clock, launcher, std::move(traits));
  try {
    program(ctx);
    return 0;
  } catch (const ProgramExit& e) {
    return e.status;
  } catch (const Interrupted& e) {
    return 128 + e.signal;
  }
}

}  // namespace relk
