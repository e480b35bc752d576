// Entering, changing, deleting and reversing transactions through the
// screens, with the records expected built field by field.
#include <gtest/gtest.h>

#include <cstring>

#include "receivables/accounting.h"
#include "receivables/billing_history.h"
#include "tests/receivables/receivables_fixture.h"

namespace relk {
namespace {

using test::AcmeLabour;
using test::AcmePayment;
using test::AcmeWidgets;
using test::Answer;
using test::Cust;
using test::kEnter;
using test::kEsc;
using test::Receivables;
using test::Trn;

// Menu option 1 opens entry and JAN is completed to JAN.TRN. The keys stop at the ID prompt of the
// first transaction.
const std::string kOpenJan = "1" + kEnter + "JAN" + kEnter;
const std::string kLeave = kEsc + kEsc;  // the ID prompt, then the menu
// Length in bytes of one stored transaction, used to size files and to pick out single records.
constexpr size_t kTrn = 117;

// Labour (category 2) for the customer on the date (none: today), every
// other answer as offered, and saved.
std::string LabourKeys(const std::string& id, const std::string& date = "") {
  // The six Enters after the category answer summary, quantity, amount, description, comment and
  // the save question, whose default is to save. Category 2 is not taxable, so no tax line takes a
  // key; a taxable charge needs one Enter more. An empty date becomes a bare Enter, which takes
  // the date offered.
  return Answer(id) + Answer(date) + Answer("2") + kEnter + kEnter + kEnter + kEnter + kEnter +
         kEnter;
}

// The cases differ in which lines are asked, so the number of Enters is part of what is tested:
// the exempt BAKER has no tax line and needs one key fewer than ACME for the same category. The
// amount 10.084 is stored as 10.08, and 6 % of that is 0.6048, so 0.60; taxing the typed amount
// would give 0.60504 and 0.61. Without a category the 7.25 typed as quantity is offered unchanged
// as the amount.
TEST(ReceivablesEntry, EachKindOfTransactionIsStoredFieldByField) {
  struct Case {
    const char* name;
    std::string keys;  // from the ID prompt to the save question, answered
    Trn expected;
  };
  // ID, date, category, summary, quantity, amount, [tax], description,
  // comment or check number, save.
  const Case cases[] = {
      {"taxable charge",
       Answer("acme") + kEnter + Answer("1") + kEnter + Answer("2") + kEnter + kEnter + kEnter +
           kEnter + kEnter,
       AcmeWidgets()},
      {"charge to an exempt customer: no tax asked",
       Answer("BAKER") + kEnter + Answer("1") + kEnter + kEnter + kEnter + kEnter + kEnter + kEnter,
       {.tid = "BAKER", .descr = "WIDGETS", .total = 12.5, .summaryno = 9, .transcat = 1}},
      {"untaxable charge, amount typed over the offered one",
       Answer("ACME") + Answer("12/20/89") + Answer("2") + kEnter + Answer("3") + Answer("110") +
           Answer("REPAIRS") + Answer("BENCH WORK") + kEnter,
       {.tid = "ACME",
        .tdate = "891220",
        .descr = "REPAIRS",
        .comment = "BENCH WORK",
        .total = 110,
        .summaryno = 10,
        .quantity = 3,
        .transcat = 2}},
      {"payment with its check number",
       Answer("ACME") + kEnter + Answer("3") + kEnter + kEnter + Answer("80") + kEnter +
           Answer("1234") + kEnter,
       AcmePayment()},
      {"credit",
       Answer("DUNN") + kEnter + Answer("4") + kEnter + kEnter + Answer("15.5") + kEnter +
           Answer("DAMAGED GOODS") + kEnter,
       {.tid = "DUNN",
        .descr = "CREDIT MEMO",
        .comment = "DAMAGED GOODS",
        .total = -15.5,
        .summaryno = 23,
        .transcat = 4}},
      {"amount typed past the cent: taxed as stored",
       Answer("ACME") + kEnter + Answer("1") + kEnter + kEnter + Answer("10.084") + kEnter +
           kEnter + kEnter + kEnter,
       {.tid = "ACME",
        .descr = "WIDGETS",
        .total = 10.08,
        .salestax = 0.6,
        .summaryno = 9,
        .transcat = 1}},
      {"no category: a service charge typed as the amount",
       Answer("ACME") + kEnter + kEnter + Answer("22") + Answer("7.25") + kEnter +
           Answer("FINANCE CHARGE") + kEnter + kEnter,
       {.tid = "ACME",
        .descr = "FINANCE CHARGE",
        .total = 7.25,
        .summaryno = 22,
        .quantity = 7.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receivables h;
    // RunToRelk is for keys that end by leaving the program, RunTo for keys that stop at a screen
    // to be looked at.
    h.RunToRelk(kOpenJan + c.keys + kLeave);
    // The whole file is compared, so a second record or a stray byte would fail as well as a wrong
    // field.
    EXPECT_EQ(h.Data("JAN.TRN"), c.expected.Bytes());
  }
}

TEST(ReceivablesEntry, PaymentAndCreditCategoriesKeptAtFactorMinusOneOfferAPositiveAmount) {
  // Many installations keep their payment and credit categories at factor
  // -1; the amount is still offered (and typed) positive, and the summary
  // category gives the stored sign.
  struct Case {
    const char* name;
    std::string toAmount;  // from the ID prompt to the amount line
    std::string rest;      // from the amount line to the save question, answered
    std::string shown;     // the amount line as offered
    Trn expected;
  };
  // A quantity of 80 at factor -1 multiplies to -80 but is offered as 80.00. It is stored as -80
  // because summary category 1 is a payment. The quantity itself stays 80.
  const Case cases[] = {
      {"payment",
       Answer("ACME") + kEnter + Answer("3") + kEnter + Answer("80"),
       kEnter + kEnter + Answer("1234") + kEnter,
       "Amount:     80.00",
       {.tid = "ACME",
        .descr = "PAYMENT",
        .comment = "1234",
        .total = -80,
        .summaryno = 1,
        .quantity = 80,
        .transcat = 3}},
      {"credit",
       Answer("DUNN") + kEnter + Answer("4") + kEnter + Answer("15.5"),
       kEnter + kEnter + kEnter + kEnter,
       "Amount:     15.50",
       {.tid = "DUNN",
        .descr = "CREDIT MEMO",
        .total = -15.5,
        .summaryno = 23,
        .quantity = 15.5,
        .transcat = 4}},
  };
  // The vector counts from 0, so index 2 is category 3, the payment, and index 3 is category 4,
  // the credit.
  std::vector<test::Cat> cats = test::StandardCategories();
  cats[2].factor = -1;
  cats[3].factor = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receivables h;
    h.PutData("TRANS.CAT", test::FileOf(cats));
    h.RunTo(kOpenJan + c.toAmount);
    // The first run stops at the amount line to see the offer. The second starts again from the
    // menu and goes through to the save.
    EXPECT_EQ(h.At(11, 8, 17), c.shown) << h.Dump();
    h.RunToRelk(kOpenJan + c.toAmount + c.rest + kLeave);
    EXPECT_EQ(h.Data("JAN.TRN"), c.expected.Bytes());
  }
}

// The expected figures follow from the fixture: 2 widgets at 12.50 make 25.00, and 6 % of that is
// the 1.50 offered as tax. One record is already on file, so the new one is number 2.
TEST(ReceivablesEntry, ScreenShowsTheCustomerTheOfferedValuesAndTheNextNumber) {
  Receivables h;
  h.PutData("JAN.TRN", Trn{.tid = "DUNN", .total = 5}.Bytes());
  // Up to the sales tax of a taxable charge of 2 widgets.
  h.RunTo(kOpenJan + Answer("ACME") + kEnter + Answer("1") + kEnter + Answer("2") + kEnter);
  EXPECT_EQ(h.At(2, 31, 18), "ENTER TRANSACTIONS");
  EXPECT_TRUE(h.OnScreen("JAN.TRN  Transaction 2")) << h.Dump();
  EXPECT_EQ(h.At(5, 5, 15), "1. Customer ID:");
  // At takes row, column and length. The customer's name and balance appear beside the entry lines
  // once the ID is accepted.
  EXPECT_EQ(h.At(5, 44, 13), "Acme Hardware");
  EXPECT_EQ(h.At(6, 44, 16), "Owed:     150.00");
  EXPECT_EQ(h.At(7, 8, 14), "Date: 12/24/89");
  EXPECT_EQ(h.At(8, 48, 7), "WIDGETS");
  EXPECT_EQ(h.At(9, 8, 20), "Summary Category: 9 ");
  EXPECT_EQ(h.At(9, 31, 9), "CHARGES 9");
  EXPECT_EQ(h.At(11, 8, 17), "Amount:     25.00");
  // The tax offered by the rule, highlighted, with the cursor on it.
  EXPECT_EQ(h.At(12, 8, 11), "Sales Tax: ");
  EXPECT_EQ(TrimBlanks(h.At(12, 19, 11)), "1.50");
  EXPECT_EQ(h.Bg(12, 19), 3);
  EXPECT_EQ(h.con.Row(), 12);
}

// Each case stops at its first refusal, with the notice still on the screen, and checks that
// nothing has reached the file by then.
TEST(ReceivablesEntry, RefusedAnswersAreToldAndAskedAgain) {
  struct Case {
    const char* name;
    std::string keys;  // after the file is opened, up to the notice
    std::string notice;
  };
  // With the month first, 13/01/89 has no such month, and 1989 is no leap year. A summary from 2
  // to 5 is refused in two ways: typed by the operator it is named as kept by the program, but
  // when category 7 itself offers it the notice sends the operator to category maintenance, since
  // retyping is not the cure.
  const std::string acme = Answer("ACME") + kEnter;  // ID and date
  const Case cases[] = {
      {"unknown ID", Answer("ZZZ"), "Customer Not Found ... key to CONTINUE"},
      {"inactive", Answer("CLARK"), "Customer is INACTIVE ... key to CONTINUE"},
      {"not a date", Answer("ACME") + Answer("13/01/89"), "Not a Valid Date ... key to CONTINUE"},
      {"no 29 February", Answer("ACME") + Answer("02/29/89"),
       "Not a Valid Date ... key to CONTINUE"},
      {"category out of range", acme + Answer("8"),
       "Transaction Category Out of Range ... key to CONTINUE"},
      {"placeholder", acme + Answer("5"),
       "Transaction Category Not Filled In Yet ... key to CONTINUE"},
      {"deleted category", acme + Answer("6"),
       "Transaction Category Is Deleted ... key to CONTINUE"},
      {"summary out of range", acme + Answer("1") + Answer("24"),
       "Summary Category Out of Range ... key to CONTINUE"},
      {"summary 0", acme + kEnter + Answer("0"),
       "Summary Category Out of Range ... key to CONTINUE"},
      {"income side typed", acme + Answer("1") + Answer("2"),
       "Summary Categories 2 to 5 Are Kept by the Program ... key to CONTINUE"},
      {"income side from the category", acme + Answer("7") + kEnter,
       "Change This Category's Summary in Category Maintenance ... key to CONTINUE"},
      {"summary not defined", acme + kEnter + Answer("19"),
       "SUMMARY CATEGORY NOT DEFINED!  Key to CONTINUE..."},
      {"check number with a letter",
       acme + Answer("3") + kEnter + kEnter + Answer("10") + kEnter + Answer("12A"),
       "A Check Number Is Digits Only ... key to CONTINUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receivables h;
    h.RunTo(kOpenJan + c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), c.notice) << h.Dump();
    // Data gives an empty string here, so no record was written before the refusal.
    EXPECT_EQ(h.Data("JAN.TRN"), "");
  }
}

TEST(ReceivablesEntry, AfterARefusalTheAnswerIsAskedAgainAndTheEntryGoesOn) {
  // Each refusal then a good answer: one service charge of 3.00 to ACME
  // dated 12/01/89 (21, 7 and 8 need no name).
  Receivables h;
  // The single blanks are the keys that dismiss the notices. Refused in turn are the ID ZZZ, the
  // date 31/12/89 (month 31), category 9 and summary 3. A good answer follows each at the same
  // line, so a refusal that jumped back to an earlier line would put the later keys in the wrong
  // fields.
  h.RunToRelk(kOpenJan + Answer("ZZZ") + " " + Answer("ACME") + Answer("31/12/89") + " " +
              Answer("12/01/89") + Answer("9") + " " + Answer("0") + Answer("3") + " " +
              Answer("21") + Answer("3") + kEnter + Answer("TAX ADJUSTMENT") + kEnter + kEnter +
              kLeave);
  EXPECT_EQ(h.Data("JAN.TRN"), (Trn{.tid = "ACME",
                                    .tdate = "891201",
                                    .descr = "TAX ADJUSTMENT",
                                    .total = 3,
                                    .summaryno = 21,
                                    .quantity = 3}
                                    .Bytes()));
}

TEST(ReceivablesEntry, DatesAndWordsFollowTheSystemFile) {
  // Day first, and the account holders called clients.
  Receivables h;
  // RELK.SYS is replaced whole, so the record carries the data path as well as the two settings
  // under test.
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "DATA\\";
  r.DATEFORMAT = "B";
  r.IDTITLE = "CLIENT";
  h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
  h.RunTo(kOpenJan + Answer("ACME"));
  EXPECT_EQ(h.At(5, 8, 11), "Client ID: ");
  EXPECT_EQ(h.At(7, 8, 14), "Date: 24/12/89");
  h.RunTo(kOpenJan + Answer("NOBODY"));
  EXPECT_EQ(TrimBlanks(h.Notice()), "Client Not Found ... key to CONTINUE");
  // The blank dismisses the inactive notice, and the question that follows takes its noun from
  // IDTITLE too, in lower case.
  h.RunTo(kOpenJan + Answer("CLARK") + " ");
  EXPECT_TRUE(h.OnScreen("Use this client anyway (Y or N): N"));
  // 31/12/89 is a good date with the day first; with the month first the same keys are refused.
  // The stored form is year, month, day in either case.
  h.RunToRelk(kOpenJan + LabourKeys("ACME", "31/12/89") + kLeave);
  Trn labour = AcmeLabour();
  labour.tdate = "891231";
  EXPECT_EQ(h.Data("JAN.TRN"), labour.Bytes());
  // Posting names a missing account holder the same way.
  h.PutData("FEB.TRN", Trn{.tid = "NOBODY", .total = 5, .summaryno = 9}.Bytes());
  // Menu option 3 is posting. FEB.TRN is written directly because entry would not accept an
  // unknown ID.
  h.RunTo("3" + kEnter + Answer("FEB"));
  EXPECT_TRUE(h.OnScreen("No such client")) << h.Dump();
}

// Three separate harnesses look at the question, at the answer N and at the answer Y.
TEST(ReceivablesEntry, AnInactiveCustomerIsUsedOnlyWhenTheOperatorSaysSo) {
  Receivables h;
  h.RunTo(kOpenJan + Answer("CLARK") + " ");
  EXPECT_TRUE(h.OnScreen("Use this customer anyway (Y or N): N")) << h.Dump();

  Receivables no;  // "N": the ID is asked again
  // Enter takes the offered N. The first Escape of kLeave then has to find the ID prompt, or the
  // run would not end at the menu.
  no.RunToRelk(kOpenJan + Answer("CLARK") + " " + kEnter + kLeave);
  EXPECT_EQ(no.Data("JAN.TRN"), "");

  Receivables yes;
  // After Y the entry goes on with the date, as it does for an active customer, and the record
  // carries no trace of the question.
  yes.RunToRelk(kOpenJan + Answer("CLARK") + " " + Answer("Y") + kEnter + Answer("2") + kEnter +
                kEnter + kEnter + kEnter + kEnter + kEnter + kLeave);
  EXPECT_EQ(yes.Data("JAN.TRN"),
            (Trn{.tid = "CLARK", .descr = "LABOUR", .total = 40, .summaryno = 10, .transcat = 2}
                 .Bytes()));
}

// Enter at an empty ID opens the customer list; nothing is saved either way.
TEST(ReceivablesEntry, EscapeOrAnEmptyIdSavesNothing) {
  // These keys stop in front of the description, with summary, quantity and amount taken as
  // offered.
  const std::string charge = Answer("ACME") + kEnter + Answer("2") + kEnter + kEnter + kEnter;
  // The cases leave at the ID, at the date, at the description, at the save question and at the
  // line prompt behind an N. RunTo is used because they end at different screens.
  for (const std::string& keys :
       {kEnter, kEsc, Answer("ACME") + kEsc, charge + kEsc, charge + kEnter + kEnter + kEsc,
        charge + kEnter + kEnter + Answer("N") + kEsc}) {
    Receivables h;
    h.RunTo(kOpenJan + keys);
    EXPECT_EQ(h.Data("JAN.TRN"), "");
  }
  // Back at the menu after Escape at the ID.
  Receivables h;
  h.RunTo(kOpenJan + kEsc);
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
}

TEST(ReceivablesEntry, TwoTransactionsTakeTheirRecordNumbersAsTransId) {
  Receivables h;
  // One record is in place, so the two entries that follow must become records 2 and 3.
  h.PutData("JAN.TRN", Trn{.tid = "DUNN", .transid = 1, .total = 5}.Bytes());
  // Both are entered without leaving the ID prompt between them, so the number has to move on
  // after each save.
  h.RunToRelk(kOpenJan + LabourKeys("ACME") + LabourKeys("ACME") + kLeave);
  ASSERT_EQ(h.Data("JAN.TRN").size(), 3 * kTrn);
  for (int n : {2, 3}) {
    // TransId equals the record's position in the file, counted from 1.
    EXPECT_EQ(h.Record("JAN.TRN", kTrn, n), AcmeLabour(static_cast<int16_t>(n)).Bytes());
  }
}

TEST(ReceivablesEntry, TheDateOfferedIsThatOfTheTransactionSavedBefore) {
  // The date line of the next transaction, offered, for as long as the
  // program runs; today before the first.
  const std::string first = kOpenJan + LabourKeys("ACME", "12/20/89");
  struct Case {
    const char* name;
    std::string keys;  // up to a date line
    std::string offered;
  };
  const Case cases[] = {
      {"first since the start: today", kOpenJan + Answer("ACME"), "12/24/89"},
      {"the next one", first + Answer("ACME"), "12/20/89"},
      {"after leaving the entry and coming back", first + kEsc + kOpenJan + Answer("ACME"),
       "12/20/89"},
      {"a date changed before saving",
       first + Answer("ACME") + Answer("12/21/89") + Answer("2") + kEnter + kEnter + kEnter +
           kEnter + kEnter + Answer("N") + Answer("2") + Answer("12/22/89") + Answer("0") + kEnter +
           Answer("ACME"),
       "12/22/89"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts the program afresh, so no date is remembered from the case before.
    Receivables h;
    h.RunTo(c.keys);
    EXPECT_EQ(h.At(7, 14, 8), c.offered) << h.Dump();
    EXPECT_EQ(h.con.Row(), 7);
  }
  // Enter takes the date offered.
  Receivables h;
  // The second transaction gives no date, so its Enter must store 891220 and not today's date.
  h.RunToRelk(first + LabourKeys("ACME") + kLeave);
  Trn labour = AcmeLabour(2);
  labour.tdate = "891220";
  EXPECT_EQ(h.Record("JAN.TRN", kTrn, 2), labour.Bytes());
}

// ---- Look-up lists ---------------------------------------------------------

// A run to the end of the keys: texts typed, with the extended keys (the
// arrows) pressed between them.
// toRelk: the keys leave the program.
void RunWith(Receivables& h, const std::vector<Key>& keys, bool toRelk = false) {
  // An extended key begins with a zero byte and has to go in as one key press. Typed as text, its
  // bytes would arrive as separate keys. The empty check comes first so that k[0] is not read from
  // an empty key.
  for (const Key& k : keys) {
    if (!k.empty() && k[0] == '\0')
      h.terminal.Press(k);
    else
      h.terminal.Type(k);
  }
  // The keys are already queued at the terminal, so the run itself adds none.
  if (toRelk)
    h.RunToRelk("");
  else
    h.RunTo("");
}

// The list stands in for typing an ID and must lead to the same place: the customer taken goes
// through the same checks, and the entry continues at the date.
TEST(ReceivablesEntry, AnEmptyIdOpensTheCustomerListToTakeOneFrom) {
  {
    SCOPED_TRACE("the list of CUSTOMER.MAS");
    Receivables h;
    h.RunTo(kOpenJan + kEnter);
    EXPECT_EQ(TrimBlanks(h.Row(1)), "LOOK UP CUSTOMERS") << h.Dump();
    EXPECT_EQ(h.At(4, 2, 26), "ACME         Acme Hardware");
    EXPECT_EQ(h.At(7, 2, 24), "DUNN         Dunn & Sons");
    EXPECT_EQ(h.At(6, 76, 1), "I");
    // The highlight is checked as a difference between two rows, so the test does not depend on
    // the colour chosen.
    EXPECT_NE(h.Bg(4, 2), h.Bg(5, 2));  // the first is highlighted
    EXPECT_TRUE(h.OnScreen("ENTER: take")) << h.Dump();
  }
  {
    SCOPED_TRACE("Enter takes the highlighted customer and the entry goes on");
    Receivables h;
    // One Down moves from ACME to BAKER. The final Enter takes it and must not also answer the
    // date, which is why the cursor is checked on row 7.
    RunWith(h, {kOpenJan, kEnter, keys::kDown, kEnter});
    EXPECT_EQ(h.At(2, 31, 18), "ENTER TRANSACTIONS") << h.Dump();
    EXPECT_TRUE(h.OnScreen("JAN.TRN  Transaction 1"));
    EXPECT_EQ(h.At(5, 5, 21), "1. Customer ID: BAKER");
    EXPECT_EQ(h.At(5, 44, 11), "Baker Farms");
    EXPECT_EQ(h.At(7, 8, 14), "Date: 12/24/89");
    EXPECT_EQ(h.con.Row(), 7);
  }
  {
    SCOPED_TRACE("a customer found by typing, stored");
    Receivables h;
    // Typing DU moves the list to DUNN. The next Enter takes the customer, and the one after it
    // takes the offered date.
    h.RunToRelk(kOpenJan + kEnter + "DU" + kEnter + kEnter + Answer("2") + kEnter + kEnter +
                kEnter + kEnter + kEnter + kEnter + kLeave);
    Trn labour = AcmeLabour();
    labour.tid = "DUNN";
    EXPECT_EQ(h.Data("JAN.TRN"), labour.Bytes());
  }
  {
    SCOPED_TRACE("an inactive customer taken from the list is asked about");
    Receivables h;
    // Taking CLARK from the list does not get round the inactive notice that a typed ID meets.
    h.RunTo(kOpenJan + kEnter + "CL" + kEnter);
    EXPECT_EQ(TrimBlanks(h.Notice()), "Customer is INACTIVE ... key to CONTINUE");
  }
  {
    SCOPED_TRACE("Escape in the list: the ID is asked again");
    Receivables h;
    // Escape closes the list alone; the entry screen has to be drawn again behind it.
    h.RunTo(kOpenJan + kEnter + kEsc);
    EXPECT_EQ(h.At(2, 31, 18), "ENTER TRANSACTIONS") << h.Dump();
    EXPECT_EQ(h.At(5, 5, 15), "1. Customer ID:");
    EXPECT_EQ(h.con.Row(), 5);
    EXPECT_EQ(h.Data("JAN.TRN"), "");
  }
  {
    SCOPED_TRACE("Escape at the ID leaves the entry");
    Receivables h;
    // The first Escape closes the list and the second leaves the entry for the menu.
    h.RunTo(kOpenJan + kEnter + kEsc + kEsc);
    EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU") << h.Dump();
  }
}

TEST(ReceivablesEntry, AQuestionMarkAtTheCategoryListsTheLiveCategories) {
  // Stops at the category line, with the customer and the offered date already taken.
  const std::string toCategory = kOpenJan + Answer("ACME") + kEnter;
  {
    SCOPED_TRACE("the list: live categories only, with factor and summary category");
    Receivables h;
    // The question mark works at once, without Enter.
    h.RunTo(toCategory + "?");
    EXPECT_EQ(TrimBlanks(h.Row(1)), "TRANSACTION CATEGORIES") << h.Dump();
    EXPECT_EQ(TrimRight(h.Row(2)),
              "    NO  TITLE                               FACTOR   SUMMARY CATEGORY");
    EXPECT_EQ(TrimRight(h.Row(4)),
              "     1  WIDGETS                            12.5000    9 CHARGES 9");
    EXPECT_EQ(TrimRight(h.Row(7)), "     4  CREDIT MEMO                         1.0000   23");
    // Rows 4 to 8 show categories 1, 2, 3, 4 and 7. The number shown is the category's own and not
    // its place in the list, because 5 and 6 are skipped.
    EXPECT_EQ(h.At(8, 2, 7), "    7  ");  // the placeholder and the deleted one left out
    EXPECT_EQ(TrimBlanks(h.Row(9)), "");
  }
  {
    SCOPED_TRACE("Enter takes the category and the entry goes on from it");
    Receivables h;
    // Two Downs lead from category 1 to category 3. The lines above the category must come back as
    // they were before the list covered them.
    RunWith(h, {toCategory + "?", keys::kDown, keys::kDown, kEnter});
    EXPECT_EQ(h.At(2, 31, 18), "ENTER TRANSACTIONS") << h.Dump();
    EXPECT_EQ(h.At(5, 44, 13), "Acme Hardware");
    EXPECT_EQ(h.At(7, 8, 14), "Date: 12/24/89");
    EXPECT_EQ(TrimRight(h.At(8, 8, 40)), "Transaction Category (0 = None): 3");
    EXPECT_EQ(h.At(8, 48, 7), "PAYMENT");
    EXPECT_EQ(h.con.Row(), 9);  // the summary category offered
  }
  {
    SCOPED_TRACE("a payment by the list, stored");
    Receivables h;
    // After the list, the Enters take the category, its summary and the quantity. Then 80 is the
    // amount, the description is taken as offered, 1234 is the check number, and the last Enter
    // saves. The result must equal a payment typed without the list.
    RunWith(h,
            {toCategory + "?", keys::kDown, keys::kDown,
             kEnter + kEnter + kEnter + Answer("80") + kEnter + Answer("1234") + kEnter + kLeave},
            true);
    EXPECT_EQ(h.Data("JAN.TRN"), AcmePayment().Bytes());
  }
  {
    SCOPED_TRACE("Escape in the list: the category is asked again");
    Receivables h;
    // Nothing was chosen, so the summary category stays blank and the cursor is back on the
    // category line.
    h.RunTo(toCategory + "?" + kEsc);
    EXPECT_EQ(h.At(5, 44, 13), "Acme Hardware") << h.Dump();
    EXPECT_EQ(h.At(8, 8, 33), "Transaction Category (0 = None): ");
    EXPECT_EQ(h.con.Row(), 8);
    EXPECT_EQ(h.At(9, 8, 20), "Summary Category:   ");
  }
}

TEST(ReceivablesEntry, ATornAppendIsCutOffBeforeAnythingElse) {
  Receivables h;
  const std::string whole = Trn{.tid = "DUNN", .total = 5}.Bytes();
  // One whole record of 117 bytes is followed by 70 bytes of a second, as an append that broke off
  // would leave it.
  h.PutData("JAN.TRN", whole + whole.substr(0, 70));
  h.RunTo(kOpenJan);
  EXPECT_EQ(TrimBlanks(h.Notice()),
            "Partly Written Last Record Cut Off JAN.TRN ... key to CONTINUE");
  // The cut is already made while the notice is still waiting for its key.
  EXPECT_EQ(h.Data("JAN.TRN"), whole);

  Receivables next;  // the next entry becomes record 2
  next.PutData("JAN.TRN", whole + whole.substr(0, 70));
  // The blank dismisses the notice. Without the cut the new record would start at byte 187 and
  // each later record number would point into the middle of a record.
  next.RunToRelk(kOpenJan + " " + LabourKeys("DUNN") + kLeave);
  EXPECT_EQ(next.Data("JAN.TRN").size(), 2 * kTrn);
  // TransId is at offset 20 as two bytes, low byte first, so 2 is 02 00. The length is given
  // because the second byte is zero and would end a plain C string.
  EXPECT_EQ(next.Record("JAN.TRN", kTrn, 2).substr(20, 2), std::string("\x02\x00", 2));
}

TEST(ReceivablesEntry, AFullFileTakesNoMore) {
  Receivables h;
  // 32767 records of 117 bytes are 3833739 bytes. The content does not matter, since the refusal
  // depends on the length.
  h.PutData("FULL.TRN", std::string(32767 * kTrn, '1'));
  h.RunTo("1" + kEnter + "FULL" + kEnter);
  EXPECT_EQ(TrimBlanks(h.Notice()), "FULL.TRN Is Full (32767 Transactions) ... key to CONTINUE");
  // The blank answers the notice and leads back to the menu, not to an ID prompt where an entry
  // could be typed and then not stored.
  h.RunTo("1" + kEnter + "FULL" + kEnter + " ");
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
  EXPECT_EQ(h.Data("FULL.TRN").size(), 32767 * kTrn);
}

TEST(ReceivablesEntry, AMinusTypedIsRefusedAndTheLineAskedAgain) {
  // A "-" meant as a credit would be dropped and the charge stored
  // positive: it is refused, and the line taken again as typed next.
  const std::string acme = Answer("ACME") + kEnter + Answer("1") + kEnter;
  struct Case {
    const char* name;
    std::string keys;  // from the ID prompt to the refusal
    std::string rest;  // after the notice, to the save question, answered
  };
  // Every case types the mistake into a different line and then the value it should have had, so
  // all of them end as the same record: 2 widgets, 25.00 and 1.50 tax. The minus is refused behind
  // the number as well as in front of it.
  const Case cases[] = {
      {"quantity", acme + Answer("-2"),
       " " + Answer("2") + kEnter + kEnter + kEnter + kEnter + kEnter},
      {"amount", acme + Answer("2") + Answer("-25"),
       " " + Answer("25") + kEnter + kEnter + kEnter + kEnter},
      {"sales tax", acme + Answer("2") + kEnter + Answer("1.5-"),
       " " + Answer("1.5") + kEnter + kEnter + kEnter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receivables h;
    h.RunTo(kOpenJan + c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()),
              "Amounts Are Entered Positive: Use a Payment or Credit Category")
        << h.Dump();
    // The refusal comes at the line, long before the save question.
    EXPECT_EQ(h.Data("JAN.TRN"), "");
    h.RunToRelk(kOpenJan + c.keys + c.rest + kLeave);
    EXPECT_EQ(h.Data("JAN.TRN"), AcmeWidgets().Bytes());
  }
}

TEST(ReceivablesEntry, EveryKeyAfterTheMinusNoticeGoesToTheLine) {
  // The notice waits for no key: "3" "5" Enter after it is 35, not 5.
  const std::string acme = Answer("ACME") + kEnter;
  struct Case {
    const char* name;
    std::string keys;  // from the ID prompt to the refusal
    int row;           // of the line asked again
    std::string rest;  // after "35" Enter, to the save question, answered
    Trn expected;
  };
  // 35 widgets at 12.50 are 437.50, and 6 % of that is 26.25. If the first key were lost, 5 would
  // be stored and the amount would be 62.50.
  Trn quantity = AcmeWidgets();
  quantity.quantity = 35;
  quantity.total = 437.5;
  quantity.salestax = 26.25;
  Trn payment = AcmePayment();
  // The payment's 35 is typed positive and stored negative, like any other payment.
  payment.total = -35;
  Trn tax = AcmeWidgets();
  // A typed tax is kept as it is, even above the amount of 25.00.
  tax.salestax = 35;
  const Case cases[] = {
      {"quantity", acme + Answer("1") + kEnter + Answer("-20"), 10,
       kEnter + kEnter + kEnter + kEnter + kEnter, quantity},
      {"amount", acme + Answer("3") + kEnter + kEnter + Answer("-20"), 11,
       kEnter + Answer("1234") + kEnter, payment},
      {"sales tax", acme + Answer("1") + kEnter + Answer("2") + kEnter + Answer("-20"), 12,
       kEnter + kEnter + kEnter, tax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receivables h;
    // After the first digit the notice is still on the screen, so typing does not have to wait for
    // it. It is gone once the line is answered.
    h.RunTo(kOpenJan + c.keys + "3");
    EXPECT_EQ(TrimBlanks(h.Notice()),
              "Amounts Are Entered Positive: Use a Payment or Credit Category")
        << h.Dump();
    h.RunTo(kOpenJan + c.keys + Answer("35"));
    EXPECT_EQ(h.At(c.row, 5, 2), std::to_string(c.row - 5) + ".");
    EXPECT_TRUE(h.Row(c.row).find("    35.00") != std::string::npos) << h.Dump();
    EXPECT_EQ(TrimBlanks(h.Notice()), "") << h.Dump();
    h.RunToRelk(kOpenJan + c.keys + Answer("35") + c.rest + kLeave);
    EXPECT_EQ(h.Data("JAN.TRN"), c.expected.Bytes());
  }
}

TEST(ReceivablesEntry, AnOfferedAmountOrTaxTheFieldCannotHoldIsRefused) {
  // 99999 widgets at 12.50 offer 1249987.50; at a tax rate of 200 % the
  // tax of 600000.00 is 1200000.00. Neither is stored: a smaller one is.
  struct Case {
    const char* name;
    double taxRate;
    std::string keys;  // from the ID prompt to the refusal
    std::string rest;  // after the notice, to the save question, answered
    Trn expected;
  };
  const std::string acme = Answer("ACME") + kEnter + Answer("1") + kEnter;
  // The Enter at the end of the keys accepts the offer, and that is what is refused. The value
  // typed next is the largest the field takes. In the first case 6 % of 999999.99 is 59999.9994,
  // stored as 60000.00, and the quantity of 99999 is kept beside the amount typed over it.
  const Case cases[] = {
      {"offered amount",
       0.06,
       acme + Answer("99999") + kEnter,
       " " + Answer("999999.99") + kEnter + kEnter + kEnter + kEnter,
       {.tid = "ACME",
        .descr = "WIDGETS",
        .total = 999999.99,
        .salestax = 60000,
        .summaryno = 9,
        .quantity = 99999,
        .transcat = 1}},
      {"offered tax",
       2,
       acme + kEnter + Answer("600000") + kEnter,
       " " + Answer("999999.99") + kEnter + kEnter + kEnter,
       {.tid = "ACME",
        .descr = "WIDGETS",
        .total = 600000,
        .salestax = 999999.99,
        .summaryno = 9,
        .transcat = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receivables h;
    SystemRecord r = test::SampleSystemRecord("C");
    r.DATAPATH = "DATA\\";
    // The rate is a fraction, so 2 means 200 % and 0.06 means 6 %.
    r.TAXRATE = c.taxRate;
    h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
    h.RunTo(kOpenJan + c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), "Too Large: At Most 999999.99 ... key to CONTINUE")
        << h.Dump();
    h.RunToRelk(kOpenJan + c.keys + c.rest + kLeave);
    EXPECT_EQ(h.Data("JAN.TRN"), c.expected.Bytes());
  }
}

TEST(ReceivablesEntry, DatesTakeFourDigitYearsAndSixDigitsInTheConfiguredOrder) {
  struct Case {
    char format;
    const char* typed;
    const char* stored;  // nullptr: "Not a Valid Date"
  };
  // Format A has the month first and B the day first, with or without slashes. The stored date has
  // two digits for the year, so 1979 and 2080 are refused and not shortened to 79 and 80.
  const Case cases[] = {
      {'A', "12/20/1989", "891220"}, {'A', "122089", "891220"},    {'B', "201289", "891220"},
      {'B', "20/12/1989", "891220"}, {'A', "12/20/1979", nullptr}, {'A', "12/20/2080", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Receivables h;
    SystemRecord r = test::SampleSystemRecord("C");
    r.DATAPATH = "DATA\\";
    r.DATEFORMAT = std::string(1, c.format);
    h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
    if (c.stored == nullptr) {
      h.RunTo(kOpenJan + Answer("ACME") + Answer(c.typed));
      EXPECT_EQ(TrimBlanks(h.Notice()), "Not a Valid Date ... key to CONTINUE") << h.Dump();
      // A refused date has nothing stored to compare.
      continue;
    }
    h.RunToRelk(kOpenJan + LabourKeys("ACME", c.typed) + kLeave);
    Trn labour = AcmeLabour();
    labour.tdate = c.stored;
    EXPECT_EQ(h.Data("JAN.TRN"), labour.Bytes());
  }
}

TEST(ReceivablesEntry, ADateBeforeTheLastBillingOrFarAheadIsUsedOnlyAfterY) {
  // Billed on 11/30/89 (a voided later billing does not count); today is
  // 12/24/89, and 02/07/90 is 45 days ahead.
  HistoryEntry billed{
      .kind = HistoryKind::kBilled, .date = "891130", .name = "NOV", .written = "891130"};
  HistoryEntry later{
      .kind = HistoryKind::kBilled, .date = "891215", .name = "DEC", .written = "891215"};
  // The voiding line repeats the later billing with another kind, so the two name the same billing
  // and it drops out. If it still counted, the last billing would be 12/15/89 and the case of
  // 11/30/89 would be asked about.
  HistoryEntry voided = later;
  voided.kind = HistoryKind::kVoided;
  const std::string history = FormatHistoryLine(billed) + "\r\n" + FormatHistoryLine(later) +
                              "\r\n" + FormatHistoryLine(voided) + "\r\n";
  struct Case {
    const char* typed;
    const char* question;  // nullptr: none
  };
  // The cases lie on both sides of each limit. The day of the last billing itself is accepted, and
  // so is the 45th day: 7 days to the end of December, 31 in January and 7 in February. One day
  // further brings the question.
  const Case cases[] = {
      {"11/29/89", "Date Is Before the Last Billing (11/30/89). Use It (Y or N): N"},
      {"11/30/89", nullptr},
      {"02/07/90", nullptr},
      {"02/08/90", "Date Is More Than 45 Days Ahead. Use It (Y or N): N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Receivables h;
    h.PutData("BILLING.HST", history);
    const std::string toDate = kOpenJan + Answer("ACME") + Answer(c.typed);
    h.RunTo(toDate);
    Trn labour = AcmeLabour();
    // The expected stored date comes from the program's own conversion, with the month first.
    labour.tdate = StoredDate(c.typed, 'A').value();
    // No question means that the entry has gone straight on to the category on row 8.
    if (c.question == nullptr) {
      EXPECT_EQ(h.At(8, 8, 33), "Transaction Category (0 = None): ") << h.Dump();
      EXPECT_EQ(h.con.Row(), 8);
      continue;
    }
    EXPECT_EQ(h.At(17, 5, static_cast<int>(std::strlen(c.question))), c.question) << h.Dump();
    // N (the default): the date is asked again, with the same offer.
    h.RunTo(toDate + kEnter);
    EXPECT_EQ(h.At(7, 8, 14), "Date: 12/24/89") << h.Dump();
    EXPECT_EQ(h.con.Row(), 7);
    // The question's line must be blank again, or an old question would stand beside the date
    // prompt.
    EXPECT_EQ(h.At(17, 5, 70), std::string(70, ' '));
    // Y: it is used.
    h.RunToRelk(kOpenJan + Answer("ACME") + Answer(c.typed) + Answer("Y") + Answer("2") + kEnter +
                kEnter + kEnter + kEnter + kEnter + kEnter + kLeave);
    EXPECT_EQ(h.Data("JAN.TRN"), labour.Bytes());
  }
}

TEST(ReceivablesEntry, ABillingHistoryThatCannotBeReadIsToldAndNothingEntered) {
  // Options 1 and 2, entry and change, both depend on the history and must refuse alike.
  for (const std::string& option : {std::string("1"), std::string("2")}) {
    SCOPED_TRACE(option);
    Receivables h;
    // Writing a file below BILLING.HST makes that name a folder, so the history is present but
    // unreadable, which is not the same as having none.
    h.PutData("BILLING.HST/PART", "");  // there, but no file to read
    // No file name is typed: the notice comes before the program asks for one.
    h.RunTo(option + kEnter);
    EXPECT_TRUE(h.OnScreen("BILLING.HST cannot be read")) << h.Dump();
    h.RunTo(option + kEnter + " ");
    EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU") << h.Dump();
    EXPECT_FALSE(h.HasData("JAN.TRN"));
  }
}

TEST(ReceivablesEntry, NoAtTheSaveQuestionGoesToTheLinesAndEscapeThereAbandons) {
  // Labour with all offers taken, up to the save question, which each part below answers with N.
  const std::string labour =
      Answer("ACME") + kEnter + Answer("2") + kEnter + kEnter + kEnter + kEnter + kEnter;
  Receivables h;
  h.RunTo(kOpenJan + labour + Answer("N"));
  EXPECT_TRUE(h.OnScreen("Line to Change (0 = DONE): 0")) << h.Dump();
  EXPECT_TRUE(h.OnScreen("ESC = Abandon This Transaction"));
  EXPECT_EQ(h.At(11, 8, 17), "Amount:     40.00");

  // Line 6 typed as 45, done, then saved.
  Receivables changed;
  // At the line prompt 6 picks the amount and 0 ends the changes. The save question is then asked
  // once more, and Enter takes its default.
  changed.RunToRelk(kOpenJan + labour + Answer("N") + Answer("6") + Answer("45") + Answer("0") +
                    kEnter + kLeave);
  Trn t = AcmeLabour();
  t.total = 45;
  EXPECT_EQ(changed.Data("JAN.TRN"), t.Bytes());

  // Escape at the line prompt: nothing saved, the next transaction asked.
  Receivables abandoned;
  // The abandoned transaction used no number, so the next one is still Transaction 1, and the
  // cursor is back at the ID on row 5.
  abandoned.RunTo(kOpenJan + labour + Answer("N") + kEsc);
  EXPECT_EQ(abandoned.Data("JAN.TRN"), "");
  EXPECT_TRUE(abandoned.OnScreen("JAN.TRN  Transaction 1")) << abandoned.Dump();
  EXPECT_EQ(abandoned.con.Row(), 5);
  EXPECT_FALSE(abandoned.OnScreen("ESC = Abandon This Transaction"));
}

TEST(ReceivablesEntry, ANewCategoryShowsItsSummaryCategoryAtOnce) {
  // Labour (summary 10) changed to the payment category 3 (summary 1):
  // line 4 offers 1 with its name before a key.
  const std::string labour =
      Answer("ACME") + kEnter + Answer("2") + kEnter + kEnter + kEnter + kEnter + kEnter;
  Receivables before;
  before.RunTo(kOpenJan + labour);
  // The names are read from real entries and not written out here, so the test holds whatever the
  // fixture calls the summary categories.
  const std::string labourSummary = before.At(9, 31, 20);
  Receivables h;
  h.RunTo(kOpenJan + Answer("ACME") + kEnter + Answer("3"));
  const std::string paymentSummary = h.At(9, 31, 20);
  // These two guard the last comparison: if the payment's name were blank or the same as labour's,
  // a screen that had not been updated could pass.
  ASSERT_NE(TrimBlanks(paymentSummary), "");
  ASSERT_NE(paymentSummary, labourSummary);
  Receivables changed;
  // N leads to the line prompt, the first 3 picks the category line and the second is the new
  // category. The run stops there, before any key at the summary line.
  changed.RunTo(kOpenJan + labour + Answer("N") + Answer("3") + Answer("3"));
  EXPECT_EQ(changed.At(9, 8, 21), "Summary Category:  1 ") << changed.Dump();
  EXPECT_EQ(changed.At(9, 31, 20), paymentSummary);
}

TEST(ReceivablesEntry, SalesTaxIsToTheCentAsACalculatorGivesIt) {
  // 20.25 at 6 % is 1.215: 1.22, though the binary product lies below.
  Receivables h;
  // The amount is typed over the offered 12.50, and the tax is taken as offered. A rounding done
  // directly on the binary product would store 1.21.
  h.RunToRelk(kOpenJan + Answer("ACME") + kEnter + Answer("1") + kEnter + kEnter + Answer("20.25") +
              kEnter + kEnter + kEnter + kEnter + kLeave);
  EXPECT_EQ(h.Data("JAN.TRN"), (Trn{.tid = "ACME",
                                    .descr = "WIDGETS",
                                    .total = 20.25,
                                    .salestax = 1.22,
                                    .summaryno = 9,
                                    .transcat = 1}
                                    .Bytes()));
}

TEST(ReceivablesEntry, EveryTextFieldShowsItsFreePositionsBeforeTheFirstKey) {
  // Character 176 fills the positions still free. Thirty is the width of the longest fields here,
  // the description and the comment; the others use a part of it.
  const std::string free(30, static_cast<char>(176));
  struct Case {
    const char* name;
    std::string keys;  // up to the field
    int row, col;
    std::string shown;  // the offer and the free positions after it
  };
  const std::string acme = Answer("ACME") + kEnter;
  // Offer and filling together make the width of the field: 12 for the ID, 8 and 2 for the date, 6
  // and 24 for the description LABOUR, and 7 for the check number.
  const Case cases[] = {
      {"customer ID", "", 5, 21, free.substr(0, 12)},
      {"date", Answer("ACME"), 7, 14, "12/24/89" + free.substr(0, 2)},
      {"description offered", acme + Answer("2") + kEnter + kEnter + kEnter, 13, 21,
       "LABOUR" + free.substr(0, 24)},
      {"description without a category", acme + kEnter + Answer("22") + Answer("5") + kEnter, 13,
       21, free},
      {"comment", acme + Answer("2") + kEnter + kEnter + kEnter + kEnter, 14, 17, free},
      {"check number", acme + Answer("3") + kEnter + kEnter + Answer("80") + kEnter, 14, 22,
       free.substr(0, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receivables h;
    h.RunTo(kOpenJan + c.keys);
    EXPECT_EQ(h.At(c.row, c.col, static_cast<int>(c.shown.size())), c.shown) << h.Dump();
    EXPECT_EQ(h.con.Row(), c.row);
    // The cursor stands on the first position, on top of the offer and not behind it.
    EXPECT_EQ(h.con.Col(), c.col);
  }
}

// ---- Change, delete, reverse ------------------------------------------------

const std::string kChangeJan = "2" + kEnter + "JAN" + kEnter;

TEST(ReceivablesChange, AnUnpostedTransactionIsChangedLineByLine) {
  Receivables h;
  const Trn before = AcmeWidgets();
  h.PutData("JAN.TRN", Trn{.tid = "DUNN", .total = 5}.Bytes() + before.Bytes());
  // Record 2: quantity 4 (amount offered 50.00, tax 3.00), comment added;
  // then done and saved.
  h.RunTo(kChangeJan + Answer("2"));
  EXPECT_EQ(h.At(5, 44, 13), "Acme Hardware");
  EXPECT_EQ(h.At(11, 8, 17), "Amount:     25.00");
  EXPECT_EQ(h.At(12, 8, 20), "Sales Tax:      1.50");
  EXPECT_TRUE(h.OnScreen("JAN.TRN  Record 2  NOT POSTED")) << h.Dump();
  EXPECT_TRUE(h.OnScreen("Line to Change (0 = DONE): 0"));

  Receivables c;
  c.PutData("JAN.TRN", Trn{.tid = "DUNN", .total = 5}.Bytes() + before.Bytes());
  c.RunToRelk(kChangeJan + Answer("2") + Answer("5") + Answer("4") + kEnter + kEnter + Answer("9") +
              Answer("RUSH ORDER") + Answer("0") + kEnter + Answer("0") + kEsc);
  Trn after = before;
  // TransId is kept as it was stored, although this is record 2: a change does not number the
  // record again.
  after.transid = 1;  // as stored
  after.quantity = 4;
  after.total = 50;
  after.salestax = 3;
  after.comment = "RUSH ORDER";
  EXPECT_EQ(c.Record("JAN.TRN", kTrn, 2), after.Bytes());
  // The record in front must be untouched, which shows that the change was written at the right
  // place.
  EXPECT_EQ(c.Record("JAN.TRN", kTrn, 1), (Trn{.tid = "DUNN", .total = 5}.Bytes()));
}

TEST(ReceivablesChange, TheCategoryLineAsksTheSalesTaxOnce) {
  Receivables h;
  const Trn before = AcmeWidgets();
  h.PutData("JAN.TRN", before.Bytes());
  // Line 3: the category, its summary and amount as offered, the tax typed
  // as 2.00, the description as offered; then done and saved.
  h.RunToRelk(kChangeJan + Answer("1") + Answer("3") + Answer("1") + kEnter + kEnter + Answer("2") +
              kEnter + Answer("0") + kEnter + Answer("0") + kEsc);
  Trn after = before;
  after.salestax = 2;
  EXPECT_EQ(h.Data("JAN.TRN"), after.Bytes());
}

TEST(ReceivablesChange, ANewCategoryOffersItsTitleAsTheDescription) {
  Receivables h;
  h.PutData("JAN.TRN", AcmeLabour().Bytes());
  // Line 3: labour becomes widgets; summary, amount and tax as offered.
  const std::string toDescription =
      kChangeJan + Answer("1") + Answer("3") + Answer("1") + kEnter + kEnter + kEnter;
  // The description shown is the new category's title and no longer LABOUR, although the record
  // already had a description.
  h.RunTo(toDescription);
  EXPECT_EQ(h.At(13, 21, 7), "WIDGETS") << h.Dump();
  EXPECT_EQ(h.con.Row(), 13);
  h.RunToRelk(toDescription + kEnter + Answer("0") + kEnter + Answer("0") + kEsc);
  // One widget is 12.50 and its tax 0.75. The tax line, which labour does not have, is asked
  // because the new category is taxable.
  EXPECT_EQ(h.Data("JAN.TRN"), (Trn{.tid = "ACME",
                                    .descr = "WIDGETS",
                                    .total = 12.5,
                                    .salestax = 0.75,
                                    .summaryno = 9,
                                    .transcat = 1}
                                    .Bytes()));
}

TEST(ReceivablesChange, APaymentStoredWithTheWrongSignIsTypedAgainPositive) {
  // Saved by an earlier release from a category at factor -1: the amount
  // shows negative and is not taken as it is.
  Receivables h;
  // The total is +80 under payment summary 1, where a payment is stored as -80. Turned for the
  // screen, it shows as a negative amount.
  const Trn before{.tid = "ACME",
                   .descr = "PAYMENT",
                   .total = 80,
                   .summaryno = 1,
                   .quantity = 80,
                   .transcat = 3};
  h.PutData("JAN.TRN", before.Bytes());
  h.RunTo(kChangeJan + Answer("1") + Answer("6") + kEnter);
  EXPECT_EQ(TrimBlanks(h.Notice()), "Amount Cannot Be Negative ... key to CONTINUE") << h.Dump();
  EXPECT_EQ(h.Data("JAN.TRN"), before.Bytes());
  // The blank dismisses the notice, and 80 typed positive is stored as -80. The quantity stays as
  // it was.
  h.RunToRelk(kChangeJan + Answer("1") + Answer("6") + kEnter + " " + Answer("80") + Answer("0") +
              kEnter + Answer("0") + kEsc);
  Trn after = before;
  after.total = -80;
  EXPECT_EQ(h.Data("JAN.TRN"), after.Bytes());
}

TEST(ReceivablesChange, ChangingTheCustomerToAnExemptOneDropsTheTax) {
  Receivables h;
  const Trn before = AcmeWidgets();
  h.PutData("JAN.TRN", before.Bytes());
  h.RunToRelk(kChangeJan + Answer("1") + Answer("1") + Answer("BAKER") + Answer("0") + kEnter +
              Answer("0") + kEsc);
  Trn after = before;
  after.tid = "BAKER";
  after.salestax = 0;
  EXPECT_EQ(h.Data("JAN.TRN"), after.Bytes());
}

TEST(ReceivablesChange, EscapeOrNoKeepsTheRecord) {
  const Trn before = AcmeLabour();
  // The first two cases change the amount to 99 and then leave by Escape at the line prompt or by
  // N at the save question. The third asks for deletion and takes the offered N. A change is held
  // back from the file until it is confirmed.
  for (const std::string& keys :
       {Answer("6") + Answer("99") + kEsc, Answer("6") + Answer("99") + Answer("0") + Answer("N"),
        Answer("D") + kEnter}) {
    Receivables h;
    h.PutData("JAN.TRN", before.Bytes());
    h.RunTo(kChangeJan + Answer("1") + keys);
    EXPECT_EQ(h.Data("JAN.TRN"), before.Bytes());
  }
}

TEST(ReceivablesChange, DeleteMarksTheRecordAndKeepsIt) {
  Receivables h;
  const Trn before = AcmeLabour();
  h.PutData("JAN.TRN", before.Bytes());
  h.RunTo(kChangeJan + Answer("1") + Answer("D"));
  EXPECT_TRUE(h.OnScreen("Delete This Transaction (Y or N): N")) << h.Dump();
  // D at the line prompt asks first, and Y writes the mark. The program then returns to the record
  // number, where 0 leaves.
  h.RunToRelk(kChangeJan + Answer("1") + Answer("D") + Answer("Y") + Answer("0") + kEsc);
  Trn after = before;
  // The mark is the one field that changes; the record stays in the file, so the numbers of later
  // records do not move.
  after.deleted = "0";
  EXPECT_EQ(h.Data("JAN.TRN"), after.Bytes());

  // A deleted one is shown and told, not opened.
  h.RunTo(kChangeJan + Answer("1"));
  EXPECT_EQ(TrimBlanks(h.Notice()), "This Transaction Is Deleted ... key to CONTINUE");
  EXPECT_TRUE(h.OnScreen("JAN.TRN  Record 1  DELETED"));
}

TEST(ReceivablesChange, RecordNumbersOutsideTheFileAreRefused) {
  Receivables h;
  h.PutData("JAN.TRN", Trn{.tid = "ACME", .total = 5}.Bytes());
  // The file holds one record, so 2 is the first number past its end.
  h.RunTo(kChangeJan + Answer("2"));
  EXPECT_EQ(TrimBlanks(h.Notice()), "RECORD NOT ON FILE ... key to CONTINUE");
  EXPECT_TRUE(h.OnScreen("Record Number (ENTER for List): "));
}

TEST(ReceivablesChange, EnterAtTheRecordNumberListsTheTransactionsToChooseFrom) {
  // Twenty open transactions, then one posted and one deleted: 22 records, more than fit on one
  // screen, with three of the status letters among them.
  std::string file;
  for (int i = 1; i <= 20; ++i)
    file += Trn{.tid = "DUNN",
                .transid = static_cast<int16_t>(i),
                .descr = "ITEM " + std::to_string(i),
                .total = static_cast<double>(i)}
                .Bytes();
  Trn posted = AcmePayment(21);
  // "0" in this field marks the record as posted, as it marks a deleted one in the field below.
  posted.posted = "0";
  Trn deleted = AcmeWidgets(22);
  deleted.deleted = "0";
  file += posted.Bytes() + deleted.Bytes();
  {
    SCOPED_TRACE("the list, a screen at a time, on the newest");
    Receivables h;
    h.PutData("JAN.TRN", file);
    h.RunTo(kChangeJan + kEnter);
    EXPECT_EQ(TrimBlanks(h.Row(1)), "TRANSACTIONS IN JAN.TRN") << h.Dump();
    EXPECT_EQ(TrimRight(h.Row(2)),
              "   REC  ID            DATE      DESCRIPTION                        AMOUNT  S");
    // Rows 4 to 21 hold 18 records, so with the last one in view the list begins at record 5.
    EXPECT_EQ(TrimRight(h.Row(4)),
              "     5  DUNN          12/24/89  ITEM 5                               5.00  U");
    EXPECT_EQ(TrimRight(h.Row(20)),
              "    21  ACME          12/24/89  PAYMENT                            -80.00  P");
    EXPECT_EQ(TrimRight(h.Row(21)),
              "    22  ACME          12/24/89  WIDGETS                             25.00  D");
    EXPECT_NE(h.Bg(21, 2), h.Bg(20, 2));  // the newest highlighted
    EXPECT_TRUE(h.OnScreen("Status: U Not Posted   P Posted   B Billed   D Deleted"));
  }
  {
    SCOPED_TRACE("Enter opens the one chosen");
    Receivables h;
    h.PutData("JAN.TRN", file);
    h.terminal.Type(kChangeJan + kEnter);
    // Home goes from the newest record to record 1, and Down to record 2, which is then opened.
    h.terminal.Press(keys::kHome);
    h.terminal.Press(keys::kDown);
    h.RunTo(kEnter);
    EXPECT_EQ(h.At(2, 21, 38), "CHANGE, DELETE OR REVERSE TRANSACTIONS") << h.Dump();
    EXPECT_TRUE(h.OnScreen("JAN.TRN  Record 2  NOT POSTED"));
    EXPECT_EQ(h.At(13, 21, 6), "ITEM 2");
    EXPECT_TRUE(h.OnScreen("Line to Change (0 = DONE): 0"));
  }
  {
    SCOPED_TRACE("chosen and changed, stored");
    Receivables h;
    h.PutData("JAN.TRN", file);
    h.terminal.Type(kChangeJan + kEnter);
    h.terminal.Press(keys::kHome);
    h.RunToRelk(kEnter + Answer("8") + Answer("FIRST") + Answer("0") + kEnter + Answer("0") + kEsc);
    Trn first{.tid = "DUNN", .descr = "FIRST", .total = 1};
    EXPECT_EQ(h.Record("JAN.TRN", kTrn, 1), first.Bytes());
  }
  {
    SCOPED_TRACE("Escape in the list: the record number is asked again; 0 leaves");
    Receivables h;
    h.PutData("JAN.TRN", file);
    // The first Enter asks for the list and Escape returns to the prompt, with the number of
    // transactions shown again.
    h.RunTo(kChangeJan + kEnter + kEsc);
    EXPECT_TRUE(h.OnScreen("JAN.TRN  22 Transactions")) << h.Dump();
    EXPECT_TRUE(h.OnScreen("Record Number (ENTER for List): "));
    Receivables left;
    left.PutData("JAN.TRN", file);
    left.RunTo(kChangeJan + kEnter + kEsc + Answer("0"));
    EXPECT_EQ(left.At(5, 32, 16), "RECEIVABLES MENU") << left.Dump();
  }
}

TEST(ReceivablesChange, AnEmptyIdOnLineOneListsTheCustomersFromTheTransactionsOne) {
  // DUNN is the last customer in the list, so a list that opened at its top would be noticed.
  const Trn before{.tid = "DUNN", .descr = "REPAIRS", .total = 5};
  {
    SCOPED_TRACE("the list opens on the customer of the transaction");
    Receivables h;
    h.PutData("JAN.TRN", before.Bytes());
    h.RunTo(kChangeJan + Answer("1") + Answer("1") + Answer(" "));
    EXPECT_EQ(h.At(7, 2, 4), "DUNN") << h.Dump();
    EXPECT_NE(h.Bg(7, 2), h.Bg(6, 2));
  }
  {
    SCOPED_TRACE("Escape: the screen is back with the transaction as it was");
    Receivables h;
    h.PutData("JAN.TRN", before.Bytes());
    h.RunTo(kChangeJan + Answer("1") + Answer("1") + Answer(" ") + kEsc);
    EXPECT_TRUE(h.OnScreen("JAN.TRN  Record 1  NOT POSTED")) << h.Dump();
    EXPECT_EQ(h.At(5, 44, 11), "Dunn & Sons");
    EXPECT_EQ(h.At(13, 21, 7), "REPAIRS");
    // The cursor is back on the ID line, so the question is asked again and the change is not
    // dropped.
    EXPECT_EQ(h.con.Row(), 5);
  }
  {
    SCOPED_TRACE("another customer taken, stored");
    Receivables h;
    h.PutData("JAN.TRN", before.Bytes());
    h.terminal.Type(kChangeJan + Answer("1") + Answer("1") + Answer(" "));
    // Home moves from DUNN to ACME, the first customer. Enter takes it, 0 ends the changes and the
    // next Enter saves.
    h.terminal.Press(keys::kHome);
    h.RunToRelk(kEnter + Answer("0") + kEnter + Answer("0") + kEsc);
    Trn after = before;
    after.tid = "ACME";
    // The ID is the one field that differs; the description and amount are kept.
    EXPECT_EQ(h.Data("JAN.TRN"), after.Bytes());
  }
}

}  // namespace
}  // namespace relk
