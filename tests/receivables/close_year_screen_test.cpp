// The close of the year through option 7: the question, the year, the
// category totals cleared or kept, the files afterwards and the list on
// the printer stream; refused when the year was closed or transactions
// are posted and not billed.
#include <gtest/gtest.h>

#include "common/summary_file.h"
#include "common/transcat_file.h"
#include "receivables/year_end.h"
#include "tests/receivables/billing_screen_fixture.h"
#include "tests/receivables/screen_cells.h"

namespace relk {
namespace {

using test::Answer;
using test::Billing;
using test::kEnter;

// Opens the close of the year from the receivables menu; the tests append the answers to its
// questions in the order they are asked. Every RunTo types its keys from the menu again, so a
// later question is reached by repeating the earlier answers, while the data files carry over from
// one run to the next within a harness. The checks then read the screen by row, column and length,
// and the files by their bytes.
const std::string kClose = "7" + kEnter;

TEST(CloseYearScreen, QuestionsAndDefaults) {
  Billing h;
  // The billing comes first because the year offered as the default further down is taken from it.
  h.RunTo(Billing::Bill());
  h.RunTo(kClose);
  EXPECT_EQ(h.At(2, 33, 14), "CLOSE THE YEAR");
  EXPECT_EQ(h.At(6, 5, 58), "This clears the year-to-date figures. Continue (Y or N): N");
  // "N" (the default) leaves everything as it was.
  const std::string before = h.Data("CUSTOMER.MAS") + h.Data("RELK.SUM");
  // Enter alone accepts the N shown, which leads back to the menu without asking for a year.
  h.RunTo(kClose + kEnter);
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
  EXPECT_EQ(h.Data("CUSTOMER.MAS") + h.Data("RELK.SUM"), before);

  // The year of the last billing as the default.
  h.RunTo(kClose + Answer("Y"));
  EXPECT_EQ(h.At(8, 5, 17), "Year to Close: 89") << h.Dump();
  h.RunTo(kClose + Answer("Y") + kEnter);
  EXPECT_EQ(h.At(10, 5, 42), "Also Clear the Category Totals (Y or N): N");
  h.RunTo(kClose + Answer("Y") + kEnter + kEnter);
  EXPECT_EQ(h.At(12, 5, 39), "Print the Year-to-Date List (Y or N): Y");
}

// Runs the same close twice, differing only in the answer about the category totals, so whatever
// differs between the passes is due to that answer.
TEST(CloseYearScreen, ClosedWithAndWithoutTheCategoryTotals) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear);
    Billing h;
    h.RunTo(Billing::Bill());
    const std::string sum = h.Data("RELK.SUM");
    const std::string cats = h.Data("TRANS.CAT");
    const SummaryTable summaryBefore = LoadSummaryTable(h.fs, "DATA\\SUMMARY.CAT");
    // Drops whatever the billing printed, so that the printer can be compared with the
    // year-to-date list alone.
    h.printer.Clear();
    h.RunTo(kClose + Answer("Y") + kEnter + Answer(clear ? "Y" : "N") + kEnter + " ");
    EXPECT_EQ(TrimBlanks(h.Notice()),
              "Year 89 Closed; the List Is in YTD89.STM ... key to CONTINUE")
        << h.Dump();
    // The old year's figures are kept byte for byte under two names before RELK.SUM itself is
    // cleared to zero bytes.
    EXPECT_EQ(h.Data("RELK89.SUM"), sum);
    EXPECT_EQ(h.Data("YTD89.BSM"), sum);
    EXPECT_EQ(h.Data("RELK.SUM"), std::string(184, '\0'));
    EXPECT_EQ(h.printer.Bytes(), h.Data("YTD89.STM"));
    EXPECT_NE(h.printer.Bytes().find("DUNN"), std::string::npos);
    const std::string customers = h.Data("CUSTOMER.MAS");
    // Steps through whole 302-byte customer records; the failure message gives the record's index
    // counted from 0.
    for (size_t at = 0; at + 302 <= customers.size(); at += 302)
      EXPECT_EQ(test::AmountsOf(customers.substr(at, 302)).ytd, 0) << at / 302;

