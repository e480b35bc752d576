// The void of the last billing through the menu: a void the full check
// refuses is told where the menu stands, and the menu is drawn again.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/receivables/billing_screen_fixture.h"

namespace relk {
namespace {

using test::Answer;
using test::Billing;

// A customer changed after the billing with its length and time kept: the
// menu offers the void (it decides by times), the void itself refuses it
// before anything is put back.
TEST(VoidScreen, AVoidRefusedByTheContentsIsANoticeOverTheMenu) {
  Billing h;
  h.RunTo(Billing::Bill());
  const auto path = h.dir.Path() / "DATA" / "CUSTOMER.MAS";
  const auto time = std::filesystem::last_write_time(path);
  std::string customers = h.Data("CUSTOMER.MAS");
  customers[20] = customers[20] == 'X' ? 'Y' : 'X';
  h.PutData("CUSTOMER.MAS", customers);
  std::filesystem::last_write_time(path, time);
  const std::string history = h.Data("BILLING.HST");

  h.RunTo(Answer("9"));
  EXPECT_EQ(TrimBlanks(h.Notice()),
            "DATA\\CUSTOMER.MAS Has Changed Since Billing DEC89 ... key to CONTINUE")
      << h.Dump();
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
  EXPECT_FALSE(h.OnScreen("VOID LAST BILLING"));
  h.RunTo(Answer("9") + " ");
  EXPECT_EQ(TrimBlanks(h.Notice()), "");
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU") << h.Dump();
  EXPECT_EQ(h.Data("CUSTOMER.MAS"), customers);
  EXPECT_EQ(h.Data("BILLING.HST"), history);
  EXPECT_TRUE(h.HasData("DEC89.REG"));
}

}  // namespace
}  // namespace relk
