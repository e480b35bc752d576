// The ledger of one customer: the column each kind of entry goes to, the
// running balance, the identity for one customer (what the history's
// UnbalancedCustomers says of every customer), and the text lines with
// figures wider than their column.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "receivables/billing_history.h"
#include "receivables/history.h"
#include "receivables/ledger.h"
#include "receivables/posting_log.h"
#include "tests/receivables/model_fixture.h"

namespace relk::test {
namespace {

TransactionRecord Posted(std::string tid, std::string date, int summaryNo, double total,
                         std::string descr, double tax = 0) {
  TransactionRecord t;
  t.TID = tid;
  t.TDATE = date;
  t.DESCR = descr;
  t.TOTAL = total;
  t.SALESTAX = tax;
  t.SUMMARYNO = static_cast<float>(summaryNo);
  t.QUANTITY = 1;
  t.POSTED = "0";
  t.BILLED = "1";
  t.DELETED = "1";
  return t;
}

std::string LogOf(const std::vector<TransactionRecord>& items, std::string file) {
  std::string bytes;
  int record = 0;
  for (const TransactionRecord& t : items)
    bytes += EncodePostingLogEntry({file, ++record, EncodeTransaction(t)});
  return bytes;
}

std::string Money(const std::optional<double>& v) {
  return v ? LedgerFigure(*v) : "-";
}

TEST(LedgerModel, EachKindInItsColumnAndTheRunningBalance) {
  ModelFolder h;
  // A100 owes what its lines add up to: 80.00 + 26.50 - 10 - 50 + 50 - 5 +
  // 0 + 7 = 98.50.
  h.Write("CUSTOMER.MAS", EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, 98.5, 0)) +
                              EncodeCustomer(ModelHarness::Customer("C300", "N", "A", 0, 30, 0)) +
                              EncodeCustomer(ModelHarness::Customer("D400", "N", "A", 0, -20, 0)));
  h.Write("OPENING.HST",
          EncodeOpening({"A100", "251220", 30, 50}) + EncodeOpening({"D400", "251220", 0, -20}));
  h.Write("BILLING.HST", FormatHistoryLine({.date = "260131", .name = "JAN26"}) + "\r\n");
  h.Write("JAN26.REG", "");
  h.Write("JAN26.PST", LogOf({Posted("A100", "260105  ", 9, 25, "WIDGETS", 1.5),
                              Posted("A100", "260106  ", 9, -10, "WIDGETS BACK"),
                              Posted("A100", "260107  ", 1, -50, "PAYMENT"),
                              Posted("A100", "260108  ", 1, 50, "PAYMENT REVERSED")},
                             "JAN.TRN"));
  h.Write("POSTING.LOG", LogOf({Posted("A100", "260201  ", 23, -5, "CREDIT MEMO"),
                                Posted("A100", "260202  ", 3, 12, "NOT OWED"),
                                Posted("A100", "260203  ", 6, 7, "SERVICE CHARGE")},
                               "FEB.TRN"));
  const PostedHistory hist = LoadPostedHistory(h.fs, kPrefix);
  ASSERT_TRUE(hist.ok) << hist.errors[0];

