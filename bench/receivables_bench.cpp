// Posting LARGE.TRN of 32 767 transactions spread over 32 767 customers,
// as relk-demo writes it, the commit of every file included (goal: under
// 0.3 s); the same with a year of history, twelve standing billings' .PST of
// 32 767 transactions each, read once for the duplicate questions (goal:
// under 1 s), and that history's look-up alone; and saving one entry into a transaction file of 32
// 766 records, synced (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench_folder.h"
#include "common/customer_file.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "receivables/billing_history.h"
#include "receivables/duplicates.h"
#include "receivables/history.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "receivables/transaction_append.h"
#include "tools/demo/demo_data.h"

namespace relk {
namespace {

constexpr int kCount = 32767;

class Folder : public BenchFolder {
 public:
  Folder() : BenchFolder("relk-arm-bench") {}
};

// The demo installation with 32 767 customers (January and February posted
// and billed) and LARGE.TRN of 32 767 transactions waiting to be posted;
// the files a posting replaces are kept as written, to put back.
struct Installation {
  Folder folder;
  FileSystem fs{folder.Root()};
  std::string customers, categories, summary, transactions, log;
  std::string error;

  Installation() {
    demo::DemoOptions o;
    o.customers = kCount;
    o.largeTransactions = kCount;
    if (!demo::WriteDemoInstallation(fs, o, &error)) return;
    customers = fs.ReadAll(kCustomerFileName).value_or("");
    categories = fs.ReadAll(kTransCatFileName).value_or("");
    summary = fs.ReadAll(kSummaryFileName).value_or("");
    transactions = fs.ReadAll(demo::kLargeFileName).value_or("");
    log = fs.ReadAll(kPostingLogName).value_or("");
  }
  bool ok() const { return error.empty(); }
  void Reset() {
    fs.ReplaceWhole(std::string(kCustomerFileName), customers);
    fs.ReplaceWhole(std::string(kTransCatFileName), categories);
    fs.ReplaceWhole(std::string(kSummaryFileName), summary);
    fs.ReplaceWhole(std::string(demo::kLargeFileName), transactions);
    fs.ReplaceWhole(std::string(kPostingLogName), log);
  }
};

// Plan (reading every file, the checks, the duplicate search), the new
// contents and the one commit.
void BM_PostWholeFile(benchmark::State& state) {
  Installation inst;
  if (!inst.ok()) {
    state.SkipWithError(inst.error.c_str());
    return;
  }
  int posted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    inst.Reset();
    state.ResumeTiming();
    PlanResult plan = PlanPosting(inst.fs, "", demo::kLargeFileName);
    if (!plan.ok) {
      state.SkipWithError(plan.error.c_str());
      break;
    }
    PostingResult r = RunPosting(inst.fs, plan.plan, 'A');
    if (!r) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    posted = r.posted;
    if (posted != kCount) {
      state.SkipWithError("posting did not take every record of LARGE.TRN");
      break;
    }
  }
  state.counters["posted"] = posted;
}

// Twelve billings of 1989 standing in BILLING.HST, each with its closed log
// of 32 767 transactions (check numbers blank, dated in their month, so
// that LARGE.TRN still posts without a question).
bool AddYearOfHistory(Installation& inst) {
  std::string history = inst.fs.ReadAll(std::string(kBillingHistoryName)).value_or("");
  for (int month = 1; month <= 12; ++month) {
    const std::string mm = (month < 10 ? "0" : "") + std::to_string(month);
    const std::string name = "Y89M" + mm;
    std::string log;
    log.reserve(static_cast<size_t>(kCount) * kPostingLogRecordLength);
    int n = 0;
    for (TransactionRecord t : demo::MakeTransactions(kCount, 89 + month, "89" + mm, kCount)) {
      t.POSTED = "0";
      t.DELETED = "1";
      t.COMMENT = "";
      log += EncodePostingLogEntry({name + ".TRN", ++n, EncodeTransaction(t)});
    }
    if (!inst.fs.ReplaceWhole(name + ".PST", log)) return false;
    HistoryEntry e;
    e.kind = HistoryKind::kBilled;
    e.date = "89" + mm + "28";
    e.name = name;
    e.written = e.date;
    history = FormatHistoryLine(e) + "\r\n" + history;
  }
  return inst.fs.ReplaceWhole(std::string(kBillingHistoryName), history);
}

void BM_PostWholeFileWithAYearOfHistory(benchmark::State& state) {
  Installation inst;
  if (!inst.ok() || !AddYearOfHistory(inst)) {
    state.SkipWithError(inst.ok() ? "the history could not be written" : inst.error.c_str());
    return;
  }
  int posted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    inst.Reset();
    state.ResumeTiming();
    PlanResult plan = PlanPosting(inst.fs, "", demo::kLargeFileName);
    if (!plan.ok) {
      state.SkipWithError(plan.error.c_str());
      break;
    }
    PostingResult r = RunPosting(inst.fs, plan.plan, 'A');
    if (!r) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    posted = r.posted;
    if (posted != kCount) {
      state.SkipWithError("posting did not take every record of LARGE.TRN");
      break;
    }
  }
  state.counters["posted"] = posted;
}

// The part of it that is the history: LoadPostedHistory and its indices.
void BM_PostedLookupOfAYear(benchmark::State& state) {
  Installation inst;
  if (!inst.ok() || !AddYearOfHistory(inst)) {
    state.SkipWithError(inst.ok() ? "the history could not be written" : inst.error.c_str());
    return;
  }
  size_t entries = 0;
  for (auto _ : state) {
    PostedLookup look(LoadPostedHistory(inst.fs, ""));
    entries = look.History().entries.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}

// One saved entry (length, write, sync) into a file of 32 766 records.
void BM_SaveOneEntry(benchmark::State& state) {
  Installation inst;
  if (!inst.ok()) {
    state.SkipWithError(inst.error.c_str());
    return;
  }
  const std::string full = inst.transactions.substr(0, (kCount - 1) * kTransactionRecordLength);
  TransactionRecord t = DecodeTransaction(inst.transactions.substr(0, kTransactionRecordLength));
  int record = 0;
  for (auto _ : state) {
    state.PauseTiming();
    inst.fs.ReplaceWhole("DEC.TRN", full);
    state.ResumeTiming();
    AppendResult r = AppendTransaction(inst.fs, "DEC.TRN", t);
    if (!r) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    record = r.record;
  }
  state.counters["record"] = record;
}

BENCHMARK(BM_PostWholeFile)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PostWholeFileWithAYearOfHistory)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_PostedLookupOfAYear)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveOneEntry)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace relk
