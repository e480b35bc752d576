// The reports menu (main menu option 4).
#pragma once

#include "common/context.h"

namespace relk {

// Runs the reports menu until it is left. Returns true when the main menu
// must be drawn again (the reports menu was shown), false when there was
// nothing to show and the main menu just asks again.
bool ReportsMenu(Context& ctx);

}  // namespace relk
