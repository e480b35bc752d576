// Posting LARGE.TRN of 32 767 transactions spread over 32 767 customers,
// as relk-demo writes it, the commit of every file included (goal: under
// 0.3 s), and saving one entry into a transaction file of 32 766 records,
// synced (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "common/customer_file.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "receivables/transaction_append.h"
#include "tools/demo/demo_data.h"

namespace relk {
namespace {

constexpr int kCount = 32767;

class Folder {
 public:
  Folder() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("relk-arm-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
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
BENCHMARK(BM_SaveOneEntry)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace relk
