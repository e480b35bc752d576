// The rules of the file as a whole, without a screen.
#include "customers/customer_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/customers/customers_fixture.h"

namespace relk {
namespace {

using test::Cus;
using test::File;
using test::Named;

// The fixture lays out the records, so these tests do not lean on the record codec for their
// input; 302 is the record length.
RecordSet Set(const std::vector<Cus>& cs) {
  return RecordSet(302, File(cs));
}

TEST(CustomerOrder, KeysCompareWithoutBlanksByteByBytePrefixFirst) {
  EXPECT_EQ(CustomerKey("AB 12       "), "AB12");
  EXPECT_LT(CustomerKey("AB"), CustomerKey("AB 1"));  // a prefix first
  EXPECT_LT(CustomerKey("Z"), CustomerKey("a"));      // by character code
  // As a signed char 0x80 is negative; the comparison has to take bytes as unsigned to put it
  // after Z.
  EXPECT_LT(CustomerKey("ZZ"), CustomerKey("\x80"));  // bytes above 127 last
}

TEST(CustomerOrder, InsertionPointAndFind) {
  const RecordSet s = Set({Named("A1"), Named("AB"), Named("AB 1"), Named("C 3")});
  struct Case {
    const char* key;
    int insert;
    int found;
  };
  // Positions count from 1 and the stored keys are A1, AB, AB1, C3. AB0 belongs between the second
  // and the third, so its insertion point is 3, and 0 says it is not on file. An equal key goes
  // after the stored one: AB1 is found at 3 and would be inserted at 4.
  const Case cases[] = {{"0", 1, 0},   {"A1", 2, 1},  {"A", 1, 0},  {"AB0", 3, 0},
                        {"AB1", 4, 3}, {"AB2", 4, 0}, {"C3", 5, 4}, {"D", 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(InsertionPoint(s, c.key), c.insert);
    EXPECT_EQ(FindKey(s, c.key), c.found);
  }
  const RecordSet empty(302);
  EXPECT_EQ(InsertionPoint(empty, "A"), 1);
  EXPECT_EQ(FindKey(empty, "A"), 0);
}

TEST(CustomerOrder, NewIds) {
  const RecordSet s = Set({Named("AB 12"), Named("Q")});
  struct Case {
    const char* entry;
    IdProblem problem;
    const char* tid;
  };
  // Blanks alone count as empty, not as a leading blank. The entry a b 1 2 becomes the key AB12
  // and collides with AB 12, record 1. The last column is compared only for an accepted ID, which
  // comes back in capitals and padded to 12.
  const Case cases[] = {
      {"ab 13", IdProblem::kNone, "AB 13       "},
      {"", IdProblem::kEmpty, ""},
      {"   ", IdProblem::kEmpty, ""},
      {" X", IdProblem::kLeadingBlank, ""},
      {"AB12", IdProblem::kTaken, ""},
      {"a b 1 2", IdProblem::kTaken, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    IdCheck r = CheckNewId(c.entry, s);
    EXPECT_EQ(r.problem, c.problem);
    if (c.problem == IdProblem::kNone) {
      EXPECT_EQ(r.tid, c.tid);
    }
    if (c.problem == IdProblem::kTaken) {
      EXPECT_EQ(r.existing, 1);
    }
  }
  // A taken key is found in a file out of order too.
  const RecordSet shuffled = Set({Named("Z"), Named("B"), Named("A")});
  IdCheck r = CheckNewId("B", shuffled);
  EXPECT_EQ(r.problem, IdProblem::kTaken);
  EXPECT_EQ(r.existing, 2);
}

TEST(CustomerOrder, CheckAndPutInOrder) {
  const RecordSet ordered = Set({Named("A"), Named("B 1"), Named("B2")});
  EXPECT_TRUE(CheckOrder(ordered).ok());
  EXPECT_TRUE(CheckOrder(RecordSet(302)).ok());

  const RecordSet s =
      Set({Named("C", "c1"), Named("A"), Named("C", "c2"), Named("B"), Named(" C", "c3")});
  OrderReport r = CheckOrder(s);
  EXPECT_EQ(r.firstOutOfOrder, 2);
  ASSERT_EQ(r.sharedKeys.size(), 1u);
  EXPECT_EQ(r.sharedKeys[0].key, "C");
  EXPECT_EQ(r.sharedKeys[0].records, (std::vector<int>{1, 3, 5}));

  RecordSet sorted = PutInOrder(s);
  EXPECT_EQ(sorted.Bytes(),
            File({Named("A"), Named("B"), Named("C", "c1"), Named("C", "c2"), Named(" C", "c3")}));
  // Sorting keeps c1, c2 and c3 in their old sequence, and equal neighbours count as in order.
  EXPECT_EQ(CheckOrder(sorted).firstOutOfOrder, 0);
}

TEST(CustomerOrder, DeletionNeedsTheFourAmountsZero) {
  CustomerRecord r = NewCustomer();
  EXPECT_TRUE(MayBeDeleted(r));
  r.YTD = 10;
  r.LASTAMT = 5;
  EXPECT_TRUE(MayBeDeleted(r));
  for (double CustomerRecord::*f : {&CustomerRecord::CHARGES, &CustomerRecord::BALANCE,
                                    &CustomerRecord::PASTDUE, &CustomerRecord::PAYMENTS}) {
    CustomerRecord x = NewCustomer();
    x.*f = 0.01;
    EXPECT_FALSE(MayBeDeleted(x));
    // NaN is neither above nor below 0, so a check for a positive amount would let it pass; the
    // rule has to ask for 0 itself.
    x.*f = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(MayBeDeleted(x));
  }
}

TEST(CustomerOrder, PatchTakesOnlyTheChangedBytes) {
  Cus c = Named("A1", "Old");
  c.balance = std::numeric_limits<double>::quiet_NaN();
  std::string stored = c.Bytes();
  stored[300] = 'R';  // the reserved area
  CustomerRecord edited = DecodeCustomer(stored);
  // An edit that changes nothing must give back the same bytes, although the NaN balance compares
  // unequal to itself.
  EXPECT_EQ(PatchRecord(stored, edited), stored);
  edited.NAME = "New";
  std::string expected = stored;
  Cus::Text(expected, 12, 30, "New");
  EXPECT_EQ(PatchRecord(stored, edited), expected);
}

TEST(CustomerOrder, AmountsAndRates) {
  EXPECT_EQ(AmountText(12.5, "#####.##"), "   12.50");
  EXPECT_EQ(AmountText(std::numeric_limits<double>::quiet_NaN(), "#####.##"), "     NaN");
  // Nine characters for a picture of eight: the sign is kept and the text runs over.
  EXPECT_EQ(AmountText(-std::numeric_limits<double>::infinity(), "#####.##"), "-Infinity");
  // 0.0123456 times 100,000 is 1234.56, which rounds to 1235.
  EXPECT_EQ(RoundRate(0.0123456), 0.01235);
  EXPECT_EQ(RoundRate(0.015), 0.015);
}

}  // namespace
}  // namespace relk
