// A billing run over 32 767 customers with a posting log of 32 767
// transactions: the plan (every file read, the charges, the statements
// formatted), the kept copies and the one commit of every file (goal: under
// 1 s, and a peak memory under 100 MB:
//   /usr/bin/time -v build-bench/bin/relk_bench --benchmark_filter=BM_BillingRun
// "Maximum resident set size"). And after such a billing, the receivables
// menu's decision on offering its void, made at every redraw (goal: under
// 20 ms), beside the check of every file's contents that the void itself
// makes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench_folder.h"
#include "common/customer_file.h"
#include "common/numbers.h"
#include "common/plans_file.h"
#include "common/summary_file.h"
#include "common/system_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "receivables/accounting.h"
#include "receivables/billing.h"
#include "receivables/billing_backup.h"
#include "receivables/posting_log.h"

namespace relk {
namespace {

constexpr int kCustomers = 32767;

// Pads the number to six digits, so every ID has seven characters: 42 gives "B000042". The largest
// number used, 32767, fits.
std::string Id(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "B%06d", i);
  return buf;
}

class BillingFolder : public BenchFolder {
 public:
  BillingFolder() : BenchFolder("relk-bill-bench") {}
};

// 32 767 customers with balances (a third with a late charge), 20
// categories of which five bill automatically, and DEC.TRN with one posted
// transaction per customer, all of them in the posting log. The files are
// made once in a folder of their own and copied in for every run, so that
// the process's peak memory (/usr/bin/time -v) is the billing's.
struct BillingInstallation {
  BillingFolder folder;
  BillingFolder pristine;
  FileSystem fs{folder.Root()};