    const SummaryTable summary = LoadSummaryTable(h.fs, "DATA\\SUMMARY.CAT");
    // Guards against an empty proof: if all summary amounts were zero before the close, clearing
    // and keeping them would look the same.
    bool anyBefore = false;
    for (size_t i = 0; i < summary.size(); ++i) {
      anyBefore = anyBefore || summaryBefore[i].SUMAMOUNT != 0;
      // The status must survive in both passes; only the amount depends on the answer. Entry i is
      // category i + 1.
      EXPECT_EQ(summary[i].SUMSTATUS, summaryBefore[i].SUMSTATUS) << i + 1;
      EXPECT_EQ(summary[i].SUMAMOUNT, clear ? 0 : summaryBefore[i].SUMAMOUNT) << i + 1;
    }
    EXPECT_TRUE(anyBefore);
    if (!clear) {
      EXPECT_EQ(h.Data("TRANS.CAT"), cats);
    } else {
      const std::string after = h.Data("TRANS.CAT");
      // Equal sizes are required before the loop, which cuts the old file at the same 201-byte
      // offsets as the new one.
      ASSERT_EQ(after.size(), cats.size());
      for (size_t at = 0; at < after.size(); at += 201) {
        TransCatRecord c = DecodeTransCat(after.substr(at, 201));
        EXPECT_EQ(c.TOTAL, 0);
        EXPECT_EQ(c.QUANTITY, 0);
        EXPECT_EQ(c.USED, 0);
        // The title stands for the category's own definition: clearing resets the running figures
        // and keeps the record.
        EXPECT_EQ(c.TITLE, DecodeTransCat(cats.substr(at, 201)).TITLE);
      }
    }
  }
}

TEST(CloseYearScreen, RefusedWhenClosedOrPostedAndNotBilled) {
  // The year closed already.
  {
    Billing h;
    h.RunTo(Billing::Bill());
    // A file of this name is enough to count the year as closed, even with contents that are no
    // summary.
    h.PutData("RELK89.SUM", "closed");
    const std::string sum = h.Data("RELK.SUM");
    h.RunTo(kClose + Answer("Y") + kEnter);
    // The expected wording comes from CheckCloseYear itself, so the screen must show the model's
    // message and the test holds no second copy of it.
    CloseCheck check = CheckCloseYear(h.fs, "DATA\\", "89");
    ASSERT_EQ(check.refusal, CloseRefusal::kClosed);
    EXPECT_TRUE(test::Told(h, check.message)) << h.Dump();
    h.RunTo(kClose + Answer("Y") + kEnter + " ");
    EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
    EXPECT_EQ(h.Data("RELK.SUM"), sum);
    // The earlier closing file must not be overwritten by the refused attempt.
    EXPECT_EQ(h.Data("RELK89.SUM"), "closed");
  }
  // Transactions posted since the billing.
  {
    Billing h;
    h.PutData("FEB.TRN", test::FileOf(std::vector<test::Trn>{
                             {.tid = "DUNN", .transid = 1, .total = 5, .summaryno = 10}}));
    // Posts FEB.TRN through option 3 and ends back at the menu, so the keys of the close can
    // follow in the same run.
    const std::string post = "3" + kEnter + Answer("FEB") + Answer("N") + Answer("Y") + " ";
    h.RunTo(post + kClose + Answer("Y") + kEnter);
    CloseCheck check = CheckCloseYear(h.fs, "DATA\\", "89");
    ASSERT_EQ(check.refusal, CloseRefusal::kLogNotEmpty);
    EXPECT_TRUE(test::Told(h, check.message)) << h.Dump();
    // The refusal has to come before any file of the closed year is written.
    EXPECT_FALSE(h.HasData("RELK89.SUM"));
  }
  // Not two digits: asked again.
  Billing h;
  // A single digit is refused with the model's message; after a key the same question stands again
  // instead of the menu.
  h.RunTo(kClose + Answer("Y") + Answer("8"));
  EXPECT_EQ(TrimBlanks(h.Notice()),
            CheckCloseYear(h.fs, "DATA\\", "8").message + " ... key to CONTINUE");
  h.RunTo(kClose + Answer("Y") + Answer("8") + " ");
  EXPECT_EQ(h.At(8, 5, 15), "Year to Close: ");
}

// A refused year is a row-1 notice; the key after it draws the screen again
// with the answer taken before, and the year is asked again with its
// default over the field.
TEST(CloseYearScreen, ARefusedYearIsANoticeAndTheScreenIsDrawnAgain) {
  for (const std::string typed : {"8", "8X", "A"}) {
    SCOPED_TRACE(typed);
    Billing h;
    h.RunTo(Billing::Bill());
    const std::string keys = kClose + Answer("Y") + Answer(typed);
    h.RunTo(keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), "The Year Is Two Digits ... key to CONTINUE") << h.Dump();
    h.RunTo(keys + " ");
    EXPECT_EQ(TrimBlanks(h.Notice()), "");
    EXPECT_EQ(TrimBlanks(h.Row(2)), "CLOSE THE YEAR");
    const std::vector<std::string> rows = {
        "This clears the year-to-date figures. Continue (Y or N): Y", "Year to Close: 89"};
    EXPECT_EQ(test::RowsBelowTheTitle(h), rows) << h.Dump();
  }
}

}  // namespace
}  // namespace relk
