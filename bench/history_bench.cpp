// The posted history of a year: 32 767 customers with their opening
// balances, twelve standing billings of 32 500 transactions each (one
// NAME.PST a month, about 390 000 transactions) and an open log of 5 000,
// read whole by LoadPostedHistory (goal: well under 0.5 s); and the index
// for duplicates built over it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_folder.h"
#include "common/customer_file.h"
#include "common/numbers.h"
#include "common/transaction_file.h"
#include "receivables/billing_history.h"
#include "receivables/history.h"
#include "receivables/posting_log.h"

namespace relk {
namespace {

// Writes a year of posted history whose balances add up, then times reading it and building the
// lookup index over it. The constructor draws the transactions and keeps what each customer owes
// as it goes, so the customer file has to be written last, from those sums. The load benchmark
// relies on this: it reports an error if any customer's balance disagrees with the history. Both
// benchmarks create their files before the timed loop.
constexpr int kCustomers = 32767;
constexpr int kMonths = 12;
constexpr int kPerMonth = 32500;
constexpr int kOpen = 5000;

std::string Id(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "H%06d", i);
  return buf;
}

// Binary mode keeps the fixed-length records and the CR LF line ends byte for byte. The stream is
// a temporary, so the file is flushed and closed before Put returns.
void Put(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class HistoryFolder : public BenchFolder {
 public:
  HistoryFolder() : BenchFolder("relk-hist-bench") {
    std::mt19937 rng(1990);
    // What each customer owes, indexed by the number given to Id. It starts at 50, the sum of the
    // opening amounts 20 and 30 written below.
    std::vector<double> owed(kCustomers, 0);
    std::string opening;
    for (int i = 0; i < kCustomers; ++i) {
      owed[static_cast<size_t>(i)] = 50;
      opening += EncodeOpening({Id(i), "251231", 20, 30});
    }
    Put(root_ / "OPENING.HST", opening);
    std::string history;
    // Makes the bytes of one log of n transactions. Each call also advances the shared generator
    // and adds to owed, so the order of the calls decides the data, and all of them must come
    // before the balances are written.
    auto log = [&](int month, int n, bool billed) {
      std::string bytes;
      bytes.reserve(static_cast<size_t>(n) * kPostingLogRecordLength);
      for (int k = 0; k < n; ++k) {
        const int c = static_cast<int>(rng() % kCustomers);
        const bool payment = rng() % 3 == 0;
        TransactionRecord t;
        t.TID = Id(c);
        t.TDATE = YymmddOf(26, month, 1 + static_cast<int>(rng() % 28)) + "  ";
        // Numbers run from 1, never 0, and stay within int16_t: k = 0 gives 1 and k = 32499 gives
        // 32500.
        t.TRANSID = static_cast<int16_t>(k % 32767 + 1);
        t.DESCR = payment ? "PAYMENT" : "MONTHLY SERVICE";
        t.COMMENT = payment ? std::to_string(1000 + k) : "";
        t.TOTAL = RoundToCents(payment ? -25.0 : 10.0 + static_cast<double>(rng() % 5000) / 100);
        t.SUMMARYNO = payment ? 1.0F : 7.0F;
        t.QUANTITY = 1;
        t.POSTED = "0";
        t.BILLED = billed ? "0" : "1";
        t.DELETED = "1";
        // Rounding after each addition keeps binary fractions from piling up over the year and
        // upsetting the balance check.
        owed[static_cast<size_t>(c)] = RoundToCents(owed[static_cast<size_t>(c)] + t.TOTAL);
        bytes += EncodePostingLogEntry(
            {"M" + std::to_string(month) + ".TRN", t.TRANSID, EncodeTransaction(t)});
      }
      return bytes;
    };
    for (int m = 1; m <= kMonths; ++m) {
      const std::string name = "M" + std::to_string(m);
      Put(root_ / (name + ".PST"), log(m, kPerMonth, true));
      HistoryEntry e;
      e.date = YymmddOf(26, m, 28);
      e.name = name;
      e.written = e.date;
      history += FormatHistoryLine(e) + "\r\n";
    }
    Put(root_ / "BILLING.HST", history);
    Put(root_ / std::string(kPostingLogName), log(12, kOpen, false));
    std::string customers;
    for (int i = 0; i < kCustomers; ++i) {
      CustomerRecord c;
      c.TID = Id(i);
      c.NAME = "CUSTOMER " + Id(i);
      c.ACTIVE = "A";
      c.BALANCE = owed[static_cast<size_t>(i)];
      customers += EncodeCustomer(c);
    }
    Put(root_ / std::string(kCustomerFileName), customers);
  }
};

void BM_LoadPostedHistory(benchmark::State& state) {
  HistoryFolder folder;
  FileSystem fs{folder.Root()};
  size_t entries = 0;
  for (auto _ : state) {
    PostedHistory h = LoadPostedHistory(fs, "");
    // The balance check stands inside the timed loop, so its cost is part of the reported time.
    if (!h.ok || !UnbalancedCustomers(h).empty()) {
      state.SkipWithError("the history does not load or does not sum");
      return;
    }
    entries = h.entries.size();
    benchmark::DoNotOptimize(h.entries.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LoadPostedHistory)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PostedIndex(benchmark::State& state) {
  HistoryFolder folder;
  FileSystem fs{folder.Root()};
  PostedHistory h = LoadPostedHistory(fs, "");
  // The index is made anew on each pass, because one kept from the pass before would already hold
  // its lists.
  for (auto _ : state) {
    // Each list is made at its first lookup: one of each makes all three.
    PostedIndex index(h);
    benchmark::DoNotOptimize(index.ByRecord(std::string(117, ' ')));
    // A lookup need not find anything to have its list made: the files here are M1.TRN to M12.TRN
    // and the IDs begin with H, so neither MAR.TRN nor A100 matches.
    benchmark::DoNotOptimize(index.ByFileRecord("MAR.TRN", 1));
    benchmark::DoNotOptimize(index.ByPayment("A100", -1, "1"));
  }
}
BENCHMARK(BM_PostedIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace relk
