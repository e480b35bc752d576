// The sign-on screen with the main menu, and the menu loop.
#pragma once

#include "common/context.h"

namespace relk {

// Draws the whole sign-on screen and main menu.
void DrawSignOn(Context& ctx);
// The main menu loop: hands over, enters the reports menu, or ends the program.
[[noreturn]] void MainMenu(Context& ctx);

}  // namespace relk
