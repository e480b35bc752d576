/*
 * Drives the customer deletion through scripted keys and checks the screen or the records left in
 * the master file. A run that stops midway, to read a prompt or a notice, uses RunTo; one that
 * compares records uses RunToRelk, with a script that goes on until the program has handed over.
 * The two kinds run on separate CusMaint objects filled with the same customers. Scripts must hold
 * exactly the keys their path asks for, because a key too many would answer the next prompt.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/customers/customers_fixture.h"

namespace relk {
namespace {

using test::Cus;
using test::CusMaint;
using test::File;
using test::kEnter;
using test::kEsc;
using test::Named;

const std::string kDelete = "4" + kEnter;
// Escape leaves the ID prompt for the menu, and Enter accepts the menu's default answer 0, which
// exits.
const std::string kLeave = kEsc + kEnter;

TEST(CusMaintDelete, ShowsTheCustomerAndAsksToConfirm) {
  CusMaint h;
  h.PutMaster({Named("A1"), Named("B 2", "Old Account"), Named("C3")});
  h.RunTo(kDelete);
  EXPECT_EQ(h.At(2, 32, 15), "DELETE CUSTOMER");
  EXPECT_EQ(h.At(19, 16, 23), "Customer ID to Delete: ");

  CusMaint d;
  d.PutMaster({Named("A1"), Named("B 2", "Old Account"), Named("C3")});
  // The ID is typed as "b2" but stored as "B 2": neither case nor blanks count in the search.
  d.RunTo(kDelete + "b2" + kEnter);
  EXPECT_EQ(d.At(5, 34, 3), "B 2");
  EXPECT_EQ(d.At(6, 27, 11), "Old Account");
  EXPECT_EQ(d.At(19, 16, 34), "Delete B 2 Old Account (Y or N): N");
  // The prompt is 34 characters long and starts in column 16, so its last character, the N, stands
  // in column 49.
  EXPECT_EQ(d.Bg(19, 49), 3);  // the default, highlighted
}

TEST(CusMaintDelete, YesRemovesTheRecordAndKeepsTheOthersInOrder) {
  struct Case {
    const char* name;
    std::string answer;
    bool deleted;
  };
  const Case cases[] = {{"Y", "Y" + kEnter, true},
                        {"y", "y" + kEnter, true},
                        {"default N", kEnter, false},
                        {"Escape", kEsc, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CusMaint h;
    // The record to delete lies in the middle, so the comparison shows both that the one before it
    // stays and that the one after it moves up.
    h.PutMaster({Named("A1"), Named("B 2"), Named("C3")});
    h.RunToRelk(kDelete + "B2" + kEnter + c.answer + kLeave);
    EXPECT_EQ(h.Master(), c.deleted ? File({Named("A1"), Named("C3")})
                                    : File({Named("A1"), Named("B 2"), Named("C3")}));
  }
}

TEST(CusMaintDelete, OnlyACustomerWithoutAmountsCanBeDeleted) {
  // Each of the four amounts refuses the deletion alone; YTD and the last
  // payment do not.
  struct Case {
    const char* name;
    // A pointer to member lets one loop set a different amount in each case.
    double Cus::*field;
    double value;
    bool refused;
  };
  // NaN is neither above nor below zero, so a check made of those two comparisons would let it
  // pass; the case demands a refusal.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"charges", &Cus::charges, 1, true},        {"balance", &Cus::balance, -0.01, true},
      {"past due", &Cus::pastdue, 5, true},       {"payments", &Cus::payments, 2, true},
      {"not a number", &Cus::balance, nan, true}, {"ytd", &Cus::ytd, 500, false},
      {"last payment", &Cus::lastamt, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cus b = Named("B2");
    // The member access c.field binds tighter than .*, so this sets the field of b that the case
    // names.
    b.*c.field = c.value;
    CusMaint h;
    h.PutMaster({Named("A1"), b});
    h.RunTo(kDelete + "B2" + kEnter);
    // Comparing with the flag also proves that the notice stays away for ytd and the last payment.
    EXPECT_EQ(
        h.Shows("Not deleted: amounts on file; set the customer Inactive ... key to CONTINUE"),
        c.refused);
    CusMaint done;
    done.PutMaster({Named("A1"), b});
    // A refusal takes one key to dismiss its notice, while an allowed deletion takes Y and Enter.
    done.RunToRelk(kDelete + "B2" + kEnter + (c.refused ? " " : "Y" + kEnter) + kLeave);
    EXPECT_EQ(done.Master(), c.refused ? File({Named("A1"), b}) : File({Named("A1")}));
  }
}

TEST(CusMaintDelete, AnIdNotOnFileGetsANotice) {
  CusMaint h;
  h.PutMaster({Named("A1")});
  h.RunTo(kDelete + "A2" + kEnter);
  EXPECT_TRUE(h.Shows("Customer Not Found ... key to CONTINUE"));
}

TEST(CusMaintDelete, EachRecordSharingTheIdCanBeReached) {
  // Two records with one key: the search finds the first with amounts, and
  // the one beside it is offered next, so the wrong one can be deleted.
  const std::string kStart = " ";  // past the start's list of shared IDs
  // "AB 12" and "AB12" are one key once blanks are ignored, and the balance of 10 makes the first
  // of them refuse deletion.
  Cus owing = Named("AB 12", "First");
  owing.balance = 10;
  const Cus spare = Named("AB12", "Second");
  CusMaint h;
  h.PutMaster({Named("A1"), owing, spare, Named("C3")});
  h.RunTo(kStart + kDelete + "ab12" + kEnter);
  EXPECT_TRUE(
      h.Shows("Not deleted: amounts on file; set the customer Inactive ... key to CONTINUE"));
  CusMaint next;
  next.PutMaster({Named("A1"), owing, spare, Named("C3")});
  // The last blank dismisses the refusal of the first record, which brings up the question for the
  // second.
  next.RunTo(kStart + kDelete + "ab12" + kEnter + " ");
  EXPECT_EQ(next.At(19, 16, 30), "Delete AB12 Second (Y or N): N");
  // The number is the position in the file: A1 is 1, First is 2 and Second is 3.
  EXPECT_TRUE(next.Shows("Customer No. 3"));

  struct Case {
    const char* name;
    // The leading blank dismisses the notice; what follows answers the question about the second
    // record, where Enter alone takes the default N.
    std::string answers;  // after the refusal of the first
    std::vector<Cus> after;
  };
  const Case cases[] = {
      {"yes to the second", " Y" + kEnter, {Named("A1"), owing, Named("C3")}},
      {"no to the second", " " + kEnter, {Named("A1"), owing, spare, Named("C3")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CusMaint d;
    d.PutMaster({Named("A1"), owing, spare, Named("C3")});
    d.RunToRelk(kStart + kDelete + "AB12" + kEnter + c.answers + kLeave);
    EXPECT_EQ(d.Master(), File(c.after));
  }

  // Both free of amounts: N to the first offers the second.
  CusMaint both;
  both.PutMaster({Named("A1"), Named("AB 12", "First"), spare, Named("C3")});
  // After the ID, the lone Enter takes the default N for First, then Y and Enter delete Second.
  both.RunToRelk(kStart + kDelete + "AB12" + kEnter + kEnter + "Y" + kEnter + kLeave);
  EXPECT_EQ(both.Master(), File({Named("A1"), Named("AB 12", "First"), Named("C3")}));
}

}  // namespace
}  // namespace relk
