// The statements of a billing read back from their text on every layout: a
// month with a charge, a payment, a credit, a reversed charge, a reversed
// payment and a late charge, each amount in the column of the transaction it
// belongs to, the PAYMENTS and CHARGES totals the sums of their columns, the
// lines in date order and the customer's address closed up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/codec.h"
#include "receivables/billing.h"
#include "receivables/posting.h"
#include "receivables/reversal.h"
#include "receivables/statements.h"
#include "tests/receivables/billing_fixture.h"

namespace relk::test {
namespace {

// Where a layout puts what the test reads back (lines and columns from 1;
// every amount is 12 characters: the currency symbol in 2, then the figure).
struct Layout {
  const char* format;
  int previousLine, previousColumn;
  int customerLine, customerColumn;
  int detailFirst;  // detail lines from here to the first empty one
  int descColumn, chargeColumn, paymentColumn;
  // The totals: line 0 means "the line whose caption at column 11 is ...".
  int paymentsLine, paymentsColumn;
  int chargesLine, chargesColumn;
  int dueLine, dueColumn;
};

constexpr Layout kLayouts[] = {
    {"C", 15, 61, 10, 6, 18, 11, 43, 61, 0, 61, 0, 61, 0, 61},
    {"A", 14, 59, 9, 11, 16, 13, 45, 59, 54, 3, 54, 17, 54, 31},
    {"B", 14, 55, 9, 6, 16, 10, 41, 55, 53, 55, 53, 41, 55, 55},
};

std::vector<std::string> Lines(std::string_view page) {
  std::vector<std::string> lines;
  size_t pos = 0;
  for (size_t end; (end = page.find("\r\n", pos)) != std::string_view::npos; pos = end + 2)
    lines.emplace_back(page.substr(pos, end - pos));
  return lines;
}

std::string At(const std::string& line, int column, size_t width) {
  const size_t at = static_cast<size_t>(column - 1);
  return line.size() <= at ? std::string() : line.substr(at, width);
}

// The amount printed at column (the currency symbol, then "#######.##"), in
// cents; nullopt when nothing is printed there.
std::optional<long long> AmountAt(const std::string& line, int column) {
  const std::string figure = TrimBlanks(At(line, column + 2, 10));
  if (figure.empty()) return std::nullopt;
  return Cents(std::strtod(figure.c_str(), nullptr));
}

struct PaperLine {
  std::string description;
  std::optional<long long> charge, payment;
};

struct Paper {
  long long previous = 0, payments = 0, charges = 0, due = 0;
  std::vector<std::string> customer;  // the four lines of the address block
  std::vector<PaperLine> lines;
};

Paper ReadPaper(const Layout& f, std::string_view statement) {
  const std::vector<std::string> lines = Lines(statement);
  Paper p;
  auto line = [&](int n) -> const std::string& {
    static const std::string kNone;
    return n >= 1 && static_cast<size_t>(n) <= lines.size() ? lines[static_cast<size_t>(n - 1)]
                                                            : kNone;
  };
  auto captioned = [&](std::string_view caption) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (TrimRight(At(lines[i], 11, 16)) == caption) return static_cast<int>(i + 1);
    ADD_FAILURE() << f.format << ": no " << caption;
    return 0;
  };
  p.previous = AmountAt(line(f.previousLine), f.previousColumn).value_or(-1);
  for (int i = 0; i < 4; ++i)
    p.customer.push_back(TrimRight(At(line(f.customerLine + i), f.customerColumn, 30)));
  for (int n = f.detailFirst; !line(n).empty(); ++n)
    p.lines.push_back({TrimRight(At(line(n), f.descColumn, 30)), AmountAt(line(n), f.chargeColumn),
                       AmountAt(line(n), f.paymentColumn)});
  const int payments = f.paymentsLine ? f.paymentsLine : captioned("PAYMENTS");
  const int charges = f.chargesLine ? f.chargesLine : captioned("CHARGES");
  const int due = f.dueLine ? f.dueLine : captioned("AMOUNT DUE");
  p.payments = AmountAt(line(payments), f.paymentsColumn).value_or(-1);
  p.charges = AmountAt(line(charges), f.chargesColumn).value_or(-1);
  p.due = AmountAt(line(due), f.dueColumn).value_or(-1);
  return p;
}

// A100 (owing 100 from the last statement, late charge 1.5 %) in June: a
// service call of 45.00 + 2.25 tax on the 5th, a payment of 40.00 on the
// 10th, a credit of 6.00 without a description on the 12th, all posted;
// then the service call reversed on the 8th and the payment on the 11th.
// The billing of the 30th adds the rent of 100.00 (automatic) and the late
// charge.
struct StatementMonth : ::testing::Test {
  BillingHarness h;

