/*
 * Drives the three dialogues that choose what a report covers, by typing answers and checking the
 * returned ranges and the screen. They treat bad input differently: TransactionRangeScreen drops a
 * value out of range, CategoryRangeScreen moves it to the nearest permitted one, and
 * IdRangePrompts ignores an ID that would widen the range but lets start and end cross. The limits
 * come from the report context that Ranges fills in, plus a record count passed to the transaction
 * screen. An Escape at a prompt gives an empty result, while one inside a field of the two menu
 * screens just cancels that entry.
 */
#include <gtest/gtest.h>

#include "common/screen.h"
#include "main/print_ranges.h"
#include "main/traits.h"
#include "tests/support/harness.h"

namespace relk {
namespace {

using test::Harness;

// These limits are what the expected values below are measured against: 40 categories and IDs from
// B100 to M500, padded to 12 characters as the dialogues return them.
struct Ranges : Harness {
  Ranges() : Harness(RelkTraits()) {
    UseSettings(test::SampleSystemRecord());
    rc.today = "12/24/89";
    rc.categoryCount = 40;
    rc.customerCount = 5;
    rc.firstId = "B100        ";
    rc.lastId = "M500        ";
  }
  // Each answer is typed and ended with Enter.
  void Answer(std::initializer_list<std::string_view> answers) {
    // The keys are just queued here and are read when the dialogue runs, so all answers must be
    // given before the call.
    for (std::string_view a : answers) {
      terminal.Type(a);
      terminal.Press(keys::kEnter);
    }
  }
  ReportContext rc;
};

TEST(TransactionRanges, ScreenShowsDefaults) {
  Ranges h;
  // Choosing 0 at once ends the dialogue with every range still at its default.
  h.Answer({"0"});
  // The 10 is the number of records; it becomes the default end and the highest record number
  // accepted.
  auto r = TransactionRangeScreen(h.ctx, h.rc, 10);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->startRecord, 1);
  EXPECT_EQ(r->endRecord, 10);
  EXPECT_EQ(r->startId, "B100        ");
  EXPECT_EQ(r->endId, "M500        ");
  EXPECT_EQ(r->startSummary, 1);
  EXPECT_EQ(r->endSummary, 23);
  EXPECT_EQ(r->startCategory, 1);
  EXPECT_EQ(r->endCategory, 40);

