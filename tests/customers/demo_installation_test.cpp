// RELKCUS3 works on a demo installation as relk-demo writes it: the file is
// in ID order (no message at start), and a customer added keeps it so.
#include <gtest/gtest.h>

#include "customers/customer_order.h"
#include "customers/start.h"
#include "customers/traits.h"
#include "tests/customers/customers_fixture.h"
#include "tests/support/harness.h"
#include "tools/demo/demo_data.h"

namespace relk {
namespace {

TEST(CusMaintDemo, ADemoInstallationWorksUnchanged) {
  test::Harness h(CustomerMaintTraits());
  ASSERT_TRUE(demo::WriteDemoInstallation(h.fs, demo::DemoOptions{}));
  SystemRecord sys = DecodeSystemRecord(h.dir.Read("RELK.SYS"));
  const SystemSettings settings = DeriveSettings(sys);
  const std::string master = settings.dataPrefix + "CUSTOMER.MAS";
  auto before = h.fs.ReadAll(master);
  ASSERT_TRUE(before.has_value());
  RecordSet stored(kCustomerRecordLength, *before);
  ASSERT_GT(stored.Count(), 0);
  EXPECT_TRUE(CheckOrder(stored).ok());

  // Straight to the menu, then one customer added.
  h.terminal.Type("1\r" + test::AddKeys(test::Named("AAA0")) + "\x1b\r");
  try {
    RunCustomerMaint(h.ctx);
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.handedOverTo, "RELK");
  } catch (const ScriptExhausted&) {
    ADD_FAILURE() << h.Dump();
  }
  auto after = h.fs.ReadAll(master);
  ASSERT_TRUE(after.has_value());
  RecordSet added(kCustomerRecordLength, *after);
  EXPECT_EQ(added.Count(), stored.Count() + 1);
  EXPECT_TRUE(CheckOrder(added).ok());
  EXPECT_EQ(FindKey(added, "AAA0"), InsertionPoint(stored, "AAA0"));
}

}  // namespace
}  // namespace relk
