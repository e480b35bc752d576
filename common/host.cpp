/*
 * Runs a program's function on the real terminal and turns the way it ends into an exit status.
 * The command line is settled first, so --help, --version and a wrong argument are answered
 * without opening the terminal. A ProgramExit or Interrupted thrown anywhere inside the program
 * ends up in RunOnHost.
 */
#include "common/host.h"

#include <cstdio>
#include <optional>
#include <string>

#include "platform/terminal_curses.h"

#ifndef RELK_VERSION
#define RELK_VERSION "unknown"
#endif

namespace relk {

std::optional<int> HandleCommandLine(int argc, const char* const* argv, const ProgramInfo& info) {
  if (argc <= 1) return std::nullopt;
  const std::string arg = argv[1];
  const std::string name(info.name);
  if (argc == 2 && (arg == "--help" || arg == "-h")) {
    std::printf(
        "Usage: %s [--help | --version]\n"
        "%.*s\n\n"
        "%.*s\n\n"
        "Options:\n"
        "  --help     show this text and end\n"
        "  --version  show the version and end\n\n"
        "The manual page %s(1) says more.\n",
        name.c_str(), static_cast<int>(info.purpose.size()), info.purpose.data(),
        static_cast<int>(info.usage.size()), info.usage.data(), name.c_str());
    // Flushing here lets a failed write, such as to a full disk, show in the status.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc == 2 && arg == "--version") {
    std::printf("%s %s\n", name.c_str(), RELK_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!arg.empty() && arg[0] == '-') {
    std::fprintf(stderr, "%s: unknown option %s\n", name.c_str(), arg.c_str());
  } else {
    std::fprintf(stderr, "%s: takes no arguments (%s)\n", name.c_str(), arg.c_str());
  }
  std::fprintf(stderr, "Try '%s --help'.\n", name.c_str());
  return 2;
}

int RunOnHost(int argc, char** argv, const ProgramInfo& info, ProgramTraits traits,
              const std::function<void(Context&)>& program) {
  if (std::optional<int> status = HandleCommandLine(argc, argv, info)) return *status;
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
  // Both callbacks refer to terminal, which is declared earlier and so outlives the launcher.
  HostLauncher launcher([&] { terminal->Suspend(); }, [&] { terminal->Resume(); });
  // The traits are moved away here; nothing below may read them.
  Context ctx(console, *printer, files, clock, launcher, std::move(traits));
  try {
    program(ctx);
    return 0;
  } catch (const ProgramExit& e) {
    return e.status;
  } catch (const Interrupted& e) {
    // The shell's convention for an end by signal: SIGINT, number 2, gives 130.
    return 128 + e.signal;
  }
}

}  // namespace relk
