// RELKUTL3: the utility program's start, its menu and its way back to RELK.
#pragma once

#include <string_view>

#include "common/context.h"

namespace relk {

// The start checks of RELK.SYS, then the UTILITY MENU until the user leaves
// it, which hands over to RELK.
void RunUtility(Context& ctx);

// The UTILITY MENU loop (the start has been done); it holds the lock on
// the data folder while it runs.
[[noreturn]] void UtilityMenu(Context& ctx);

// Starts another program of the system with this program's disk prompt.
[[noreturn]] void UtilityHandOver(Context& ctx, std::string_view module);

}  // namespace relk
