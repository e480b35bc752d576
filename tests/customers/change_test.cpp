/*
 * Types scripted keys into the customer program's change option and checks what the screen shows
 * and which bytes of CUSTOMER.MAS differ afterwards. A test puts a file in place, then calls
 * RunTo, which stops where the keys end so that the screen can be read, or RunToRelk, which goes
 * on until control is back at RELK so that the saved file can be compared. Expected files are
 * mostly built from Stored() with just the edited fields altered, so a stray write elsewhere fails
 * too.
 */
#include <gtest/gtest.h>

#include <cmath>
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

const std::string kChange = "2" + kEnter;
const std::string kLeave = kEsc + kEnter;  // from the ID prompt back to RELK

Cus Stored() {
  Cus c = Named("AB 12", "Harbor Supply");
  c.addr1 = "12 Dock Road";
  c.city = "Springfield";
  c.state = "IL";
  c.charges = 12.5;
  c.balance = 100;
  c.pastdue = 20.25;
  c.payments = 50;
  c.ytd = 300;
  c.ckdate = "12/01/89";
  c.ckno = "1234";
  c.lastamt = 50;
  c.latechg = 0.015;
  c.contact = "Pat";
  return c;
}

TEST(CusMaintChange, FindsByTheKeyWithoutBlanksAndShowsTheStoredValues) {
  CusMaint h;
  h.PutMaster({Named("A1"), Stored(), Named("Z9")});
  // Lower case and a missing blank still reach AB 12, the middle one of three records.
  h.RunTo(kChange + "ab12" + kEnter);
  EXPECT_EQ(h.At(2, 32, 15), "CHANGE CUSTOMER");
  EXPECT_EQ(h.At(5, 34, 12), "AB 12       ");
  EXPECT_EQ(h.At(6, 27, 13), "Harbor Supply");
  EXPECT_EQ(h.At(10, 28, 2), "IL");
  EXPECT_EQ(h.At(17, 40, 7), "0.01500");
  EXPECT_EQ(h.At(21, 3, 18), "Curr Chg:    12.50");
  EXPECT_EQ(h.At(21, 29, 18), "Pres Bal:   100.00");
  EXPECT_EQ(h.At(21, 55, 18), "Past Due:    20.25");
  EXPECT_EQ(h.At(22, 3, 18), "Payments:    50.00");
  EXPECT_EQ(h.At(22, 29, 13), "YTD:   300.00");
  // The total is 12.50 + 100.00 + 20.25 = 132.75; the payments of 50.00 are not taken off.
  EXPECT_EQ(h.At(22, 55, 18), "Total   :   132.75");
  EXPECT_EQ(h.At(24, 3, 13), "Dt:  12/01/89");
  EXPECT_EQ(h.At(24, 29, 13), "Ck:      1234");
  EXPECT_EQ(h.At(24, 55, 13), "Am:     50.00");
  EXPECT_TRUE(h.Shows("Changing Customer No. 2"));
  EXPECT_EQ(h.At(19, 16, 27), "Line to Change (0 = DONE): ");
}

TEST(CusMaintChange, OnlyTheChangedRecordChangesByteForByte) {
  // Reserved bytes and an amount that is not a number stay exactly.
  Cus odd = Stored();
  // NaN is unequal even to itself, so the test has to compare bytes, not values.
  odd.ytd = std::numeric_limits<double>::quiet_NaN();
  std::string stored = odd.Bytes();
  stored.replace(290, 3, "XYZ");  // something in the reserved area
  const std::string before = Named("A1").Bytes() + stored + Named("Z9").Bytes();
  CusMaint h;
  h.PutData("CUSTOMER.MAS", before);
  h.RunToRelk(kChange + "AB12" + kEnter + "2" + kEnter + "Harbour Supply Ltd" + kEnter + "10" +
              kEnter + "I" + kEnter + kEnter + kLeave);
  std::string expected = before;
  // The second record begins at 302, the length of the first, so its name is at 314 and its active
  // flag at 526.
  Cus::Text(expected, 302 + 12, 30, "Harbour Supply Ltd");
  Cus::Text(expected, 302 + 224, 1, "I");
  EXPECT_EQ(h.Master(), expected);
}

TEST(CusMaintChange, EscapeInALineKeepsTheStoredValue) {
  CusMaint h;
  h.PutMaster({Stored()});
  // Escape drops the typed New and returns to the line prompt, which then takes 5 for the city.
  h.RunToRelk(kChange + "AB12" + kEnter + "2" + kEnter + "New" + kEsc + "5" + kEnter + "Paris" +
              kEnter + kEnter + kLeave);
  Cus c = Stored();
  c.city = "Paris";
  EXPECT_EQ(h.Master(), File({c}));

  CusMaint shown;
  shown.PutMaster({Stored()});
  shown.RunTo(kChange + "AB12" + kEnter + "2" + kEnter + "New" + kEsc);
  EXPECT_EQ(shown.At(6, 27, 15), "Harbor Supply  ");
}

