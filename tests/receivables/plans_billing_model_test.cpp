// The customers' plans (PLANS.DAT) at the billing: each plan charges its
// customer the category's FACTOR x quantity by the category's billing day,
// as an automatic charge; plans that cannot be charged are listed with their
// reason; a damaged PLANS.DAT refuses the billing. PLANS.DAT is laid out
// byte by byte here, apart from the record codec.
#include <gtest/gtest.h>

#include <cstring>

#include "receivables/billing.h"
#include "tests/receivables/billing_fixture.h"

namespace relk::test {
namespace {

struct Plan {
  std::string id;
  int16_t category;
  double quantity;
};

// 30 bytes each: the ID (12), the category (16-bit), the quantity (double),
// 8 blanks.
std::string PlansFile(const std::vector<Plan>& plans) {
  std::string out;
  for (const Plan& p : plans) {
    std::string r(30, ' ');
    for (size_t i = 0; i < p.id.size() && i < 12; ++i) r[i] = p.id[i];
    std::memcpy(r.data() + 12, &p.category, 2);
    std::memcpy(r.data() + 14, &p.quantity, 8);
    out += r;
  }
  return out;
}

BillingPlan PlanOf(BillingHarness& h, const BillingRequest& request) {
  BillingPlanResult p = PlanBilling(h.fs, kPrefix, request);
  EXPECT_TRUE(p.ok) << p.error;
  return std::move(p.plan);
}

// The harness's categories: 1 SERVICE (45, taxable, summary 9, no automatic
// billing), 2 PAYMENT (summary 1), 3 RENT (Bill To A100), 4 STORAGE (10,
// taxable, day 15, Bill To E500), 9 a placeholder, 10 deleted; 10 in all.
// D400 is inactive.
TEST(PlansBilling, EachPlanIsChargedOrListedWithItsReason) {
  BillingHarness h;
  h.Write("PLANS.DAT", PlansFile({
                           {"B200", 1, 2},   // charged: 2 x 45, taxed
                           {"C300", 4, 3},   // charged: day 15 is due, 3 x 10, taxed
                           {"D400", 1, 1},   // inactive
                           {"B200", 10, 1},  // deleted category
                           {"B200", 9, 1},   // placeholder
                           {"B200", 11, 1},  // no such category
                           {"Z999", 1, 1},   // no such customer
                           {"B200", 2, 1},   // into summary category 1
                           {"C300", 1, 0},   // no quantity
                       }));
  BillingPlan plan = PlanOf(h, h.Request("260616"));

  // The categories' own automatic charges first, as before, then the plans.
  struct Charged {
    int category;
    std::string tid;
    double quantity, total, tax;
  };
  const Charged charged[] = {{3, "A100", 1, 100, 0},
                             {4, "E500", 1, 10, 0.5},
                             {1, "B200", 2, 90, 4.5},
                             {4, "C300", 3, 30, 1.5}};
  ASSERT_EQ(plan.autoCharges.size(), std::size(charged));
  for (size_t i = 0; i < std::size(charged); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(plan.autoCharges[i].category, charged[i].category);
    EXPECT_EQ(TrimBlanks(plan.autoCharges[i].tid), charged[i].tid);
    EXPECT_EQ(plan.autoCharges[i].quantity, charged[i].quantity);
    EXPECT_EQ(plan.autoCharges[i].total, charged[i].total);
    EXPECT_EQ(plan.autoCharges[i].salesTax, charged[i].tax);
  }
  EXPECT_EQ(plan.autoCharges[2].title, "SERVICE");
  EXPECT_EQ(plan.autoCharges[2].customerName, "NAME OF B200");

  struct Skipped {
    int category;
    std::string billTo;
    SkipReason reason;
    std::string text;
  };
  const Skipped skipped[] = {
      // The categories' own, as before.
      {5, "D400", SkipReason::kInactive, "customer inactive"},
      {6, "Z999", SkipReason::kNoCustomer, "customer missing"},
      {7, "", SkipReason::kBlankBillTo, "no customer to bill"},
      {8, "A100", SkipReason::kSummaryNotCharge, "summary category not 7 to 20 or 22"},
      // The plans, in PLANS.DAT's order.
      {1, "D400", SkipReason::kInactive, "customer inactive"},
      {10, "B200", SkipReason::kCategoryDeleted, "category deleted"},
      {9, "B200", SkipReason::kPlaceholder, "category is a placeholder"},
      {11, "B200", SkipReason::kNoCategory, "category missing"},
      {1, "Z999", SkipReason::kNoCustomer, "customer missing"},
      {2, "B200", SkipReason::kSummaryNotCharge, "summary category not 7 to 20 or 22"},
      {1, "C300", SkipReason::kNoQuantity, "quantity not above 0"},
  };
  ASSERT_EQ(plan.skipped.size(), std::size(skipped));
  for (size_t i = 0; i < std::size(skipped); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(plan.skipped[i].category, skipped[i].category);
    EXPECT_EQ(plan.skipped[i].billTo, skipped[i].billTo);
    EXPECT_EQ(plan.skipped[i].reason, skipped[i].reason);
    EXPECT_EQ(SkipReasonText(plan.skipped[i].reason), skipped[i].text);
  }

  // The run: the charges are in the period file, posted and billed, on the
  // statements, and the categories charged are marked billed.
  BillingResult r = RunBilling(h.fs, plan);
  ASSERT_TRUE(r.ok) << r.error;
  std::vector<RawTransaction> period = h.Transactions("JUNE.TRN");
  auto find = [&](const std::string& tid, float category) {
    for (const RawTransaction& t : period)
      if (t.tid == tid && t.category == category) return t;
    ADD_FAILURE() << "no charge of " << tid << " in category " << category;
    return RawTransaction{};
  };
  const RawTransaction b = find("B200", 1);
  EXPECT_EQ(b.total, 90);
  EXPECT_EQ(b.tax, 4.5);
  EXPECT_EQ(b.quantity, 2);
  EXPECT_EQ(b.summary, 9);
  EXPECT_EQ(b.posted, '0');
  EXPECT_EQ(b.billed, '0');
  EXPECT_EQ(b.deleted, '1');
  const RawTransaction c = find("C300", 4);
  EXPECT_EQ(c.total, 30);
  EXPECT_EQ(c.tax, 1.5);
  EXPECT_EQ(c.summary, 11);
  const std::string june = h.File("JUNE.TRN");
  EXPECT_NE(june.find("SERVICE"), std::string::npos);

  std::map<std::string, RegisterRow> rows;
  for (const RegisterRow& row : ReadRegister(h.File("JUNE26.REG"))) rows[row.tid] = row;
  ASSERT_TRUE(rows.count("C300"));  // owed nothing before: billed now by its plan
  EXPECT_EQ(Cents(rows["C300"].charges), 3150);
  EXPECT_EQ(Cents(rows["B200"].charges), 9450);
  EXPECT_FALSE(rows.count("D400"));

  const std::string cats = h.File("TRANS.CAT");
  EXPECT_EQ(cats[0 * 201 + 76], '0');  // SERVICE, charged by a plan only
  EXPECT_EQ(cats[1 * 201 + 76], '1');  // PAYMENT, not charged
  // PLANS.DAT is read, never written, by the billing.
  EXPECT_EQ(h.File("PLANS.DAT").size(), 9u * 30);
}

TEST(PlansBilling, TheCategorysBillingDayRuleGivesTheTimesCharged) {
  struct Case {
    std::vector<std::string> history;
    std::string date;
    int16_t day;
    int times;  // 0: not due
  };
  const Case cases[] = {
      {{}, "260614", 15, 0},        {{}, "260616", 15, 1},        {{"260616"}, "260714", 15, 0},
      {{"260630"}, "260802", 1, 2}, {{"260630"}, "260802", 0, 1}, {{"261215"}, "270216", 15, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date + " day " + std::to_string(c.day));
    BillingHarness h;
    h.WriteHistory(c.history);
    std::string cats = h.File("TRANS.CAT");
    TransCatRecord storage = DecodeTransCat(cats.substr(3 * 201, 201));
    storage.AUTODATE = c.day;
    storage.BILLTO = "";  // its own Bill To charge out of the way
    storage.AUTOBILL = "N";
    cats.replace(3 * 201, 201, EncodeTransCat(storage));
    h.Write("TRANS.CAT", cats);
    h.Write("PLANS.DAT", PlansFile({{"C300", 4, 2.5}}));
    BillingPlan plan = PlanOf(h, h.Request(c.date));
    auto it = std::find_if(plan.autoCharges.begin(), plan.autoCharges.end(),
                           [](const AutoCharge& a) { return a.category == 4; });
    if (c.times == 0) {
      EXPECT_EQ(it, plan.autoCharges.end());
      ASSERT_FALSE(plan.skipped.empty());
      EXPECT_EQ(plan.skipped.back().category, 4);
      EXPECT_EQ(plan.skipped.back().billTo, "C300");
      EXPECT_EQ(plan.skipped.back().reason, SkipReason::kNotDue);
    } else {
      ASSERT_NE(it, plan.autoCharges.end());
      EXPECT_EQ(it->quantity, 2.5 * c.times);
      EXPECT_EQ(it->total, 25.0 * c.times);
    }
  }
}

TEST(PlansBilling, TheCategorysPriceReachesEveryCustomerOnIt) {
  BillingHarness h;
  h.Write("PLANS.DAT", PlansFile({{"A100", 1, 1}, {"B200", 1, 2}, {"E500", 1, 3}}));
  auto totals = [&] {
    std::vector<double> out;
    for (const AutoCharge& a : PlanOf(h, h.Request("260616")).autoCharges)
      if (a.category == 1) out.push_back(a.total);
    return out;
  };
  EXPECT_EQ(totals(), (std::vector<double>{45, 90, 135}));
  std::string cats = h.File("TRANS.CAT");
  TransCatRecord service = DecodeTransCat(cats.substr(0, 201));
  service.FACTOR = 50;
  cats.replace(0, 201, EncodeTransCat(service));
  h.Write("TRANS.CAT", cats);
  EXPECT_EQ(totals(), (std::vector<double>{50, 100, 150}));
}

TEST(PlansBilling, ADamagedPlansFileRefusesTheBillingAndNothingIsWritten) {
  for (size_t length : {1u, 29u, 31u, 59u}) {
    SCOPED_TRACE(length);
    BillingHarness h;
    h.WritePeriod();
    h.Write("PLANS.DAT", std::string(length, 'X'));
    const auto before = h.Tree();
    BillingPlanResult p = PlanBilling(h.fs, kPrefix, h.Request("260616"));
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find("PLANS.DAT is damaged"), std::string::npos) << p.error;
    EXPECT_NE(p.error.find("the billing cannot be made"), std::string::npos) << p.error;
    EXPECT_EQ(h.Tree(), before);
  }
  // An empty file holds no plans: the billing goes ahead.
  BillingHarness h;
  h.Write("PLANS.DAT", "");
  BillingPlan plan = PlanOf(h, h.Request("260616"));
  EXPECT_EQ(plan.autoCharges.size(), 2u);
}

}  // namespace
}  // namespace relk::test