  struct Want {
    std::string date, file;
    int record;
    std::string description, charge, credit, balance;
  };
  const struct {
    const char* id;
    std::vector<Want> lines;
  } cases[] = {
      {"A100",
       {
           {"251220", "", 0, "Opening Balance", "80.00", "-", "80.00"},
           {"260105", "JAN.TRN", 1, "WIDGETS", "26.50", "-", "106.50"},
           {"260106", "JAN.TRN", 2, "WIDGETS BACK", "-10.00", "-", "96.50"},
           {"260107", "JAN.TRN", 3, "PAYMENT", "-", "50.00", "46.50"},
           {"260108", "JAN.TRN", 4, "PAYMENT REVERSED", "-", "-50.00", "96.50"},
           {"260201", "FEB.TRN", 1, "CREDIT MEMO", "-", "5.00", "91.50"},
           {"260202", "FEB.TRN", 2, "NOT OWED", "-", "-", "91.50"},
           {"260203", "FEB.TRN", 3, "SERVICE CHARGE", "-", "-7.00", "98.50"},
       }},
      // No opening balance, no register line, no posting: carried from the
      // master file, at the open log's first posting.
      {"C 300", {{"260201", "", 0, "Balance Carried Forward", "30.00", "-", "30.00"}}},
      // An opening credit balance.
      {"D400", {{"251220", "", 0, "Opening Balance", "-", "20.00", "-20.00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const CustomerLedger ledger = LedgerOf(hist, c.id);
    ASSERT_EQ(ledger.lines.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
      SCOPED_TRACE(i);
      const LedgerLine& l = ledger.lines[i];
      const Want& w = c.lines[i];
      EXPECT_EQ(l.date, w.date);
      EXPECT_EQ(l.file, w.file);
      EXPECT_EQ(l.record, w.record);
      EXPECT_EQ(l.description, w.description);
      EXPECT_EQ(TrimBlanks(Money(l.charge)), w.charge);
      EXPECT_EQ(TrimBlanks(Money(l.credit)), w.credit);
      EXPECT_EQ(TrimBlanks(LedgerFigure(l.balance)), w.balance);
    }
    EXPECT_EQ(Cents(ledger.balance), Cents(ledger.lines.back().balance));
    EXPECT_EQ(Cents(ledger.balance), Cents(ledger.owed));
    EXPECT_FALSE(ledger.difference.has_value());
  }
  // An ID with no history and not in the file: no lines, nothing owed.
  const CustomerLedger none = LedgerOf(hist, "Z999");
  EXPECT_TRUE(none.lines.empty());
  EXPECT_FALSE(none.inCustomerFile);
  EXPECT_FALSE(none.difference.has_value());
}

TEST(LedgerModel, OutOfBalanceExactlyForTheCustomersTheHistoryNames) {
  ModelFolder h;
  // A100 balanced; B200 owes 2.00 more than its history; C300 only in the
  // history; D400 owes but its opening says 0; E500 off by a cent.
  h.Write("CUSTOMER.MAS", EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, 15, 0)) +
                              EncodeCustomer(ModelHarness::Customer("B200", "N", "A", 0, 7, 0)) +
                              EncodeCustomer(ModelHarness::Customer("D400", "N", "A", 0, 9, 0)) +
                              EncodeCustomer(ModelHarness::Customer("E500", "N", "A", 0, 1.01, 0)));
  h.Write("OPENING.HST",
          EncodeOpening({"A100", "251220", 0, 10}) + EncodeOpening({"B200", "251220", 0, 5}) +
              EncodeOpening({"D400", "251220", 0, 0}) + EncodeOpening({"E500", "251220", 0, 1}));
  h.Write("POSTING.LOG",
          LogOf({Posted("A100", "260105  ", 9, 5, "W"), Posted("C300", "260105  ", 9, 3, "W")},
                "JAN.TRN"));
  const PostedHistory hist = LoadPostedHistory(h.fs, kPrefix);
  ASSERT_TRUE(hist.ok) << hist.errors[0];
  const std::vector<HistoryDifference> named = UnbalancedCustomers(hist);
  ASSERT_EQ(named.size(), 4u);
  for (const char* id : {"A100", "B200", "C300", "D400", "E500"}) {
    SCOPED_TRACE(id);
    const CustomerLedger ledger = LedgerOf(hist, id);
    const HistoryDifference* want = nullptr;
    for (const HistoryDifference& d : named)
      if (d.customer == id) want = &d;
    ASSERT_EQ(ledger.difference.has_value(), want != nullptr);
    if (!want) continue;
    EXPECT_EQ(DifferenceText(*ledger.difference), DifferenceText(*want));
    EXPECT_EQ(ledger.inCustomerFile, want->inCustomerFile);
    EXPECT_EQ(Cents(ledger.balance), Cents(want->history));
    EXPECT_EQ(Cents(ledger.owed), Cents(want->owed));
  }
}

TEST(LedgerModel, FiguresWiderThanTheirColumnGetRoomAndTheLineStaysIn80Columns) {
  const auto line = [](std::optional<double> charge, std::optional<double> credit, double balance) {
    LedgerLine l;
    l.date = "260105";
    l.file = "JAN.TRN";
    l.record = 32767;
    l.description = "A DESCRIPTION OF THIRTY CHARS.";
    l.charge = charge;
    l.credit = credit;
    l.balance = balance;
    return l;
  };
  const struct {
    const char* name;
    CustomerLedger ledger;
    size_t charge, credit, balance, description;
    const char* text;  // the last line
  } cases[] = {
      {"all in the masks",
       {.lines = {line(9999999.99, std::nullopt, 9999999.99)}},
       10,
       10,
       10,
       24,
       "01/05/26 JAN.TRN 32767 A DESCRIPTION OF THIRTY  9999999.99            9999999.99"},
      {"a charge and balance of hundreds of millions",
       {.lines = {line(123456789.5, std::nullopt, 123456789.5)}},
       12,
       10,
       12,
       20,
       "01/05/26 JAN.TRN 32767 A DESCRIPTION OF THI 123456789.50            123456789.50"},
      {"a credit balance past the mask",
       {.lines = {line(std::nullopt, 10000000, -10000000)}},
       10,
       11,
       12,
       21,
       "01/05/26 JAN.TRN 32767 A DESCRIPTION OF THIR            10000000.00 -10000000.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LedgerColumns cols = ColumnsOf(c.ledger);
    EXPECT_EQ(cols.charge, c.charge);
    EXPECT_EQ(cols.credit, c.credit);
    EXPECT_EQ(cols.balance, c.balance);
    EXPECT_EQ(cols.description, c.description);
    const std::string text = LedgerLineText(c.ledger.lines.back(), cols, 'A');
    EXPECT_EQ(text, c.text);
    EXPECT_LE(text.size(), 80u);
    EXPECT_EQ(text.find('%'), std::string::npos);
    EXPECT_EQ(LedgerHeading(cols).size(), text.size());
  }
  // Figures too wide for any description: the line is cut at 80.
  CustomerLedger huge{.lines = {line(1e15, 1e15, 1e16)}};
  const LedgerColumns cols = ColumnsOf(huge);
  EXPECT_EQ(cols.description, 0u);
  EXPECT_EQ(LedgerLineText(huge.lines[0], cols, 'A').size(), 80u);
}

}  // namespace
}  // namespace relk::test
