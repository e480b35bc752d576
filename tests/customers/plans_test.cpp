// The plans of a customer on RELKCUS3's change screen ("P" at the line
// prompt) and the deletion refused while a customer has plans. PLANS.DAT
// is laid out byte by byte here, apart from the record codec.
#include <gtest/gtest.h>

#include <cstring>

#include "common/codec.h"
#include "common/transcat_file.h"
#include "tests/customers/customers_fixture.h"

namespace relk {
namespace {

using test::CusMaint;
using test::kEnter;
using test::kEsc;
using test::Named;

const std::string kLeave = kEsc + kEnter;  // from an ID prompt back to RELK
const std::string kPlans = "P" + kEnter;   // at the change screen's line prompt

// A plan as the tests state it. The types of category and quantity have the widths of the file's
// fields, because PlansFile copies their bytes unchanged.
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
    // Starting from blanks pads a short ID and fills the 8 bytes at the end; the numbers then
    // overwrite bytes 12 to 21.
    std::string r(30, ' ');
    // An ID longer than 12 characters is cut, so it cannot run into the category.
    for (size_t i = 0; i < p.id.size() && i < 12; ++i) r[i] = p.id[i];
    // Copied with memcpy because these offsets need not be aligned for the types. The bytes keep
    // the order of the machine running the test.
    std::memcpy(r.data() + 12, &p.category, 2);
    std::memcpy(r.data() + 14, &p.quantity, 8);
    out += r;
  }
  return out;
}

// Starts from a placeholder record and sets what makes it a usable category. Summary category 10
// counts as a charge; the fixture overrides it with 1 for the payment.
TransCatRecord Category(const std::string& title, double factor) {
  TransCatRecord c = TransCatRecord::Placeholder();
  c.TITLE = title;
  c.FACTOR = factor;
  c.SUMNO = "10";
  return c;
}

// Three customers, and the categories 1 WATER (12.50), 2 a placeholder,
// 3 SEWER (7.25), 4 deleted, 5 a payment (summary category 1).
struct PlansMaint : CusMaint {
  PlansMaint() {
    PutMaster({Named("A1"), Named("B 2", "Harbor Supply"), Named("C3")});
    TransCatRecord deleted = Category("GONE", 1);
    deleted.ACTIVE = "D";
    TransCatRecord payment = Category("PAID", 1);
    payment.SUMNO = "1";
    // A category's number is its position in this file, counted from 1. The tests type these
    // numbers, so a new category belongs at the end.
    PutData("TRANS.CAT", EncodeTransCat(Category("WATER", 12.5)) +
                             EncodeTransCat(TransCatRecord::Placeholder()) +
                             EncodeTransCat(Category("SEWER", 7.25)) + EncodeTransCat(deleted) +
                             EncodeTransCat(payment));
  }
  std::string Plans() const { return Data("PLANS.DAT"); }
};

// From the menu to the line prompt of the change screen. The ID is typed without its blank and
// still finds "B 2".
const std::string kChangeB2 = "2" + kEnter + "B2" + kEnter;

TEST(CusMaintPlans, ThePlansKeyOpensTheCustomersPlans) {
  PlansMaint h;
  // The plans of A1 and C3 surround the wanted one, so a screen that did not filter by customer
  // would show them. B 2's plan is second in the file but is numbered 1, as the line numbers count
  // the customer's own plans.
  h.PutData("PLANS.DAT", PlansFile({{"A1", 1, 1}, {"B 2", 3, 2.5}, {"C3", 3, 1}}));
  h.RunTo(kChangeB2);
  EXPECT_EQ(h.At(19, 16, 27), "Line to Change (0 = DONE): ");
  EXPECT_EQ(h.At(19, 50, 9), "P = PLANS");
  h.RunTo(kChangeB2 + kPlans);
  EXPECT_EQ(h.At(2, 33, 14), "CUSTOMER PLANS");
  EXPECT_TRUE(h.Shows("B 2  Harbor Supply")) << h.Dump();
  EXPECT_EQ(h.At(6, 5, 59), "No. Cat. Title                          Quantity     Factor");
  // Only B 2's plan: SEWER, 2.5 at 7.25.
  EXPECT_EQ(h.At(7, 5, 59), " 1     3 SEWER                              2.50       7.25");
  EXPECT_EQ(h.Trim(h.At(8, 1, 80)), "");
  EXPECT_EQ(h.At(20, 5, 45), "A = ADD, C = CHANGE, R = REMOVE, ESC = DONE: ");
  // Escape leaves for the change screen, as it was.
  h.RunTo(kChangeB2 + kPlans + kEsc);
  EXPECT_EQ(h.At(2, 32, 15), "CHANGE CUSTOMER");
  EXPECT_TRUE(h.Shows("Changing Customer No. 2"));
  EXPECT_EQ(h.At(19, 16, 27), "Line to Change (0 = DONE): ");
}

