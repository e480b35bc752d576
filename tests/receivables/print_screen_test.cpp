// The receivables program's print runs: the paper prompt, then the progress
// message on the terminal before the first byte reaches the printer.
#include <gtest/gtest.h>

#include "common/screen.h"
#include "receivables/screen_support.h"
#include "receivables/traits.h"
#include "tests/support/harness.h"
#include "tests/support/watching_printer.h"

namespace relk {
namespace {

TEST(ReceivablesPrint, TheProgressMessageIsShownBeforeThePrinterTakesBytes) {
  test::Harness h(ReceivablesTraits());
  test::WatchingPrinter printer(h.terminal);
  Context ctx(h.con, printer, h.fs, h.clock, h.launcher, ReceivablesTraits());
  h.terminal.Type("\r");  // the paper is aligned
  EXPECT_EQ(PrintLines(ctx, {"LINE ONE"}, "PRINTING POSTING JOURNAL"), Printed::kPrinted);
  EXPECT_EQ(printer.Bytes(), "LINE ONE\r\n\f");
  const std::string progress = "PRINTING POSTING JOURNAL";
  const std::string expected =
      std::string(static_cast<size_t>(CentreColumn(progress) - 1), ' ') + progress;
  ASSERT_TRUE(printer.shownAtFirstWrite);
  EXPECT_EQ(printer.shownAtFirstWrite->substr(0, expected.size()), expected);
}

}  // namespace
}  // namespace relk
