// The account inquiry through its screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "receivables/billing_history.h"
#include "receivables/history.h"
#include "receivables/posting_log.h"
#include "tests/receivables/receivables_fixture.h"
#include "tests/receivables/screen_cells.h"

namespace relk {
namespace {

using test::Answer;
using test::Cust;
using test::Free;
using test::kEnter;
using test::kEsc;
using test::PutBytes;
using test::PutText;
using test::Receivables;
using test::Trn;

// One posting log record: the file's bare name, the record number, the
// transaction as posted.
std::string LogBytes(const std::string& file, int16_t record, const Trn& t) {
  // The parts fill the record exactly: 12 bytes of name, 2 of record number at offset 12, and 117
  // of transaction from offset 14, together 131.
  std::string r(131, ' ');
  PutText(r, 0, 12, file);
  PutBytes(r, 12, record);
  r.replace(14, 117, t.Bytes());
  return r;
}

TEST(ReceivablesInquiry, AmountsAndTransactionsOfTheLogAndTheChosenFile) {
  Receivables h;
  const Trn posted{.tid = "ACME",
                   .descr = "WIDGETS",
                   .total = 25,
                   .salestax = 1.5,
                   .summaryno = 9,
                   .posted = "0"};
  const Trn paid{.tid = "ACME",
                 .tdate = "891202",
                 .transid = 3,
                 .descr = "PAYMENT",
                 .total = -80,
                 .summaryno = 1,
                 .posted = "0"};
  h.PutData("POSTING.LOG", LogBytes("JAN.TRN", 1, posted) +
                               LogBytes("JAN.TRN", 2, Trn{.tid = "DUNN", .total = 9}) +
                               LogBytes("FEB.TRN", 3, paid));
  // FEB.TRN: record 3 is in the log already, 1 is another customer's, 2
  // and 4 are ACME's and not posted.
  h.PutData("FEB.TRN",
            test::FileOf(std::vector<Trn>{
                {.tid = "DUNN", .descr = "OTHER", .total = 7, .summaryno = 9},
                {.tid = "ACME", .transid = 2, .descr = "LABOUR", .total = 40, .summaryno = 10},
                paid,
                {.tid = "A CME",
                 .transid = 4,
                 .descr = "GONE",
                 .total = 3,
                 .summaryno = 10,
                 .deleted = "0"},
            }));
  // Escape leaves the ledger for the transactions.
  h.RunTo("6" + kEnter + Answer("FEB") + Answer("acme") + kEsc);
  EXPECT_EQ(h.At(2, 28, 24), "CUSTOMER ACCOUNT INQUIRY");
  EXPECT_EQ(h.At(5, 5, 13), "Acme Hardware");
  EXPECT_EQ(h.At(6, 5, 21), "Past Due:      100.00");
  EXPECT_EQ(h.At(6, 30, 21), "Balance:        50.00");
  EXPECT_EQ(h.At(7, 5, 21), "Owed:          150.00");
  const char* rows[] = {
      "JAN.TRN         1  12/24/89 P WIDGETS                             26.50",
      "FEB.TRN         3  12/02/89 P PAYMENT                            -80.00",
      "FEB.TRN         2  12/24/89 U LABOUR                              40.00",
      "FEB.TRN         4  12/24/89 D GONE                                 3.00",
  };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(h.At(12 + i, 5, 71), test::Pad(rows[i], 71)) << h.Dump();
  EXPECT_EQ(h.At(16, 5, 20), std::string(20, ' '));
  EXPECT_EQ(h.At(25, 1, 19), "Key to CONTINUE ...");

  // A key asks for the next customer; Escape leaves for the menu.
  h.RunToRelk("6" + kEnter + Answer("FEB") + Answer("acme") + kEsc + " " + kEsc + kEsc);
}

TEST(ReceivablesInquiry, ALongListGoesAScreenAtATime) {
  Receivables h;
  std::vector<Trn> many;
  for (int i = 1; i <= 15; ++i)
    many.push_back({.tid = "DUNN",
                    .transid = static_cast<int16_t>(i),
                    .descr = "ITEM " + std::to_string(i),
                    .total = 1,
                    .summaryno = 9});
  h.PutData("FEB.TRN", test::FileOf(many));
  // DUNN's ledger (nothing posted) is one screen: Enter goes on.
  h.RunTo("6" + kEnter + Answer("FEB") + Answer("DUNN") + kEnter);
  EXPECT_EQ(h.At(23, 35, 7), "ITEM 12");
  EXPECT_EQ(h.At(25, 1, 19), "Key to CONTINUE ...");
  h.RunTo("6" + kEnter + Answer("FEB") + Answer("DUNN") + kEnter + " ");
  EXPECT_EQ(h.At(12, 35, 7), "ITEM 13");
  EXPECT_EQ(h.At(14, 35, 7), "ITEM 15");
  EXPECT_EQ(h.At(15, 5, 10), std::string(10, ' '));
}

// A file or an ID not on file is a row-1 notice; the key after it draws the
// screen again and the name or the ID is asked in an empty field.
TEST(ReceivablesInquiry, ARefusalIsANoticeAndTheScreenIsDrawnAgain) {
  struct Case {
    const char* name;
    std::string keys;  // up to the refusal
    std::string notice;
    std::string title;
    std::vector<std::string> rows;  // after the key
  };
  const Case cases[] = {
      {"file not on file",
       "6" + kEnter + Answer("NOSUCH"),
       "File Not Found!  Key to CONTINUE ...",
       "",
       {"Name of Transaction Data File (ENTER for Directory): " + Free(8), "ESC to EXIT"}},
      {"ID not on file",
       "6" + kEnter + Answer("FEB") + Answer("NOSUCH"),
       "Customer Not Found ... key to CONTINUE",
       "CUSTOMER ACCOUNT INQUIRY",
       {"Posting Log and FEB.TRN", "Customer ID: " + Free(12)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receivables h;
    h.PutData("FEB.TRN", "");
    h.RunTo(c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), c.notice) << h.Dump();
    h.RunTo(c.keys + " ");
    EXPECT_EQ(TrimBlanks(h.Notice()), "");
    EXPECT_EQ(TrimBlanks(h.Row(2)), c.title);
    EXPECT_EQ(test::RowsBelowTheTitle(h), c.rows) << h.Dump();
    EXPECT_FALSE(h.HasData("NOSUCH.TRN"));
  }
  // Asked again, a file and a customer on file are taken.
  Receivables h;
  h.PutData("FEB.TRN", "");
  h.RunTo("6" + kEnter + Answer("NOSUCH") + " " + Answer("FEB") + Answer("NOSUCH") + " " +
          Answer("DUNN"));
  EXPECT_EQ(h.At(5, 5, 11), "Dunn & Sons") << h.Dump();
}

// ACME's posted history over three months: an opening balance of 50.00,
// JAN26 (ten services of 10.00 and a payment of 40.00), FEB26 (eight items
// of 5.00 and a credit of 2.50) and the open log (four of 1.25): 25 lines,
// three screens of 12, ending at 152.50, which CUSTOMER.MAS says ACME
// owes. BAKER's history (an opening 5.00) is not what it owes (7.00).
struct LedgerInstallation {
  Receivables h;

  static std::string Entry(const std::string& file, int record, const Trn& t) {
    return EncodePostingLogEntry({file, record, t.Bytes()});
  }
  static Trn Item(std::string date, std::string descr, double total, float summaryNo) {
    return {.tid = "ACME",
            .tdate = date,
            .descr = descr,
            .total = total,
            .summaryno = summaryNo,
            .posted = "0"};
  }
  static std::string Billed(std::string name, std::string date) {
    HistoryEntry e;
    e.date = date;
    e.name = name;
    e.written = date;
    return FormatHistoryLine(e) + "\r\n";
  }
  static std::string Day(std::string month, int day) {
    return month + (day < 10 ? "0" : "") + std::to_string(day);
  }

  LedgerInstallation() {
    h.PutData(
        "CUSTOMER.MAS",
        test::FileOf(std::vector<Cust>{
            {.id = "ACME", .name = "Acme Hardware", .charges = 5, .balance = 47.5, .pastdue = 100},
            {.id = "BAKER", .name = "Baker Farms", .balance = 7},
        }));
    h.PutData("OPENING.HST",
              EncodeOpening({"ACME", "251231", 20, 30}) + EncodeOpening({"BAKER", "251231", 0, 5}));
    h.PutData("BILLING.HST", Billed("JAN26", "260131") + Billed("FEB26", "260228"));
    std::string jan, feb, open;
    for (int i = 1; i <= 10; ++i)
      jan += Entry("JAN.TRN", i, Item(Day("2601", i + 1), "SERVICE " + std::to_string(i), 10, 10));
    jan += Entry("JAN.TRN", 11, Item("260120", "PAYMENT", -40, 1));
    for (int i = 1; i <= 8; ++i)
      feb += Entry("FEB.TRN", i, Item(Day("2602", i + 1), "ITEM " + std::to_string(i), 5, 9));
    feb += Entry("FEB.TRN", 9, Item("260220", "CREDIT MEMO", -2.5, 23));
    for (int i = 1; i <= 4; ++i)
      open += Entry("MAR.TRN", i, Item(Day("2603", i), "PART " + std::to_string(i), 1.25, 9));
    h.PutData("JAN26.PST", jan);
    h.PutData("FEB26.PST", feb);
    h.PutData("POSTING.LOG", open);
    h.PutData("MAR.TRN", "");
  }
  // The inquiry of the customer, with the keys after its ID.
  void Inquire(const std::string& id, const std::vector<Key>& keys) {
    h.terminal.Type("6" + kEnter + Answer("MAR") + Answer(id));
    for (const Key& k : keys) h.terminal.Press(k);
    h.RunTo("");
  }
};

TEST(ReceivablesLedgerInquiry, TheWholeHistoryAScreenAtATimeEndingAtWhatIsOwed) {
  LedgerInstallation acme;
  acme.Inquire("acme", {});
  const test::Harness& h = acme.h;
  EXPECT_EQ(h.At(3, 5, 29), "Posted History, Screen 1 of 3");
  EXPECT_EQ(h.At(7, 5, 21), "Owed:          152.50");
  EXPECT_EQ(h.At(10, 1, 80), std::string(80, ' '));  // in balance: no note
  const char* first[] = {
      "DATE     FILE      REC DESCRIPTION                  CHARGE PAY/CREDIT    BALANCE",
      "12/31/25               Opening Balance               50.00                 50.00",
      "01/02/26 JAN.TRN     1 SERVICE 1                     10.00                 60.00",
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(h.At(11 + i, 1, 80), first[i]) << h.Dump();
  EXPECT_EQ(h.At(22, 1, 80),
            "01/11/26 JAN.TRN    10 SERVICE 10                    10.00                150.00");
  EXPECT_EQ(h.At(23, 1, 80),
            "01/20/26 JAN.TRN    11 PAYMENT                                  40.00     110.00");
  EXPECT_EQ(h.At(25, 1, 67), "PgDn or ENTER Next Screen   PgUp Previous Screen   ESC Transactions");

  // PgDn the next screen, PgUp back, Enter on to the last; its last
  // balance is what CUSTOMER.MAS says ACME owes.
  struct Case {
    const char* name;
    std::vector<Key> keys;
    const char* screen;
    const char* row12;
  } cases[] = {
      {"page down",
       {keys::kPgDn},
       "Screen 2 of 3",
       "02/02/26 FEB.TRN     1 ITEM 1                         5.00                115.00"},
      {"page down and up",
       {keys::kPgDn, keys::kPgUp},
       "Screen 1 of 3",
       "12/31/25               Opening Balance               50.00                 50.00"},
      {"page up on the first",
       {keys::kPgUp},
       "Screen 1 of 3",
       "12/31/25               Opening Balance               50.00                 50.00"},
      {"enter twice",
       {keys::kEnter, keys::kEnter},
       "Screen 3 of 3",
       "03/04/26 MAR.TRN     4 PART 4                         1.25                152.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LedgerInstallation t;
    t.Inquire("ACME", c.keys);
    EXPECT_EQ(t.h.At(3, 21, 13), c.screen);
    EXPECT_EQ(t.h.At(12, 1, 80), c.row12) << t.h.Dump();
  }
  // The last screen holds one line, its balance 152.50 as the amounts show
  // the owed.
  LedgerInstallation last;
  last.Inquire("ACME", {keys::kPgDn, keys::kPgDn});
  EXPECT_EQ(last.h.At(12, 71, 10), last.h.At(7, 16, 10));
  EXPECT_EQ(last.h.At(12, 71, 10), "    152.50");
  for (int row = 13; row <= 23; ++row) EXPECT_EQ(last.h.At(row, 1, 80), std::string(80, ' '));
}

TEST(ReceivablesLedgerInquiry, PastTheLastScreenOrAtEscapeTheTransactionsFollow) {
  const std::vector<Key> ways[] = {
      {keys::kEnter, keys::kEnter, keys::kEnter}, {keys::kEscape}, {keys::kPgDn, keys::kEscape}};
  for (const std::vector<Key>& keys : ways) {
    LedgerInstallation t;
    t.Inquire("ACME", keys);
    EXPECT_EQ(t.h.At(3, 5, 24), "Posting Log and MAR.TRN ");
    EXPECT_EQ(t.h.At(11, 5, 4), "FILE");
    EXPECT_EQ(t.h.At(12, 5, 40), "MAR.TRN         1  03/01/26 P PART 1    ") << t.h.Dump();
    EXPECT_EQ(t.h.At(16, 1, 80), std::string(80, ' '));  // the ledger's rows are gone
    EXPECT_EQ(t.h.At(25, 1, 19), "Key to CONTINUE ...");
  }
  // A key after the transactions asks for the next customer.
  LedgerInstallation t;
  t.h.RunToRelk("6" + kEnter + Answer("MAR") + Answer("ACME") + kEsc + " " + Answer("BAKER") +
                kEsc + " " + kEsc + kEsc);
}

TEST(ReceivablesLedgerInquiry, AHistoryThatIsNotWhatIsOwedIsNamedWithBothFigures) {
  LedgerInstallation t;
  t.Inquire("BAKER", {});
  const test::Harness& h = t.h;
  EXPECT_EQ(h.At(10, 1, 80),
            test::Pad("Out of Balance: BAKER: history 5.00, CUSTOMER.MAS 7.00", 80));
  EXPECT_EQ(h.At(12, 71, 10), "      5.00");
  EXPECT_EQ(h.At(7, 5, 21), "Owed:            7.00");
}

TEST(ReceivablesLedgerInquiry, AHistoryFileThatCannotBeReadIsToldAndTheLedgerShowsTheRest) {
  LedgerInstallation t;
  t.h.PutData("FEB26.PST", t.h.Data("FEB26.PST") + "X");  // cut short: not whole records
  t.h.RunTo("6" + kEnter + Answer("MAR"));
  EXPECT_TRUE(t.h.OnScreen("FEB26.PST is damaged")) << t.h.Dump();
  // A key past the notice: the customer is asked, its ledger without the
  // damaged file's transactions, out of balance.
  t.h.RunTo("6" + kEnter + Answer("MAR") + " " + Answer("ACME"));
  EXPECT_EQ(t.h.At(10, 1, 80),
            test::Pad("Out of Balance: ACME: history 115.00, CUSTOMER.MAS 152.50", 80))
      << t.h.Dump();
}

}  // namespace
}  // namespace relk
