// The accounting rules on single records: roles, what entry accepts, sales
// tax, signs, the summary rule and what a transaction does to a customer
// and a category.
#include "receivables/accounting.h"

#include <gtest/gtest.h>

#include "tests/receivables/model_fixture.h"

namespace relk::test {
namespace {

// The loop runs from -1 to 24, so the numbers just outside 1 to 23 are tried too and must have no
// role at all.
TEST(SummaryRoles, EveryNumberHasOneRole) {
  for (int n = -1; n <= 24; ++n) {
    EXPECT_EQ(IsChargeSummary(n), n >= 7 && n <= 22) << n;
    EXPECT_EQ(IsPaymentOrCredit(n), n == 1 || n == 6 || n == 23) << n;
    EXPECT_EQ(IsIncomeSide(n), n >= 2 && n <= 5) << n;
    EXPECT_EQ(NeedsNoName(n), n == 7 || n == 8 || n == 21 || n == 22 || n == 23) << n;
    // Every number from 1 to 23 raises what is owed, lowers it or is kept
    // by the program: exactly one of them.
    const int roles = IsChargeSummary(n) + IsPaymentOrCredit(n) + IsIncomeSide(n);
    // The three answers are bools added as ints: 2 would mean that two roles overlap, 0 that a
    // number was left out. For 21 the sum is 1 + 0 + 0; for 0 and 24 it must stay 0.
    EXPECT_EQ(roles, n >= 1 && n <= 23 ? 1 : 0) << n;
  }
}

TEST(EntryChoices, SummaryCategoryRules) {
  SummaryTable s = DefaultSummaryTable();
  // The table counts from zero, so category n is s[n - 1] and s[8] is category 9. With this name 9
  // becomes kOk, while 10 and 20 keep the default table's state and stay kUndefined.
  s[8].SUMNAME = PadTo("SERVICE", 20);  // 9 defined; 10 to 20 not
  struct Case {
    int n;
    SummaryChoice want;
  } cases[] = {
      {0, SummaryChoice::kOutOfRange},  {24, SummaryChoice::kOutOfRange},
      {-3, SummaryChoice::kOutOfRange}, {1, SummaryChoice::kOk},
      {2, SummaryChoice::kIncomeSide},  {3, SummaryChoice::kIncomeSide},
      {4, SummaryChoice::kIncomeSide},  {5, SummaryChoice::kIncomeSide},
      {6, SummaryChoice::kOk},          {7, SummaryChoice::kOk},  // restricted: no name needed
      {8, SummaryChoice::kOk},          {9, SummaryChoice::kOk},
      {10, SummaryChoice::kUndefined},  {20, SummaryChoice::kUndefined},
      {21, SummaryChoice::kOk},         {22, SummaryChoice::kOk},
      {23, SummaryChoice::kOk},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckSummaryChoice(c.n, s), c.want) << c.n;
  // Done after the loop because the cases above need category 1 to be kOk. Number 1 is not among
  // those NeedsNoName lets through, so without a name it is refused just as 10 is.
  s[0].SUMNAME = PadTo("", 20);  // a payments category without a name must be named
  EXPECT_EQ(CheckSummaryChoice(1, s), SummaryChoice::kUndefined);
}

// The second argument is the highest category number there is, the third the record of the number
// chosen, or nullptr. With 5 categories, 6 and -1 are out of range, and 0 means that no category
// was given, which is an answer of its own. Numbers 2 and 4 lie within the range, so what refuses
// them is the record: a placeholder or a deleted one.
TEST(EntryChoices, TransactionCategoryRules) {
  TransCatRecord live = ModelHarness::Category("PARTS", 1, "Y", "10");
  TransCatRecord placeholder = TransCatRecord::Placeholder();
  TransCatRecord deleted = ModelHarness::Category("OLD", 1, "Y", "10", "D");
  EXPECT_EQ(CheckCategoryChoice(0, 5, nullptr), CategoryChoice::kNone);
  EXPECT_EQ(CheckCategoryChoice(3, 5, &live), CategoryChoice::kOk);
  EXPECT_EQ(CheckCategoryChoice(6, 5, nullptr), CategoryChoice::kOutOfRange);
  EXPECT_EQ(CheckCategoryChoice(-1, 5, nullptr), CategoryChoice::kOutOfRange);
  EXPECT_EQ(CheckCategoryChoice(2, 5, &placeholder), CategoryChoice::kPlaceholder);
  EXPECT_EQ(CheckCategoryChoice(4, 5, &deleted), CategoryChoice::kDeleted);
}

// Tax needs all three at once: a charge other than sales tax itself, a taxable category and a
// customer who is not exempt. The refused rows mostly change one of these against the first row,
// which gives 19.99 x 0.0625 = 1.249375, stored as 1.25.
TEST(SalesTax, OnlyTaxableChargesOfCustomersNotExempt) {
  TransCatRecord taxable = ModelHarness::Category("PARTS", 1, "Y", "10");
  TransCatRecord untaxable = ModelHarness::Category("LABOUR", 1, "N", "11");
  CustomerRecord plain = ModelHarness::Customer("A", "N", "A", 0, 0, 0);
  CustomerRecord exempt = ModelHarness::Customer("B", "Y", "A", 0, 0, 0);
  struct Case {
    int summary;
    const TransCatRecord* cat;
    const CustomerRecord* customer;
    double total;
    double want;
  } cases[] = {
      {10, &taxable, &plain, 19.99, 1.25},  // 1.249375 rounds up
      {7, &taxable, &plain, 100, 6.25},
      {20, &taxable, &plain, 0.08, 0.01},  // 0.005 rounds away from zero
      {22, &taxable, &plain, 10, 0.63},    // service charges are taxed too
      {10, &taxable, &exempt, 19.99, 0},   // exempt customer
      {10, &untaxable, &plain, 19.99, 0},  // untaxable category
      {10, nullptr, &plain, 19.99, 0},     // no category
      {21, &taxable, &plain, 10, 0},       // sales tax itself
      {1, &taxable, &plain, 10, 0},        // payment
      {6, &taxable, &plain, 10, 0},
      {23, &taxable, &plain, 10, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SalesTaxFor(c.total, c.summary, c.cat, *c.customer, kTaxRate), c.want)
        << c.summary << " " << c.total;
    // TaxApplies can be read off the wanted amount only because every row that is taxed comes to
    // at least a cent. A taxed total of 0.07 would give 0.004375, rounded to 0.00, and would not
    // fit this check.
    EXPECT_EQ(TaxApplies(c.summary, c.cat, *c.customer), c.want != 0) << c.summary;
  }
  // Quantity times price, rounded to the cent: 45 x 1.5 is exact, while 0.333 x 3 = 0.999 has to
  // come out as 1.00.
  EXPECT_EQ(CategoryAmount(45, 1.5), 67.5);
  EXPECT_EQ(CategoryAmount(0.333, 3), 1.0);  // 0.999
}

// Entry works with positive amounts; MakeTransaction gives them the stored sign and EntryValuesOf
// takes it off again. An amount of 12.5 is stored as -12.5 under 1, 6 and 23 and as 12.5 under the
// others, and reads back as 12.5 in both cases.
TEST(Signs, PaymentsAndCreditsStoredNegativeChargesPositive) {
  for (int n : {1, 6, 23, 7, 15, 21, 22}) {
    EntryValues v;
    v.tid = "A100";
    v.date = "891215";
    v.summaryNo = n;
    v.quantity = 2;
    v.amount = 12.5;
    v.salesTax = n == 15 ? 0.78 : 0;
    TransactionRecord t = MakeTransaction(v);
    const double sign = IsPaymentOrCredit(n) ? -1 : 1;
    EXPECT_EQ(t.TOTAL, sign * 12.5) << n;
    // For a payment the expected value is -1 x 0 = -0.0, which compares equal to 0.0, so this line
    // cannot tell the two apart. The comparison of bytes in the next test does.
    EXPECT_EQ(t.SALESTAX, sign * v.salesTax) << n;
    EXPECT_EQ(t.QUANTITY, 2) << n;  // a payment category's QUANTITY grows positive
    EntryValues back = EntryValuesOf(t);
    EXPECT_EQ(back.amount, 12.5) << n;
    EXPECT_EQ(back.salesTax, v.salesTax) << n;
  }
}

// The whole record is compared as bytes, so a shifted field or a changed number type shows even
// where the values still agree. The offsets leave no gap: 12 + 8 + 2 + 30 + 30 + 8 + 8 + 4 + 8 + 4
// + 3 = 117.
TEST(Signs, APaymentRecordFieldByField) {
  EntryValues v;
  v.tid = "A100";
  v.date = "891215";
  v.transCat = 4;
  v.summaryNo = 1;
  v.quantity = 1;
  v.amount = 42.1;
  v.descr = "PAYMENT";
  v.comment = "1234567";
  std::string want(117, ' ');
  PutText(want, 0, 12, "A100");
  PutText(want, 12, 8, "891215");
  PutRaw(want, 20, int16_t{0});
  PutText(want, 22, 30, "PAYMENT");
  PutText(want, 52, 30, "1234567");
  PutRaw(want, 82, -42.1);
  PutRaw(want, 90, 0.0);  // a zero is stored as eight zero bytes
  PutRaw(want, 98, 1.0f);
  PutRaw(want, 102, 1.0);
  PutRaw(want, 110, 4.0f);
  // The last three bytes are the one-character flags; a transaction fresh from MakeTransaction has
  // 1 in each.
  want.replace(114, 3, "111");
  std::string got = EncodeTransaction(MakeTransaction(v));
  EXPECT_EQ(got, want);
}

// Format A reads month/day/year and B day/month/year; both are stored as year, month, day, so
// 12/24/89 and 24/12/89 both give 891224. Year 00 counts as 2000, a leap year, which is why
// 02/29/00 passes while 02/29/89 and 02/29/90 do not. Month and day may have one digit, the year
// may not.
TEST(Dates, ShownDatesToStoredOnlyWhenReal) {
  struct Case {
    const char* shown;
    char format;
    const char* want;  // nullptr: refused
  } cases[] = {
      {"12/24/89", 'A', "891224"}, {"24/12/89", 'B', "891224"},   {"02/29/92", 'A', "920229"},
      {"02/29/00", 'A', "000229"}, {"02/29/89", 'A', nullptr},    {"02/29/90", 'A', nullptr},
      {"29/02/00", 'B', "000229"}, {"29/02/90", 'B', nullptr},    {"13/01/89", 'A', nullptr},
      {"04/31/89", 'A', nullptr},  {"00/10/89", 'A', nullptr},    {"31/04/89", 'B', nullptr},
      {"1/5/90", 'A', "900105"},   {"12-24-89", 'A', "891224"},   {"12/24/8", 'A', nullptr},
      {"", 'A', nullptr},          {"12/24/1989", 'A', "891224"}, {"AB/CD/EF", 'A', nullptr},
  };
  for (const Case& c : cases) {
    auto got = StoredDate(c.shown, c.format);
    if (c.want == nullptr) {
      EXPECT_FALSE(got) << c.shown;
    } else {
      // An ASSERT, because the next line dereferences the result and an empty one must not be
      // read. It leaves the whole test, so the rows after a failing one are not tried.
      ASSERT_TRUE(got) << c.shown;
      EXPECT_EQ(*got, c.want) << c.shown;
    }
  }
}

// 20.25 x 0.06 is 1.215 on paper, but 0.06 has no exact binary form and the product can land just
// under the half cent, where plain rounding gives 1.21 instead of 1.22. The row 20.24 x 0.06 =
// 1.2144 guards the other side: it must stay 1.21, so the correction may not lift amounts that are
// truly below the half. The negative row rounds away from zero as well.
TEST(SalesTax, ToTheCentWhereTheBinaryProductFallsJustShortOfTheHalfCent) {
  TransCatRecord taxable = ModelHarness::Category("PARTS", 1, "Y", "10");
  CustomerRecord plain = ModelHarness::Customer("A", "N", "A", 0, 0, 0);
  struct Case {
    double total, rate, want;  // want: the cents a calculator gives
  } cases[] = {
      {20.25, 0.06, 1.22}, {15.25, 0.06, 0.92},   {16.75, 0.06, 1.01},   {34.3, 0.05, 1.72},
      {27, 0.045, 1.22},   {130, 0.0825, 10.73},  {461.5, 0.07, 32.31},  {26, 0.0725, 1.89},
      {20, 0.08875, 1.78}, {63, 0.065, 4.1},      {-20.25, 0.06, -1.22}, {999999.99, 0.06, 60000},
      {20.24, 0.06, 1.21}, {0.08, 0.0625, 0.01},  {10.08, 0.06, 0.6},    {19.99, 0.07125, 1.42},
      {1, 0.00001, 0},     {50000, 0.00001, 0.5},
  };
  for (const Case& c : cases) {
    const double got = SalesTaxFor(c.total, 10, &taxable, plain, c.rate);
    // In the form RoundToCents gives, so that it is stored as before.
    EXPECT_EQ(got, RoundToCents(c.want)) << c.total << " at " << c.rate;
  }
}

// Only two digits of the year are stored, so four-digit years are limited to the hundred from 1980
// to 2079; 1979 and 2079 would otherwise both become 79. Six digits without separators follow the
// format: 310390 is a date in B, but month 31 in A. Blanks around the date are dropped, blanks
// inside it are not, and eight digits without separators are refused.
TEST(Dates, FourDigitYearsAndSixDigitsWithoutSeparators) {
  struct Case {
    const char* shown;
    char format;
    const char* want;  // nullptr: refused
  } cases[] = {
      {"03/31/1990", 'A', "900331"}, {"31/03/1990", 'B', "900331"}, {"033190", 'A', "900331"},
      {"310390", 'B', "900331"},     {"310390", 'A', nullptr},      {"02/29/2000", 'A', "000229"},
      {"02/29/2001", 'A', nullptr},  {"1/1/1980", 'A', "800101"},   {"12/31/2079", 'A', "791231"},
      {"12/31/1979", 'A', nullptr},  {"01/01/2080", 'A', nullptr},  {"03/31/199", 'A', nullptr},
      {"03/31/19900", 'A', nullptr}, {"03311990", 'A', nullptr},    {"03319", 'A', nullptr},
      {" 033190 ", 'A', "900331"},   {"0331 90", 'A', nullptr},
  };
  for (const Case& c : cases) {
    auto got = StoredDate(c.shown, c.format);
    if (c.want == nullptr) {
      EXPECT_FALSE(got) << c.shown;
    } else {
      ASSERT_TRUE(got) << c.shown;
      EXPECT_EQ(*got, c.want) << c.shown;
    }
  }
}

// A date on the day of the last billing is still fine; only an earlier one is doubted, and without
// a billing that check falls away. The limit ahead is 45 days: 7 to the end of December, 31 in
// January and 7 in February reach 02/07/90. As plain text 000101 would sort before 891224, so the
// years have to be placed first: 00 is 2000 and far ahead, 80 is 1980 and past.
TEST(Dates, DoubtfulTransactionDates) {
  // Today 12/24/89; the last billing 11/30/89 ("" when none).
  struct Case {
    const char* date;
    const char* lastBilling;
    DateDoubt want;
  } cases[] = {
      {"891129", "891130", DateDoubt::kBeforeLastBilling},
      {"891130", "891130", DateDoubt::kNone},
      {"891129", "", DateDoubt::kNone},
      {"900207", "891130", DateDoubt::kNone},  // 45 days ahead
      {"900208", "891130", DateDoubt::kFarAhead},
      {"991231", "", DateDoubt::kFarAhead},
      {"000101", "", DateDoubt::kFarAhead},  // 2000
      {"800101", "", DateDoubt::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DoubtAboutDate(c.date, "891224", c.lastBilling), c.want) << c.date;
}

// The rule written out once more, plainly, for comparison.
std::array<double, 24> RuleByHand(double total, double tax, int n) {
  // Indexed by the category number itself, with slot 0 unused, whereas SummaryAmounts starts with
  // category 1 at index 0. That is why the test compares got[i - 1] with want[i].
  std::array<double, 24> a{};
  a[n] += total;
  a[21] += tax;
  a[4] -= tax;
  // Charges 7 to 20 are set off against income 2 when taxed and 3 when not. A charge of 100 with
  // 6.25 tax in 9 gives 9: 100, 21: 6.25, 2: -100, 4: -6.25, which adds up to zero. Payments and
  // credits match none of these lines and so get no counter-entry.
  if (n >= 7 && n <= 20) a[tax != 0 ? 2 : 3] -= total;
  if (n == 21) a[4] -= total;
  if (n == 22) a[5] -= total;
  return a;
}

TEST(SummaryRule, TableOfTransactions) {
  struct Case {
    double total, tax;
    float summary;
  } cases[] = {
      {100, 6.25, 9},    {40, 0, 11}, {12, 0, 21},   {10, 0.63, 22},   {8, 0, 22},
      {-50, 0, 1},       {-5, 0, 6},  {-7.5, 0, 23}, {-100, -6.25, 9}, {50, 0, 1},
      {19.99, 1.25, 20}, {3, 0, 7},   {3, 0.19, 7},
  };
  for (const Case& c : cases) {
    TransactionRecord t = Txn(1, "A100", c.total, c.tax, c.summary, 0);
    SummaryAmounts got{};
    AddSummaryRule(t, got);
    auto want = RuleByHand(c.total, c.tax, static_cast<int>(c.summary));
    double income = 0, charges = 0;
    for (int i = 1; i <= 23; ++i) {
      // Compared in whole cents, so that the last binary digits of a sum do not matter.
      EXPECT_EQ(Cents(got[i - 1]), Cents(want[i])) << "category " << i << " of " << c.total;
      if (i >= 2 && i <= 5) income += got[i - 1];
      if (i >= 7 && i <= 22) charges += got[i - 1];
    }
    // Categories 1, 6, 7 to 23 get what the transaction report totals.
    for (int i : {1, 6, 7, 9, 11, 20, 21, 22, 23}) {
      // Category 21 collects the tax of every transaction as well as totals entered under 21
      // itself: the row of 100 with 6.25 expects 6.25 there, the row of 12 under 21 expects 12.
      double report = (i == static_cast<int>(c.summary) ? c.total : 0) + (i == 21 ? c.tax : 0);
      EXPECT_EQ(Cents(got[i - 1]), Cents(report)) << i;
    }
    // For the taxed 100, income is -100 - 6.25 and charges are 100 + 6.25. For a payment both
    // sides are zero.
    EXPECT_EQ(Cents(income), -Cents(charges)) << c.total;  // the double entry
  }
}

// The summary number is a float in the record; 9.4 is taken as 9 and lands in got[8]. The amounts
// add up in the same array over the three calls, so anything the numbers 0 and 24 put in would
// upset the sum at the end.
TEST(SummaryRule, SummaryNumberTakenAsTheReportTakesIt) {
  SummaryAmounts got{};
  AddSummaryRule(Txn(1, "A", 5, 0, 9.4f, 0), got);
  EXPECT_EQ(got[8], 5);
  AddSummaryRule(Txn(1, "A", 5, 0, 0, 0), got);  // outside 1 to 23: nothing
  AddSummaryRule(Txn(1, "A", 5, 0, 24, 0), got);
  double sum = 0;
  for (double v : got) sum += v;
  EXPECT_EQ(sum, 0);  // 5 in 9, -5 in 3
}

TEST(SummaryRule, StatusUsedOnEveryCategoryTouched) {
  SummaryTable s = DefaultSummaryTable();
  // A taxed charge in 9 touches four categories: 9 itself, 21 for the tax, and the income sides 2
  // and 4. Exactly these positions must be U in the string joined below, the rest N.
  ApplyToSummary(Txn(1, "A", 100, 6.25, 9, 1), s);
  std::string status;
  for (const SummaryCatRecord& r : s) status += r.SUMSTATUS;
  //        1234567890123456789012 3
  EXPECT_EQ(status, "NUNUNNNNUNNNNNNNNNNNUNN");
  EXPECT_EQ(s[8].SUMAMOUNT, 100);
  EXPECT_EQ(s[1].SUMAMOUNT, -100);
  EXPECT_EQ(s[20].SUMAMOUNT, 6.25);
  EXPECT_EQ(s[3].SUMAMOUNT, -6.25);
}

// A payment first reduces what is past due and then the balance, never the new charges: 45 against
// 30 and 20 leaves 0 and 5. A balance may go below zero, a past due amount is not pushed there. A
// reversed payment goes back onto the balance, not onto the past due amount, and lowers PAYMENTS.
// YTD follows charges with their tax only.
TEST(Customers, ChargesAndPaymentsMoveTheRightAmounts) {
  struct Case {
    const char* what;
    double pastDue, balance, charges;
    double total, tax;
    float summary;
    // after
    double wantPastDue, wantBalance, wantCharges, wantPayments, wantYtd;
  } cases[] = {
      {"taxed charge", 30, 20, 15, 100, 6.25, 9, 30, 20, 121.25, 0, 106.25},
      {"service charge", 30, 20, 15, 8, 0, 22, 30, 20, 23, 0, 8},
      {"payment within past due", 30, 20, 15, -10, 0, 1, 20, 20, 15, 10, 0},
      {"payment past the past due", 30, 20, 15, -45, 0, 1, 0, 5, 15, 45, 0},
      {"payment beyond the balance", 30, 20, 15, -70, 0, 1, 0, -20, 15, 70, 0},
      {"credit", 0, 20, 0, -25, 0, 23, 0, -5, 0, 25, 0},
      {"applied credit", 10, 0, 0, -4, 0, 6, 6, 0, 0, 4, 0},
      {"reversed payment", 0, 5, 15, 45, 0, 1, 0, 50, 15, -45, 0},
      {"reversed charge", 0, 0, 106.25, -100, -6.25, 9, 0, 0, 0, 0, -106.25},
      {"credit balance: payment off nothing past due", -5, 0, 0, -10, 0, 1, -5, -10, 0, 10, 0},
  };
  for (const Case& c : cases) {
    CustomerRecord cus = ModelHarness::Customer("A100", "N", "A", c.pastDue, c.balance, c.charges);
    // Taken first because ApplyToCustomer changes the record in place.
    const double before = OwedBy(cus);
    TransactionRecord t = Txn(1, "A100", c.total, c.tax, c.summary, 0);
    ApplyToCustomer(t, cus, 'A');
    EXPECT_EQ(cus.PASTDUE, c.wantPastDue) << c.what;
    EXPECT_EQ(cus.BALANCE, c.wantBalance) << c.what;
    EXPECT_EQ(cus.CHARGES, c.wantCharges) << c.what;
    EXPECT_EQ(cus.PAYMENTS, c.wantPayments) << c.what;
    EXPECT_EQ(cus.YTD, c.wantYtd) << c.what;
    // Identity 1: owed changes by TOTAL + SALESTAX.
    EXPECT_EQ(Cents(OwedBy(cus) - before), Cents(c.total + c.tax)) << c.what;
  }
}

// The payment is stored as -42.5 but LASTAMT shows it positive. CKNO comes from the record's
// COMMENT without the blanks that pad it, and CKDATE is the stored date written in the customer's
// shown format, which is the last argument.
TEST(Customers, APaymentRecordsTheLastPaymentACreditDoesNot) {
  CustomerRecord cus = ModelHarness::Customer("A100", "N", "A", 0, 100, 0);
  TransactionRecord pay = Txn(1, "A100", -42.5, 0, 1, 4, 1, "PAYMENT", "111", "891224");
  pay.COMMENT = PadTo("1234567", 30);
  ApplyToCustomer(pay, cus, 'A');
  EXPECT_EQ(cus.LASTAMT, 42.5);
  EXPECT_EQ(cus.CKNO, "1234567");
  EXPECT_EQ(cus.CKDATE, "12/24/89");
  CustomerRecord b = ModelHarness::Customer("A100", "N", "A", 0, 100, 0);
  ApplyToCustomer(pay, b, 'B');
  EXPECT_EQ(b.CKDATE, "24/12/89");

  TransactionRecord credit = Txn(2, "A100", -10, 0, 23, 5, 1, "CREDIT", "111", "891226");
  ApplyToCustomer(credit, cus, 'A');
  EXPECT_EQ(cus.LASTAMT, 42.5);
  EXPECT_EQ(cus.CKDATE, "12/24/89");
  // A reversed payment leaves the last payment as it was.
  TransactionRecord rev = ReversalOf(pay, "DEC.TRN", "891227");
  ApplyToCustomer(rev, cus, 'A');
  EXPECT_EQ(cus.LASTAMT, 42.5);
  // 42.5 paid, 10 credited and 42.5 taken back leave 10: credits and reversals count in PAYMENTS
  // although neither touches the last payment.
  EXPECT_EQ(cus.PAYMENTS, 10);
}

// TOTAL takes the amount without its tax: 10 + 19.99 = 29.99, with the 1.25 left out. The
// reversal's amounts are already negative, so they are simply added; only USED needs to be told
// the direction, which is what the last argument is for: 3, 4 and back to 3.
TEST(Categories, PostingAndReversalCountUseAndAmounts) {
  TransCatRecord cat = ModelHarness::Category("PARTS", 1, "Y", "10");
  cat.USED = 3;
  cat.TOTAL = 10;
  cat.QUANTITY = 2;
  TransactionRecord t = Txn(7, "A100", 19.99, 1.25, 10, 2, 19.99);
  ApplyToCategory(t, cat, UseCount::kPosting);
  EXPECT_EQ(cat.USED, 4);
  EXPECT_EQ(cat.TOTAL, 29.99);
  EXPECT_EQ(Cents(cat.QUANTITY), 2199);
  ApplyToCategory(ReversalOf(t, "DEC.TRN", "891231"), cat, UseCount::kReversal);
  EXPECT_EQ(cat.USED, 3);
  EXPECT_EQ(cat.TOTAL, 10);
  EXPECT_EQ(Cents(cat.QUANTITY), 200);
  // A payment category's TOTAL grows negative while its QUANTITY grows positive.
  TransCatRecord pay = ModelHarness::Category("PAYMENT", 1, "N", "1");
  ApplyToCategory(Txn(1, "A100", -50, 0, 1, 4, 50), pay, UseCount::kPosting);
  EXPECT_EQ(pay.TOTAL, -50);
  EXPECT_EQ(pay.QUANTITY, 50);
}

// The reversal keeps the customer, the category and the summary number, so that it undoes the same
// totals the original went into. Its COMMENT names the file and the record number, here 12, and
// the description is REVERSAL.
TEST(Reversal, NegatesTheAmountsAndNamesWhatItReverses) {
  TransactionRecord t = Txn(12, "A100", 106.5, 6.66, 9, 1, 2.5, "SERVICE CALL", "011");
  TransactionRecord r = ReversalOf(t, "DEC.TRN", "900102");
  EXPECT_EQ(r.TID, t.TID);
  EXPECT_EQ(r.TRANSCAT, 1);
  EXPECT_EQ(r.SUMMARYNO, 9);
  EXPECT_EQ(r.TOTAL, -106.5);
  EXPECT_EQ(r.SALESTAX, -6.66);
  EXPECT_EQ(r.QUANTITY, -2.5);
  EXPECT_EQ(r.DESCR, PadTo("REVERSAL", 30));
  EXPECT_EQ(r.COMMENT, PadTo("REVERSES DEC.TRN #12", 30));
  EXPECT_EQ(r.TDATE, "900102  ");
  EXPECT_EQ(r.POSTED + r.BILLED + r.DELETED, "011");
  EXPECT_TRUE(IsReversal(r));
  EXPECT_FALSE(IsReversal(t));
  // A zero stays eight zero bytes.
  std::string untaxed =
      EncodeTransaction(ReversalOf(Txn(3, "A100", 5, 0, 11, 3), "DEC.TRN", "900102"));
  // Offset 90 is SALESTAX, as in the record laid out field by field above. Simply negating 0.0
  // would give -0.0, whose sign bit makes one of the eight bytes nonzero.
  EXPECT_EQ(untaxed.substr(90, 8), std::string(8, '\0'));
}

}  // namespace
}  // namespace relk::test