  // plans: PLANS.DAT with one plan for every customer, on the categories
  // 6 to 20 (charged at every billing); then no category bills a Bill To
  // and no customer has a late charge rate, so that the 32 767 charges of
  // the plans are all the period file takes.
  explicit BillingInstallation(bool plans = false) {
    std::string system, customers, categories, summary, transactions, log;
    std::mt19937 rng(7);
    SystemRecord sys = SystemRecord::NewFile();
    sys.COMPANY = "BENCH SUPPLY";
    sys.TAXRATE = 0.0625;
    sys.LASTSTMT = 1000;
    sys.MINPAYFACTOR = 0.1;
    sys.MINPAYAMOUNT = 10;
    system = EncodeSystemRecord(sys);
    for (int i = 1; i <= kCustomers; ++i) {
      CustomerRecord c;
      c.TID = Id(i);
      c.NAME = "CUSTOMER " + std::to_string(i);
      c.ADDR1 = std::to_string(i) + " MAIN STREET";
      c.CITY = "SPRINGFIELD";
      c.STATE = "IL";
      c.ZIP = "62701";
      c.EXEMPT = "N";
      c.ACTIVE = "A";
      c.BALANCE = (rng() % 100000) / 100.0;
      c.PASTDUE = (rng() % 5000) / 100.0;
      c.LATECHG = i % 3 == 0 && !plans ? 0.015 : 0;
      customers += EncodeCustomer(c);
    }
    for (int i = 1; i <= 20; ++i) {
      TransCatRecord c;
      c.TITLE = "CATEGORY " + std::to_string(i);
      c.FACTOR = 25;
      c.TAXABLE = i % 2 ? "Y" : "N";
      c.AUTOBILL = i <= 5 && !plans ? "Y" : "N";
      c.BILLTO = i <= 5 ? Id(i * 1000) : "";
      c.AUTODATE = static_cast<int16_t>(i <= 5 ? i : 0);
      c.SUMNO = std::to_string(i == 1 ? 1 : 7 + i % 14);
      c.ACTIVE = "A";
      c.BILLED = "1";
      categories += EncodeTransCat(c);
    }
    for (const SummaryCatRecord& s : DefaultSummaryTable()) summary += EncodeSummaryCat(s);
    for (int i = 1; i <= kCustomers; ++i) {
      const double amount = (1 + rng() % 50000) / 100.0;
      const bool payment = i % 4 == 0;
      TransactionRecord t;
      t.TID = Id(1 + static_cast<int>(rng() % kCustomers));
      t.TDATE = "261215";
      t.TRANSID = static_cast<int16_t>(i);
      t.DESCR = payment ? "PAYMENT" : "ITEM";
      t.COMMENT = "";
      t.TOTAL = payment ? -amount : amount;
      t.SALESTAX = 0;
      t.SUMMARYNO = payment ? 1 : 9;
      t.QUANTITY = amount;
      t.TRANSCAT = payment ? 1 : 2;
      t.POSTED = "0";
      t.BILLED = "1";
      t.DELETED = "1";
      std::string bytes = EncodeTransaction(t);
      transactions += bytes;
      log += EncodePostingLogEntry({"DEC.TRN", i, bytes});
    }
    FileSystem made(pristine.Root());
    made.ReplaceWhole(std::string(kSystemFileName), system);
    made.ReplaceWhole(std::string(kCustomerFileName), customers);
    made.ReplaceWhole(std::string(kTransCatFileName), categories);
    made.ReplaceWhole(std::string(kSummaryFileName), summary);
    made.ReplaceWhole("DEC.TRN", transactions);
    made.ReplaceWhole(std::string(kPostingLogName), log);
    if (plans) {
      std::string bytes;
      for (int i = 1; i <= kCustomers; ++i)
        bytes += EncodePlan({Id(i), static_cast<int16_t>(6 + i % 15), 1.0 + i % 3});
      made.ReplaceWhole(std::string(kPlansFileName), bytes);
    }
  }
  void Reset() {
    std::error_code ec;
    std::filesystem::remove_all(folder.Root() / "DEC.BAK", ec);
    for (const char* name :
         {"DEC.REG", "DEC.BSM", "DEC.STM", "DEC.PST", "RELK.SUM", "BILLING.HST", "JAN.TRN"})
      std::filesystem::remove(folder.Root() / name, ec);
    for (const auto& e : std::filesystem::directory_iterator(pristine.Root()))
      std::filesystem::copy_file(e.path(), folder.Root() / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

void BillingRun(benchmark::State& state, bool plans) {
  BillingInstallation inst(plans);
  int statements = 0;
  double statementBytes = 0;
  double charges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    inst.Reset();
    state.ResumeTiming();
    BillingRequest request;
    request.date = "261231";
    request.periodFile = "JAN.TRN";
    request.name = "DEC";
    request.today = "261231";
    BillingPlanResult plan = PlanBilling(inst.fs, "", request);
    if (!plan.ok) {
      state.SkipWithError(plan.error.c_str());
      break;
    }
    BillingResult r = RunBilling(inst.fs, std::move(plan.plan));
    if (!r) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    statements = r.statements;
    statementBytes = static_cast<double>(r.statementBytes.size());
    charges = static_cast<double>(plan.plan.autoCharges.size());
  }
  state.counters["statements"] = statements;
  state.counters["stm_bytes"] = statementBytes;
  state.counters["auto_charges"] = charges;
}

void BM_BillingRun(benchmark::State& state) {
  BillingRun(state, false);
}
// The same billing with PLANS.DAT holding one plan for each of the 32 767
// customers: 32 767 charges more, and a statement for every customer (goal:
// under 1.5 s).
void BM_BillingRunWithPlans(benchmark::State& state) {
  BillingRun(state, true);
}

BENCHMARK(BM_BillingRun)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BillingRunWithPlans)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void VoidCheckAfterBilling(benchmark::State& state, VoidCheck how) {
  BillingInstallation inst;
  inst.Reset();
  BillingRequest request;
  request.date = "261231";
  request.periodFile = "JAN.TRN";
  request.name = "DEC";
  request.today = "261231";
  BillingPlanResult plan = PlanBilling(inst.fs, "", request);
  if (!plan.ok) {
    state.SkipWithError(plan.error.c_str());
    return;
  }
  if (BillingResult r = RunBilling(inst.fs, plan.plan); !r) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  for (auto _ : state) {
    VoidOffer offer = CheckVoid(inst.fs, "", how);
    if (!offer.offered) {
      state.SkipWithError(offer.reason.c_str());
      break;
    }
  }
}

void BM_VoidMenuDecision(benchmark::State& state) {
  VoidCheckAfterBilling(state, VoidCheck::kStamps);
}
void BM_VoidContentsCheck(benchmark::State& state) {
  VoidCheckAfterBilling(state, VoidCheck::kContents);
}

BENCHMARK(BM_VoidMenuDecision)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoidContentsCheck)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace relk