TEST(CusMaintChange, ARateToConfirmIsShownWithItsDecimalsAndThePromptRowComesBack) {
  struct Case {
    const char* name;
    std::string keys;   // to the rate, typed
    std::string row19;  // while the rate is asked again after "N"
  };
  const std::string add = "1" + kEnter + "R2" + kEnter + std::string(11, '\r');
  const Case cases[] = {
      {"adding, the lines in order", add, ""},
      {"adding, at the line prompt", add + kEnter + "13" + kEnter, "Line to Change (0 = DONE): 13"},
      {"changing", kChange + "R1" + kEnter + "13" + kEnter,
       "Line to Change (0 = DONE): 13     P = PLANS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CusMaint h;
    h.PutMaster({Named("R1")});
    const std::string typed = c.keys + "9.99999" + kEnter;
    h.RunTo(typed);
    EXPECT_EQ(h.At(17, 40, 10), "9.99999   ") << h.Dump();
    EXPECT_EQ(h.At(19, 16, 53), "A Late Charge of 999.999% a Month. Use It (Y or N): N");
    // The script runs again from the start with one more Enter, which takes the default N: the
    // rate falls back to 0 and the cursor waits on its row.
    h.RunTo(typed + kEnter);
    EXPECT_EQ(h.At(17, 40, 7), "0.00000") << h.Dump();
    // Row() starts at column 1 and the prompt at column 16, hence 15 blanks. When adding in order,
    // no line prompt has been shown yet, so the row must be empty.
    EXPECT_EQ(CusMaint::Trim(h.Row(19)), CusMaint::Trim(std::string(15, ' ') + c.row19));
    EXPECT_EQ(h.con.Row(), 17);
  }
}

TEST(CusMaintChange, EscapeAtThePromptWritesNothing) {
  CusMaint h;
  h.PutMaster({Stored()});
  // The new name is accepted with Enter first, so Escape at the line prompt has a finished edit to
  // throw away.
  h.RunToRelk(kChange + "AB12" + kEnter + "2" + kEnter + "New" + kEnter + kEsc + kLeave);
  EXPECT_EQ(h.Master(), File({Stored()}));
}

TEST(CusMaintChange, TheIdCannotBeChanged) {
  CusMaint h;
  h.PutMaster({Stored()});
  h.RunTo(kChange + "AB12" + kEnter + "1" + kEnter);
  EXPECT_TRUE(
      h.Shows("The ID cannot be changed: add the new ID, delete the old ... key to CONTINUE"));
}

TEST(CusMaintChange, AnIdNotOnFileGetsANotice) {
  CusMaint h;
  h.PutMaster({Stored()});
  h.RunTo(kChange + "AB13" + kEnter);
  EXPECT_TRUE(h.Shows("Customer Not Found ... key to CONTINUE"));

  CusMaint again;
  again.PutMaster({Stored()});
  again.RunTo(kChange + "AB13" + kEnter + " ");  // asked again
  EXPECT_EQ(again.con.Row(), 19);
  EXPECT_EQ(again.con.Col(), 16 + 40);
}

TEST(CusMaintChange, EnterOpensTheListToChoose) {
  CusMaint h;
  h.PutMaster({Named("A1"), Stored(), Named("Z9")});
  h.terminal.Type(kChange + kEnter);
  h.terminal.Press(keys::kDown);
  h.RunToRelk(kEnter + "8" + kEnter + "555-0100" + kEnter + kEnter + kLeave);
  Cus c = Stored();
  c.tele = "555-0100";
  EXPECT_EQ(h.Master(), File({Named("A1"), c, Named("Z9")}));
}

TEST(CusMaintChange, AmountsThatAreNotNumbersAreShownByName) {
  Cus c = Stored();
  c.balance = std::numeric_limits<double>::infinity();
  c.charges = std::numeric_limits<double>::quiet_NaN();
  CusMaint h;
  h.PutMaster({c});
  h.RunTo(kChange + "AB12" + kEnter);
  EXPECT_EQ(h.At(21, 3, 18), "Curr Chg:      NaN");
  EXPECT_EQ(h.At(21, 29, 18), "Pres Bal: Infinity");
  EXPECT_EQ(h.At(22, 55, 18), "Total   :      NaN");
}

TEST(CusMaintChange, AnAmountTooLargeForItsPlaceIsShownInExponentForm) {
  // A damaged record can hold an amount of hundreds of digits: it keeps to
  // its place on the screen and in the list, and stays as it is.
  Cus c = Stored();
  c.balance = 1e300;
  c.latechg = -2e250;
  const std::string before = File({c});
  CusMaint h;
  h.PutData("CUSTOMER.MAS", before);
  h.RunTo(kChange + "AB12" + kEnter);
  EXPECT_EQ(h.At(21, 29, 18), "Pres Bal:  %1D+300");
  // In a double, 12.5 and 20.25 vanish beside 1e300, so the total prints like the balance.
  EXPECT_EQ(h.At(22, 55, 18), "Total   :  %1D+300");
  EXPECT_EQ(h.At(23, 34, 12), "LAST PAYMENT");
  EXPECT_EQ(h.At(24, 3, 13), "Dt:  12/01/89");
  EXPECT_EQ(h.At(17, 40, 9), "%-2D+250 ");

  // The rate is offered as 0 and kept on Escape.
  CusMaint rate;
  rate.PutData("CUSTOMER.MAS", before);
  rate.RunTo(kChange + "AB12" + kEnter + "13" + kEnter);
  EXPECT_EQ(rate.At(17, 40, 7), "0.00000");
  EXPECT_EQ(rate.At(18, 16, 1), std::string(1, static_cast<char>(223)));
  CusMaint kept;
  kept.PutData("CUSTOMER.MAS", before);
  kept.RunToRelk(kChange + "AB12" + kEnter + "13" + kEnter + kEsc + "3" + kEnter + "1 Quay" +
                 kEnter + kEnter + kLeave);
  c.addr1 = "1 Quay";
  EXPECT_EQ(kept.Master(), File({c}));

  CusMaint list;
  list.PutData("CUSTOMER.MAS", before);
  list.RunTo("3" + kEnter);
  EXPECT_EQ(CusMaint::Trim(list.Row(4)),
            " AB 12        Harbor Supply                  Springfield           %1D+300");
}

}  // namespace
}  // namespace relk
