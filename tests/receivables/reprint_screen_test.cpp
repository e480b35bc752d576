// Reprinting statements of an earlier billing: the statement file, the
// range, and exactly those statements on the printer stream again.
#include <gtest/gtest.h>

#include "receivables/billing.h"
#include "tests/receivables/billing_screen_fixture.h"
#include "tests/receivables/screen_cells.h"

namespace relk {
namespace {

using test::Answer;
using test::Billing;
using test::Free;
using test::kEnter;

TEST(ReprintScreen, RangeOfStatementsPrintedUnchanged) {
  Billing h;
  h.RunTo(Billing::Bill());
  const std::string stm = h.Data("DEC89.STM");
  h.printer.Clear();

  const std::string reprint = "5" + kEnter + Answer("DEC89");
  h.RunTo(reprint);
  EXPECT_EQ(h.At(2, 31, 18), "REPRINT STATEMENTS") << h.Dump();
  EXPECT_EQ(h.At(4, 36, 9), "DEC89.STM");
  EXPECT_EQ(h.At(8, 5, 23), "From Statement Number: ");

  h.RunTo(reprint + Answer("2"));
  EXPECT_EQ(h.At(10, 5, 25), "To Statement Number:    2");  // the first as default
  h.printer.Clear();
  h.RunTo(reprint + Answer("2") + Answer("3") + " " + " ");
  ReprintResult expected = ReprintStatements(h.fs, "DATA\\DEC89.STM", 2, 3);
  ASSERT_TRUE(expected.ok);
  EXPECT_EQ(h.printer.Bytes(), expected.bytes);
  EXPECT_FALSE(expected.bytes.empty());
  // BAKER's and DUNN's statements, not ACME's; a part of the file as it is.
  EXPECT_NE(h.printer.Bytes().find("Baker Farms"), std::string::npos);
  EXPECT_NE(h.printer.Bytes().find("Dunn & Sons"), std::string::npos);
  EXPECT_EQ(h.printer.Bytes().find("Acme Hardware"), std::string::npos);
  EXPECT_NE(stm.find(h.printer.Bytes()), std::string::npos);
  EXPECT_EQ(h.Data("DEC89.STM"), stm);
}

// A statement file is text, not records: the statements of a billing of
// any size (here more than 32 767 bytes) open for a reprint.
TEST(ReprintScreen, LargeStatementFileOpens) {
  Billing h;
  h.RunTo(Billing::Bill());
  const std::string stm = h.Data("DEC89.STM");
  std::string big;
  while (big.size() <= 40000) big += stm;
  h.PutData("BIG.STM", big);
  h.printer.Clear();
  h.RunTo("5" + kEnter + Answer("BIG") + Answer("2") + Answer("3") + " " + " ");
  EXPECT_FALSE(h.OnScreen("File Too Large")) << h.Dump();
  ReprintResult expected = ReprintStatements(h.fs, "DATA\\BIG.STM", 2, 3);
  ASSERT_TRUE(expected.ok);
  EXPECT_FALSE(expected.bytes.empty());
  EXPECT_EQ(h.printer.Bytes(), expected.bytes);
}

TEST(ReprintScreen, RefusedRangesPrintNothing) {
  Billing h;
  h.RunTo(Billing::Bill());
  h.printer.Clear();
  const std::string reprint = "5" + kEnter + Answer("DEC89");
  struct Case {
    std::string keys, notice;
  } cases[] = {
      {Answer("0"), "A Statement Number Is 1 or More, Digits Only"},
      {Answer("A"), "A Statement Number Is 1 or More, Digits Only"},
      {Answer("3") + Answer("2"), "The Last Number Is Below the First"},
      {Answer("7") + Answer("9"), "No Statement Numbered 7 to 9 in DEC89.STM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    h.RunTo(reprint + c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), c.notice + " ... key to CONTINUE");
    EXPECT_TRUE(h.printer.Bytes().empty());
  }
  // A statement file that is not there: the picker's notice.
  h.RunTo("5" + kEnter + Answer("NOSUCH"));
  EXPECT_TRUE(h.OnScreen("Not Found")) << h.Dump();
}

// A refused number is a row-1 notice; the key after it draws the screen
// again with the numbers taken, and the number is asked again in an empty
// field (its default only).
TEST(ReprintScreen, ARefusedNumberIsANoticeAndTheScreenIsDrawnAgain) {
  const std::string reprint = "5" + kEnter + Answer("DEC89");
  const std::string digitsOnly = "A Statement Number Is 1 or More, Digits Only ... key to CONTINUE";
  struct Case {
    const char* name;
    std::string keys;  // up to the refusal
    std::string notice;
    std::vector<std::string> rows;  // after the key
  };
  const Case cases[] = {
      {"first not a number",
       Answer("1X"),
       digitsOnly,
       {"DEC89.STM", "From Statement Number:  " + Free(6)}},
      {"first zero",
       Answer("000"),
       digitsOnly,
       {"DEC89.STM", "From Statement Number:  " + Free(6)}},
      {"last not a number",
       Answer("2") + Answer("ABCDEF"),
       digitsOnly,
       {"DEC89.STM", "From Statement Number:  2", "To Statement Number:    2" + Free(5)}},
      {"last below the first",
       Answer("3") + Answer("2"),
       "The Last Number Is Below the First ... key to CONTINUE",
       {"DEC89.STM", "From Statement Number:  3", "To Statement Number:    3" + Free(5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Billing h;
    h.RunTo(Billing::Bill());
    h.printer.Clear();
    h.RunTo(reprint + c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), c.notice) << h.Dump();
    h.RunTo(reprint + c.keys + " ");
    EXPECT_EQ(TrimBlanks(h.Notice()), "");
    EXPECT_EQ(TrimBlanks(h.Row(2)), "REPRINT STATEMENTS");
    EXPECT_EQ(test::RowsBelowTheTitle(h), c.rows) << h.Dump();
    EXPECT_TRUE(h.printer.Bytes().empty());
  }
  // Asked again, the range is taken and printed.
  Billing h;
  h.RunTo(Billing::Bill());
  h.printer.Clear();
  h.RunTo(reprint + Answer("3") + Answer("2") + " " + Answer("3") + " " + " ");
  ReprintResult expected = ReprintStatements(h.fs, "DATA\\DEC89.STM", 3, 3);
  ASSERT_TRUE(expected.ok);
  EXPECT_FALSE(expected.bytes.empty());
  EXPECT_EQ(h.printer.Bytes(), expected.bytes);
}

TEST(ReprintScreen, NumbersShowTheirWidthBeforeTheFirstKey) {
  Billing h;
  h.RunTo(Billing::Bill());
  const std::string reprint = "5" + kEnter + Answer("DEC89");
  h.RunTo(reprint);
  EXPECT_EQ(h.At(8, 29, 6), Free(6)) << h.Dump();
  h.RunTo(reprint + Answer("12"));
  EXPECT_EQ(h.At(10, 29, 6), "12" + Free(4)) << h.Dump();
}

}  // namespace
}  // namespace relk
