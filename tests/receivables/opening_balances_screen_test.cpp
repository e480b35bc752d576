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

TEST(ReceivablesOpening, TwoCustomersSavedTogetherWithTheControlList) {
  Receivables h;
  const std::string cats = h.Data("TRANS.CAT");
  const std::string summary = h.Data("SUMMARY.CAT");
  // Each customer takes the name, past due, balance, year to date, last amount, check number and
  // check date, then one more Enter that closes the entry.
  const std::string dunn = Answer("DUNN") + Answer("20") + Answer("-5.25") + Answer("300") +
                           Answer("50") + Answer("777") + Answer("12/01/89") + kEnter;
  // The Enter after the name leaves the past due empty, so 10 lands in the balance. Four more skip
  // the remaining fields and the fifth closes the entry.
  const std::string baker =
      Answer("BAKER") + kEnter + Answer("10") + kEnter + kEnter + kEnter + kEnter + kEnter;
  // The last Enter, given where the next customer's name is asked, ends the list. The total is 20
  // - 5.25 + 10 = 24.75, so a credit balance lowers it.
  h.RunTo("8" + kEnter + dunn + baker + kEnter);
  EXPECT_TRUE(h.OnScreen("2 Entered   Control Total: 24.75")) << h.Dump();
  EXPECT_TRUE(h.OnScreen("Save These Opening Balances (Y or N): N"));

  // The run above stopped at the open question with nothing saved, so the same keys are typed
  // again from the menu, now with a Y.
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

TEST(ReceivablesOpening, RefusedCustomersAndAnswers) {
  struct Case {
    const char* name;
    std::string keys;
    std::string notice;
  };
  // The number of Enters after the name decides which field gets the bad answer: one reaches the
  // balance, four the check number, five the check date. A changed field order breaks these cases.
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
    Receivables h;
    const std::string customers = h.Data("CUSTOMER.MAS");
    h.RunTo("8" + kEnter + c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), c.notice) << h.Dump();
    EXPECT_EQ(h.Data("CUSTOMER.MAS"), customers);
  }
  // Saying no writes nothing and prints nothing.
  Receivables h;
  const std::string customers = h.Data("CUSTOMER.MAS");
  // Of the eight Enters after the past due of 5, five skip the other fields, one closes the entry,
  // one ends the list and the last takes the default N.
  h.RunToRelk("8" + kEnter + Answer("DUNN") + Answer("5") + kEnter + kEnter + kEnter + kEnter +
              kEnter + kEnter + kEnter + kEnter + kEsc);
  EXPECT_EQ(h.Data("CUSTOMER.MAS"), customers);
  EXPECT_EQ(h.printer.Bytes(), "");
}

}  // namespace
}  // namespace relk
