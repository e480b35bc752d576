// The account inquiry through its screens.
#include <gtest/gtest.h>

#include "tests/receivables/receivables_fixture.h"

namespace relk {
namespace {

using test::Answer;
using test::kEnter;
using test::kEsc;
using test::PutBytes;
using test::PutText;
using test::Receivables;
using test::Trn;

// One posting log record: the file's bare name, the record number, the
// transaction as posted.
std::string LogBytes(const std::string& file, int16_t record, const Trn& t) {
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

}  // namespace
}  // namespace relk
