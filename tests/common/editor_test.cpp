/*
 * Checks the keyboard input fields and notices by scripting the keys first, calling the function,
 * then reading back its result, the escape flag and the screen's characters and colours. The
 * program traits given to the harness decide trimming, digit limits, masks and blinking, so
 * several tests repeat one entry under different programs. Keys must be queued before the call:
 * when the script runs out, the terminal throws ScriptExhausted, which some tests use to look at a
 * field or notice that is still waiting.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "catmaint/traits.h"
#include "common/editor.h"
#include "common/screen.h"
#include "main/traits.h"
#include "tests/support/harness.h"
#include "utility/traits.h"

namespace relk {
namespace {

using test::Harness;
// The character drawn in each position of a field not yet filled. The cast gives it the same
// signed or unsigned value as the characters read back from the screen.
constexpr char kFree = static_cast<char>(176);

// A program whose system file chose the colour set.
struct ColourHarness : Harness {
  // The scheme is replaced after the base harness is built, so it must be set before the first
  // field is drawn.
  explicit ColourHarness(ProgramTraits traits) : Harness(std::move(traits)) {
    ctx.colours = ColourScheme::Colour();
  }
};

TEST(EditText, EnterKeepsTheDefaultAndRedrawsItInTheTextColour) {
  ColourHarness h(RelkTraits());
  h.terminal.Press(keys::kEnter);
  EXPECT_EQ(EditText(h.ctx, 5, 10, 1, "0"), "0");
  EXPECT_FALSE(h.ctx.escape);
  EXPECT_EQ(h.At(5, 10, 1), "0");
  EXPECT_EQ(h.Fg(5, 10), 15);
  EXPECT_EQ(h.Bg(5, 10), 1);  // background 9 shows as blue
}

TEST(EditText, DefaultIsHighlightedUntilTheFirstKey) {
  ColourHarness h(RelkTraits());
  h.terminal.Press(keys::kEscape);
  EXPECT_EQ(EditText(h.ctx, 5, 10, 3, "AB"), "AB");
  EXPECT_TRUE(h.ctx.escape);
  EXPECT_EQ(h.Bg(5, 10), 3);  // bright white on cyan
  EXPECT_EQ(h.Fg(5, 10), 15);

  // A plain harness keeps the monochrome scheme, so the same highlight appears on black.
  Harness mono(RelkTraits());
  mono.terminal.Press(keys::kEscape);
  EditText(mono.ctx, 5, 10, 3, "AB");
  EXPECT_EQ(mono.Bg(5, 10), 0);  // monochrome: bright white on black
  EXPECT_EQ(mono.Fg(5, 10), 15);
}

TEST(EditText, TypingReplacesTheDefault) {
  ColourHarness h(RelkTraits());
  h.terminal.Type("5\r");
  EXPECT_EQ(EditText(h.ctx, 5, 10, 1, "0"), "5");
}

TEST(EditText, FirstKeyBackspaceOrArrowDropsTheDefault) {
  // Neither key types a character, yet each ends the default as a first keystroke: all three
  // letters go, not just the last, and Enter then returns an empty text.
  for (const Key& first : {keys::kBackspace, keys::kUp}) {
    ColourHarness h(RelkTraits());
    h.terminal.Press(first);
    h.terminal.Press(keys::kEnter);
    EXPECT_EQ(EditText(h.ctx, 5, 10, 3, "ABC"), "");
    EXPECT_EQ(h.At(5, 10, 3), std::string(3, kFree));
    EXPECT_EQ(h.Fg(5, 10), 11);  // placeholder colour
  }
}

TEST(EnterText, WidthLimitsAndBackspace) {
  ColourHarness h(RelkTraits());
  h.terminal.Type("AB");
  h.terminal.Press(keys::kBackspace);
  h.terminal.Type("CDE\r");
  // With a width of 2, "AB" less the B leaves "A"; C fills the field, and D and E are ignored. The
  // cursor ends in column 3, just past the field.
  EXPECT_EQ(EnterText(h.ctx, 3, 1, 2), "AC");
  EXPECT_EQ(h.At(3, 1, 3), "AC ");
  EXPECT_EQ(h.con.Col(), 3);
}

TEST(EnterText, BackspaceRestoresThePlaceholder) {
  ColourHarness h(RelkTraits());
  h.terminal.Type("XY");
  h.terminal.Press(keys::kBackspace);
  h.terminal.Press(keys::kBackspace);
  h.terminal.Press(keys::kBackspace);  // nothing left: nothing happens
  h.terminal.Press(keys::kEnter);
  EXPECT_EQ(EnterText(h.ctx, 3, 5, 4), "");
  EXPECT_EQ(h.At(3, 5, 4), std::string(4, kFree));
  EXPECT_EQ(h.con.Col(), 5);
}

// The field covers columns 78 to 80, so once it is full the cursor has no column to its right.
// Backspace must still remove the C, not the B.
TEST(EnterText, BackspaceInAFieldEndingInTheLastColumn) {
  Harness h(RelkTraits());
  h.terminal.Type("ABC");
  h.terminal.Press(keys::kBackspace);
  h.terminal.Type("D\r");
  EXPECT_EQ(EnterText(h.ctx, 3, 78, 3), "ABD");
  EXPECT_EQ(h.At(3, 78, 3), "ABD");
  EXPECT_EQ(h.At(4, 1, 1), " ");  // nothing spills onto the next row
}

TEST(EnterText, TrimmingDependsOnTheProgram) {
  struct Case {
    ProgramTraits traits;
    const char* result;
  };
  // Utility and category maintenance strip the blanks at both ends, while the main program returns
  // the text exactly as typed.
  const Case cases[] = {
      {UtilityTraits(), "ABC"}, {CatMaintTraits(), "ABC"}, {RelkTraits(), "  ABC "}};
  for (const Case& c : cases) {
    Harness h(c.traits);
    h.terminal.Type("  ABC \r");
    EXPECT_EQ(EnterText(h.ctx, 1, 1, 10), c.result) << c.traits.name;
  }
}

// Arrows, control characters and bytes above the ASCII range are dropped without ending the entry
// or taking up room.
TEST(EnterText, IgnoresKeysOutsideThePrintableSet) {
  Harness h(RelkTraits());
  h.terminal.Press(keys::kLeft);
  h.terminal.Press(keys::kOther);
  h.terminal.Press("\x7f");
  h.terminal.Press("\xe9");
  h.terminal.Press("\t");
  h.terminal.Type("Z\r");
  EXPECT_EQ(EnterText(h.ctx, 1, 1, 5), "Z");
}

TEST(EditDecimal, UtilityFieldShowsMaskAndLimitsDigits) {
  ColourHarness h(UtilityTraits());
  h.terminal.Press(keys::kEnter);
  NumberResult r = EditDecimal(h.ctx, 4, 20, 9, 0.06, "###.#####");
  EXPECT_DOUBLE_EQ(r.value, 0.06);
  EXPECT_EQ(h.At(4, 20, 9), "  0.06000");

  ColourHarness t(UtilityTraits());
  t.terminal.Type("123456.7890\r");
  r = EditDecimal(t.ctx, 4, 20, 9, 0.06, "###.#####");
  // Five digits are accepted before the point, so the 6 is dropped; after ".789" the nine
  // positions are full and the 0 is dropped too.
  EXPECT_EQ(r.text, "12345.789");
  EXPECT_DOUBLE_EQ(r.value, 12345.789);
  // The mask has three places before the point and the value needs five, so the number is printed
  // in full behind a percent sign and runs past the nine columns.
  EXPECT_EQ(t.At(4, 20, 12), "%12345.78900");  // the caller's mask, too narrow
}

TEST(EditDecimal, HighlightedDefaultBeforeTheFirstKey) {
  ColourHarness h(UtilityTraits());
  h.terminal.Press(keys::kEscape);
  NumberResult r = EditDecimal(h.ctx, 4, 20, 9, 0.06, "###.#####");
  EXPECT_TRUE(h.ctx.escape);
  EXPECT_DOUBLE_EQ(r.value, 0.06);
  EXPECT_EQ(h.Bg(4, 22), 3);
}

TEST(EditDecimal, OnePointOnlyAndBackspaceFreesIt) {
  Harness h(UtilityTraits());
  h.terminal.Type("1.2.3\r");
  // The second point is ignored while the digits around it count, so "1.2.3" reads as 1.23.
  EXPECT_DOUBLE_EQ(EditDecimal(h.ctx, 1, 1, 9, 0, "###.##").value, 1.23);

  Harness b(UtilityTraits());
  b.terminal.Type(".");
  b.terminal.Press(keys::kBackspace);
  b.terminal.Type("7.5\r");
  EXPECT_DOUBLE_EQ(EditDecimal(b.ctx, 1, 1, 9, 0, "###.##").value, 7.5);
}

TEST(EditDecimal, CategoryMaintenanceFinishesWithItsOwnMask) {
  Harness h(CatMaintTraits());
  h.terminal.Type("1234567.5\r");  // six integer digits at most
  NumberResult r = EditDecimal(h.ctx, 2, 10, 11, 1, "######.####");
  EXPECT_DOUBLE_EQ(r.value, 123456.5);
  // The finished value is shown with two decimals although the caller's mask has four.
  EXPECT_EQ(h.At(2, 10, 9), "123456.50");  // the caller redraws the rest
}

TEST(EditDecimal, EscapeWhileTypingKeepsTheValueAndTheField) {
  Harness h(UtilityTraits());
  h.terminal.Type("42");
  h.terminal.Press(keys::kEscape);
  NumberResult r = EditDecimal(h.ctx, 1, 1, 9, 3.5, "###.##");
  EXPECT_TRUE(h.ctx.escape);
  EXPECT_DOUBLE_EQ(r.value, 3.5);
  // Escape returns the old 3.5 but leaves the typed digits on the screen, so a caller that wants
  // the old value shown must redraw it.
  EXPECT_EQ(h.At(1, 1, 3), std::string("42") + kFree);
}

// In the main program the width limits a narrow field, and six digits is the most in a wider one:
// 12345678 in eight columns gives 123456. The utility program takes all eight.
TEST(EditWhole, DigitLimitsPerProgram) {
  Harness relk(RelkTraits());
  relk.terminal.Type("12345\r");
  EXPECT_DOUBLE_EQ(EditWhole(relk.ctx, 1, 1, 4, 1, "####").value, 1234);
  EXPECT_EQ(relk.At(1, 1, 4), "1234");

  Harness wide(RelkTraits());
  wide.terminal.Type("12345678\r");
  EXPECT_DOUBLE_EQ(EditWhole(wide.ctx, 1, 1, 8, 1, "########").value, 123456);

  Harness util(UtilityTraits());
  util.terminal.Type("12345678\r");
  EXPECT_DOUBLE_EQ(EditWhole(util.ctx, 1, 1, 8, 1, "###").value, 12345678);
  EXPECT_EQ(util.At(1, 1, 8), "12345678");  // finished with "#" x width
}

TEST(EditWhole, LettersMinusAndBlanksAreIgnored) {
  Harness h(RelkTraits());
  h.terminal.Type("-a 7\r");
  // The minus sign is dropped, so a negative number cannot be typed here.
  EXPECT_DOUBLE_EQ(EditWhole(h.ctx, 1, 1, 4, 99, "####").value, 7);
}

TEST(EditWhole, EnterOnTheDefaultKeepsTheValue) {
  Harness h(RelkTraits());
  h.terminal.Press(keys::kEnter);
  NumberResult r = EditWhole(h.ctx, 1, 1, 4, 23, "####");
  EXPECT_DOUBLE_EQ(r.value, 23);
  EXPECT_EQ(h.At(1, 1, 4), "  23");
}

TEST(EditDecimal, ADamagedValueIsShownByNameAndEnterGivesZero) {
  std::string raw(8, '\xff');  // the bytes of a NaN, as a damaged record holds them
  double damaged;
  // The bytes are copied into the double because no ordinary literal gives this exact pattern.
  std::memcpy(&damaged, raw.data(), 8);
  Harness look(CatMaintTraits());
  // With no key queued the call throws after drawing the field, which leaves the default on the
  // screen to be checked.
  EXPECT_THROW(EditDecimal(look.ctx, 2, 10, 11, damaged, "######.####"), ScriptExhausted);
  EXPECT_EQ(look.At(2, 10, 11), "%NAN       ");

  Harness h(CatMaintTraits());
  h.terminal.Press(keys::kEnter);
  NumberResult r = EditDecimal(h.ctx, 2, 10, 11, damaged, "######.####");
  // Enter normally keeps the default, but a NaN is replaced by zero so that it cannot be passed
  // on.
  EXPECT_EQ(r.value, 0);
  EXPECT_EQ(h.At(2, 10, 11), "     0.0000");
}

TEST(EnterWhole, StartsEmptyAndShowsTheHashMask) {
  Harness h(CatMaintTraits());
  h.terminal.Type("50\r");
  EXPECT_DOUBLE_EQ(EnterWhole(h.ctx, 3, 3, 5), 50);
  EXPECT_EQ(h.At(3, 3, 5), "   50");
}

TEST(ShowField, BlanksTheFieldAndShowsTheText) {
  Harness h(RelkTraits());
  h.con.PrintAt(2, 1, "XXXXXXXX");
  ShowField(h.ctx, 2, 1, 6, "ab");
  // Only the six columns of the field are cleared; the two X characters beyond it must survive.
  EXPECT_EQ(h.At(2, 1, 8), "ab    XX");
}

TEST(WaitKey, OnlyEscapeSetsTheFlag) {
  Harness h(RelkTraits());
  h.terminal.Press(keys::kUp);
  h.terminal.Press(keys::kEscape);
  // Set beforehand to show that another key clears the flag, and does not merely leave it alone.
  h.ctx.escape = true;
  EXPECT_EQ(WaitKey(h.ctx), keys::kUp);
  EXPECT_FALSE(h.ctx.escape);
  WaitKey(h.ctx);
  EXPECT_TRUE(h.ctx.escape);
}

TEST(ShowNotice, CentredOnRowOneAndErasedAfterTheKey) {
  Harness h(CatMaintTraits());
  h.ctx.colours = ColourScheme::Colour();
  h.terminal.Press("x");
  h.terminal.Press("y");
  const std::string text = "RECORD NOT ON FILE ... key to CONTINUE";
  // The text has 38 characters, so it starts in column (80 - 38) / 2 = 21.
  int c = CentreColumn(text);
  ShowNotice(h.ctx, text);
  EXPECT_EQ(h.Row(1), std::string(80, ' '));
  EXPECT_EQ(h.terminal.Bells(), 1);
  ShowNotice(h.ctx, text);
  EXPECT_EQ(h.Row(1), std::string(80, ' '));
  EXPECT_EQ(c, 21);
}

TEST(ShowNotice, BlinksOnlyInCategoryMaintenance) {
  for (bool blink : {true, false}) {
    Harness h(blink ? CatMaintTraits() : UtilityTraits());
    // No key scripted: the screen is looked at while the notice waits.
    EXPECT_THROW(ShowNotice(h.ctx, "NOTICE"), ScriptExhausted);
    EXPECT_EQ(h.Blinks(1, CentreColumn("NOTICE")), blink);
    EXPECT_EQ(h.At(1, 37, 6), "NOTICE");
  }
}

}  // namespace
}  // namespace relk
