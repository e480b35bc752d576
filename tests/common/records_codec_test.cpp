// Each record layout against bytes laid out by hand, field after field in
// storage order, with awkward values.
#include <gtest/gtest.h>

#include <cstring>

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/customer_file.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"

namespace relk {
namespace {

// Appends fields in storage order.
struct Bytes {
  std::string b;
  // Pads v with blanks to width, or cuts it there, so each call adds exactly width bytes. It
  // returns the same object for chaining; a chain begun on a temporary Bytes{} has to end by
  // copying .b within that statement, because the temporary is gone afterwards.
  Bytes& text(std::string v, size_t width) {
    v.resize(width, ' ');
    b += v;
    return *this;
  }
  template <typename T>
  Bytes& num(T v) {
    char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.append(raw, sizeof(T));
    return *this;
  }
};

// A round trip alone would pass if decoder and encoder shared the same wrong field order. The
// bytes are therefore laid out by hand and the fields compared one by one before the record is
// encoded again.
TEST(RecordCodec, CustomerRoundTrip) {
  std::string bytes = Bytes{}
                          .text("AB 12", 12)
                          .text("Harbor Supply  ", 30)
                          .text("100 Main Street", 27)
                          .text("", 27)
                          .text("Springfield", 25)
                          .text("IL", 15)
                          .text("62701-0001", 10)
                          .text("(217) 555-0100", 14)
                          .text("Y", 1)
                          .num(12.34)
                          .num(-56.78)
                          .num(0.01)
                          .num(1234.5)
                          .text("12/01/89", 8)
                          .text("1001", 7)
                          .num(-0.5)
                          .num(1.23456)
                          .text("I", 1)
                          .text("Mary Smith", 15)
                          .num(99.99)
                          .text("Net 30 ", 30)
                          .text("", 24)
                          .b;
  // The widths add up to 302 bytes: 278 through REFERENCE and 24 reserved. A wrong total ends the
  // test here, before misplaced fields give a string of misleading failures.
  ASSERT_EQ(bytes.size(), kCustomerRecordLength);
  CustomerRecord r = DecodeCustomer(bytes);
  // Decoded texts keep their full stored width, trailing blanks included, so the expected values
  // are padded too.
  EXPECT_EQ(r.TID, "AB 12       ");
  EXPECT_EQ(r.NAME, "Harbor Supply                 ");
  EXPECT_EQ(r.ADDR2, std::string(27, ' '));
  EXPECT_EQ(r.ZIP, "62701-0001");
  EXPECT_EQ(r.EXEMPT, "Y");
  EXPECT_EQ(r.CHARGES, 12.34);
  EXPECT_EQ(r.BALANCE, -56.78);
  EXPECT_EQ(r.PASTDUE, 0.01);
  EXPECT_EQ(r.YTD, 1234.5);
  EXPECT_EQ(r.CKDATE, "12/01/89");
  EXPECT_EQ(r.CKNO, "1001   ");
  EXPECT_EQ(r.LASTAMT, -0.5);
  EXPECT_EQ(r.LATECHG, 1.23456);
  EXPECT_EQ(r.ACTIVE, "I");
  EXPECT_EQ(r.CONTACT, "Mary Smith     ");
  EXPECT_EQ(r.PAYMENTS, 99.99);
  EXPECT_EQ(r.REFERENCE, PadTo("Net 30", 30));
  EXPECT_TRUE(r.IsInactive());
  EXPECT_TRUE(r.IsPastDue());
  EXPECT_TRUE(r.IsExempt());
  EXPECT_EQ(EncodeCustomer(r), bytes);

  // Trimmed texts are padded back; a text too long is cut; reserved bytes
  // that held something are written as blanks.
  std::string reserved = bytes;
  // Offset 278 is the first reserved byte, right behind REFERENCE. A change to any earlier width
  // moves it.
  reserved.replace(278, 3, "xyz");
  CustomerRecord t = DecodeCustomer(reserved);
  t.TID = "AB 12";
  t.NAME = "Harbor Supply";
  t.REFERENCE = "Net 30";
  t.CKNO = "1001";
  t.CONTACT = "Mary Smith";
  EXPECT_EQ(EncodeCustomer(t), bytes);
  t.TID = "ABCDEFGHIJKLMNOP";
  // The 16 letters are cut to the 12 of TID, ending in L. The thirteenth byte must still be the H
  // of "Harbor Supply", which shows that the long text did not push NAME along.
  EXPECT_EQ(EncodeCustomer(t).substr(0, 13), "ABCDEFGHIJKLH");
}

TEST(RecordCodec, TransCatRoundTripAndDerivedValues) {
  // Builds a 201-byte record in which only the summary number text and the automatic day vary, so
  // the cases below differ in nothing else.
  auto make = [](std::string sumno, int16_t autodate) {
    return Bytes{}
        .text("Monthly Rent  ", 30)
        .num(-1.2345)
        .text("Y", 1)
        .text("Y", 1)
        .text("AB12", 12)
        .text(sumno, 3)
        .num(5.0f)
        .num(-100.25)
        .num(0.5)
        .text("A", 1)
        .text("0", 1)
        .num(autodate)
        .text("", 122)
        .b;
  };
  std::string bytes = make("7  ", 30);
  ASSERT_EQ(bytes.size(), kTransCatRecordLength);
  TransCatRecord r = DecodeTransCat(bytes);
  EXPECT_EQ(r.TITLE, PadTo("Monthly Rent", 30));
  EXPECT_EQ(r.FACTOR, -1.2345);
  EXPECT_EQ(r.BILLTO, "AB12        ");
  EXPECT_EQ(r.SUMNO, "7  ");
  EXPECT_EQ(r.USED, 5.0f);
  EXPECT_EQ(r.TOTAL, -100.25);
  EXPECT_EQ(r.QUANTITY, 0.5);
  EXPECT_EQ(r.AUTODATE, 30);
  EXPECT_TRUE(r.IsBilled());
  EXPECT_TRUE(r.HasActiveData());
  EXPECT_FALSE(r.IsPlaceholder());
  EXPECT_EQ(EncodeTransCat(r), bytes);

  // Blanks on either side of the summary number are ignored, and an all-blank field reads as 0. As
  // a billing day, 0 stays 0 and 1 and 27 stand as stored, while -1, 28 and 30 all become 1.
  struct Case {
    std::string sumno;
    int16_t autodate;
    int summary;
    int day;
  } cases[] = {{"7  ", 30, 7, 1},   {" 7 ", -1, 7, 1}, {"12 ", 0, 12, 0},
               {" 12", 27, 12, 27}, {"   ", 1, 0, 1},  {"23 ", 28, 23, 1}};
  for (const Case& c : cases) {
    std::string b = make(c.sumno, c.autodate);
    TransCatRecord d = DecodeTransCat(b);
    EXPECT_EQ(d.SummaryNumber(), c.summary) << "'" << c.sumno << "'";
    EXPECT_EQ(d.BillingDay(), c.day) << c.autodate;
    // The stored value itself is kept as it was.
    EXPECT_EQ(d.AUTODATE, c.autodate);
    // Encoding after both derived values were asked for shows that neither is written back: a
    // stored 30 stays 30 although the billing day is 1.
    EXPECT_EQ(EncodeTransCat(d), b);
  }
}

TEST(RecordCodec, TransCatPlaceholderBytes) {
  std::string expected = Bytes{}
                             .text("*", 30)
                             .num(1.0)
                             .text("Y", 1)
                             .text("N", 1)
                             .text("", 12)
                             .text("7", 3)
                             .num(0.0f)
                             .num(0.0)
                             .num(0.0)
                             .text("A", 1)
                             .text("1", 1)
                             .num(int16_t{0})
                             .text("", 122)
                             .b;
  TransCatRecord p = TransCatRecord::Placeholder();
  EXPECT_TRUE(p.IsPlaceholder());
  EXPECT_EQ(EncodeTransCat(p), expected);
  TransCatRecord r = DecodeTransCat(expected);
  EXPECT_TRUE(r.IsPlaceholder());
  EXPECT_FALSE(r.IsBilled());
  EXPECT_FALSE(r.HasActiveData());
}

TEST(RecordCodec, SummaryRoundTripAndNotions) {
  // 20 bytes of name, 8 of amount and 1 of status make the 29 that the zero-filled records below
  // also use.
  std::string bytes = Bytes{}.text("SALES TAX ", 20).num(-12.5).text("U", 1).b;
  ASSERT_EQ(bytes.size(), kSummaryRecordLength);
  SummaryCatRecord r = DecodeSummaryCat(bytes);
  EXPECT_EQ(r.SUMNAME, PadTo("SALES TAX", 20));
  EXPECT_EQ(r.SUMAMOUNT, -12.5);
  EXPECT_EQ(r.SUMSTATUS, "U");
  EXPECT_TRUE(r.IsDefined());
  EXPECT_TRUE(r.IsInUse());
  EXPECT_EQ(EncodeSummaryCat(r), bytes);

  // A name that starts with a blank counts as undefined even though text follows it, and so does
  // one made of zero bytes.
  EXPECT_FALSE(DecodeSummaryCat(Bytes{}.text(" SALES", 20).num(0.0).text("N", 1).b).IsDefined());
  EXPECT_FALSE(DecodeSummaryCat(std::string(29, '\0')).IsDefined());
  EXPECT_FALSE(DecodeSummaryCat(Bytes{}.text("X", 20).num(0.0).text("N", 1).b).IsInUse());
  EXPECT_TRUE(DecodeSummaryCat(Bytes{}.text("X", 20).num(0.0).text("U", 1).b).IsInUse());
  // Zero bytes of an absent record survive a save unchanged.
  EXPECT_EQ(EncodeSummaryCat(DecodeSummaryCat(std::string(29, '\0'))), std::string(29, '\0'));

  // Collecting the numbers over the whole range 1 to 23 also catches a number restricted by
  // mistake, which checking just the six expected ones would miss.
  std::vector<int> restricted;
  for (int n = 1; n <= 23; ++n)
    if (IsRestrictedSummary(n)) restricted.push_back(n);
  EXPECT_EQ(restricted, (std::vector<int>{1, 7, 8, 21, 22, 23}));
}

// The fields take 117 bytes. SUMMARYNO and TRANSCAT are stored as four-byte floats although they
// hold whole numbers, hence the f on their literals.
TEST(RecordCodec, TransactionRoundTrip) {
  std::string bytes = Bytes{}
                          .text("AB 12", 12)
                          .text("891231", 8)
                          .num(int16_t{-5})
                          .text("Rent for December ", 30)
                          .text("", 30)
                          .num(-40.0)
                          .num(2.675)
                          .num(23.0f)
                          .num(0.25)
                          .num(0.0f)
                          .text("0", 1)
                          .text("1", 1)
                          .text(" ", 1)
                          .b;
  ASSERT_EQ(bytes.size(), kTransactionRecordLength);
  TransactionRecord r = DecodeTransaction(bytes);
  EXPECT_EQ(r.TID, "AB 12       ");
  EXPECT_EQ(r.TDATE, "891231  ");
  EXPECT_EQ(r.TRANSID, -5);
  EXPECT_EQ(r.DESCR, PadTo("Rent for December", 30));
  EXPECT_EQ(r.COMMENT, std::string(30, ' '));
  EXPECT_EQ(r.TOTAL, -40.0);
  // Exact comparison is right even for 2.675, which binary cannot hold exactly: the same eight
  // bytes go in and come out, with no arithmetic between.
  EXPECT_EQ(r.SALESTAX, 2.675);
  EXPECT_EQ(r.SUMMARYNO, 23.0f);
  EXPECT_EQ(r.QUANTITY, 0.25);
  EXPECT_EQ(r.TRANSCAT, 0.0f);
  EXPECT_EQ(r.POSTED, "0");
  EXPECT_EQ(r.BILLED, "1");
  EXPECT_EQ(r.DELETED, " ");
  EXPECT_EQ(EncodeTransaction(r), bytes);
  // Ties the layout constant to the hand-made bytes: the date must start at offset 12, straight
  // after TID.
  EXPECT_EQ(bytes.substr(transaction_layout::kTDATE, 6), "891231");
}

TEST(RecordCodec, BillingSummaryRoundTrip) {
  Bytes b;
  // Each total gets its own value, so a swapped pair would show. Number i lands in totals[i - 1]:
  // 1 gives 1.5 at index 0, 22 gives 33.0 at index 21, and the last is negative.
  for (int i = 1; i <= 23; ++i) b.num(i == 23 ? -0.01 : i * 1.5);
  ASSERT_EQ(b.b.size(), kBillingSummaryRecordLength);
  BillingSummaryRecord r = DecodeBillingSummary(b.b);
  EXPECT_EQ(r.totals[0], 1.5);
  EXPECT_EQ(r.totals[21], 33.0);
  EXPECT_EQ(r.totals[22], -0.01);
  EXPECT_EQ(EncodeBillingSummary(r), b.b);
}

TEST(RecordCodec, RegisterLineColumns) {
  // Columns counted from 1: 35-44, 46-55, 57-66, 68-77.
  std::string line = PadTo("00012 12/01/89 AB12", 34) + "    120.00" + " " + "     50.00" + " " +
                     "     25.00" + " " + "     95.00";
  BillingRegisterLine r = ParseRegisterLine(line);
  EXPECT_EQ(r.text, line);
  EXPECT_EQ(r.previous, 120.0);
  EXPECT_EQ(r.payments, 50.0);
  EXPECT_EQ(r.charges, 25.0);
  EXPECT_EQ(r.billed, 95.0);

  // Each amount is read from its own slice, up to the first character that cannot belong to a
  // number, and a slice without a number or beyond the end of the line gives 0. In the "1.2.3" row
  // the plus sign falls into the gap at column 56, so charges sees just the 7. In the last row the
  // digits 1 to 0 fill columns 35 to 44, the next 1 falls into the gap, and 23 is left for
  // payments.
  struct Case {
    std::string line;
    double previous, payments, charges, billed;
  } cases[] = {
      {"", 0, 0, 0, 0},
      {"REF   DATE    CUSTOMER ID", 0, 0, 0, 0},
      {std::string(34, ' ') + "-12.5", -12.5, 0, 0, 0},             // ends inside a slice
      {std::string(34, ' ') + "  PREV BAL  PAYMENTS", 0, 0, 0, 0},  // headings read 0
      {std::string(34, ' ') + "1.2.3     " + " 4x5      " + " +7", 1.2, 4, 7, 0},
      {std::string(34, ' ') + "1234567890123", 1234567890, 23, 0, 0},  // a slice is 10 wide
  };
  for (const Case& c : cases) {
    BillingRegisterLine p = ParseRegisterLine(c.line);
    EXPECT_EQ(p.previous, c.previous) << c.line;
    EXPECT_EQ(p.payments, c.payments) << c.line;
    EXPECT_EQ(p.charges, c.charges) << c.line;
    EXPECT_EQ(p.billed, c.billed) << c.line;
  }
}

TEST(TextHelpers, WrappedAtBlanksLosesNoCharacterAndKeepsToTheWidth) {
  struct Case {
    const char* text;
    std::vector<std::string> rows;
  };
  // Rows hold at most 10 characters, and a continuation row is indented two more than the text's
  // own leading blanks, hence four before "e f". "exactly ten" has 11 characters and so breaks at
  // its blank. Blanks at a break are dropped, as the ten between "ab" and "cd" show; the indent
  // counts towards the width.
  const Case cases[] = {
      {"short", {"short"}},
      {"exactly ten", {"exactly", "  ten"}},
      {"  a b c d e f", {"  a b c d", "    e f"}},
      {"abcdefghijklmn", {"abcdefghij", "  klmn"}},  // a word longer than a row is cut
      {"ab          cd", {"ab", "  cd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrappedAtBlanks(c.text, 10), c.rows);
  }
}

}  // namespace
}  // namespace relk