TEST(CusMaintPlans, AddChangeAndRemoveEachRewriteThePlansFile) {
  const std::vector<Plan> others = {{"A1", 1, 1}, {"C3", 3, 1}};
  struct Case {
    const char* name;
    std::vector<Plan> before;
    std::string keys;  // on the plans screen
    std::vector<Plan> after;
    std::string line1;  // row 7 after it
  };
  const Case cases[] = {
      {"add to a customer without plans",
       others,
       "A" + kEnter + "1" + kEnter + "3" + kEnter,
       {{"A1", 1, 1}, {"C3", 3, 1}, {"B 2", 1, 3}},
       " 1     1 WATER                              3.00      12.50"},
      {"add next to the customer's own",
       {{"A1", 1, 1}, {"B 2", 3, 2}, {"C3", 3, 1}},
       "a" + kEnter + "1" + kEnter + "1.5" + kEnter,
       {{"A1", 1, 1}, {"B 2", 3, 2}, {"B 2", 1, 1.5}, {"C3", 3, 1}},
       " 1     3 SEWER                              2.00       7.25"},
      {"the quantity offered is 1",
       {},
       "A" + kEnter + "3" + kEnter + kEnter,
       {{"B 2", 3, 1}},
       " 1     3 SEWER                              1.00       7.25"},
      {"change a quantity",
       {{"A1", 1, 1}, {"B 2", 3, 2}, {"B 2", 1, 1}},
       "C" + kEnter + "2" + kEnter + "4" + kEnter,
       {{"A1", 1, 1}, {"B 2", 3, 2}, {"B 2", 1, 4}},
       " 1     3 SEWER                              2.00       7.25"},
      {"remove one",
       {{"B 2", 3, 2}, {"A1", 1, 1}, {"B 2", 1, 1}},
       "R" + kEnter + "1" + kEnter + "Y" + kEnter,
       {{"B 2", 1, 1}, {"A1", 1, 1}},
       " 1     1 WATER                              1.00      12.50"},
      {"remove the last",
       {{"A1", 1, 1}, {"B 2", 3, 2}},
       "R" + kEnter + "1" + kEnter + "Y" + kEnter,
       {{"A1", 1, 1}},
       "No plans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlansMaint h;
    // With nothing before, PLANS.DAT is not laid at all, and the first plan added has to create
    // it.
    if (!c.before.empty()) h.PutData("PLANS.DAT", PlansFile(c.before));
    h.RunTo(kChangeB2 + kPlans + c.keys);
    // The program is still on the plans screen here, so the change must have been written at once
    // and not on leaving.
    EXPECT_EQ(h.Plans(), PlansFile(c.after));
    EXPECT_EQ(h.Trim(h.At(7, 5, 60)), h.Trim(c.line1)) << h.Dump();
    // The plans stand saved when the change screen is left with Escape.
    PlansMaint left;
    // A second fixture with the original file: replaying the keys on the first would apply the
    // change twice.
    if (!c.before.empty()) left.PutData("PLANS.DAT", PlansFile(c.before));
    // The first ESC leaves the plans, the second the change screen; kLeave then goes from the ID
    // prompt through the menu to RELK.
    left.RunToRelk(kChangeB2 + kPlans + c.keys + kEsc + kEsc + kLeave);
    EXPECT_EQ(left.Plans(), PlansFile(c.after));
  }
}

TEST(CusMaintPlans, WhatCannotBeOnAPlanIsRefusedAndNothingIsWritten) {
  const std::vector<Plan> before = {{"B 2", 3, 2}};
  struct Case {
    const char* name;
    std::string keys;
    std::string notice;
  };
  // B 2 already has category 3, and 2, 4 and 5 are unusable, so 1 is the one left that gets as far
  // as the quantity. The other categories are refused before a quantity is asked, which is why
  // their keys end there.
  const Case cases[] = {
      {"no such category", "A" + kEnter + "9" + kEnter, "No Such Category ... key to CONTINUE"},
      {"placeholder", "A" + kEnter + "2" + kEnter,
       "Category 2 Is a Placeholder ... key to CONTINUE"},
      {"deleted", "A" + kEnter + "4" + kEnter, "Category 4 Is Deleted ... key to CONTINUE"},
      // The billing skips a plan's category that is not a charge.
      {"a payment", "A" + kEnter + "5" + kEnter,
       "Category 5 Is Not a Charge: Only Charges Go on a Plan ... key to CONTINUE"},
      {"already on the plan", "A" + kEnter + "3" + kEnter,
       "Category 3 Is on the Plan: Change Its Quantity ... key to CONTINUE"},
      {"quantity 0", "A" + kEnter + "1" + kEnter + "0" + kEnter,
       "The Quantity Must Be More Than 0 ... key to CONTINUE"},
      {"changed to 0", "C" + kEnter + "1" + kEnter + "0" + kEnter,
       "The Quantity Must Be More Than 0 ... key to CONTINUE"},
      {"no such line", "C" + kEnter + "2" + kEnter, "No Such Line ... key to CONTINUE"},
      {"no line to remove", "R" + kEnter + "5" + kEnter, "No Such Line ... key to CONTINUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlansMaint h;
    h.PutData("PLANS.DAT", PlansFile(before));
    h.RunTo(kChangeB2 + kPlans + c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), c.notice);
    EXPECT_EQ(h.Plans(), PlansFile(before));
  }
  // Escape at a question, or "N" to the removal, changes nothing either.
  for (const std::string& keys :
       {"A" + kEnter + kEsc, "A" + kEnter + "1" + kEnter + kEsc, "C" + kEnter + kEsc,
        "R" + kEnter + "1" + kEnter + kEnter, "R" + kEnter + "1" + kEnter + kEsc}) {
    // A bare ENTER at the removal question, as in the fourth script, counts as no.
    PlansMaint h;
    h.PutData("PLANS.DAT", PlansFile(before));
    h.RunTo(kChangeB2 + kPlans + keys);
    // ESC gives up the question alone: the program is back at the choice of actions, still on the
    // plans screen.
    EXPECT_EQ(h.At(20, 5, 45), "A = ADD, C = CHANGE, R = REMOVE, ESC = DONE: ") << h.Dump();
    EXPECT_EQ(h.Plans(), PlansFile(before));
  }
}

TEST(CusMaintPlans, AMinusInTheQuantityIsRefusedAndTheQuantityAskedAgain) {
  // The field drops a "-": the plan would bill the quantity positive.
  const std::vector<Plan> before = {{"B 2", 3, 2}};
  struct Case {
    const char* name;
    std::string keys;  // on the plans screen, to the refusal
    std::vector<Plan> after;
  };
  // The quantity expected afterwards is the 4 typed after the refusal.
  const Case cases[] = {
      {"change", "C" + kEnter + "1" + kEnter + "-1" + kEnter, {{"B 2", 3, 4}}},
      {"add", "A" + kEnter + "1" + kEnter + "-1" + kEnter, {{"B 2", 3, 2}, {"B 2", 1, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlansMaint h;
    h.PutData("PLANS.DAT", PlansFile(before));
    h.RunTo(kChangeB2 + kPlans + c.keys);
    EXPECT_EQ(TrimBlanks(h.Notice()), "Quantities Are Entered Positive ... key to CONTINUE");
    EXPECT_EQ(h.Plans(), PlansFile(before));
    // The three runs share one fixture, which works because the refused runs leave PLANS.DAT as it
    // was.
    h.RunTo(kChangeB2 + kPlans + c.keys + " ");
    EXPECT_EQ(h.At(21, 5, 10), "Quantity: ") << h.Dump();
    // Just the quantity is typed again: the line or category chosen before the refusal is kept.
    h.RunTo(kChangeB2 + kPlans + c.keys + " " + "4" + kEnter);
    EXPECT_EQ(h.Plans(), PlansFile(c.after));
  }
}

TEST(CusMaintPlans, APlanOfACategoryThatIsNoChargeSaysSo) {
  // Such a plan, made before charges alone were taken, is never billed.
  PlansMaint h;
  // Category 5 is the fixture's payment. Its title PAID gives way to the remark, while the
  // quantity and the factor of 1 are still shown.
  h.PutData("PLANS.DAT", PlansFile({{"B 2", 5, 1}}));
  h.RunTo(kChangeB2 + kPlans);
  EXPECT_EQ(h.At(7, 5, 59), " 1     5 (not a charge)                     1.00       1.00");
}

TEST(CusMaintPlans, ADamagedPlansFileIsNeitherShownNorWritten) {
  PlansMaint h;
  // 31 bytes are not a whole number of 30-byte records. The first record is intact, yet the file
  // as a whole is refused.
  const std::string damaged = PlansFile({{"B 2", 3, 2}}) + "X";
  h.PutData("PLANS.DAT", damaged);
  h.RunTo(kChangeB2 + kPlans);
  EXPECT_TRUE(h.Shows("DATA\\PLANS.DAT is damaged")) << h.Dump();
  EXPECT_TRUE(h.Shows("The plans cannot be changed.")) << h.Dump();
  // The blank dismisses the message. One ESC fewer than usual is needed, because the plans screen
  // never opened.
  h.RunToRelk(kChangeB2 + kPlans + " " + kEsc + kLeave);
  // Compared with the stray byte included, so a rewrite that merely dropped it would fail.
  EXPECT_EQ(h.Plans(), damaged);
}

TEST(CusMaintPlans, ACustomerWithPlansIsNotDeletedUntilTheyAreRemoved) {
  const std::string kDeleteB2 = "4" + kEnter + "B2" + kEnter;
  PlansMaint h;
  const std::string plans = PlansFile({{"A1", 1, 1}, {"B 2", 3, 2}});
  h.PutData("PLANS.DAT", plans);
  h.RunTo(kDeleteB2);
  EXPECT_EQ(TrimBlanks(h.Notice()), "Customer Has Plans: Remove Them First ... key to CONTINUE");
  // Read after a run that stopped on the notice; the next run goes past it and must leave the same
  // bytes.
  const std::string master = h.Master();
  h.RunToRelk(kDeleteB2 + " " + kLeave);
  EXPECT_EQ(h.Master(), master);
  EXPECT_EQ(h.Plans(), plans);

  // With the plan removed, the deletion is asked for and made.
  PlansMaint r;
  r.PutData("PLANS.DAT", plans);
  // Three ESCs lead back to the menu, from the plans, the change screen and the ID prompt, because
  // kDeleteB2 starts with a menu option.
  r.RunToRelk(kChangeB2 + kPlans + "R" + kEnter + "1" + kEnter + "Y" + kEnter + kEsc + kEsc + kEsc +
              kDeleteB2 + "Y" + kEnter + kLeave);
  EXPECT_EQ(r.Plans(), PlansFile({{"A1", 1, 1}}));
  EXPECT_EQ(r.Master(), test::File({Named("A1"), Named("C3")}));

  // A PLANS.DAT that cannot be read says so, and nobody is deleted.
  PlansMaint d;
  d.PutData("PLANS.DAT", plans + "X");
  // C3 has no plan in the readable records, but a damaged file cannot prove that, so the deletion
  // is refused for C3 too.
  d.RunTo("4" + kEnter + "C3" + kEnter);
  EXPECT_TRUE(d.Shows("DATA\\PLANS.DAT is damaged")) << d.Dump();
  d.RunToRelk("4" + kEnter + "C3" + kEnter + " " + kLeave);
  EXPECT_EQ(d.Master(), test::File({Named("A1"), Named("B 2", "Harbor Supply"), Named("C3")}));
}

}  // namespace
}  // namespace relk
