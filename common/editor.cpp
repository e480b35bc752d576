/*
 * Reads text and numbers typed into a field on one screen row, key by key. A Field holds the place
 * and the text so far and keeps the screen in step with it, while free entry and numeric entry
 * decide what each key does to it. The edit functions first show the current value and wait for
 * one key: Escape keeps the value, Enter takes it, and otherwise (save for a "?" that asks for a
 * list) the field is emptied and that key is handled as the first one typed. Callers learn of
 * Escape from ctx.escape, not from the value.
 */
#include "common/editor.h"

#include "common/numbers.h"
#include "common/screen.h"

namespace relk {
namespace {

constexpr char kFree = static_cast<char>(176);

// The range ends at 126, so the letters of code page 437 from 128 up are not taken by free entry.
bool IsPrintable(const Key& k) {
  unsigned char c = static_cast<unsigned char>(k[0]);
  return c >= 32 && c <= 126;
}
// An empty key becomes '\0', so callers can compare the result without testing for emptiness
// first.
char First(const Key& k) {
  return k.empty() ? '\0' : k[0];
}

// The state of a field while the user types.
struct Field {
  Context& ctx;
  int row;
  int col;
  int width;
  std::string result;
  bool minusTyped = false;  // numeric entry: a "-" key came and was ignored

