// A text field with a default that shows its width before the first key:
// the free positions (character 176) across the whole field, the default
// highlighted over the first of them, as free entry shows an empty field.
#pragma once

#include <string>
#include <string_view>

#include "common/context.h"

namespace relk {

// EditText with the field's free positions drawn first.
std::string EditMarked(Context& ctx, int row, int col, int width, std::string_view defaultText);
// The same at the cursor.
std::string EditMarkedAtCursor(Context& ctx, int width, std::string_view defaultText);

}  // namespace relk
