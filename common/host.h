// Running a program on the host: the real terminal, printer, files in the
// current directory, the system clock and the hand-over by exec.
#pragma once

#include <functional>

#include "common/context.h"

namespace relk {

// Builds the host context, runs the program and returns its exit status;
// the terminal is restored on every way out.
int RunOnHost(ProgramTraits traits, const std::function<void(Context&)>& program);

}  // namespace relk
