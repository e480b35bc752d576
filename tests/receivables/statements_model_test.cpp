// The statement text: the generic layout and the pre-printed forms written
// out in full, the minimum payment, credit balances, past-due notices, the
// footer and preprinted-name settings, statements over several pages, and
// picking statements out of a statement file for a reprint.
#include "receivables/statements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/numbers.h"

namespace relk::test {
namespace {

// The settings the tests share. Each call returns a fresh record, so a test can change the fields
// it is about without touching another test.
SystemRecord Settings(std::string format = "C") {
  SystemRecord s = SystemRecord::NewFile();  // footers "Thank You For Your Business" and "%"
  s.COMPANY = "Hilltop Supply Co.";
  s.ADDR1 = "12 Market Street";
  s.ADDR2 = "";
  s.CITY = "Springfield";
  s.STATE = "IL";
  s.ZIP = "62701";
  s.PHONE = "(217) 555-0100";
  s.STMTFORMAT = format;
  // Chosen so that either side of the minimum payment can win: 60.00 due gives a share of 6.00,
  // below the amount of 10.00, while 110.00 due gives 11.00, above it.
  s.MINPAYFACTOR = 0.1;
  s.MINPAYAMOUNT = 10;
  return s;
}

// Fills all four lines of the address block (name, two address lines, city line), so tests of
// closing up start from a full block and empty single fields.
CustomerRecord Customer() {
  CustomerRecord c;
  c.TID = "D400";
  c.NAME = "Dana Ortiz";
  c.ADDR1 = "8 Elm Court";
  c.ADDR2 = "Apt 2";
  c.CITY = "Lakeside";
  c.STATE = "IL";
  c.ZIP = "60601";
  c.ACTIVE = "A";
  return c;
}

// Lines as the billing makes them: amounts as stored (payments and credits
// below 0), in the column of their summary category, no stored date (the
// order given).
StatementLine Charge(std::string date, std::string description, double amount) {
  // The empty last member is yymmdd, the key for the date order; only the date order test fills it
  // in.
  return {std::move(date), std::move(description), amount, StatementColumn::kCharges, ""};
}
// Takes the amount with its stored sign and does not turn it round: -40 is a payment, +40 the
// reversal of one.
StatementLine Credit(std::string date, std::string description, double amount) {
  return {std::move(date), std::move(description), amount, StatementColumn::kPayments, ""};
}

// Previous 150.00, paid 150.00, charges 45.00 and 21.20 (20.00 + 1.20 tax),
// a credit of 6.20: 60.00 due.
StatementData OneCustomer() {
  // The totals are set by hand, so a test that changes the lines must bring them along: due is
  // previous less payments plus charges, here 150.00 - 156.20 + 66.20 = 60.00.
  StatementData d;
  d.number = 1042;
  d.date = "01/31/27";
  d.customer = Customer();
  d.previous = 150;
  d.lines = {Credit("01/05/27", "PAYMENT - THANK YOU", -150),
             Charge("01/12/27", "MONTHLY SERVICE", 45), Charge("01/20/27", "PARTS", 21.20),
             Credit("01/25/27", "CREDIT MEMO", -6.20)};
  // Totals are held as they print: payments are above 0 here although their lines are stored below
  // 0, -150.00 and -6.20 giving 156.20.
  d.payments = 156.20;
  d.charges = 66.20;
  d.due = 60;
  return d;
}

// The text of n empty lines, for the long gaps on the pre-printed forms.
std::string Blank(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\r\n";
  return s;
}

// The pages of a statement text (each with its form feed) and their lines.
std::vector<std::string> Pages(const std::string& text) {
  std::vector<std::string> pages;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\f', pos);
    // The test for npos has to come first: npos + 1 wraps to 0, which would set pos back to the
    // start and keep the loop running for ever.
    end = end == std::string::npos ? text.size() : end + 1;
    pages.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return pages;
}

// Returns only lines closed by CR LF, without those two characters. Whatever follows the last
// pair, normally the form feed, is left out, so the line counts in the tests do not include it.
std::vector<std::string> Lines(const std::string& page) {
  std::vector<std::string> lines;
  size_t pos = 0;
  for (size_t end; (end = page.find("\r\n", pos)) != std::string::npos; pos = end + 2) {
    lines.push_back(page.substr(pos, end - pos));
  }
  return lines;
}

// Columns count from 1, as on paper, so column must not be 0. A line that ends before the column
// gives an empty string, where substr alone could throw.
std::string Slice(const std::string& line, size_t column, size_t width) {
  return line.size() < column ? std::string() : line.substr(column - 1, width);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Compares the whole text, so one blank too many anywhere fails. Each amount takes 12 columns, the
// currency sign first and the figure flush right: charges from column 43, payments and the closing
// figures from 61. The payment stored as -150.00 prints without a sign because its column already
// says what it is.
TEST(StatementText, GenericLayoutOfOneCustomer) {
  const std::string expected =
      "STATEMENT                                         Statement Number: 1042\r\n"
      "                                                  Statement Date:   01/31/27\r\n"
      "Hilltop Supply Co.                                Account:          D400\r\n"
      "12 Market Street\r\n"
      "Springfield, IL 62701\r\n"  // the empty second address line closed up
      "(217) 555-0100\r\n"
      "\r\n"
      "\r\n"
      "\r\n"
      "     Dana Ortiz\r\n"
      "     8 Elm Court\r\n"
      "     Apt 2\r\n"
      "     Lakeside, IL 60601\r\n"
      "\r\n"
      "          PREVIOUS BALANCE                                  $     150.00\r\n"
      "\r\n"
      "DATE      DESCRIPTION                          CHARGES  PAYMENTS/CREDITS\r\n"
      "01/05/27  PAYMENT - THANK YOU                               $     150.00\r\n"
      "01/12/27  MONTHLY SERVICE                 $      45.00\r\n"
      "01/20/27  PARTS                           $      21.20\r\n"
      "01/25/27  CREDIT MEMO                                       $       6.20\r\n"
      "\r\n"
      "          PAYMENTS                                          $     156.20\r\n"
      "          CHARGES                                           $      66.20\r\n"
      "          AMOUNT DUE                                        $      60.00\r\n"
      "          MINIMUM PAYMENT                                   $      10.00\r\n"
      "\r\n"
      "          Thank You For Your Business\r\n"
      "\r\n"
      "\f";
  EXPECT_EQ(FormatStatement(Settings("C"), OneCustomer()), expected);
  // Letters without a layout of their own, and "X" (printed nowhere), use it.
  for (const char* other : {"D", "J", "X", " "}) {
    EXPECT_EQ(FormatStatement(Settings(other), OneCustomer()), expected) << other;
  }
}

TEST(StatementText, FormAOfOneCustomer) {
  const std::string expected =
      "     STATEMENT                                                      1042\r\n"
      "     Hilltop Supply Co.                                             01/31/27\r\n"
      "     12 Market Street                                               D400\r\n"
      "     Springfield, IL 62701\r\n"
      "     (217) 555-0100\r\n"
      "\r\n"
      "\r\n"
      "\r\n"
      "          Dana Ortiz\r\n"
      "          8 Elm Court\r\n"
      "          Apt 2\r\n"
      "          Lakeside, IL 60601\r\n"
      "\r\n"
      "                                                          $     150.00\r\n"
      "\r\n"
      "  01/05/27  PAYMENT - THANK YOU                           $     150.00\r\n"
      "  01/12/27  MONTHLY SERVICE                 $      45.00\r\n"
      "  01/20/27  PARTS                           $      21.20\r\n"
      "  01/25/27  CREDIT MEMO                                   $       6.20\r\n" +
      Blank(34) + "  $     156.20  $      66.20  $      60.00                $      10.00\r\n" +
      Blank(6) +
      "     Thank You For Your Business\r\n"
      "\r\n"
      "\f";
  EXPECT_EQ(FormatStatement(Settings("A"), OneCustomer()), expected);
}

TEST(StatementText, FormBPutsTheRemittanceFiguresInTheStub) {
  const std::vector<std::string> lines = Lines(FormatStatement(Settings("B"), OneCustomer()));
  ASSERT_EQ(lines.size(), 63u);
  EXPECT_EQ(lines[0], "STATEMENT                                                           1042");
  EXPECT_EQ(Slice(lines[2], 69, 12), "01/31/27");
  EXPECT_EQ(Slice(lines[4], 69, 12), "D400");
  EXPECT_EQ(Slice(lines[8], 1, 80),
            "     Dana Ortiz                                                     $      60.00");
  EXPECT_EQ(Slice(lines[10], 69, 12), "$      10.00");
  EXPECT_EQ(Slice(lines[13], 55, 12), "$     150.00");
  EXPECT_EQ(lines[16], "01/12/27 MONTHLY SERVICE                $      45.00");
  EXPECT_EQ(lines[15], "01/05/27 PAYMENT - THANK YOU                          $     150.00");
  // Charges stand left of payments here, at columns 41 and 55, the same order as in the detail
  // lines of this form; the totals line of form A has payments first.
  EXPECT_EQ(lines[52], "                                        $      66.20  $     156.20");
  EXPECT_EQ(lines[54], "                                                      $      60.00");
  EXPECT_EQ(lines[61], "Thank You For Your Business");
}

// Together the cases fix the rule: the larger of the factor's share and the set amount, but no
// more than is owed, and 0 when nothing is. Owing 6.50 gives a share of 0.65 against an amount of
// 10.00, so 10.00 would apply and is cut to 6.50.
TEST(StatementText, MinimumPayment) {
  struct Case {
    double factor, amount, owed, expected;
  } cases[] = {
      {0.1, 10, 6.50, 6.50},  // owed below the minimum amount: all of it
      {0.1, 10, 60, 10},      // the amount above the factor's share
      {0.1, 10, 250, 25},     // the factor's share above the amount
      {0.15, 0, 33.33, 5},    // the share rounded to cents: 4.9995 -> 5.00
      {0.1, 10, 0, 0},        // nothing owed
      {0.1, 10, -12.40, 0},   // a credit balance
      {0, 0, 80, 0},          // no minimum set
  };
  for (const Case& c : cases) {
    SystemRecord s = Settings();
    s.MINPAYFACTOR = c.factor;
    s.MINPAYAMOUNT = c.amount;
    // The comparison leaves no room for an unrounded result: 4.9995 in place of 5 would fail.
    EXPECT_DOUBLE_EQ(MinimumPayment(s, c.owed), c.expected)
        << c.factor << " " << c.amount << " " << c.owed;
  }
}

// The closing lines of a generic statement from "PAYMENTS" on.
std::vector<std::string> Closing(const std::string& text) {
  // Looks for the caption at the very start of a line; rfind with position 0 tests just that
  // place. Without such a line the result is empty, so a test that indexes it has to check the
  // size first.
  std::vector<std::string> lines = Lines(text);
  auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("          PAYMENTS", 0) == 0;
  });
  return {at, lines.end()};
}

// A balance below 0 is marked in words and asks for no minimum payment; a balance of exactly 0
// gets neither.
TEST(StatementText, CreditBalanceAndNothingOwedShowNoMinimumPayment) {
  StatementData d = OneCustomer();
  // The extra credit brings payments to 228.60, and 150.00 - 228.60 + 66.20 = -12.40.
  d.lines.push_back(Credit("01/28/27", "RETURNED GOODS", -72.40));
  d.payments += 72.40;
  d.due = -12.40;
  for (const char* format : {"C", "A", "B"}) {
    const std::string text = FormatStatement(Settings(format), d);
    EXPECT_TRUE(Contains(text, "CREDIT BALANCE")) << format;
    EXPECT_TRUE(Contains(text, "$     -12.40")) << format;
    // In this data 10.00 could only be the minimum payment, so searching for the figure also works
    // on the forms, which print no caption for it.
    EXPECT_FALSE(Contains(text, "$      10.00")) << format;  // no minimum payment
  }
  EXPECT_EQ(Closing(FormatStatement(Settings("C"), d)),
            (std::vector<std::string>{
                "          PAYMENTS                                          $     228.60",
                "          CHARGES                                           $      66.20",
                "          AMOUNT DUE         CREDIT BALANCE                 $     -12.40",
                "",
                "          Thank You For Your Business",
                "",
            }));
  // The forms put the words in the box before the amount, a blank between.
  EXPECT_EQ(Lines(FormatStatement(Settings("A"), d))[54], std::string(30, ' ') + "CREDIT BALANCE");
  EXPECT_EQ(Lines(FormatStatement(Settings("B"), d))[54],
            std::string(39, ' ') + "CREDIT BALANCE $     -12.40");
  // Lowers the added credit to 60.00: payments are then 156.20 + 60.00 = 216.20, and 150.00 -
  // 216.20 + 66.20 leaves 0.
  d.lines.back().amount = -60;
  d.payments = 216.20;
  d.due = 0;
  const std::string settled = FormatStatement(Settings("C"), d);
  EXPECT_FALSE(Contains(settled, "CREDIT BALANCE"));
  EXPECT_FALSE(Contains(settled, "MINIMUM PAYMENT"));
  EXPECT_TRUE(Contains(
      settled, "          AMOUNT DUE                                        $       0.00\r\n"));
}

// The notice goes between the amount due and the minimum payment in the generic layout, and both
// move the lines behind them down. The forms have fixed places for it instead.
TEST(StatementText, PastDueWithTheLateMessages) {
  StatementData d = OneCustomer();
  // Only 100.00 of the previous 150.00 is paid, which leaves 50.00 past due. Payments are 100.00 +
  // 6.20 and the amount due is 150.00 - 106.20 + 66.20 = 110.00, whose tenth, 11.00, is now above
  // the set amount.
  d.lines[0].amount = -100;
  d.payments = 106.20;
  d.due = 110;
  d.pastDue = 50;
  EXPECT_EQ(Closing(FormatStatement(Settings("C"), d)),
            (std::vector<std::string>{
                "          PAYMENTS                                          $     106.20",
                "          CHARGES                                           $      66.20",
                "          AMOUNT DUE                                        $     110.00",
                "          PAST DUE                                          $      50.00",
                "          Your Account Is Past Due",
                "          Please Give It Your Attention",
                "          MINIMUM PAYMENT                                   $      11.00",
                "",
                "          Thank You For Your Business",
                "",
            }));
  const std::vector<std::string> form = Lines(FormatStatement(Settings("A"), d));
  EXPECT_EQ(Slice(form[53], 45, 12), "$      50.00");
  EXPECT_EQ(form[56], "     Your Account Is Past Due");
  EXPECT_EQ(form[57], "     Please Give It Your Attention");
  // Nothing past due: no notice on any layout.
  for (const char* format : {"C", "A", "B"}) {
    const std::string text = FormatStatement(Settings(format), OneCustomer());
    // Contains minds upper and lower case, so the message and the caption each need a search of
    // their own.
    EXPECT_FALSE(Contains(text, "Past Due")) << format;
    EXPECT_FALSE(Contains(text, "PAST DUE")) << format;
  }
}

// A footer of "%" takes up its line without printing anything, so the second footer keeps its
// place. The full texts above end in an empty line for the same reason: their second footer is
// "%".
TEST(StatementText, FooterOfPercentPrintsAsAnEmptyLine) {
  SystemRecord s = Settings();
  s.FOOTER1 = "%";
  s.FOOTER2 = "Payment Due On Receipt";
  std::vector<std::string> closing = Closing(FormatStatement(s, OneCustomer()));
  // With fewer than two lines, size() - 2 would wrap round and index far outside the vector.
  ASSERT_GE(closing.size(), 2u);
  EXPECT_EQ(closing[closing.size() - 2], "");
  EXPECT_EQ(closing.back(), "          Payment Due On Receipt");
  s.STMTFORMAT = "A";
  const std::vector<std::string> form = Lines(FormatStatement(s, OneCustomer()));
  EXPECT_EQ(form[60], "");
  EXPECT_EQ(form[61], "     Payment Due On Receipt");
  EXPECT_FALSE(Contains(FormatStatement(s, OneCustomer()), "%"));
}

// Leaving out the company's name and address must not move anything else, since number, date and
// account share lines with them.
TEST(StatementText, PreprintedNameLeavesTheCompanyLinesBlank) {
  for (const char* format : {"C", "A", "B"}) {
    SystemRecord s = Settings(format);
    const std::string withName = FormatStatement(s, OneCustomer());
    s.PREPRINTED = "Y";
    const std::string preprinted = FormatStatement(s, OneCustomer());
    EXPECT_TRUE(Contains(withName, "Hilltop Supply Co.")) << format;
    // One part each from the name, the street, the city line and the phone number, so no company
    // line can slip through.
    for (const char* part : {"Hilltop", "Market Street", "Springfield", "555-0100"}) {
      EXPECT_FALSE(Contains(preprinted, part)) << format << " " << part;
    }
    // Everything else stands where it stood.
    const std::vector<std::string> a = Lines(withName), b = Lines(preprinted);
    ASSERT_EQ(a.size(), b.size()) << format;
    for (size_t i = 7; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << format << " line " << i + 1;
    EXPECT_EQ(Slice(b[0], 69, 12), "1042") << format;
  }
  for (const char* yes : {"Y", "y"}) {
    SystemRecord s = Settings("C");
    s.PREPRINTED = yes;
    const std::vector<std::string> c = Lines(FormatStatement(s, OneCustomer()));
    EXPECT_EQ(c[2], "                                                  Account:          D400")
        << yes;
    EXPECT_EQ(c[3], "") << yes;
  }
}

// A statement of n charges of 1.00 each after a payment of the previous
// balance.
StatementData Long(int n) {
  // Gives n lines in all: the payment first, then ITEM 1 to ITEM n - 1. ITEM k is therefore
  // transaction k + 1, which explains the item numbers expected at the page breaks. The payment
  // settles the previous balance, so n - 1 is due.
  StatementData d = OneCustomer();
  d.lines = {Credit("01/02/27", "PAYMENT", -150)};
  for (int i = 1; i < n; ++i) d.lines.push_back(Charge("01/15/27", "ITEM " + std::to_string(i), 1));
  d.payments = 150;
  d.charges = n - 1;
  d.due = n - 1;
  return d;
}

// Reads a generic statement back from its bytes: the previous balance, every
// transaction (charges as they stand, payments and credits negative) and the
// amount due.
struct ReadBack {
  // The sum adds charges and takes off payments, so previous plus sum should give due.
  double previous = 0, due = 0;
  std::vector<std::string> descriptions;
  double sum = 0;
};

// Walks the pages line by line and takes transactions only between the column titles and the first
// line that is empty or starts with a blank. Every page is read that way, so the transactions of a
// continued statement come out as one list.
ReadBack ReadGeneric(const std::string& text) {
  ReadBack r;
  for (const std::string& page : Pages(text)) {
    bool detail = false;
    for (const std::string& line : Lines(page)) {
      if (line.rfind("DATE      DESCRIPTION", 0) == 0) {
        detail = true;
        continue;
      }
      // Captions are looked for outside the detail too, because the previous balance stands above
      // the column titles and the amount due below the transactions. The figure starts two columns
      // after the currency sign at 61.
      if (line.rfind("          PREVIOUS BALANCE", 0) == 0)
        r.previous = NumericValue(Slice(line, 63, 10));
      if (line.rfind("          AMOUNT DUE", 0) == 0) r.due = NumericValue(Slice(line, 63, 10));
      if (!detail) continue;
      // The empty test must come before line[0]. A leading blank ends the detail as well, because
      // on a full page CONTINUED ON NEXT PAGE follows the last transaction with no empty line
      // between them.
      if (line.empty() || line[0] == ' ') {
        detail = false;
        continue;
      }
      r.descriptions.push_back(TrimRight(Slice(line, 11, 30)));
      // A transaction prints in one of the two columns, so the other reads as blank and has to
      // count as 0. Payments print without their stored minus sign, and subtracting them puts it
      // back.
      r.sum += NumericValue(Slice(line, 45, 10)) - NumericValue(Slice(line, 63, 10));
    }
  }
  return r;
}

// Checks the same sum twice: first on the data, so that a mistake in the test's own totals shows
// up by itself, then on the figures read back from the printed text.
TEST(StatementText, PreviousBalanceAndTheLinesAddUpToTheAmountDue) {
  // One page with mixed lines, one with few, and one long enough that its lines are spread over
  // several pages.
  for (const StatementData& d : {OneCustomer(), Long(3), Long(130)}) {
    double sum = 0;
    for (const StatementLine& l : d.lines) sum += l.amount;
    EXPECT_NEAR(d.previous + sum, d.due, 0.005);
    const ReadBack r = ReadGeneric(FormatStatement(Settings("C"), d));
    EXPECT_EQ(r.descriptions.size(), d.lines.size());
    EXPECT_DOUBLE_EQ(r.previous, d.previous);
    EXPECT_DOUBLE_EQ(r.due, d.due);
    // Half a cent of room, since sums of many doubles need not come out exact.
    EXPECT_NEAR(r.previous + r.sum, r.due, 0.005);
  }
}

TEST(StatementText, LongStatementsGoOnToFurtherPages) {
  // Page 1 has lines 18 to 66 for the transactions and the eight closing
  // lines; a continuation page has lines 7 to 66.
  struct Case {
    int lines, pages;
  } cases[] = {{41, 1}, {42, 2}, {48, 2}, {49, 2}, {120, 3}};
  for (const Case& c : cases) {
    const StatementData d = Long(c.lines);
    const std::string text = FormatStatement(Settings("C"), d);
    const std::vector<std::string> pages = Pages(text);
    // Stops here on a wrong count, as the loop below takes the last page from pages.size().
    ASSERT_EQ(pages.size(), static_cast<size_t>(c.pages)) << c.lines;
    for (size_t p = 0; p < pages.size(); ++p) {
      const std::vector<std::string> lines = Lines(pages[p]);
      EXPECT_LE(lines.size(), 66u) << c.lines << " page " << p + 1;
      for (const std::string& l : lines) EXPECT_LE(l.size(), 80u);
      EXPECT_EQ(pages[p].back(), '\f');
      EXPECT_EQ(Slice(lines[0], 51, 30), "Statement Number: 1042");
      const bool last = p + 1 == pages.size();
      // Exactly one of the two closes a page: the notice on those that go on, the totals on the
      // last.
      EXPECT_EQ(Contains(pages[p], "CONTINUED ON NEXT PAGE"), !last);
      EXPECT_EQ(Contains(pages[p], "AMOUNT DUE"), last);
      if (p > 0) {
        EXPECT_EQ(lines[3], "     Dana Ortiz");
        EXPECT_EQ(lines[5].rfind("DATE      DESCRIPTION", 0), 0u);
        EXPECT_FALSE(Contains(pages[p], "PREVIOUS BALANCE"));
        EXPECT_FALSE(Contains(pages[p], "Hilltop"));
        EXPECT_EQ(lines[6].substr(0, 8), "01/15/27");  // the last page keeps a transaction
      }
    }
    // Reading all descriptions back in order shows that no transaction is lost, doubled or moved
    // at a page break.
    const ReadBack r = ReadGeneric(text);
    ASSERT_EQ(r.descriptions.size(), d.lines.size()) << c.lines;
    for (size_t i = 0; i < d.lines.size(); ++i)
      EXPECT_EQ(r.descriptions[i], d.lines[i].description);
  }
  // 48 transactions fill lines 18 to 65 of the first page exactly.
  const std::vector<std::string> first = Lines(Pages(FormatStatement(Settings("C"), Long(49)))[0]);
  ASSERT_EQ(first.size(), 66u);
  EXPECT_EQ(first[64], "01/15/27  ITEM 47                         $       1.00");
  EXPECT_EQ(first[65], "          CONTINUED ON NEXT PAGE");

  // A form holds 36 transactions; the next form repeats the heading items.
  const std::vector<std::string> forms = Pages(FormatStatement(Settings("A"), Long(40)));
  ASSERT_EQ(forms.size(), 2u);
  const std::vector<std::string> one = Lines(forms[0]), two = Lines(forms[1]);
  EXPECT_EQ(Slice(one[53], 31, 12), "CONTINUED");
  EXPECT_EQ(TrimRight(Slice(one[50], 13, 30)), "ITEM 35");
  EXPECT_EQ(two[0], one[0]);
  EXPECT_EQ(two[8], "          Dana Ortiz");
  EXPECT_EQ(two[13], "");  // the previous balance only on the first form
  EXPECT_EQ(TrimRight(Slice(two[15], 13, 30)), "ITEM 36");
  EXPECT_EQ(TrimRight(Slice(two[18], 13, 30)), "ITEM 39");
  EXPECT_EQ(Slice(two[53], 31, 12), "$      39.00");
  EXPECT_LE(two.size(), 66u);
  // On form B the remittance stub of a form that goes on says so too.
  const std::vector<std::string> stub = Lines(Pages(FormatStatement(Settings("B"), Long(40)))[0]);
  EXPECT_EQ(Slice(stub[8], 69, 12), "CONTINUED");
  EXPECT_EQ(Slice(stub[54], 55, 12), "CONTINUED");
  // The place for the minimum payment stays empty until the last form.
  EXPECT_EQ(Slice(stub[10], 69, 12), "");
}

// A month with a charge, a payment, a credit, the charge and the payment
// reversed and a late charge, each line in the column of its summary
// category.
StatementData Reversals() {
  // Charges and their reversals cancel within their own column, and so do payments: 47.25 - 47.25
  // + 1.41 gives charges of 1.41, 40.00 - 40.00 + 6.00 gives payments of 6.00, and 100.00 - 6.00 +
  // 1.41 is 95.41 due.
  StatementData d = OneCustomer();
  d.lines = {Charge("01/05/27", "SERVICE", 47.25),  Credit("01/10/27", "PAYMENT", -40),
             Credit("01/12/27", "CREDIT MEMO", -6), Charge("01/14/27", "REVERSAL", -47.25),
             Credit("01/15/27", "REVERSAL", 40),    Charge("01/31/27", "LATE CHARGE", 1.41)};
  d.previous = 100;
  d.payments = 6;
  d.charges = 1.41;
  d.due = 95.41;
  return d;
}

// The column follows from the line's own setting, not from its sign. Charges print as stored,
// payments with the sign turned, so a stored +40.00 appears as -40.00 under payments and lowers
// that total.
TEST(StatementText, AReversalStandsInTheColumnOfWhatItReversesWithAMinusSign) {
  const std::vector<std::string> c = Lines(FormatStatement(Settings("C"), Reversals()));
  EXPECT_EQ(std::vector<std::string>(c.begin() + 17, c.begin() + 23),
            (std::vector<std::string>{
                "01/05/27  SERVICE                         $      47.25",
                "01/10/27  PAYMENT                                           $      40.00",
                "01/12/27  CREDIT MEMO                                       $       6.00",
                "01/14/27  REVERSAL                        $     -47.25",
                "01/15/27  REVERSAL                                          $     -40.00",
                "01/31/27  LATE CHARGE                     $       1.41",
            }));
  const std::vector<std::string> a = Lines(FormatStatement(Settings("A"), Reversals()));
  EXPECT_EQ(a[18], "  01/14/27  REVERSAL                        $     -47.25");
  EXPECT_EQ(a[19], "  01/15/27  REVERSAL                                      $     -40.00");
  const std::vector<std::string> b = Lines(FormatStatement(Settings("B"), Reversals()));
  EXPECT_EQ(b[18], "01/14/27 REVERSAL                       $     -47.25");
  EXPECT_EQ(b[19], "01/15/27 REVERSAL                                     $     -40.00");
  // A line of no summary category that counts in a total shows no amount.
  StatementData d = Reversals();
  // The amount of 5 is given but must not print. Shown in either column, it would make that column
  // disagree with its total.
  d.lines.push_back({"01/31/27", "NOTE", 5, StatementColumn::kNeither, ""});
  EXPECT_EQ(Lines(FormatStatement(Settings("C"), d))[23], "01/31/27  NOTE");
}

// Sorting goes by yymmdd with its century worked out, not by its text, which would put 000104
// before 991231. Lines of the same date keep the order they were given in.
TEST(StatementText, LinesInDateOrderAndPostingOrderWithinADate) {
  // Given in posting order; the stored dates cross 2000 (YY below 80 is
  // 20YY) and one is not a calendar date.
  StatementData d = OneCustomer();
  auto line = [](std::string description, std::string yymmdd) {
    // The printed date is left empty, so only yymmdd can decide the order.
    StatementLine l = Charge("", std::move(description), 1);
    l.yymmdd = std::move(yymmdd);
    return l;
  };
  // 991231 is the end of 1999 and comes first, then 000104 and the three lines of 000105 as given.
  // 991332 has month 13 and goes last, although its digits would put it right behind A1.
  d.lines = {line("C1", "000105"), line("A1", "991231"), line("X", "991332"),
             line("C2", "000105"), line("B", "000104"),  line("C3", "000105")};
  for (const char* format : {"C", "A", "B"}) {
    const std::vector<std::string> lines = Lines(FormatStatement(Settings(format), d));
    const size_t first = std::string(format) == "C" ? 17 : 15;
    const size_t column = std::string(format) == "C" ? 11 : std::string(format) == "A" ? 13 : 10;
    std::vector<std::string> order;
    for (size_t i = first; i < first + d.lines.size(); ++i)
      order.push_back(TrimRight(Slice(lines[i], column, 30)));
    EXPECT_EQ(order, (std::vector<std::string>{"A1", "B", "C1", "C2", "C3", "X"})) << format;
  }
}

// The filled lines move up without a gap and the block stays four lines long, empty at the bottom,
// so nothing below it moves. An address line of blanks counts as empty, and without a city the
// comma goes too, leaving "IL 60601".
TEST(StatementText, EmptyAddressLinesAreClosedUp) {
  struct Case {
    const char *addr1, *addr2, *city;
    std::vector<std::string> block;
  } cases[] = {
      {"8 Elm Court",
       "Apt 2",
       "Lakeside",
       {"Dana Ortiz", "8 Elm Court", "Apt 2", "Lakeside, IL 60601"}},
      {"8 Elm Court", "", "Lakeside", {"Dana Ortiz", "8 Elm Court", "Lakeside, IL 60601", ""}},
      {"", "PO Box 7", "Lakeside", {"Dana Ortiz", "PO Box 7", "Lakeside, IL 60601", ""}},
      {"", "  ", "Lakeside", {"Dana Ortiz", "Lakeside, IL 60601", "", ""}},
      {"8 Elm Court", "Apt 2", "", {"Dana Ortiz", "8 Elm Court", "Apt 2", "IL 60601"}},
  };
  struct Form {
    const char* format;
    // Both count from 1 and name the place of the customer's name, the first line of the block.
    size_t line, column;
  } forms[] = {{"C", 10, 6}, {"A", 9, 11}, {"B", 9, 6}};
  for (const Case& c : cases) {
    StatementData d = OneCustomer();
    d.customer.ADDR1 = c.addr1;
    d.customer.ADDR2 = c.addr2;
    d.customer.CITY = c.city;
    for (const Form& f : forms) {
      const std::vector<std::string> lines = Lines(FormatStatement(Settings(f.format), d));
      std::vector<std::string> block;
      for (size_t i = 0; i < 4; ++i)
        block.push_back(TrimRight(Slice(lines[f.line - 1 + i], f.column, 30)));
      EXPECT_EQ(block, c.block) << f.format << " " << c.addr1 << "/" << c.addr2;
    }
  }
  // The company's lines likewise; a preprinted name leaves them all blank.
  SystemRecord s = Settings("C");
  s.ADDR1 = "";
  const std::vector<std::string> lines = Lines(FormatStatement(s, OneCustomer()));
  EXPECT_EQ(lines[3], "Springfield, IL 62701");
  EXPECT_EQ(lines[4], "(217) 555-0100");
  EXPECT_EQ(lines[5], "");
}

// The description falls back on the title of the summary category when it is blank, and the
// category alone picks the column: a REVERSAL of +40 in category 1 stays under payments. The
// amount is total plus tax, so 45.00 and 2.25 give 47.25, and -20.00 and -1.00 give -21.00.
TEST(StatementText, ALineOfATransaction) {
  SummaryTable summary = DefaultSummaryTable();
  // The table counts from 0 and the categories from 1, so index 20 is the title of category 21.
  summary[20].SUMNAME = PadTo("TAX", 20);
  summary[21].SUMNAME = PadTo("FINANCE CHARGES", 20);
  summary[22].SUMNAME = PadTo("CREDITS", 20);
  struct Case {
    std::string descr;
    float summaryNo;
    double total, tax;
    std::string description;
    StatementColumn column;
    double amount;
  } cases[] = {
      {"SERVICE CALL", 9, 45, 2.25, "SERVICE CALL", StatementColumn::kCharges, 47.25},
      {"", 9, 45, 0, "", StatementColumn::kCharges, 45},  // a summary category without a title
      {"", 1, -40, 0, "PAYMENTS", StatementColumn::kPayments, -40},
      {"   ", 23, -6, 0, "CREDITS", StatementColumn::kPayments, -6},
      {"", 6, -6, 0, "APPLIED CREDITS", StatementColumn::kPayments, -6},
      {"REVERSAL", 1, 40, 0, "REVERSAL", StatementColumn::kPayments, 40},
      {"REVERSAL", 10, -20, -1, "REVERSAL", StatementColumn::kCharges, -21},
      {"", 21, 3, 0, "TAX", StatementColumn::kCharges, 3},
      {"LATE CHARGE", 22, 1.41, 0, "LATE CHARGE", StatementColumn::kCharges, 1.41},
      {"", 22, 1.41, 0, "FINANCE CHARGES", StatementColumn::kCharges, 1.41},
      {"", 3, 5, 0, "TAX EXEMPT SALES", StatementColumn::kNeither, 5},
      {"", 24, 5, 0, "", StatementColumn::kNeither, 5},
      {"", 0, 5, 0, "", StatementColumn::kNeither, 5},
  };
  for (const Case& c : cases) {
    TransactionRecord t;
    t.TDATE = "270105  ";
    // Padded with blanks to the full 30 characters, so an empty description arrives as a field of
    // blanks and must still be taken as empty.
    t.DESCR = PadTo(c.descr, 30);
    t.SUMMARYNO = c.summaryNo;
    t.TOTAL = c.total;
    t.SALESTAX = c.tax;
    const StatementLine l = StatementLineOf(t, summary, 'A');
    EXPECT_EQ(l.description, c.description) << c.summaryNo << " " << c.descr;
    EXPECT_EQ(l.column, c.column) << c.summaryNo << " " << c.descr;
    EXPECT_DOUBLE_EQ(l.amount, c.amount) << c.summaryNo << " " << c.descr;
    // The stored date gives two texts, one to print as month, day and year and one of six digits
    // to sort by, without the blanks that end the field.
    EXPECT_EQ(l.date, "01/05/27");
    EXPECT_EQ(l.yymmdd, "270105");
  }
}

TEST(StatementText, ControlBytesInStoredTextsPrintAsBlanks) {
  StatementData d = OneCustomer();
  // Printed as it is, the form feed would start a new page and the CR LF a new line. The two at
  // the end become blanks that are trimmed, so the line closes right behind the name.
  d.customer.NAME = "Dana\fOrtiz\r\n";
  d.lines[1].description = "MONTHLY\fSERVICE";
  const std::string text = FormatStatement(Settings("C"), d);
  EXPECT_EQ(Pages(text).size(), 1u);
  EXPECT_TRUE(Contains(text, "\r\n     Dana Ortiz\r\n"));
  EXPECT_TRUE(Contains(text, "01/12/27  MONTHLY SERVICE "));
}

// Asks only whether the billing prints at all. FormatStatement still lays out format X in the
// generic way, so a caller that must not print has to ask here; an empty letter does print.
TEST(StatementText, PrintsStatementsExceptForFormatX) {
  for (const char* f : {"A", "B", "C", "D", "J", ""})
    EXPECT_TRUE(PrintsStatements(Settings(f))) << f;
  EXPECT_FALSE(PrintsStatements(Settings("X")));
}

// Statements are found by their number in texts whose layouts place it differently, and they come
// back byte for byte.
TEST(StatementFile, StatementsBetweenPicksWholeStatementsInEveryLayout) {
  // Statements 101 to 105 as the billing writes them one after another,
  // in all three layouts and with a statement of two pages among them.
  std::vector<std::string> stm;
  const char* formats[] = {"C", "A", "C", "B", "A"};
  for (int i = 0; i < 5; ++i) {
    // Statement 103 has 70 transactions and so a second page, which shows whether a pick by form
    // feeds alone would cut it in half.
    StatementData d = i == 2 ? Long(70) : OneCustomer();
    d.number = 101 + i;
    d.customer.NAME = "Customer " + std::to_string(101 + i);
    stm.push_back(FormatStatement(Settings(formats[i]), d));
  }
  // Makes sure the data really holds a statement of two pages, without which the picks below would
  // prove less.
  ASSERT_EQ(Pages(stm[2]).size(), 2u);
  std::string file;
  for (const std::string& s : stm) file += s;

  EXPECT_EQ(StatementsBetween(file, 102, 104), stm[1] + stm[2] + stm[3]);
  // Both pages have to come back for the one number.
  EXPECT_EQ(StatementsBetween(file, 103, 103), stm[2]);
  EXPECT_EQ(StatementsBetween(file, 105, 105), stm[4]);
  // The range includes both ends and may reach past the numbers in the file. A range that meets no
  // statement, or whose first number is above its last, gives an empty text.
  EXPECT_EQ(StatementsBetween(file, 1, 101), stm[0]);
  EXPECT_EQ(StatementsBetween(file, 0, 999999), file);
  EXPECT_EQ(StatementsBetween(file, 200, 300), "");
  EXPECT_EQ(StatementsBetween(file, 1, 100), "");
  EXPECT_EQ(StatementsBetween(file, 104, 102), "");
  EXPECT_EQ(StatementsBetween("", 1, 999), "");
  // A file cut short in its last statement: what is there of it.
  const std::string cut = file.substr(0, file.size() - 100);
  // The cut takes 100 bytes off the end of the last statement; its heading with the number is
  // still there, so it is found and returned as far as it goes.
  EXPECT_EQ(StatementsBetween(cut, 105, 105), stm[4].substr(0, stm[4].size() - 100));
}

}  // namespace
}  // namespace relk::test