  EXPECT_EQ(h.At(5, 24, 31), "SELECT TRANSACTION PRINT RANGES");
  EXPECT_EQ(h.Fg(5, 24), h.ctx.colours.heading);
  // The frame around the menu is checked by character code at some of its cells, since these
  // characters lie outside ASCII.
  EXPECT_EQ(h.con.At(6, 19).ch, 220);
  EXPECT_EQ(h.con.At(6, 61).ch, 220);
  EXPECT_EQ(h.con.At(17, 19).ch, 223);
  EXPECT_EQ(h.con.At(10, 19).ch, 221);
  EXPECT_EQ(h.con.At(10, 61).ch, 222);
  // Each menu line runs from column 21 to 59. Numbers are right-aligned in the last four columns,
  // 56 to 59, and IDs fill the last twelve, 48 to 59.
  EXPECT_EQ(h.At(8, 21, 39), "1 - Starting Record No:               1");
  EXPECT_EQ(h.At(9, 21, 39), "2 - Ending Record No:                10");
  EXPECT_EQ(h.At(10, 21, 39), "3 - Starting Customer:     B100        ");
  EXPECT_EQ(h.At(10, 48, 12), "B100        ");
  EXPECT_EQ(h.At(11, 21, 11), "4 - Ending ");
  EXPECT_EQ(h.At(11, 48, 12), "M500        ");
  EXPECT_EQ(h.At(12, 21, 31), "5 - Starting Summary Category: ");
  EXPECT_EQ(h.At(12, 56, 4), "   1");
  EXPECT_EQ(h.At(13, 56, 4), "  23");
  EXPECT_EQ(h.At(14, 21, 39), "7 - Starting Transaction Category:    1");
  EXPECT_EQ(h.At(15, 21, 39), "8 - Ending Transaction Category:     40");
  EXPECT_EQ(h.Fg(15, 59), h.ctx.colours.text);
  EXPECT_EQ(h.At(18, 25, 27), "Line to Change (0 = DONE): ");
}

// Each case: the answers typed, then what the ranges must hold.
struct DropCase {
  const char* name;
  std::vector<std::string_view> answers;
  // The cases fill this in by position: records, IDs, summary categories, transaction categories,
  // each as start and then end.
  PrintRanges expected;
};

// A new value is tested against the limits and against the other end as it stands at that moment,
// so order matters: with the end already at 5, a start of 6 is dropped and the range stays 1 to 5.
// A dropped value leaves the old one in place without a message.
TEST(TransactionRanges, OutOfRangeValuesAreDroppedSilently) {
  const std::string b = "B100        ", m = "M500        ";
  // In "00005" the field takes four digits, so the value is 0, which is below the start and
  // dropped. The backspace case erases the 0 that the prompt offers; an empty answer then asks
  // again instead of ending the dialogue.
  const DropCase cases[] = {
      {"start 0", {"1", "0"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"start above end", {"1", "11"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"start inside", {"1", "4"}, {4, 10, b, m, 1, 23, 1, 40}},
      {"end then start above it", {"2", "5", "1", "6"}, {1, 5, b, m, 1, 23, 1, 40}},
      {"end above the record count", {"2", "11"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"end below start", {"1", "3", "2", "2"}, {3, 10, b, m, 1, 23, 1, 40}},
      {"summary end 24", {"6", "24"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"summary end below start", {"5", "7", "6", "5"}, {1, 10, b, m, 7, 23, 1, 40}},
      {"summary start 0", {"5", "0"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"category end above count", {"8", "41"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"category range narrowed", {"7", "3", "8", "5"}, {1, 10, b, m, 1, 23, 3, 5}},
      {"a fifth digit is ignored", {"2", "00005"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"start ID in capitals", {"3", "c2"}, {1, 10, "C2          ", m, 1, 23, 1, 40}},
      {"start ID below the first", {"3", "A"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"start ID above the end", {"3", "N"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"end ID above the last", {"4", "Z"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"end ID narrowed", {"4", "k"}, {1, 10, b, "K           ", 1, 23, 1, 40}},
      {"end ID below start", {"3", "D", "4", "C"}, {1, 10, "D           ", m, 1, 23, 1, 40}},
      {"end ID equal to the last", {"4", "M500"}, {1, 10, b, m, 1, 23, 1, 40}},
      {"line 9 asks again", {"9", "x", "1", "2"}, {2, 10, b, m, 1, 23, 1, 40}},
      {"empty answer asks again", {"\b", "1", "2"}, {2, 10, b, m, 1, 23, 1, 40}},
  };
  for (const DropCase& c : cases) {
    Ranges h;
    for (std::string_view a : c.answers) h.Answer({a});
    // Ends the dialogue after the case's own answers; without it the next read would find the
    // script empty.
    h.Answer({"0"});
    auto r = TransactionRangeScreen(h.ctx, h.rc, 10);
    ASSERT_TRUE(r) << c.name;
    const PrintRanges& e = c.expected;
    EXPECT_EQ(r->startRecord, e.startRecord) << c.name;
    EXPECT_EQ(r->endRecord, e.endRecord) << c.name;
    EXPECT_EQ(r->startId, e.startId) << c.name;
    EXPECT_EQ(r->endId, e.endId) << c.name;
    EXPECT_EQ(r->startSummary, e.startSummary) << c.name;
    EXPECT_EQ(r->endSummary, e.endSummary) << c.name;
    EXPECT_EQ(r->startCategory, e.startCategory) << c.name;
    EXPECT_EQ(r->endCategory, e.endCategory) << c.name;
    // Keys left over would mean that the dialogue ended early or asked for fewer answers than the
    // case gives.
    EXPECT_TRUE(h.terminal.ScriptDone()) << c.name;
  }
}

TEST(TransactionRanges, RedrawsValuesAfterAChange) {
  Ranges h;
  // Both changes are accepted, so their lines must show the new values in the same columns as the
  // defaults, and the ID in capitals.
  h.Answer({"2", "7", "3", "d"});
  h.terminal.Press(keys::kEnter);  // Enter at the prompt keeps "0": done
  ASSERT_TRUE(TransactionRangeScreen(h.ctx, h.rc, 10));
  EXPECT_EQ(h.At(9, 56, 4), "   7");
  EXPECT_EQ(h.At(10, 48, 12), "D           ");
}

TEST(TransactionRanges, EscapeInAFieldKeepsTheLineAndGoesOn) {
  Ranges h;
  h.Answer({"1"});
  // 5 lies within 1 to 10 and would have been accepted, so it is the Escape that keeps the start
  // at 1.
  h.terminal.Type("5");
  h.terminal.Press(keys::kEscape);
  h.Answer({"3"});
  h.terminal.Type("X");
  h.terminal.Press(keys::kEscape);
  h.Answer({"0"});
  auto r = TransactionRangeScreen(h.ctx, h.rc, 10);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->startRecord, 1);
  EXPECT_EQ(r->startId, "B100        ");
}

TEST(TransactionRanges, EscapeAtThePromptAbandons) {
  Ranges h;
  // The start of 3 was accepted, but Escape at the prompt gives up the whole dialogue, that change
  // included. The context's escape flag is set as well.
  h.Answer({"1", "3"});
  h.terminal.Press(keys::kEscape);
  EXPECT_FALSE(TransactionRangeScreen(h.ctx, h.rc, 10));
  EXPECT_TRUE(h.ctx.escape);
}

TEST(TransactionRanges, IdsCompareWithTheirInnerBlanks) {
  // "B 5" sorts below "B100" because the blank (32) is below "1" (49).
  Ranges h;
  h.Answer({"3", "b 5", "0"});
  auto r = TransactionRangeScreen(h.ctx, h.rc, 10);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->startId, "B100        ");
  EXPECT_FALSE(IdInRange("B 5         ", r->startId, r->endId));
  // "5" sorts above "1", so B5 lies above B100. The short forms here also show that an ID need not
  // be padded for the test: M500 equals the padded end, whereas M5000 has a "0" where the end has
  // a blank and so lies above it.
  EXPECT_TRUE(IdInRange("B5", r->startId, r->endId));
  EXPECT_TRUE(IdInRange("M500", r->startId, r->endId));
  EXPECT_FALSE(IdInRange("M5000", r->startId, r->endId));
}

struct CategoryCase {
  const char* name;
  int count;
  // An empty list leaves just the closing 0, which shows the values the screen opens with.
  std::vector<std::string_view> answers;
  int start, end;
};

// The value just entered is brought within 1 and the count, and if the ends then cross, the end is
// moved to the start: 10 and then 3 gives 10 to 10, and a start of 8 over an end of 5 gives 8 to
// 8. With a count of 0 the upper limit wins over the lower, so both become 0.
TEST(CategoryRanges, OutOfRangeValuesAreCorrected) {
  const CategoryCase cases[] = {
      {"defaults", 40, {}, 1, 40},
      {"start 0 becomes 1", 40, {"1", "0"}, 1, 40},
      {"end 500 becomes the count", 40, {"2", "500"}, 1, 40},
      {"end below start becomes start", 40, {"1", "10", "2", "3"}, 10, 10},
      {"start above count becomes the count, end follows", 40, {"1", "77"}, 40, 40},
      {"start above end pushes the end", 40, {"2", "5", "1", "8"}, 8, 8},
      {"inside", 40, {"1", "3", "2", "5"}, 3, 5},
      {"empty file opens at 1 to 0", 0, {}, 1, 0},
      {"empty file: any change gives 0 and 0", 0, {"2", "0"}, 0, 0},
      {"answer 3 asks again", 40, {"3", "a", "\b", "1", "2"}, 2, 40},
  };
  for (const CategoryCase& c : cases) {
    Ranges h;
    h.rc.categoryCount = c.count;
    for (std::string_view a : c.answers) h.Answer({a});
    h.Answer({"0"});
    auto r = CategoryRangeScreen(h.ctx, h.rc);
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->first, c.start) << c.name;
    EXPECT_EQ(r->second, c.end) << c.name;
    EXPECT_TRUE(h.terminal.ScriptDone()) << c.name;
  }
}

TEST(CategoryRanges, ScreenAndRedraw) {
  Ranges h;
  h.Answer({"2", "500", "0"});
  ASSERT_TRUE(CategoryRangeScreen(h.ctx, h.rc));
  EXPECT_EQ(h.At(7, 20, 39), "SELECT TRANSACTION CATEGORY PRINT RANGE");
  EXPECT_EQ(h.At(9, 20, 39), "1 - Starting Transaction Category     1");
  // The line shows the corrected 40, not the 500 that was typed.
  EXPECT_EQ(h.At(10, 20, 39), "2 - Ending Transaction Category      40");
  EXPECT_EQ(h.At(12, 24, 28), "(Line to Change (0 = DONE): ");
  EXPECT_EQ(h.Fg(10, 58), h.ctx.colours.text);
}

TEST(CategoryRanges, EscapeInTheFieldChangesNothingAndAtThePromptAbandons) {
  Ranges h;
  h.rc.categoryCount = 0;
  h.Answer({"1"});
  h.terminal.Type("7");
  h.terminal.Press(keys::kEscape);
  h.Answer({"0"});
  auto r = CategoryRangeScreen(h.ctx, h.rc);
  ASSERT_TRUE(r);
  // With no categories a finished entry would have turned the range into 0 and 0, as in the table
  // above. That it is still 1 to 0 shows that Escape skipped the correction too.
  EXPECT_EQ(*r, std::pair(1, 0));

  Ranges g;
  g.Answer({"1", "5"});
  g.terminal.Press(keys::kEscape);
  // The accepted start of 5 is lost with the rest once the prompt is left by Escape.
  EXPECT_FALSE(CategoryRangeScreen(g.ctx, g.rc));
}

struct IdCase {
  const char* name;
  // An empty string stands for Enter alone, which keeps the offered ID.
  std::string_view start, end;
  std::string expectedStart, expectedEnd;
};

// The start is held against the first ID and the end against the last, but not against each other:
// X is not below B100 and C is not above M500, so both stand. Equal IDs change nothing. Answers
// come back in capitals, padded or cut to 12 characters.
TEST(IdPrompts, EnteredIdsOnlyNarrow) {
  const IdCase cases[] = {
      {"defaults kept", "", "", "B100        ", "M500        "},
      {"start below the first is ignored", "A", "Z", "B100        ", "M500        "},
      {"narrowed, capitals", "c", "k9", "C           ", "K9          "},
      {"start above end is kept: nothing listed", "X", "C", "X           ", "C           "},
      {"equal to the ends", "B100", "M500", "B100        ", "M500        "},
      {"cut to 12", "C12345678901234", "", "C12345678901", "M500        "},
  };
  for (const IdCase& c : cases) {
    Ranges h;
    for (std::string_view a : {c.start, c.end}) {
      // Without typed characters the Enter below accepts the default.
      if (!a.empty()) h.terminal.Type(a);
      h.terminal.Press(keys::kEnter);
    }
    auto r = IdRangePrompts(h.ctx, h.rc);
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->first, c.expectedStart) << c.name;
    EXPECT_EQ(r->second, c.expectedEnd) << c.name;
  }
}

TEST(IdPrompts, PromptsAndTheAnswerShownInCapitals) {
  Ranges h;
  h.Answer({"abc", ""});
  ASSERT_TRUE(IdRangePrompts(h.ctx, h.rc));
  // The typed "abc" is drawn again as the stored value, in capitals and padded to 12, from column
  // 29. Enter alone leaves the default ID on the second line.
  EXPECT_EQ(h.At(7, 10, 31), "Starting Customer: ABC         ");
  EXPECT_EQ(h.Fg(7, 29), h.ctx.colours.text);
  EXPECT_EQ(h.At(8, 10, 29), "Ending Customer: M500        ");
}

TEST(IdPrompts, EscapeAtEitherPromptAbandons) {
  Ranges h;
  h.terminal.Press(keys::kEscape);
  EXPECT_FALSE(IdRangePrompts(h.ctx, h.rc));
  Ranges g;
  // A valid start has been given, yet Escape at the end prompt returns nothing instead of half a
  // range.
  g.Answer({"C"});
  g.terminal.Press(keys::kEscape);
  EXPECT_FALSE(IdRangePrompts(g.ctx, g.rc));
}

}  // namespace
}  // namespace relk