  void SetUp() override {
    std::string customers = h.File("CUSTOMER.MAS");
    CustomerRecord a = DecodeCustomer(customers.substr(0, kCustomerRecordLength));
    a.NAME = "Dana Ortiz";
    a.ADDR1 = "8 Elm Court";
    a.ADDR2 = "";
    a.CITY = "Lakeside";
    a.STATE = "IL";
    a.ZIP = "60601";
    customers.replace(0, kCustomerRecordLength, EncodeCustomer(a));
    h.Write("CUSTOMER.MAS", customers);

    TransactionRecord payment = Txn(2, "A100", -40, 0, 1, 2, 40, "PAYMENT", "111", "260610");
    payment.COMMENT = PadTo("1001", 30);
    h.Write("JUNE.TRN", Bytes({Txn(1, "A100", 45, 2.25, 9, 1, 1, "SERVICE", "111", "260605"),
                               payment, Txn(3, "A100", -6, 0, 6, 0, 6, "", "111", "260612")}));
    const std::string file = std::string(kPrefix) + "JUNE.TRN";
    PlanResult posting = PlanPosting(h.fs, kPrefix, file);
    ASSERT_TRUE(posting.ok) << posting.error;
    for (const PlanItem& item : posting.plan.items) ASSERT_TRUE(item.post) << item.record;
    ASSERT_TRUE(RunPosting(h.fs, posting.plan, 'A'));
    for (auto [record, date] : {std::pair{1, "260608"}, std::pair{2, "260611"}}) {
      ReversalResult r = ReverseTransaction(h.fs, kPrefix, file, record, date, 'A');
      ASSERT_TRUE(r) << ReversalProblem(r);
    }
  }

  // Statement 101 (A100's) of the billing of 30 June with format letter.
  std::string Statement(const char* letter) {
    SystemRecord sys = DecodeSystemRecord(h.dir.Read("RELK.SYS"));
    sys.STMTFORMAT = letter;
    h.dir.Write("RELK.SYS", EncodeSystemRecord(sys));
    BillingPlanResult plan = PlanBilling(h.fs, kPrefix, h.Request("260630"));
    EXPECT_TRUE(plan.ok) << plan.error;
    const BillingContents& c = plan.plan.contents;
    return StatementsBetween(c.files[c.statementsFile].bytes, 101, 101);
  }
};

TEST_F(StatementMonth, EveryLineInItsColumnAndTheTotalsAreTheColumnSums) {
  // In date order: what each line puts under CHARGES and under
  // PAYMENTS/CREDITS, in cents. The owed before the late charge is 94.00,
  // so the late charge is 1.41.
  struct Expected {
    const char* description;
    std::optional<long long> charge, payment;
  };
  const std::vector<Expected> expected = {
      {"SERVICE", 4725, std::nullopt},        {"REVERSAL", -4725, std::nullopt},
      {"PAYMENT", std::nullopt, 4000},        {"REVERSAL", std::nullopt, -4000},
      {"APPLIED CREDITS", std::nullopt, 600},  // no description: its summary category's title
      {"RENT", 10000, std::nullopt},          {"LATE CHARGE", 141, std::nullopt},
  };
  for (const Layout& f : kLayouts) {
    SCOPED_TRACE(f.format);
    const std::string text = Statement(f.format);
    ASSERT_FALSE(text.empty());
    const Paper p = ReadPaper(f, text);
    ASSERT_EQ(p.lines.size(), expected.size()) << text;
    long long charges = 0, payments = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(p.lines[i].description, expected[i].description) << i;
      EXPECT_EQ(p.lines[i].charge, expected[i].charge) << i;
      EXPECT_EQ(p.lines[i].payment, expected[i].payment) << i;
      charges += p.lines[i].charge.value_or(0);
      payments += p.lines[i].payment.value_or(0);
    }
    EXPECT_EQ(p.charges, charges);
    EXPECT_EQ(p.payments, payments);
    EXPECT_EQ(p.previous, 10000);
    EXPECT_EQ(p.due, p.previous - p.payments + p.charges);
    EXPECT_EQ(p.due, 10000 - 600 + 10000 + 141);
    // The empty second address line is closed up.
    EXPECT_EQ(p.customer,
              (std::vector<std::string>{"Dana Ortiz", "8 Elm Court", "Lakeside, IL 60601", ""}));
  }
}

}  // namespace
}  // namespace relk::test
