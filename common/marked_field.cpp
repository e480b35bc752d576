/*
 * Fills the field's whole width with character 176 before handing the same position to EditText,
 * whose result is returned; the cursor variant only supplies the current row and column.
 */
#include "common/marked_field.h"

#include "common/editor.h"
#include "common/screen.h"

namespace relk {

std::string EditMarked(Context& ctx, int row, int col, int width, std::string_view defaultText) {
  UsePlaceholder(ctx);
  ctx.con.PrintAt(row, col, std::string(static_cast<size_t>(width), static_cast<char>(176)));
  return EditText(ctx, row, col, width, defaultText);
}

std::string EditMarkedAtCursor(Context& ctx, int width, std::string_view defaultText) {
  return EditMarked(ctx, ctx.con.Row(), ctx.con.Col(), width, defaultText);
}

}  // namespace relk
