// Posting 32 767 transactions spread over 32 767 customers, the commit of
// every file included (goal: under 1 s), and saving one entry into a
// transaction file of 32 766 records, synced (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "common/customer_file.h"
#include "common/numbers.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "receivables/accounting.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "receivables/transaction_append.h"

namespace relk {
namespace {

constexpr int kCount = 32767;

// Same width for every number: 7 gives "C000007".
std::string CustomerId(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "C%06d", i);
  return buf;
}

class Folder {
 public:
  // Each object makes a folder of its own under the system's temporary directory, named with a
  // random number, so that parallel runs stay apart.
  Folder() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("relk-arm-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  // Errors are dropped, because an exception leaving a destructor would end the program.
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// 32 767 customers, 20 categories, the summary table; and a transaction
// file with one transaction for each customer, charges, payments and
// credits mixed.
struct Installation {
  // Declared before fs because fs is initialised from its path; the reverse order of destruction
  // also means the folder is deleted last.
  Folder folder;
  FileSystem fs{folder.Root()};
  std::string customers, categories, summary, transactions;

  Installation() {
    // Seeded with a constant so that each run posts identical data.
    std::mt19937 rng(42);
    for (int i = 1; i <= kCount; ++i) {
      CustomerRecord c;
      c.TID = CustomerId(i);
      c.NAME = "CUSTOMER " + std::to_string(i);
      c.EXEMPT = i % 10 == 0 ? "Y" : "N";
      c.ACTIVE = "A";
      c.BALANCE = (rng() % 100000) / 100.0;
      c.PASTDUE = (rng() % 5000) / 100.0;
      customers += EncodeCustomer(c);
    }
    for (int i = 1; i <= 20; ++i) {
      TransCatRecord c;
      c.TITLE = "CATEGORY " + std::to_string(i);
      c.FACTOR = 1;
      c.TAXABLE = i % 2 ? "Y" : "N";
      c.AUTOBILL = "N";
      // Categories 1 and 2 get summary 1, category 3 gets 23, and the rest 7 to 20: 4 gives 11, 14
      // gives 7.
      c.SUMNO = std::to_string(i <= 2 ? 1 : i == 3 ? 23 : 7 + i % 14);
      c.ACTIVE = "A";
      c.BILLED = "1";
      categories += EncodeTransCat(c);
    }
    for (const SummaryCatRecord& s : DefaultSummaryTable()) summary += EncodeSummaryCat(s);
    for (int i = 1; i <= kCount; ++i) {
      const int cat = 1 + static_cast<int>(rng() % 20);
      // Must stay the same formula as for the categories above, so that a transaction carries the
      // summary number of its own category.
      const int sum = cat <= 2 ? 1 : cat == 3 ? 23 : 7 + cat % 14;
      // Ranges from 0.01 to 500.00; the 1 added keeps zero amounts out.
      const double amount = (1 + rng() % 50000) / 100.0;
      TransactionRecord t;
      t.TID = CustomerId(1 + static_cast<int>(rng() % kCount));
      t.TDATE = "891215";
      // kCount is exactly the int16_t maximum, so it cannot be raised without overflowing this
      // field.
      t.TRANSID = static_cast<int16_t>(i);
      t.DESCR = "ITEM";
      t.COMMENT = "";
      t.TOTAL = IsPaymentOrCredit(sum) ? -amount : amount;
      // Odd categories are the taxable ones, matching TAXABLE above. An amount of 100.00 carries
      // 6.25 tax; even categories and summaries that are not charges carry none.
      t.SALESTAX = cat % 2 && IsChargeSummary(sum) ? RoundToCents(amount * 0.0625) : 0;
      t.SUMMARYNO = static_cast<float>(sum);
      t.QUANTITY = amount;
      t.TRANSCAT = static_cast<float>(cat);
      t.POSTED = std::string(1, '1');
      t.BILLED = std::string(1, '1');
      t.DELETED = std::string(1, '1');
      transactions += EncodeTransaction(t);
    }
  }
  // Undoes a posting run: the four files get their first contents again and the posting log is
  // removed. The log is absent on the first call, hence the test.
  void Reset() {
    fs.ReplaceWhole(std::string(kCustomerFileName), customers);
    fs.ReplaceWhole(std::string(kTransCatFileName), categories);
    fs.ReplaceWhole(std::string(kSummaryFileName), summary);
    fs.ReplaceWhole("DEC.TRN", transactions);
    if (fs.Present(kPostingLogName)) (void)fs.Remove(kPostingLogName);
  }
};

// Plan (reading every file, the checks, the duplicate search), the new
// contents and the one commit.
void BM_PostWholeFile(benchmark::State& state) {
  // Building the data is costly and stays outside the timed loop; only planning and posting are
  // timed.
  Installation inst;
  int posted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    inst.Reset();
    state.ResumeTiming();
    PlanResult plan = PlanPosting(inst.fs, "", "DEC.TRN");
    if (!plan.ok) {
      state.SkipWithError(plan.error.c_str());
      break;
    }
    PostingResult r = RunPosting(inst.fs, plan.plan, 'A');
    if (!r) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    // Holds the count of the last iteration, not a total.
    posted = r.posted;
  }
  state.counters["posted"] = posted;
}

// One saved entry (length, write, sync) into a file of 32 766 records.
void BM_SaveOneEntry(benchmark::State& state) {
  // One Reset is enough here, since the loop itself restores the only file it appends to.
  Installation inst;
  inst.Reset();
  // Drops the last of the 32 767 records, so that the entry saved in the loop brings the file back
  // to its full count.
  const std::string full = inst.transactions.substr(0, (kCount - 1) * kTransactionRecordLength);
  // Uses the first generated record as the entry to save, so its fields hold ordinary values.
  TransactionRecord t = DecodeTransaction(inst.transactions.substr(0, kTransactionRecordLength));
  int record = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Without this the file would grow by a record per iteration and each save would meet a
    // different length.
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
// A single save is short, so it is repeated 50 times against 5 for a whole posting.
BENCHMARK(BM_SaveOneEntry)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace relk
