// The account inquiry's ledger on a history of 32 767 customers and twelve
// months (an opening balance each, eleven standing billings of 32 767
// transactions and the open log of as many: 393 204 posted transactions).
// A customer's ledger page from the history in memory (goal: under 50 ms),
// the reading of the whole history that the inquiry does once when it
// starts, and, beside them, the least a read of one customer from the
// files could cost (every .PST and the log scanned for its ID).
//   build-bench/bin/relk_bench --benchmark_filter=BM_Ledger
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "common/codec.h"
#include "common/customer_file.h"
#include "common/numbers.h"
#include "common/transaction_file.h"
#include "receivables/billing_history.h"
#include "receivables/history.h"
#include "receivables/ledger.h"
#include "receivables/posting_log.h"

namespace relk {
namespace {

constexpr int kCustomers = 32767;
constexpr int kBillings = 11;
constexpr int kPageLines = 12;

std::string Id(int i) {
  return "L" + std::to_string(100000 + i);
}

class Folder : public BenchFolder {
 public:
  Folder() : BenchFolder("relk-ledger-bench") {}
};

std::string Month(int m) {  // 1..12 of 2026: the last day's YYMMDD
  static const char* last[] = {"31", "28", "31", "30", "31", "30",
                               "31", "31", "30", "31", "30", "31"};
  return "26" + std::string(m < 10 ? "0" : "") + std::to_string(m) + last[m - 1];
}

// The files, in balance: each customer owes its opening balance and its
// transactions, as BALANCE.
struct LedgerInstallation {
  Folder folder;
  FileSystem fs{folder.Root()};

  LedgerInstallation() {
    std::mt19937 rng(19);
    std::vector<long long> owed(kCustomers + 1, 0);
    std::string opening;
    for (int i = 1; i <= kCustomers; ++i) {
      const long long cents = rng() % 50000;
      owed[static_cast<size_t>(i)] = cents;
      opening += EncodeOpening({Id(i), "251231", 0, static_cast<double>(cents) / 100.0});
    }
    std::string billings;
    for (int m = 1; m <= kBillings + 1; ++m) {
      const std::string file = "M" + std::to_string(m) + ".TRN";
      std::string log;
      for (int n = 1; n <= kCustomers; ++n) {
        const int c = 1 + static_cast<int>(rng() % kCustomers);
        const bool payment = n % 4 == 0;
        const long long cents = 1 + rng() % 20000;
        TransactionRecord t;
        t.TID = Id(c);
        t.TDATE = Month(m).substr(0, 4) + "15  ";
        t.TRANSID = static_cast<int16_t>(n);
        t.DESCR = payment ? "PAYMENT" : "ITEM " + std::to_string(n);
        t.TOTAL = static_cast<double>(payment ? -cents : cents) / 100.0;
        t.SUMMARYNO = payment ? 1 : 9;
        t.QUANTITY = 1;
        t.TRANSCAT = 1;
        t.POSTED = "0";
        t.BILLED = m <= kBillings ? "0" : "1";
        t.DELETED = "1";
        owed[static_cast<size_t>(c)] += payment ? -cents : cents;
        log += EncodePostingLogEntry({file, n, EncodeTransaction(t)});
      }
      if (m <= kBillings) {
        const std::string name = "BILL" + std::to_string(m);
        HistoryEntry e;
        e.date = Month(m);
        e.name = name;
        e.written = Month(m);
        billings += FormatHistoryLine(e) + "\r\n";
        fs.ReplaceWhole(name + ".PST", log);
      } else {
        fs.ReplaceWhole(std::string(kPostingLogName), log);
      }
    }
    std::string customers;
    for (int i = 1; i <= kCustomers; ++i) {
      CustomerRecord c;
      c.TID = Id(i);
      c.NAME = "CUSTOMER " + std::to_string(i);
      c.EXEMPT = "N";
      c.ACTIVE = "A";
      c.BALANCE = static_cast<double>(owed[static_cast<size_t>(i)]) / 100.0;
      customers += EncodeCustomer(c);
    }
    fs.ReplaceWhole(std::string(kCustomerFileName), customers);
    fs.ReplaceWhole(std::string(kOpeningHistoryName), opening);
    fs.ReplaceWhole(std::string(kBillingHistoryName), billings);
  }
};

void BM_LedgerLoadWholeHistory(benchmark::State& state) {
  LedgerInstallation inst;
  size_t entries = 0;
  for (auto _ : state) {
    PostedHistory h = LoadPostedHistory(inst.fs, "");
    if (!h.ok) {
      state.SkipWithError(h.errors[0].c_str());
      break;
    }
    entries = h.entries.size();
    benchmark::DoNotOptimize(h.entries.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LedgerLoadWholeHistory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One customer's ledger (its lines, running balance and identity) and the
// text of its first screen, from the history in memory.
void BM_LedgerPage(benchmark::State& state) {
  LedgerInstallation inst;
  const PostedHistory h = LoadPostedHistory(inst.fs, "");
  if (!h.ok) {
    state.SkipWithError(h.errors[0].c_str());
    return;
  }
  std::mt19937 rng(5);
  size_t lines = 0, unbalanced = 0, n = 0;
  for (auto _ : state) {
    const CustomerLedger ledger = LedgerOf(h, Id(1 + static_cast<int>(rng() % kCustomers)));
    const LedgerColumns columns = ColumnsOf(ledger);
    std::vector<std::string> page{LedgerHeading(columns)};
    for (size_t i = 0; i < ledger.lines.size() && i < kPageLines; ++i)
      page.push_back(LedgerLineText(ledger.lines[i], columns, 'A'));
    benchmark::DoNotOptimize(page.data());
    lines += ledger.lines.size();
    unbalanced += ledger.difference ? 1 : 0;
    ++n;
  }
  state.counters["lines"] = n ? static_cast<double>(lines) / static_cast<double>(n) : 0;
  state.counters["unbalanced"] = static_cast<double>(unbalanced);
}
BENCHMARK(BM_LedgerPage)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor of a read of one customer from the files: every standing
// billing's .PST and the open log read and scanned for the ID, nothing
// decoded but the customer's own records.
void BM_LedgerScanOneCustomer(benchmark::State& state) {
  LedgerInstallation inst;
  std::vector<std::string> names;
  for (int m = 1; m <= kBillings; ++m) names.push_back("BILL" + std::to_string(m) + ".PST");
  names.push_back(std::string(kPostingLogName));
  std::mt19937 rng(5);
  size_t found = 0;
  for (auto _ : state) {
    const std::string id = PadTo(Id(1 + static_cast<int>(rng() % kCustomers)), 12);
    std::vector<TransactionRecord> mine;
    for (const std::string& name : names) {
      const std::string bytes = inst.fs.ReadAll(name).value_or("");
      for (size_t at = 0; at + kPostingLogRecordLength <= bytes.size();
           at += kPostingLogRecordLength) {
        std::string_view t(bytes.data() + at + posting_log_layout::TRANSACTION.offset,
                           kTransactionRecordLength);
        if (t.substr(0, 12) == id) mine.push_back(DecodeTransaction(t));
      }
    }
    found += mine.size();
    benchmark::DoNotOptimize(mine.data());
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_LedgerScanOneCustomer)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace relk
