// Reprinting statements of an earlier billing: the statement file, the
// range, and exactly those statements on the printer stream again.
#include <gtest/gtest.h>

#include "receivables/billing.h"
#include "tests/receivables/billing_screen_fixture.h"

namespace relk {
namespace {

using test::Answer;
using test::Billing;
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
  // A statement file that is not there: the picker's message.
  h.RunTo("5" + kEnter + Answer("NOSUCH"));
  EXPECT_TRUE(h.OnScreen("Not Found")) << h.Dump();
}

}  // namespace
}  // namespace relk
