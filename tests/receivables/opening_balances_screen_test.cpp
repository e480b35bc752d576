// Opening balances through their screen.
#include <gtest/gtest.h>

#include "tests/receivables/receivables_fixture.h"

namespace relk {
namespace {

using test::AmountsOf;
using test::Answer;
using test::kEnter;
using test::kEsc;
using test::Receivables;

// Types opening balances into option 8's own screen and checks what it shows, stores and prints.
// Each customer is a run of answers ending with the question that takes the entry; entries then
// wait together, with their count and control total, until an empty ID brings up the save
// question. Y there writes them and prints the control list, while N or Escape leads to a second
// question before they are dropped. Key strings start from option 8 each time, so a test can stop
// at one question and later run past it.
TEST(ReceivablesOpening, TwoCustomersSavedTogetherWithTheControlList) {
  Receivables h;
  const std::string cats = h.Data("TRANS.CAT");
  const std::string summary = h.Data("SUMMARY.CAT");
  const std::string dunn = Answer("DUNN") + Answer("20") + Answer("-5.25") + Answer("300") +
                           Answer("50") + Answer("777") + Answer("12/01/89") + kEnter;
  const std::string baker =
      Answer("BAKER") + kEnter + Answer("10") + kEnter + kEnter + kEnter + kEnter + kEnter;
  h.RunTo("8" + kEnter + dunn + baker + kEnter);
  EXPECT_TRUE(h.OnScreen("2 Entered   Control Total: 24.75")) << h.Dump();
  EXPECT_TRUE(h.OnScreen("Save These Opening Balances (Y or N): N"));

  h.RunToRelk("8" + kEnter + dunn + baker + kEnter + Answer("Y") + " " + kEsc);
  test::CustAmounts d = AmountsOf(h.Record("CUSTOMER.MAS", 302, 4));
  EXPECT_EQ(d.pastdue, 20);
  EXPECT_EQ(d.balance, -5.25);
  EXPECT_EQ(d.ytd, 300);
  EXPECT_EQ(d.lastamt, 50);
  EXPECT_EQ(d.ckno, "777    ");
  EXPECT_EQ(d.ckdate, "12/01/89");
  EXPECT_EQ(d.charges, 0);
  EXPECT_EQ(d.payments, 0);
  test::CustAmounts b = AmountsOf(h.Record("CUSTOMER.MAS", 302, 2));
  EXPECT_EQ(b.balance, 10);
  EXPECT_EQ(b.Owed(), 10);
  // Nothing else changes.
  EXPECT_EQ(h.Record("CUSTOMER.MAS", 302, 1), test::StandardCustomers()[0].Bytes());
  EXPECT_EQ(h.Data("TRANS.CAT"), cats);
  EXPECT_EQ(h.Data("SUMMARY.CAT"), summary);
  EXPECT_FALSE(h.HasData("POSTING.LOG"));
  // The control list on the printer, with its total.
  const std::string& list = h.printer.Bytes();
  EXPECT_EQ(list.rfind("OPENING BALANCES CONTROL LIST\r\n", 0), 0u) << list;
  EXPECT_NE(list.find("DUNN"), std::string::npos);
  EXPECT_NE(list.find("CONTROL TOTAL (2)"), std::string::npos);
  EXPECT_NE(list.find("24.75\r\n"), std::string::npos);
  EXPECT_EQ(list.back(), '\f');
}

// Each case stops at the notice its last answer brings up, before a key dismisses it. The customer
// file is compared there too, as a refusal must write nothing.
TEST(ReceivablesOpening, RefusedCustomersAndAnswers) {
  struct Case {
    const char* name;
    std::string keys;
    std::string notice;
  };
  // The bare Enters after the ID choose the field under test: one passes Past Due and reaches
  // Balance, four reach the check number and five the check date. In the "entered twice" case the
  // first DUNN is not saved yet, so the second has to be found among the waiting entries.
  const Case cases[] = {
      {"has amounts", Answer("ACME"), "This Customer Has Amounts Already ... key to CONTINUE"},
      {"entered twice",
       Answer("DUNN") + Answer("1") + kEnter + kEnter + kEnter + kEnter + kEnter + kEnter +
           Answer("DUNN"),
       "This Customer Is Entered Already ... key to CONTINUE"},
      {"not an amount", Answer("DUNN") + kEnter + Answer("1-2"),
       "Not an Amount ... key to CONTINUE"},
      {"check number", Answer("DUNN") + kEnter + kEnter + kEnter + kEnter + Answer("12X"),
       "A Check Number Is Digits Only ... key to CONTINUE"},
      {"date", Answer("DUNN") + kEnter + kEnter + kEnter + kEnter + kEnter + Answer("12/32/89"),
       "Not a Valid Date ... key to CONTINUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so one case's files cannot affect the next.
    Receivables h;
    const std::string customers = h.Data("CUSTOMER.MAS");
    h.RunTo("8" + kEnter + c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), c.notice) << h.Dump();
    EXPECT_EQ(h.Data("CUSTOMER.MAS"), customers);
  }
  // Saying no, and yes to dropping them, writes nothing and prints nothing.
  Receivables h;
  const std::string customers = h.Data("CUSTOMER.MAS");
  // After the 5, six Enters finish the entry and take it, the seventh is the empty ID, and the
  // eighth answers N to saving. Y then confirms the drop.
  h.RunToRelk("8" + kEnter + Answer("DUNN") + Answer("5") + kEnter + kEnter + kEnter + kEnter +
              kEnter + kEnter + kEnter + kEnter + Answer("Y") + kEsc);
  EXPECT_EQ(h.Data("CUSTOMER.MAS"), customers);
  EXPECT_EQ(h.printer.Bytes(), "");
}

// The free positions of a field, as the screen shows them before a key.
std::string Free(int n) {
  // 176 is above 127, outside the range of a signed char, hence the explicit cast.
  return std::string(static_cast<size_t>(n), static_cast<char>(176));
}

// DUNN's amounts typed up to the question that takes them, and taken.
const std::string kDunnTaken =
    Answer("DUNN") + Answer("5") + kEnter + kEnter + kEnter + kEnter + kEnter + kEnter;

TEST(ReceivablesOpening, NoOrEscapeAtSaveAsksBeforeDroppingTheEntries) {
  // The last Enter is the empty ID, so these keys end at the save question with one entry waiting.
  const std::string toSave = "8" + kEnter + kDunnTaken + kEnter;
  // Enter takes the default N, so both ways of declining go through the same checks.
  for (const std::string& no : {kEnter, kEsc}) {
    SCOPED_TRACE(no == kEnter ? "N" : "Escape");
    Receivables h;
    const std::string customers = h.Data("CUSTOMER.MAS");
    h.RunTo(toSave + no);
    // The discard question takes the save question's place at row 17, column 5, so reading that
    // spot tells which one is being asked.
    EXPECT_EQ(h.At(17, 5, 37), "Discard 1 Opening Balance (Y or N): N") << h.Dump();
    EXPECT_EQ(h.Data("CUSTOMER.MAS"), customers);
    // Escape: the save question again, the entry kept.
    h.RunTo(toSave + no + kEsc);
    EXPECT_EQ(h.At(17, 5, 39), "Save These Opening Balances (Y or N): N") << h.Dump();
    EXPECT_TRUE(h.OnScreen("1 Entered   Control Total: 5.00"));
    // "N" (the default): back to the IDs, the entry kept, to enter more;
    // an empty ID comes back to the save question.
    h.RunTo(toSave + no + kEnter);
    EXPECT_TRUE(h.OnScreen("1 Entered   Control Total: 5.00")) << h.Dump();
    // The count line shows at the save question as well, so only the missing question proves that
    // the screen is back at the IDs.
    EXPECT_FALSE(h.OnScreen("Save These Opening Balances"));
    h.RunTo(toSave + no + kEnter + kEnter);
    EXPECT_EQ(h.At(17, 5, 39), "Save These Opening Balances (Y or N): N") << h.Dump();
    // Y after the Escape shows that the entry was really kept and not just still displayed.
    h.RunToRelk(toSave + no + kEsc + Answer("Y") + " " + kEsc);
    EXPECT_EQ(AmountsOf(h.Record("CUSTOMER.MAS", 302, 4)).pastdue, 5);
    // Another one entered after "N" is saved with the first.
    Receivables more;
    // This needs its own harness: DUNN has amounts in the first one by now and would be refused.
    // After BAKER's 7, six Enters finish the entry and the seventh is the empty ID.
    more.RunToRelk(toSave + no + kEnter + Answer("BAKER") + Answer("7") + kEnter + kEnter + kEnter +
                   kEnter + kEnter + kEnter + kEnter + Answer("Y") + " " + kEsc);
    EXPECT_EQ(AmountsOf(more.Record("CUSTOMER.MAS", 302, 4)).pastdue, 5);
    EXPECT_EQ(AmountsOf(more.Record("CUSTOMER.MAS", 302, 2)).pastdue, 7);
    // "Y" drops them: nothing written.
    Receivables dropped;
    // No blank before Escape here, unlike the runs that save.
    dropped.RunToRelk(toSave + no + Answer("Y") + kEsc);
    EXPECT_EQ(dropped.Data("CUSTOMER.MAS"), customers);
  }
}

TEST(ReceivablesOpening, ARefusedAnswerRedrawsTheScreenWithTheAnswersTaken) {
  // A check number with a letter: its typing goes, the customer and the
  // amounts before it stay, the field is offered again with its width.
  Receivables h;
  h.RunTo("8" + kEnter + Answer("DUNN") + Answer("5") + Answer("-2") + kEnter + kEnter +
          Answer("12X4567"));
  EXPECT_EQ(TrimBlanks(h.Notice()), "A Check Number Is Digits Only ... key to CONTINUE");
  // The same keys with one more, the blank that dismisses the notice, so what follows checks the
  // redrawn screen.
  h.RunTo("8" + kEnter + Answer("DUNN") + Answer("5") + Answer("-2") + kEnter + kEnter +
          Answer("12X4567") + " ");
  EXPECT_EQ(TrimBlanks(h.Notice()), "");
  EXPECT_EQ(TrimBlanks(h.Row(2)), "OPENING BALANCES");
  EXPECT_EQ(h.At(6, 5, 17), "Customer ID: DUNN");
  EXPECT_EQ(h.At(6, 40, 11), "Dunn & Sons");
  // Amounts taken are shown right-aligned in nine positions with two decimals.
  EXPECT_EQ(h.At(8, 27, 9), "     5.00");
  EXPECT_EQ(h.At(9, 27, 9), "    -2.00");
  EXPECT_EQ(h.At(10, 27, 9), "     0.00");
  // The refused text was seven characters long, so seven free positions show that none of it is
  // left. The date below stays blank because its turn has not come.
  EXPECT_EQ(h.At(12, 27, 7), Free(7));
  EXPECT_EQ(h.At(13, 27, 8), std::string(8, ' '));
  // The save question's row must be empty, as the entry is still being typed.
  EXPECT_EQ(h.Row(17), std::string(80, ' '));
}

TEST(ReceivablesOpening, FieldsShowTheirWidthBeforeTheFirstKey) {
  struct Case {
    const char* name;
    std::string keys;
    int row, col;
    std::string cells;
  };
  // The keys stop as each field is offered, before anything is typed in it. The ID starts at
  // column 18 because its label of 13 characters starts at column 5. The balance shows its default
  // 0 first, then ten free positions.
  const Case cases[] = {
      {"customer ID", "", 6, 18, Free(12)},
      {"balance", Answer("DUNN") + kEnter, 9, 27, "0" + Free(10)},
      {"check number", Answer("DUNN") + kEnter + kEnter + kEnter + kEnter, 12, 27, Free(7)},
      {"payment date", Answer("DUNN") + kEnter + kEnter + kEnter + kEnter + kEnter, 13, 27,
       Free(8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receivables h;
    h.RunTo("8" + kEnter + c.keys);
    // The expected text also sets how many cells are read, so a field wider than expected would
    // not be noticed here.
    EXPECT_EQ(h.At(c.row, c.col, static_cast<int>(c.cells.size())), c.cells) << h.Dump();
  }
}

}  // namespace
}  // namespace relk