namespace relk::test {
namespace {

// The ageing line takes a line the statement left empty, near the amount
// due, and every other byte stays where it was: in the generic layout the
// blank line before the footers, on form A line 56 from column 3, on form
// B line 57 from column 1 (it ends at 67, left of the stub).
TEST(StatementText, TheAgeingLineNearTheAmountDueAndNothingElseMoves) {
  StatementData d = OneCustomer();
  Ageing a;
  // The four parts add up to the amount due: -6.20 + 25.00 + 0.00 + 41.20 = 60.00. A part may be
  // below 0.
  a.cents = {-620, 2500, 0, 4120};  // 60.00 due
  const std::string line = "CURRENT     -6.20 31-60     25.00 61-90      0.00 OVER 90     41.20";
  EXPECT_EQ(AgeingLineText(a), line);
  struct Case {
    std::string format;
    size_t line;  // 0-based
    size_t column;
  } cases[] = {{"C", 26, 11}, {"A", 55, 3}, {"B", 56, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::vector<std::string> without = Lines(FormatStatement(Settings(c.format), d));
    StatementData aged = d;
    aged.ageing = a;
    // Not const, because the one line that may differ is emptied further down.
    std::vector<std::string> with = Lines(FormatStatement(Settings(c.format), aged));
    ASSERT_EQ(with.size(), without.size());
    ASSERT_GT(with.size(), c.line);
    EXPECT_EQ(with[c.line], std::string(c.column - 1, ' ') + line);
    // The line has to be empty without the ageing, which shows that it takes a free place and
    // covers nothing.
    EXPECT_TRUE(without[c.line].empty());
    // With that line emptied again, comparing all lines shows that nothing else changed.
    with[c.line].clear();
    EXPECT_EQ(with, without);
  }
  // A statement continued on another form carries the line on its last
  // one only.
  StatementData longOne = d;
  longOne.ageing = a;
  // Items of 0 leave the totals as they are. They bring the count to 44, more than the 41
  // transactions of a single generic page and the 36 of a single form.
  for (int i = 0; i < 40; ++i) longOne.lines.push_back(Charge("01/26/27", "ITEM", 0));
  for (const char* format : {"C", "A", "B"}) {
    const std::string text = FormatStatement(Settings(format), longOne);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << format;
    // Shows that the line was found, as npos is not below the size. The next check needs this,
    // since npos would also pass as lying behind the first form feed.
    EXPECT_LT(text.find(line), text.size()) << format;
    EXPECT_GT(text.find(line), text.find('\f')) << format;
  }
}

}  // namespace
}  // namespace relk::test
