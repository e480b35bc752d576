// Every change of several files of the receivables (posting, reversal,
// opening balances, billing, its void, the close of the year) and the
// rewrite of SUMMARY.CAT, with the power cut at each of their steps: after
// the next start every file is all as before or all as after. The power
// cut loses whatever was not synced, so a sync left out or made on the
// wrong file or folder shows here.
#include <gtest/gtest.h>

#include <memory>

#include "common/summary_file.h"
#include "receivables/billing.h"
#include "receivables/billing_backup.h"
#include "receivables/opening_balances.h"
#include "receivables/posting.h"
#include "receivables/reversal.h"
#include "receivables/year_end.h"
#include "tests/receivables/billing_fixture.h"
#include "tests/receivables/model_fixture.h"
#include "tests/support/power_cut_runs.h"

namespace relk::test {
namespace {

// DEC.TRN with a posted charge (record 1) and unposted transactions.
void LayPeriod(ModelHarness& h) {
  h.Write("DEC.TRN", Bytes({Txn(1, "A100", 90, 5.63, 9, 1, 2, "SERVICE CALL", "011"),
                            Txn(2, "B200", 19.99, 0, 10, 2, 19.99),
                            Txn(3, "A100", -45, 0, 1, 4, 45, "PAYMENT"),
                            Txn(4, "D400", -7.5, 0, 23, 5, 7.5)}));
  h.Write("POSTING.LOG", EncodePostingLogEntry({"DEC.TRN", 1, h.File("DEC.TRN").substr(0, 117)}));
}

void Restart(ModelHarness& h, FileSystem& fs) {
  RestartOnDataFolder(h.dir, fs);
}

TEST(PowerCut, PostingIsAllOldOrAllNew) {
  PowerCutRuns<ModelHarness> r;
  r.lay = LayPeriod;
  r.change = [](ModelHarness&, FileSystem& fs) {
    PlanResult plan = PlanPosting(fs, kPrefix, ModelHarness::Name("DEC.TRN"));
    ASSERT_TRUE(plan.ok) << plan.error;
    (void)RunPosting(fs, plan.plan, 'A');
  };
  r.restart = Restart;
  ExpectPowerCutsLeaveAllOldOrAllNew(r);
}

TEST(PowerCut, ReversalIsAllOldOrAllNew) {
  PowerCutRuns<ModelHarness> r;
  r.lay = LayPeriod;
  r.change = [](ModelHarness&, FileSystem& fs) {
    (void)ReverseTransaction(fs, kPrefix, ModelHarness::Name("DEC.TRN"), 1, "891231", 'A');
  };
  r.restart = Restart;
  ExpectPowerCutsLeaveAllOldOrAllNew(r);
}

TEST(PowerCut, OpeningBalancesAreAllOldOrAllNew) {
  PowerCutRuns<ModelHarness> r;
  r.lay = [](ModelHarness& h) {
    h.Write("CUSTOMER.MAS", EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, 0, 0)) +
                                EncodeCustomer(ModelHarness::Customer("B200", "Y", "A", 0, 0, 0)));
  };
  r.change = [](ModelHarness&, FileSystem& fs) {
    (void)SaveOpeningBalances(
        fs, kPrefix, {{"A100", 10, 20, 30, 0, "", ""}, {"B200", 0, -5, 0, 0, "", ""}}, "891231");
  };
  r.restart = Restart;
  ExpectPowerCutsLeaveAllOldOrAllNew(r);
}

TEST(PowerCut, SummaryTableSaveIsAllOldOrAllNew) {
  PowerCutRuns<ModelHarness> r;
  r.change = [](ModelHarness&, FileSystem& fs) {
    SummaryTable s = DefaultSummaryTable();
    s[3].SUMNAME = PadTo("RENTALS", 20);
    (void)SaveSummaryTable(fs, ModelHarness::Name("SUMMARY.CAT"), s);
  };
  r.restart = Restart;
  ExpectPowerCutsLeaveAllOldOrAllNew(r);
}

void RestartBilling(BillingHarness& h, FileSystem& fs) {
  RestartOnDataFolder(h.dir, fs);
}

void Bill(BillingHarness& h, FileSystem& fs, const std::string& date, const std::string& name) {
  BillingPlanResult p = PlanBilling(fs, kPrefix, h.Request(date, name));
  ASSERT_TRUE(p.ok) << p.error;
  (void)RunBilling(fs, p.plan);
}

// The billing writes RELK.SYS in the installation folder and the kept
// copies in a folder of their own: three folders in one change.
TEST(PowerCut, BillingIsAllOldOrAllNew) {
  PowerCutRuns<BillingHarness> r;
  r.lay = [](BillingHarness& h) { h.WritePeriod(); };
  r.change = [](BillingHarness& h, FileSystem& fs) { Bill(h, fs, "260616", "JUNE26"); };
  r.restart = RestartBilling;
  r.seeds = 1;
  ExpectPowerCutsLeaveAllOldOrAllNew(r);
}

TEST(PowerCut, VoidOfABillingIsAllOldOrAllNew) {
  PowerCutRuns<BillingHarness> r;
  r.lay = [](BillingHarness& h) {
    h.WritePeriod();
    Bill(h, h.fs, "260616", "JUNE26");
  };
  r.change = [](BillingHarness&, FileSystem& fs) { (void)VoidLastBilling(fs, kPrefix, "260617"); };
  r.restart = RestartBilling;
  r.seeds = 1;
  ExpectPowerCutsLeaveAllOldOrAllNew(r);
}

TEST(PowerCut, CloseOfTheYearIsAllOldOrAllNew) {
  PowerCutRuns<BillingHarness> r;
  r.lay = [](BillingHarness& h) {
    h.WritePeriod();
    Bill(h, h.fs, "261231", "DEC26");
  };
  r.change = [](BillingHarness& h, FileSystem& fs) {
    (void)CloseYear(fs, kPrefix, DecodeSystemRecord(h.dir.Read("RELK.SYS")),
                    {"26", true, "270105"});
  };
  r.restart = RestartBilling;
  r.seeds = 1;
  ExpectPowerCutsLeaveAllOldOrAllNew(r);
}

}  // namespace
}  // namespace relk::test
