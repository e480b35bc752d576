// Posting a small file through the screen, and reversing posted
// transactions: the files afterwards against amounts worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "common/numbers.h"
#include "receivables/traits.h"
#include "tests/receivables/fault_runs.h"
#include "tests/receivables/receivables_fixture.h"

namespace relk {
namespace {

using test::AcmePayment;
using test::AcmeWidgets;
using test::AmountsOf;
using test::Answer;
using test::GetBytes;
using test::kEnter;
using test::kEsc;
using test::Receivables;
using test::Trn;

constexpr size_t kTrn = 117;
constexpr size_t kCat = 201;
constexpr size_t kCust = 302;
constexpr size_t kLog = 131;

// The file to post: five good transactions (1 to 4 and 7), two refused (5
// and 6), one questioned for its summary category (7), one merged copy of 4
// (10), one deleted (8) and one posted already (9).
std::vector<Trn> SmallFile() {
  const Trn labour{
      .tid = "BAKER", .transid = 4, .descr = "LABOUR", .total = 40, .summaryno = 10, .transcat = 2};
  return {
      AcmeWidgets(1),
      AcmePayment(2),
      {.tid = "DUNN",
       .transid = 3,
       .descr = "CREDIT MEMO",
       .total = -15.5,
       .summaryno = 23,
       .transcat = 4},
      labour,
      {.tid = "ZZZ", .transid = 5, .descr = "NOBODY", .total = 9, .summaryno = 10},
      {.tid = "ACME",
       .transid = 6,
       .descr = "OLD FEES",
       .total = 3,
       .summaryno = 11,
       .transcat = 6},
      {.tid = "ACME",
       .transid = 7,
       .descr = "WIDGET",
       .total = 10,
       .salestax = 0.6,
       .summaryno = 10,
       .transcat = 1},
      {.tid = "ACME", .transid = 8, .descr = "GONE", .total = 99, .summaryno = 10, .deleted = "0"},
      {.tid = "DUNN", .transid = 9, .descr = "EARLIER", .total = 5, .summaryno = 10, .posted = "0"},
      labour,
  };
}

void PutSmallFile(const Receivables& h) {
  h.PutData("JAN.TRN", test::FileOf(SmallFile()));
}

const std::string kPostJan = "3" + kEnter + "JAN" + kEnter;

TEST(ReceivablesPost, QuestionsTotalsAndRefusalsOnTheScreen) {
  Receivables h;
  PutSmallFile(h);
  h.RunTo(kPostJan);
  EXPECT_EQ(h.At(2, 32, 17), "POST TRANSACTIONS");
  EXPECT_TRUE(h.OnScreen("Please Check This Transaction:"));
  EXPECT_TRUE(h.OnScreen("    7  ACME          12/24/89  WIDGET")) << h.Dump();
  EXPECT_TRUE(h.OnScreen("Summary category differs from the category's"));
  EXPECT_TRUE(h.OnScreen("Post This Transaction (Y or N): N"));

  h.RunTo(kPostJan + Answer("Y"));
  EXPECT_TRUE(h.OnScreen("Same as another unposted one: probably a merged copy (Record 4)"))
      << h.Dump();

  h.RunTo(kPostJan + Answer("Y") + kEnter);
  // Eight unposted (the deleted and the posted one left out), five to post.
  EXPECT_EQ(h.At(5, 27, 22), "  UNPOSTED     TO POST");
  EXPECT_EQ(h.At(6, 5, 44), "Transactions:                  8           5");
  EXPECT_EQ(h.At(7, 5, 44), "Charges:                  129.10       77.10");
  EXPECT_EQ(h.At(8, 5, 44), "Payments:                  80.00       80.00");
  EXPECT_EQ(h.At(9, 5, 44), "Credits:                   15.50       15.50");
  EXPECT_EQ(h.At(11, 5, 13), "Not Posted: 2");
  EXPECT_TRUE(h.OnScreen("    5  ZZZ           12/24/89  No such customer"));
  EXPECT_TRUE(h.OnScreen("    6  ACME          12/24/89  Transaction category deleted"));
  EXPECT_TRUE(h.OnScreen("Print a Posting Journal (Y or N): Y"));
}

TEST(ReceivablesPost, PostingChangesTheFilesAsWorkedOutByHand) {
  Receivables h;
  const std::vector<Trn> file = SmallFile();
  h.PutData("JAN.TRN", test::FileOf(file));
  const std::string catsBefore = h.Data("TRANS.CAT");
  // Record 7 posted after all, the copy of 4 not; no journal; post.
  h.RunTo(kPostJan + Answer("Y") + kEnter + Answer("N") + Answer("Y"));
  EXPECT_EQ(TrimBlanks(h.Notice()), "5 Transactions Posted ... key to CONTINUE") << h.Dump();
  EXPECT_EQ(h.printer.Bytes(), "");

  // POSTED "0" on exactly the five posted; everything else as it was.
  for (int n = 1; n <= 10; ++n) {
    Trn t = file[static_cast<size_t>(n) - 1];
    if (n <= 4 || n == 7) t.posted = "0";
    EXPECT_EQ(h.Record("JAN.TRN", kTrn, n), t.Bytes()) << n;
  }
  // Customers: ACME 150 owed, +26.50 +10.60 charged, 80 paid (off the past
  // due first); DUNN a credit balance; BAKER charged 40; CLARK untouched.
  struct Expect {
    int record;
    double charges, balance, pastdue, ytd, payments, lastamt;
    std::string ckno, ckdate;
  };
  const Expect customers[] = {
      {1, 37.1, 50, 20, 37.1, 80, 80, "1234   ", "12/24/89"},
      {2, 40, 0, 0, 40, 0, 0, "       ", "        "},
      {3, 0, 0, 0, 0, 0, 0, "       ", "        "},
      {4, 0, -15.5, 0, 0, 15.5, 0, "       ", "        "},
  };
  for (const Expect& e : customers) {
    SCOPED_TRACE(e.record);
    test::CustAmounts a = AmountsOf(h.Record("CUSTOMER.MAS", kCust, e.record));
    EXPECT_DOUBLE_EQ(a.charges, e.charges);
    EXPECT_DOUBLE_EQ(a.balance, e.balance);
    EXPECT_DOUBLE_EQ(a.pastdue, e.pastdue);
    EXPECT_DOUBLE_EQ(a.ytd, e.ytd);
    EXPECT_DOUBLE_EQ(a.payments, e.payments);
    EXPECT_DOUBLE_EQ(a.lastamt, e.lastamt);
    EXPECT_EQ(a.ckno, e.ckno);
    EXPECT_EQ(a.ckdate, e.ckdate);
  }
  // Categories: USED, TOTAL, QUANTITY.
  struct CatExpect {
    int n;
    float used;
    double total, quantity;
  };
  const CatExpect cats[] = {{1, 2, 35, 3}, {2, 1, 40, 1}, {3, 1, -80, 1}, {4, 1, -15.5, 1},
                            {5, 0, 0, 0},  {6, 0, 0, 0},  {7, 0, 0, 0}};
  for (const CatExpect& e : cats) {
    SCOPED_TRACE(e.n);
    std::string r = h.Record("TRANS.CAT", kCat, e.n);
    EXPECT_EQ(GetBytes<float>(r, 55), e.used);
    EXPECT_DOUBLE_EQ(GetBytes<double>(r, 59), e.total);
    EXPECT_DOUBLE_EQ(GetBytes<double>(r, 67), e.quantity);
    // Everything but the running totals as it was.
    std::string before = catsBefore.substr(static_cast<size_t>(e.n - 1) * kCat, kCat);
    EXPECT_EQ(r.substr(0, 55), before.substr(0, 55));
    EXPECT_EQ(r.substr(75), before.substr(75));
  }
  // Summary amounts: the charges and their income side, tax, payments and
  // credits; "U" where touched.
  std::array<double, 24> sums{};
  sums[1] = -80;
  sums[2] = -35;  // 25 and 10, taxed
  sums[3] = -40;  // 40, not taxed
  sums[4] = -2.1;
  sums[9] = 25;
  sums[10] = 50;
  sums[21] = 2.1;
  sums[23] = -15.5;
  const std::string summary = h.Data("SUMMARY.CAT");
  double charges = 0, income = 0;
  for (int i = 1; i <= 23; ++i) {
    SCOPED_TRACE(i);
    const std::string r = summary.substr(static_cast<size_t>(i - 1) * 29, 29);
    const double amount = GetBytes<double>(r, 20);
    EXPECT_NEAR(amount, sums[static_cast<size_t>(i)], 1e-9);
    EXPECT_EQ(r[28], sums[static_cast<size_t>(i)] != 0 ? 'U' : 'N');
    if (i >= 2 && i <= 5) income += amount;
    if (i >= 7 && i <= 22) charges += amount;
  }
  EXPECT_EQ(RoundToCents(income), RoundToCents(-charges));
  // The posting log: the five as posted, in file order.
  const std::string log = h.Data("POSTING.LOG");
  ASSERT_EQ(log.size(), 5 * kLog);
  int k = 0;
  for (int n : {1, 2, 3, 4, 7}) {
    const std::string e = log.substr(static_cast<size_t>(k++) * kLog, kLog);
    EXPECT_EQ(e.substr(0, 12), "JAN.TRN     ");
    EXPECT_EQ(GetBytes<int16_t>(e, 12), n);
    EXPECT_EQ(e.substr(14), h.Record("JAN.TRN", kTrn, n));
  }
}

TEST(ReceivablesPost, TheJournalGoesToThePrinterAfterThePosting) {
  Receivables h;
  PutSmallFile(h);
  h.RunTo(kPostJan + Answer("Y") + kEnter + kEnter + Answer("Y"));
  EXPECT_TRUE(h.OnScreen("Align Paper and press key when ready ...")) << h.Dump();
  EXPECT_EQ(h.printer.Bytes(), "");  // posted, not printed yet
  EXPECT_EQ(h.Data("POSTING.LOG").size(), 5 * kLog);

  Receivables p;
  PutSmallFile(p);
  p.RunToRelk(kPostJan + Answer("Y") + kEnter + kEnter + Answer("Y") + " " + " " + kEsc);
  const std::string& bytes = p.printer.Bytes();
  EXPECT_EQ(bytes.rfind("POSTING JOURNAL DATA\\JAN.TRN  12/24/89\r\n", 0), 0u) << bytes;
  EXPECT_EQ(bytes.back(), '\f');
  EXPECT_NE(bytes.find("    1 12/24/89 ACME"), std::string::npos);
  EXPECT_NE(bytes.find("150.00    176.50\r\n"), std::string::npos) << bytes;
  EXPECT_EQ(p.printer.Runs(), 1);
}

TEST(ReceivablesPost, AJournalNotPrintedIsToldAfterThePosting) {
  // Escape at the paper alignment: posted, the journal not printed.
  Receivables h;
  PutSmallFile(h);
  h.RunTo(kPostJan + Answer("Y") + kEnter + kEnter + Answer("Y") + kEsc);
  EXPECT_EQ(TrimBlanks(h.Notice()),
            "Posted; Journal Not Printed (Option 3 Prints It Again) ... key to CONTINUE");
  EXPECT_EQ(h.printer.Bytes(), "");
  EXPECT_EQ(h.Data("POSTING.LOG").size(), 5 * kLog);

  // A printer that refuses the bytes: said so, and the posting stands.
  struct RefusingPrinter : Printer {
    bool Write(std::string_view) override { return false; }
    bool EndRun() override { return true; }
  } refusing;
  Receivables p;
  PutSmallFile(p);
  Context ctx(p.con, refusing, p.fs, p.clock, p.launcher, ReceivablesTraits());
  p.terminal.Type(kPostJan + Answer("Y") + kEnter + kEnter + Answer("Y") + " ");
  EXPECT_THROW(RunReceivables(ctx), ScriptExhausted);
  EXPECT_EQ(TrimBlanks(p.Notice()), "The Printer Did Not Take the Report ... key to CONTINUE");
  EXPECT_EQ(p.Data("POSTING.LOG").size(), 5 * kLog);
}

TEST(ReceivablesPost, NoOrEscapePostsNothing) {
  for (const std::string& keys :
       {Answer("Y") + kEnter + Answer("N") + kEnter, Answer("Y") + kEnter + Answer("N") + kEsc,
        Answer("Y") + kEsc, kEsc}) {
    Receivables h;
    PutSmallFile(h);
    const std::string customers = h.Data("CUSTOMER.MAS");
    h.RunTo(kPostJan + keys);
    EXPECT_EQ(h.Data("JAN.TRN"), test::FileOf(SmallFile()));
    EXPECT_EQ(h.Data("CUSTOMER.MAS"), customers);
    EXPECT_FALSE(h.HasData("POSTING.LOG"));
  }
}

TEST(ReceivablesPost, RefusedTransactionsAreListedAScreenAtATime) {
  // Record 1 to post, 2 to 13 refused: ten on the first screen (rows 12 to
  // 21), two on the next.
  std::vector<Trn> file = {AcmeWidgets(1)};
  for (int16_t n = 2; n <= 13; ++n)
    file.push_back({.tid = "ZZZ", .transid = n, .descr = "NOBODY", .total = 9, .summaryno = 10});
  Receivables h;
  h.PutData("JAN.TRN", test::FileOf(file));
  auto refused = [](int record) {
    return test::Pad(std::string(record < 10 ? "    " : "   ") + std::to_string(record) +
                         "  ZZZ           12/24/89  No such customer",
                     47);
  };
  h.RunTo(kPostJan);
  EXPECT_EQ(h.At(11, 5, 14), "Not Posted: 12") << h.Dump();
  EXPECT_EQ(h.At(12, 5, 47), refused(2));
  EXPECT_EQ(h.At(21, 5, 47), refused(11));
  EXPECT_EQ(h.At(25, 1, 19), "Key to CONTINUE ...");

  h.RunTo(kPostJan + " ");
  EXPECT_EQ(h.At(12, 5, 47), refused(12)) << h.Dump();
  EXPECT_EQ(h.At(13, 5, 47), refused(13));
  EXPECT_EQ(h.Row(14), std::string(80, ' '));
  EXPECT_TRUE(h.OnScreen("Print a Posting Journal (Y or N): Y"));

  // Escape at the pause posts nothing.
  h.RunTo(kPostJan + kEsc);
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU") << h.Dump();
  EXPECT_EQ(h.Data("JAN.TRN"), test::FileOf(file));
  EXPECT_FALSE(h.HasData("POSTING.LOG"));
}

TEST(ReceivablesPost, ATransactionWithADamagedAmountIsListedAsRefused) {
  std::vector<Trn> file = {AcmeWidgets(1)};
  file.push_back({.tid = "ACME", .transid = 2, .total = std::nan(""), .summaryno = 10});
  file.push_back({.tid = "ACME", .transid = 3, .total = 5, .salestax = HUGE_VAL, .summaryno = 10});
  file.push_back({.tid = "ACME", .transid = 4, .total = 5, .summaryno = 10, .quantity = 1e300});
  Receivables h;
  h.PutData("JAN.TRN", test::FileOf(file));
  h.RunTo(kPostJan);
  EXPECT_EQ(h.At(11, 5, 13), "Not Posted: 3") << h.Dump();
  for (int record = 2; record <= 4; ++record)
    EXPECT_EQ(h.At(10 + record, 5, 48),
              "    " + std::to_string(record) + "  ACME          12/24/89  Amount Is Damaged")
        << h.Dump();
  // The totals leave the damaged amounts out.
  EXPECT_EQ(h.At(7, 5, 44), "Charges:                   26.50       26.50") << h.Dump();
}

TEST(ReceivablesPost, AFileWithNothingToPostSaysSo) {
  Receivables h;
  h.PutData("JAN.TRN", Trn{.tid = "ACME", .total = 5, .posted = "0"}.Bytes());
  h.RunTo(kPostJan);
  EXPECT_EQ(TrimBlanks(h.Notice()), "There Is Nothing to Post in JAN.TRN ... key to CONTINUE");
}

TEST(ReceivablesPost, AJournalLostAtThePrinterIsPrintedAgainWhenNothingIsLeftToPost) {
  // The first print of the posting, in a run that prints it.
  const std::string post = kPostJan + Answer("Y") + kEnter + kEnter + Answer("Y");
  Receivables printed;
  PutSmallFile(printed);
  printed.RunTo(post + " ");
  const std::string first = printed.printer.Bytes();
  ASSERT_EQ(first.rfind("POSTING JOURNAL", 0), 0u) << first;

  // Escape at the paper: posted, nothing printed. Option 3 on the file
  // again: the merged copy still questioned (Enter = N), the two refused
  // listed, nothing to post, and the journal offered.
  const std::string again = post + kEsc + " " + " " + kPostJan + kEnter;
  Receivables offered;
  PutSmallFile(offered);
  offered.RunTo(again);
  EXPECT_EQ(offered.printer.Bytes(), "");
  EXPECT_TRUE(offered.OnScreen("There Is Nothing to Post in JAN.TRN")) << offered.Dump();
  EXPECT_TRUE(offered.OnScreen("Print Its Posting Journal Again (Y or N): Y"));
  Receivables h;
  PutSmallFile(h);
  h.RunTo(again + kEnter + " ");
  EXPECT_EQ(h.printer.Bytes(), first);
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU") << h.Dump();
  // The posting itself happened once.
  EXPECT_EQ(h.Data("POSTING.LOG").size(), 5 * kLog);

  // "N" prints nothing; a file posted with no journal asked for has it kept
  // all the same.
  Receivables n;
  PutSmallFile(n);
  n.RunTo(post + kEsc + " " + " " + kPostJan + kEnter + Answer("N"));
  EXPECT_EQ(n.printer.Bytes(), "");
  Receivables unasked;
  PutSmallFile(unasked);
  unasked.RunTo(kPostJan + Answer("Y") + kEnter + Answer("N") + Answer("Y") + " " + kPostJan +
                kEnter + kEnter + " ");
  EXPECT_EQ(unasked.printer.Bytes(), first);
}

TEST(ReceivablesPost, LargeFiguresGetTheRoomTheyNeed) {
  // 32 767 charges of 99 999.99, the last two for no customer (refused).
  std::vector<Trn> file;
  file.reserve(32767);
  for (int n = 1; n <= 32767; ++n)
    file.push_back({.tid = n > 32765 ? "ZZZ" : "ACME",
                    .transid = static_cast<int16_t>(n),
                    .descr = "LABOUR",
                    .total = 99999.99,
                    .summaryno = 10,
                    .transcat = 2});
  Receivables h;
  h.PutData("JAN.TRN", test::FileOf(file));
  h.RunTo(kPostJan);
  auto words = [](const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  using Words = std::vector<std::string>;
  EXPECT_EQ(words(h.Row(5)), (Words{"UNPOSTED", "TO", "POST"})) << h.Dump();
  EXPECT_EQ(words(h.Row(6)), (Words{"Transactions:", "32767", "32765"}));
  EXPECT_EQ(words(h.Row(7)), (Words{"Charges:", "3276699672.33", "3276499672.35"}));
  EXPECT_EQ(words(h.Row(8)), (Words{"Payments:", "0.00", "0.00"}));
  // The headings stand over their figures (right-aligned with them).
  const std::string heads = h.Row(5), charges = h.Row(7);
  EXPECT_EQ(heads.find_last_not_of(' '), charges.find_last_not_of(' '));
  EXPECT_EQ(heads.find("UNPOSTED") + 8, charges.find("33 ") + 2);
  // Nothing ran past column 80 onto the next row (every line starts at
  // column 5 or is centred).
  for (int r = 3; r <= 24; ++r) EXPECT_EQ(h.At(r, 1, 4), "    ") << r << "\n" << h.Dump();
  EXPECT_TRUE(h.OnScreen("32766  ZZZ           12/24/89  No such customer")) << h.Dump();
  EXPECT_TRUE(h.OnScreen("Print a Posting Journal (Y or N): Y"));
}

// ---- Reversal ---------------------------------------------------------------

const std::string kChangeJan = "2" + kEnter + "JAN" + kEnter;

TEST(ReceivablesReverse, AChargeAndAPaymentReversedLeaveTheAmountsAsBefore) {
  Receivables h;
  const std::vector<Trn> file = {
      AcmeWidgets(1),
      AcmePayment(2),
  };
  h.PutData("JAN.TRN", test::FileOf(file));
  const std::string customers = h.Data("CUSTOMER.MAS");
  const std::string cats = h.Data("TRANS.CAT");
  h.RunToRelk(kPostJan + Answer("N") + Answer("Y") + " " + kEsc);
  ASSERT_EQ(h.Data("POSTING.LOG").size(), 2 * kLog);

  // Record 1: its values and the question.
  h.RunTo(kChangeJan + Answer("1"));
  EXPECT_TRUE(h.OnScreen("JAN.TRN  Record 1  POSTED")) << h.Dump();
  EXPECT_TRUE(h.OnScreen("Reverse This Transaction (Y or N): N"));
  EXPECT_EQ(h.At(11, 8, 17), "Amount:     25.00");

  h.RunToRelk(kChangeJan + Answer("1") + Answer("Y") + " " + Answer("2") + Answer("Y") + " " +
              kEsc + kEsc);
  ASSERT_EQ(h.Data("JAN.TRN").size(), 4 * kTrn);
  Trn reversal{.tid = "ACME",
               .transid = 3,
               .descr = "REVERSAL",
               .comment = "REVERSES JAN.TRN #1",
               .total = -25,
               .salestax = -1.5,
               .summaryno = 9,
               .quantity = -2,
               .transcat = 1,
               .posted = "0"};
  EXPECT_EQ(h.Record("JAN.TRN", kTrn, 3), reversal.Bytes());
  EXPECT_EQ(GetBytes<double>(h.Record("JAN.TRN", kTrn, 4), 82), 80);
  EXPECT_EQ(h.Record("JAN.TRN", kTrn, 4).substr(52, 30), test::Pad("REVERSES JAN.TRN #2", 30));
  EXPECT_EQ(h.Data("POSTING.LOG").size(), 4 * kLog);

  // The customer owes what it owed, with the same charges, YTD and
  // payments; categories and summary amounts are back to 0.
  test::CustAmounts before = AmountsOf(customers.substr(0, kCust));
  test::CustAmounts after = AmountsOf(h.Record("CUSTOMER.MAS", kCust, 1));
  EXPECT_EQ(RoundToCents(after.Owed()), RoundToCents(before.Owed()));
  EXPECT_EQ(RoundToCents(after.charges), 0);
  EXPECT_EQ(RoundToCents(after.ytd), 0);
  EXPECT_EQ(RoundToCents(after.payments), 0);
  for (int n : {1, 3}) {
    std::string r = h.Record("TRANS.CAT", kCat, n);
    EXPECT_EQ(GetBytes<float>(r, 55), 0) << n;
    EXPECT_EQ(RoundToCents(GetBytes<double>(r, 59)), 0) << n;
    EXPECT_EQ(RoundToCents(GetBytes<double>(r, 67)), 0) << n;
  }
  const std::string summary = h.Data("SUMMARY.CAT");
  for (int i = 1; i <= 23; ++i)
    EXPECT_EQ(RoundToCents(GetBytes<double>(summary, static_cast<size_t>(i - 1) * 29 + 20)), 0)
        << i;

  // Reversing again is refused, and so is reversing a reversal.
  h.RunTo(kChangeJan + Answer("1"));
  EXPECT_EQ(TrimBlanks(h.Notice()),
            "This transaction has been reversed already ... key to CONTINUE");
  h.RunTo(kChangeJan + Answer("3"));
  EXPECT_EQ(TrimBlanks(h.Notice()),
            "A reversal cannot be reversed: enter the transaction again ... key to CONTINUE");
  EXPECT_EQ(h.Data("JAN.TRN").size(), 4 * kTrn);
}

// ---- Faults during a posting --------------------------------------------------

namespace faults {

using test::Ending;
using test::Fault;
using test::RunWithFault;
using test::StartAgain;

const char* kFiles[] = {"JAN.TRN", "CUSTOMER.MAS", "TRANS.CAT", "SUMMARY.CAT", "POSTING.LOG"};

std::vector<std::string> Files(const Receivables& h) {
  std::vector<std::string> v;
  for (const char* f : kFiles) v.push_back(h.HasData(f) ? h.Data(f) : "<missing>");
  return v;
}

// Posts two transactions of JAN.TRN (no journal) on a file system that
// fails or stops at its step `at`; how the run ended.
Ending PostWithFault(Receivables& h, int at, Fault fault, int* steps = nullptr) {
  return RunWithFault(h, kPostJan + Answer("N") + Answer("Y"), at, fault, steps);
}

void TwoTransactions(Receivables& h) {
  h.PutData("JAN.TRN", test::FileOf(std::vector<Trn>{
                           AcmeWidgets(1),
                           {.tid = "DUNN",
                            .transid = 2,
                            .descr = "PAYMENT",
                            .total = -10,
                            .summaryno = 1,
                            .transcat = 3},
                       }));
}

}  // namespace faults

// Which files are as before, as after, or neither: "old new - ...".
std::string Which(const std::vector<std::string>& now, const std::vector<std::string>& before,
                  const std::vector<std::string>& after) {
  std::string out;
  for (size_t i = 0; i < now.size(); ++i)
    out += std::string(faults::kFiles[i]) + ":" +
           (now[i] == before[i]  ? "old "
            : now[i] == after[i] ? "new "
                                 : "neither ");
  return out;
}

TEST(ReceivablesPost, AFaultAtAnyStepLeavesAllOldOrAllNew) {
  using namespace faults;
  Receivables clean;
  TwoTransactions(clean);
  const std::vector<std::string> before = Files(clean);
  int steps = 0;
  ASSERT_EQ(PostWithFault(clean, 0, Fault::kNone, &steps), Ending::kBackToRelk) << clean.Dump();
  const std::vector<std::string> after = Files(clean);
  ASSERT_NE(before, after);
  ASSERT_GT(steps, 5);

  int unfinishedRuns = 0;
  for (Fault fault : {Fault::kFail, Fault::kKill}) {
    for (int at = 1; at <= steps; ++at) {
      SCOPED_TRACE((fault == Fault::kFail ? "fail at " : "kill at ") + std::to_string(at));
      Receivables h;
      TwoTransactions(h);
      const Ending e = PostWithFault(h, at, fault);
      const bool unfinished =
          h.OnScreen("The change was made but could not be carried out to the end:");
      // The program never goes on with a change half made: either every
      // file is as it was or as it should be, or it says so and ends.
      const std::vector<std::string> now = Files(h);
      if (e != Ending::kKilled && !unfinished) {
        EXPECT_TRUE(now == before || now == after) << Which(now, before, after) << h.Dump();
      }
      if (unfinished) {
        EXPECT_EQ(e, Ending::kUnfinishedChange);
        ++unfinishedRuns;
      }
      // The next program that starts on the folder settles it.
      StartAgain(h);
      const std::vector<std::string> settled = Files(h);
      EXPECT_TRUE(settled == before || settled == after) << Which(settled, before, after);
      if (unfinished) {
        EXPECT_EQ(settled, after) << Which(settled, before, after);
      }
    }
  }
  // Some failures come after the change was made: the message was seen.
  EXPECT_GT(unfinishedRuns, 0);
}

// ---- A payment keyed twice --------------------------------------------------

namespace keyed_twice {

// ACME's payment of 80.00 with check 1234 at record 1 and keyed again at
// record `again` of the file name (the records between: other charges).
std::vector<Trn> PaidTwice(int again) {
  std::vector<Trn> file{AcmePayment(1)};
  for (int n = 2; n < again; ++n) file.push_back(test::AcmeLabour(static_cast<int16_t>(n)));
  file.push_back(AcmePayment(static_cast<int16_t>(again)));
  return file;
}

}  // namespace keyed_twice

// The question names the payment with that check number, where it stands
// on the screen: from column 5 when the row has room for it, else from
// column 1, else over two rows; Enter is N.
TEST(ReceivablesPost, APaymentKeyedTwiceIsAskedAbout) {
  struct Case {
    const char* file;
    int again;
    std::vector<std::pair<int, std::string>> rows;  // row, its text from column 1
  };
  const Case cases[] = {
      {"JAN",
       2,
       {{11, "Same Check Number as JAN.TRN #1 (12/24/89). Post This Transaction (Y or N): N"}}},
      {"JANFEB90",
       3,
       {{11, "    Same Check Number as JANFEB90.TRN #1 (12/24/89)."},
        {12, "    Post This Transaction (Y or N): N"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    for (bool post : {false, true}) {
      Receivables h;
      const std::string name = std::string(c.file) + ".TRN";
      h.PutData(name, test::FileOf(keyed_twice::PaidTwice(c.again)));
      const std::string start = "3" + kEnter + c.file + kEnter;
      h.RunTo(start);
      EXPECT_TRUE(h.OnScreen("Please Check This Transaction:")) << h.Dump();
      for (const auto& [row, text] : c.rows)
        EXPECT_EQ(TrimRight(h.At(row, 1, 80)), text) << h.Dump();
      h.RunTo(start + (post ? Answer("Y") : kEnter) + Answer("N") + Answer("Y"));
      EXPECT_EQ(TrimBlanks(h.Notice()), std::to_string(c.again - (post ? 0 : 1)) +
                                            " Transactions Posted ... key to CONTINUE")
          << h.Dump();
    }
  }
}

}  // namespace
}  // namespace relk
