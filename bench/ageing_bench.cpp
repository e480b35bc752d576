// The aged receivables over 32 767 customers with twelve months of history
// (twelve standing billings of about 32 500 transactions each, 390 000 in
// all, and an opening balance each), from the files on disk: the history
// read, every customer aged, the report made (goal: under 0.5 s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench_folder.h"
#include "common/customer_file.h"
#include "common/transaction_file.h"
#include "receivables/ageing.h"
#include "receivables/billing_history.h"
#include "receivables/history.h"
#include "receivables/posting_log.h"

namespace relk {
namespace {

// Builds a year of billed receivables in a temporary folder and times ageing them to 901231, once
// from the files and once from memory. The folder's constructor writes the customers, the opening
// balances, one .PST log a month and the history lines that name those logs. Each benchmark builds
// its own folder before its loop, so that work is not timed, and the fixed seed draws the same
// data on each run.
constexpr int kCustomers = 32767;
constexpr int kMonths = 12;
constexpr int kPerMonth = 32500;

std::string Id(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "G%06d", i);
  return buf;
}

class HistoryFolder : public BenchFolder {
 public:
  HistoryFolder() : BenchFolder("relk-ageing-bench") {
    FileSystem fs{root_};
    std::mt19937 rng(7);
    std::string customers, opening, history;
    for (int i = 1; i <= kCustomers; ++i) {
      CustomerRecord c;
      c.TID = Id(i);
      c.NAME = "Customer " + std::to_string(i);
      c.ACTIVE = "A";
      c.BALANCE = 100;
      customers += EncodeCustomer(c);
      // The two opening amounts, 40 and 60, add up to the BALANCE of 100 set above.
      opening += EncodeOpening({c.TID, "900101", 40, 60});
    }
    for (int m = 1; m <= kMonths; ++m) {
      const std::string name = "M" + std::to_string(m);
      char date[8];
      // Day 28 exists in every month and is the latest day a transaction below can draw, so none
      // is dated after its billing. March gives 900328, which fits the 8 bytes with its
      // terminator.
      std::snprintf(date, sizeof date, "90%02d28", m);
      std::string pst;
      pst.reserve(static_cast<size_t>(kPerMonth) * kPostingLogRecordLength);
      for (int k = 1; k <= kPerMonth; ++k) {
        TransactionRecord t;
        t.TID = Id(static_cast<int>(rng() % kCustomers) + 1);
        char day[10];
        std::snprintf(day, sizeof day, "90%02d%02d", m, static_cast<int>(rng() % 28) + 1);
        t.TDATE = day;
        const bool payment = rng() % 3 == 0;
        // The draw is unsigned, so it becomes a double before the minus sign is applied; negated
        // first, it would wrap to a large positive number. Payments run from 0 to -49.99, charges
        // from 0 to 89.99.
        t.TOTAL = payment ? -static_cast<double>(rng() % 5000) / 100 : (rng() % 9000) / 100.0;
        t.SUMMARYNO = payment ? 1 : 9;
        t.POSTED = "0";
        t.BILLED = "0";
        t.DELETED = "1";
        t.TRANSID = static_cast<int16_t>(k % 32767);
        pst += EncodePostingLogEntry({name + ".TRN", k, EncodeTransaction(t)});
      }
      fs.ReplaceWhole(name + ".PST", pst);
      HistoryEntry e;
      e.date = date;
      e.name = name;
      e.written = date;
      history = WithHistoryLine(std::move(history), e);
    }
    fs.ReplaceWhole(std::string(kCustomerFileName), customers);
    fs.ReplaceWhole(std::string(kOpeningHistoryName), opening);
    fs.ReplaceWhole(std::string(kBillingHistoryName), history);
  }
};

void BM_AgedReceivables(benchmark::State& state) {
  HistoryFolder folder;
  FileSystem fs{folder.Root()};
  for (auto _ : state) {
    AgedReceivables r = LoadAgedReceivables(fs, "", "901231");
    if (!r.ok || r.lines.size() < 30000) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AgedReceivables)->Unit(benchmark::kMillisecond);

// The ageing alone, of a history already read.
void BM_AgeLoadedHistory(benchmark::State& state) {
  HistoryFolder folder;
  FileSystem fs{folder.Root()};
  // Read once, before the loop, so that only the ageing is timed; the map of names stays empty.
  const PostedHistory h = LoadPostedHistory(fs, "");
  const std::unordered_map<std::string, AgedName> names;
  for (auto _ : state) {
    AgedReceivables r = AgeReceivables(h, names, "901231");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AgeLoadedHistory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace relk
