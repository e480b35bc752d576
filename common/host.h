// Running a program on the host: the command line, then the real terminal,
// printer, files in the current directory, the system clock and the
// hand-over by exec.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "common/context.h"

namespace relk {

// What a program says about itself on --help and --version.
struct ProgramInfo {
  std::string_view name;     // RELK, RELKTCM3, ...
  std::string_view purpose;  // one line
  std::string_view usage;    // how it is started and what it works on, a few lines
};

// --help or --version: the text on standard output and status 0; another
// argument: a message on standard error and status 2. nullopt when the
// program is to run.
std::optional<int> HandleCommandLine(int argc, const char* const* argv, const ProgramInfo& info);

// Handles the command line; then builds the host context, runs the program
// and returns its exit status; the terminal is restored on every way out.
int RunOnHost(int argc, char** argv, const ProgramInfo& info, ProgramTraits traits,
              const std::function<void(Context&)>& program);

}  // namespace relk
