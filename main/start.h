// RELK's start: the system file test and load, the message for a missing
// system file, and the hand-over to the other programs.
#pragma once

#include <string_view>

#include "common/context.h"

namespace relk {

// The whole program: start sequence, then the main menu until it ends.
void RunRelk(Context& ctx);

// Starts another program of the system by module name; one disk prompt and
// one retry. Does not return.
[[noreturn]] void RelkHandOver(Context& ctx, std::string_view module);

}  // namespace relk
