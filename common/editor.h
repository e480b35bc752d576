// The field input editors: every answer typed in any program goes through
// them. A field is a run of cells on one row; free positions show character
// 176; a default is shown highlighted and is accepted whole with Enter or
// replaced by typing. Escape is reported through ctx.escape.
#pragma once

#include <string>
#include <string_view>

#include "common/codec.h"
#include "common/context.h"

namespace relk {

struct NumberResult {
  double value;             // the new value; the previous one after Escape
  std::string text;         // the text typed (or the default's digits)
  bool minusTyped = false;  // a "-" was typed (and, like every other key, ignored)
  bool asked = false;       // EditWholeOrAsk: "?" was typed; value is the previous one
};

std::string EnterText(Context& ctx, int row, int col, int width);
std::string EditText(Context& ctx, int row, int col, int width, std::string_view defaultText);
std::string EditTextAtCursor(Context& ctx, int width, std::string_view defaultText);
NumberResult EditWhole(Context& ctx, int row, int col, int width, double current,
                       std::string_view mask);
// EditWhole where "?", as the first key or while typing, ends the entry
// with asked set and the previous value: the caller offers a list.
NumberResult EditWholeOrAsk(Context& ctx, int row, int col, int width, double current,
                            std::string_view mask);
NumberResult EditDecimal(Context& ctx, int row, int col, int width, double current,
                         std::string_view mask);
double EnterWhole(Context& ctx, int row, int col, int width);
// EnterWhole that also gives the digits as typed (callers that store them).
NumberResult EnterWholeEntry(Context& ctx, int row, int col, int width);
// Blanks the field and shows the text in the text colour; heading colour after.
void ShowField(Context& ctx, int row, int col, int width, std::string_view text);

}  // namespace relk
