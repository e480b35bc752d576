/*
 * Tables of inputs and expected results pin down how numbers and dates become text and how typed
 * text becomes a number. Rounding differs by function, and the tables keep the differences apart:
 * money goes half away from zero with a small margin, a mask goes by the exact stored value, and
 * whole numbers and centring go half to even. Many rows sit on an edge, such as a tie, a width
 * just exceeded or an input without digits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/numbers.h"
#include "common/screen.h"

namespace relk {
namespace {

// The margin lifts 0.285 and 1.015, stored just below the half, but is too small for 2.675.
// FormatMask has no such margin and shows 0.285 as 0.28.
TEST(RoundToCents, HalvesAwayFromZeroWithTheSmallMargin) {
  struct Case {
    double in;
    double out;
  };
  const Case cases[] = {{0.285, 0.29},   {-0.285, -0.29},  {0.125, 0.13},    {2.675, 2.67},
                        {0.004999, 0.0}, {19.999, 20.0},   {0.999, 1.0},     {1.015, 1.02},
                        {0.0, 0.0},      {-19.999, -20.0}, {123.454, 123.45}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundToCents(c.in), c.out) << c.in;
}

// The minus takes up a place of the mask, and a zero before the point gives way to it: -0.5 under
// #.## is -.50. Width is judged after rounding, so 99999.999 overflows five places as %100000.00.
TEST(FormatMask, AlignsRoundsAndOverflows) {
  struct Case {
    double value;
    const char* mask;
    const char* text;
  };
  const Case cases[] = {
      {123.4, "######.##", "   123.40"},
      {0.06, "###.#####", "  0.06000"},
      {0.08, "#.######", "0.080000"},
      {37, "####", "  37"},
      {100, "##.##", "%100.00"},
      {-12.5, "#######.##", "    -12.50"},
      {-25, "#####.##", "  -25.00"},
      {0, "####", "   0"},
      {0, "######.##", "     0.00"},
      {0.125, "#.##", "0.13"},
      {-0.125, "##.##", "-0.13"},
      {-0.5, "#.##", "-.50"},
      {99999.999, "#####.##", "%100000.00"},
      {-1234, "###", "%-1234"},
      {12345, "#####", "12345"},
      {2.5, "##", " 3"},
      {-0.004, "###.##", "  0.00"},
      {1e6, "##########", "   1000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatMask(c.value, c.mask), c.text) << c.value << " " << c.mask;
}

// A blank holds the place of the sign. Sixteen digits at most hide the tail of 0.1 + 0.2, which is
// stored as 0.30000000000000004.
TEST(NumberText, ShortestDigitsWithLeadingBlankOrSign) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{5, " 5"},
                        {0.06, " .06"},
                        {-12.5, "-12.5"},
                        {0, " 0"},
                        {100.5, " 100.5"},
                        {0.1 + 0.2, " .3"},
                        {-0.5, "-.5"},
                        {1000000, " 1000000"},
                        {123456.789, " 123456.789"},
                        {1.0 / 3, " .3333333333333333"},
                        {0.0001, " .0001"}};
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  // NumberDigits drops the leading blank but keeps a minus.
  EXPECT_EQ(NumberDigits(0.06), ".06");
  EXPECT_EQ(NumberDigits(-3), "-3");
}

TEST(NumberText, SinglesUseSevenDigits) {
  EXPECT_EQ(NumberTextSingle(0.1f), " .1");
  EXPECT_EQ(NumberTextSingle(5.0f), " 5");
  EXPECT_EQ(NumberTextSingle(1.0f / 3), " .3333333");
  EXPECT_EQ(NumberTextSingle(-250.0f), "-250");
}

// A double or single of a damaged record can hold an infinity or a NaN:
// it is named, in the overflow form under a mask, and nothing runs off.
TEST(NumberText, ValuesThatAreNoNumberAreNamed) {
  struct Case {
    double value;
    const char* text;
    const char* masked;
  };
  const Case cases[] = {
      {NAN, " NAN", "%NAN"}, {INFINITY, " INF", "%INF"}, {-INFINITY, "-INF", "%-INF"}};
  // The cast to float keeps NaN and infinity, so one expected text serves both widths.
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text);
    EXPECT_EQ(NumberTextSingle(static_cast<float>(c.value)), c.text);
    for (const char* mask : {"####", "######.##", "#.######"})
      EXPECT_EQ(FormatMask(c.value, mask), c.masked) << mask;
  }
  EXPECT_EQ(NumberDigits(INFINITY), "INF");
}

// Reading stops at the first character that does not fit, such as a second point. A blank after
// the sign leaves no digits, which counts as 0.
TEST(NumericValue, ReadsSignDigitsAndOnePoint) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {".06", 0.06}, {"", 0},    {"  12abc", 12}, {"-1.5", -1.5}, {"1.2.3", 1.2},
      {"abc", 0},    {"   ", 0}, {"+7", 7},       {"- 5", 0},     {"00120.50", 120.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
}

TEST(RealToInt, HalvesToEvenWithinSixteenBits) {
  EXPECT_EQ(RealToInt(14.5), 14);
  EXPECT_EQ(RealToInt(25.5), 26);
  EXPECT_EQ(RealToInt(-2.5), -2);
  EXPECT_EQ(RealToInt(32767.4), 32767);
  // The range applies to the rounded value: 32767.4 comes down to 32767, but this tie goes to the
  // even 32768, one too many.
  EXPECT_FALSE(RealToInt(32767.5).has_value());
  EXPECT_FALSE(RealToInt(-40000).has_value());
  EXPECT_FALSE(RealToInt(NAN).has_value());
}

// Only A puts the month first here; B and even the unknown X put the day first. Stored dates are
// year, month, day, with blanks around them ignored.
TEST(Dates, TodayAndStoredDatesInBothFormats) {
  EXPECT_EQ(TodayText(Date{1989, 12, 24}, 'A'), "12/24/89");
  EXPECT_EQ(TodayText(Date{1989, 12, 24}, 'B'), "24/12/89");
  EXPECT_EQ(TodayText(Date{1990, 3, 5}, 'B'), "05/03/90");
  EXPECT_EQ(TodayText(Date{2026, 1, 2}, 'X'), "02/01/26");
  EXPECT_EQ(DateText("891231  ", 'A'), "12/31/89");
  EXPECT_EQ(DateText("891231  ", 'B'), "31/12/89");
  EXPECT_EQ(DateText(" 900105 ", 'A'), "01/05/90");
}

// Length 51 gives 14.5 and so column 14, while 29 gives 25.5 and so 26. A full line of 80 gives 0,
// not 1.
TEST(CentreColumn, FortyLessHalfTheLengthHalvesToEven) {
  struct Case {
    size_t length;
    int column;
  };
  const Case cases[] = {{0, 40}, {51, 14}, {29, 26}, {12, 34}, {47, 16}, {30, 25}, {80, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CentreColumn(std::string(c.length, 'x')), c.column) << c.length;
}

}  // namespace
}  // namespace relk