  // Free entry begins with the row of free positions.
  void Open() {
    UsePlaceholder(ctx);
    ctx.con.PrintAt(row, col, std::string(static_cast<size_t>(width), kFree));
    ctx.con.Locate(row, col);
    ctx.con.ShowCursor(true);
    // A field built by an edit function still holds the default; from here on only typed
    // characters count.
    result.clear();
    UseText(ctx);
  }
  // Prints at the cursor, which must stand just after the last character, and does not check for
  // room: the key handlers do that before calling.
  void Append(char c) {
    result.push_back(c);
    ctx.con.Print(std::string(1, c));
  }
  void Backspace() {
    if (result.empty()) return;
    // The cell of the last character typed (the cursor has wrapped to the
    // next row when the field ends in column 80).
    int c = col + static_cast<int>(result.size()) - 1;
    // With col 10 and "ABC" typed, c is 12, the cell of the "C".
    ctx.con.Locate(row, c);
    UsePlaceholder(ctx);
    ctx.con.Print(std::string(1, kFree));
    // Printing the mark moved the cursor on; it goes back so that the next character lands in the
    // freed cell.
    ctx.con.Locate(row, c);
    UseText(ctx);
    result.pop_back();
  }
  // Clears the marks of free positions over the current width and leaves the cursor at the field's
  // start; result is kept.
  void Blank() {
    UseText(ctx);
    ctx.con.PrintAt(row, col, std::string(static_cast<size_t>(width), ' '));
    ctx.con.Locate(row, col);
  }
};

// One key of free entry: Escape and Enter finish, Backspace takes the last
// character back, a printable key is added while the field has room.
// Returns true when entry finishes.
bool FreeKey(Context& ctx, Field& f, const Key& k) {
  char c = First(k);
  if (c == keys::kEscapeChar) {
    ctx.escape = true;
    return true;
  }
  if (c == keys::kEnterChar) return true;
  if (c == keys::kBackspaceChar) {
    f.Backspace();
  } else if (IsPrintable(k) && static_cast<int>(f.result.size()) < f.width) {
    f.Append(c);
  }
  return false;
}

// Runs after Escape as well, when the text is whatever had been typed by then.
std::string FinishText(Context& ctx, const std::string& result) {
  return ctx.traits.entryTrims ? TrimBlanks(result) : result;
}

// first is a key the caller has already read, or null when entry starts with the next key.
std::string FreeEntry(Context& ctx, Field& f, const Key* first) {
  if (first && FreeKey(ctx, f, *first)) return FinishText(ctx, f.result);
  for (;;) {
    Key k = ctx.con.ReadKey();
    if (FreeKey(ctx, f, k)) return FinishText(ctx, f.result);
  }
}

// Numeric entry: digits (and one point for decimal fields) within the
// limits. Returns false when it ended with Escape.
struct NumericRules {
  bool decimal;
  int maxIntDigits;   // digits taken while no point has been typed
  bool asks = false;  // "?" ends the entry asking for a list
};

// Where numeric entry stands after a key.
enum class EntryState { kGoingOn, kFinished, kEscaped, kAsked };

// Keys that do not fit the rules are dropped without ending the entry. On Escape or "?" the text
// typed so far stays in f.result for the caller.
EntryState NumericEntry(Context& ctx, Field& f, const NumericRules& rules, const Key* first) {
  bool point = false;
  auto handle = [&](const Key& k) {
    char c = First(k);
    if (c == keys::kEscapeChar) {
      ctx.escape = true;
      return EntryState::kEscaped;
    }
    if (c == keys::kEnterChar) return EntryState::kFinished;
    if (c == '?' && rules.asks) return EntryState::kAsked;
    int count = static_cast<int>(f.result.size());
    if (c == keys::kBackspaceChar) {
      // Taking the point back allows another one and puts the limit on whole digits in force
      // again.
      if (count > 0 && f.result.back() == '.') point = false;
      f.Backspace();
    } else if (c >= '0' && c <= '9') {
      // With width 8 and maxIntDigits 5, a sixth digit after "12345" is ignored, but after
      // "12345." digits are taken until the text has 8 characters, the point included.
      if (count < f.width && (point || count < rules.maxIntDigits)) f.Append(c);
    } else if (c == '.' && rules.decimal && !point && count < f.width) {
      point = true;
      f.Append(c);
    } else if (c == '-') {
      f.minusTyped = true;
    }
    return EntryState::kGoingOn;
  };
  EntryState state = first ? handle(*first) : EntryState::kGoingOn;
  while (state == EntryState::kGoingOn) state = handle(ctx.con.ReadKey());
  return state;
}

// EditWhole and EditDecimal share everything but the rules and masks.
NumberResult EditNumber(Context& ctx, int row, int col, int width, double current,
                        std::string_view mask, const NumericRules& rules, int typingWidth,
                        const std::string& finishMask) {
  std::string d = NumberDigits(current);
  ctx.con.Color(ctx.colours.text, ctx.colours.highlight);
  ctx.con.PrintAt(row, col, std::string(static_cast<size_t>(width), ' '));
  ctx.con.PrintAt(row, col, FormatMask(current, mask));
  ctx.con.Locate(row, col);
  ctx.con.ShowCursor(true);
  Key k = WaitKey(ctx);
  if (ctx.escape) return {current, d};
  Field f{ctx, row, col, width, d};
  if (First(k) == keys::kEnterChar) {
    // The value accepted with Enter is read back from the digits, so it agrees with the text
    // returned beside it.
    double v = NumericValue(d);
    f.Blank();
    ctx.con.PrintAt(row, col, FormatMask(v, mask));
    return {v, d};
  }
  if (First(k) == '?' && rules.asks) return {current, d, false, true};
  // The highlighted default covered the caller's width; typing may have a width of its own, and
  // Open and Blank work on that one from here.
  f.width = typingWidth;
  f.Open();
  // k was read while the default was showing and is the first key of the new entry; without
  // passing it on, the first digit would be lost.
  const EntryState end = NumericEntry(ctx, f, rules, &k);
  // Escape and "?" leave before the field is blanked and the value printed, so the typed text is
  // still on the screen.
  if (end != EntryState::kFinished)
    return {current, f.result, f.minusTyped, end == EntryState::kAsked};
  double v = NumericValue(f.result);
  f.Blank();
  ctx.con.PrintAt(row, col, FormatMask(v, finishMask));
  return {v, TrimBlanks(f.result), f.minusTyped};
}

}  // namespace

std::string EnterText(Context& ctx, int row, int col, int width) {
  // Key handling only sets this flag, so one left from an earlier field would look like an Escape
  // here.
  ctx.escape = false;
  Field f{ctx, row, col, width, ""};
  f.Open();
  return FreeEntry(ctx, f, nullptr);
}

std::string EditText(Context& ctx, int row, int col, int width, std::string_view defaultText) {
  ctx.con.Color(ctx.colours.text, ctx.colours.highlight);
  ctx.con.PrintAt(row, col, defaultText);
  ctx.con.Locate(row, col);
  ctx.con.ShowCursor(true);
  Key k = WaitKey(ctx);
  if (ctx.escape) return std::string(defaultText);
  Field f{ctx, row, col, width, std::string(defaultText)};
  if (First(k) == keys::kEnterChar) {
    // Blank puts the cursor back at the field's start, where the default is then printed. The
    // default is returned as given, without the trimming that typed text may get.
    f.Blank();
    ctx.con.Print(defaultText);
    return f.result;
  }
  f.Open();
  return FreeEntry(ctx, f, &k);
}

std::string EditTextAtCursor(Context& ctx, int width, std::string_view defaultText) {
  return EditText(ctx, ctx.con.Row(), ctx.con.Col(), width, defaultText);
}

NumberResult EditWhole(Context& ctx, int row, int col, int width, double current,
                       std::string_view mask) {
  const ProgramTraits& t = ctx.traits;
  // A program's limit of 0 means none beyond the width, and a larger limit is cut to it: 6 in a
  // field of width 4 gives 4.
  int maxDigits = t.wholeMaxDigits > 0 ? std::min(t.wholeMaxDigits, width) : width;
  std::string finish = t.wholeFinishesWithCallerMask ? std::string(mask) : HashMask(width);
  return EditNumber(ctx, row, col, width, current, mask, {false, maxDigits}, width, finish);
}

NumberResult EditDecimal(Context& ctx, int row, int col, int width, double current,
                         std::string_view mask) {
  const ProgramTraits& t = ctx.traits;
  // A typing width set by the program replaces the caller's, and decimalIntDigits limits only the
  // digits before the point.
  int typing = t.decimalTypingWidth > 0 ? t.decimalTypingWidth : width;
  std::string finish = t.decimalFinishMask.empty() ? std::string(mask) : t.decimalFinishMask;
  return EditNumber(ctx, row, col, width, current, mask, {true, t.decimalIntDigits}, typing,
                    finish);
}

NumberResult EditWholeOrAsk(Context& ctx, int row, int col, int width, double current,
                            std::string_view mask) {
  const ProgramTraits& t = ctx.traits;
  int maxDigits = t.wholeMaxDigits > 0 ? std::min(t.wholeMaxDigits, width) : width;
  std::string finish = t.wholeFinishesWithCallerMask ? std::string(mask) : HashMask(width);
  // Differs from EditWhole only in the third rule, which lets "?" end the entry.
  return EditNumber(ctx, row, col, width, current, mask, {false, maxDigits, true}, width, finish);
}

// After Escape this gives 0, so ctx.escape has to be checked before the value is used.
double EnterWhole(Context& ctx, int row, int col, int width) {
  return EnterWholeEntry(ctx, row, col, width).value;
}

NumberResult EnterWholeEntry(Context& ctx, int row, int col, int width) {
  ctx.escape = false;
  Field f{ctx, row, col, width, ""};
  f.Open();
  if (NumericEntry(ctx, f, {false, width}, nullptr) != EntryState::kFinished) return {0, f.result};
  double v = NumericValue(f.result);
  f.Blank();
  ctx.con.PrintAt(row, col, FormatMask(v, HashMask(width)));
  return {v, f.result};
}

// The text is printed uncut, so it must fit the width. The blanks take the colour set by the
// caller, the text its own.
void ShowField(Context& ctx, int row, int col, int width, std::string_view text) {
  ctx.con.PrintAt(row, col, std::string(static_cast<size_t>(width), ' '));
  ctx.con.Locate(row, col);
  UseText(ctx);
  ctx.con.Print(text);
  UseHeading(ctx);
}

}  // namespace relk
