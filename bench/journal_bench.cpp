// The journal of a year: 32 767 customers with opening balances, twelve
// monthly billings whose closed logs hold about 390 000 posted transactions
// between them. Timed: the posted history read, the journal built, and
// NAME.JOURNAL written (synced) in its place (goal: under 1 s); the
// journal built alone, and the history read alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>

#include "bench_folder.h"
#include "common/codec.h"
#include "common/customer_file.h"
#include "common/numbers.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "receivables/billing_history.h"
#include "receivables/history.h"
#include "receivables/journal_export.h"
#include "receivables/posting_log.h"
#include "tools/demo/demo_data.h"

namespace relk {
namespace {

// Writes a balanced year of billings and times turning it into a journal: the whole path from
// files to written journal, the building alone, and the reading alone. Year's constructor draws
// the transactions, adds each one to its customer's debt in cents and counts it. The customer file
// is written from those debts after the last month. The full benchmark then holds the journal to
// both results, expecting no differences and the same number of transactions. Each benchmark makes
// its own Year before its loop.
constexpr int kCustomers = 32767;
constexpr int kPerMonth = 32500;

class Folder : public BenchFolder {
 public:
  Folder() : BenchFolder("relk-journal-bench") {}
};

// The files of a year as billing leaves them: CUSTOMER.MAS owing what the
// history sums to, OPENING.HST, BILLING.HST and twelve .PST files of charges
// with sales tax, payments, service charges and credits.
struct Year {
  // Declared before fs, which is initialised from its path; members are destroyed in reverse
  // order, so the folder is removed after fs is gone.
  Folder folder;
  FileSystem fs{folder.Root()};
  size_t transactions = 0;

  Year() {
    std::vector<CustomerRecord> customers = demo::DemoCustomers(kCustomers);
    // Debts are kept in whole cents, so a year of additions stays exact. The opening 0 and 100
    // make 10000.
    std::vector<long long> owed(customers.size(), 0);
    std::string opening;
    for (size_t i = 0; i < customers.size(); ++i) {
      opening += EncodeOpening({customers[i].TID, "891231", 0, 100});
      owed[i] = 10000;
    }
    fs.ReplaceWhole("OPENING.HST", opening);
    std::string history;
    std::mt19937 random(1990);
    for (int m = 1; m <= 12; ++m) {
      const std::string yymm = YymmddOf(90, m, 1).substr(0, 4);
      const std::string name = "M" + std::to_string(m) + "Y90";
      std::string log;
      log.reserve(static_cast<size_t>(kPerMonth) * kPostingLogRecordLength);
      for (int n = 1; n <= kPerMonth; ++n) {
        const size_t c = random() % customers.size();
        TransactionRecord t;
        t.TID = customers[c].TID;
        // Spreads the days evenly and in rising order by integer division: n = 1 gives day 1, n =
        // 16250 gives 14 and n = 32500 gives 28, the date of the billing itself. Two blanks follow
        // the six digits.
        t.TDATE = yymm + YymmddOf(0, 1, 1 + n * 27 / kPerMonth).substr(4, 2) + "  ";
        t.TRANSID = static_cast<int16_t>(n % 32767);
        t.QUANTITY = 1;
        t.POSTED = "0";
        t.BILLED = "0";
        t.DELETED = "1";
        // The four kinds take turns, so each makes up 8,125 of a month's 32,500 transactions. Only
        // kind 0 carries sales tax.
        const int kind = n % 4;
        const double amount = static_cast<double>(random() % 20000) / 100.0 + 1;
        if (kind == 0) {  // a taxable charge
          t.DESCR = "REPAIRS AND PARTS";
          t.SUMMARYNO = 9;
          t.TOTAL = amount;
          t.SALESTAX = RoundToCents(amount * 0.0625);
        } else if (kind == 1) {
          t.DESCR = "PAYMENT - THANK YOU";
          t.COMMENT = std::to_string(1000 + n);
          t.SUMMARYNO = 1;
          t.TOTAL = -amount;
        } else if (kind == 2) {
          t.DESCR = "SERVICE CHARGE";
          t.SUMMARYNO = 22;
          t.TOTAL = amount;
        } else {
          t.DESCR = "CREDIT";
          t.SUMMARYNO = 23;
          // A quarter of an amount can fall between cents: 1.01 gives -0.2525, which owed takes as
          // -25 cents.
          t.TOTAL = -amount / 4;
        }
        // The customer owes the total and its tax together. llround is needed because a product
        // can land just under the whole number: 1.15 * 100 is slightly less than 115 in a double,
        // and a plain cast would lose a cent.
        owed[c] += std::llround(RoundToCents(t.TOTAL + t.SALESTAX) * 100);
        log += EncodePostingLogEntry({name + ".TRN", n, EncodeTransaction(t)});
        ++transactions;
      }
      fs.ReplaceWhole(name + ".PST", log);
      HistoryEntry e;
      e.kind = HistoryKind::kBilled;
      e.date = YymmddOf(90, m, 28);
      e.name = name;
      e.written = e.date;
      history += FormatHistoryLine(e) + "\r\n";
    }
    fs.ReplaceWhole(std::string(kBillingHistoryName), history);
    std::string master;
    for (size_t i = 0; i < customers.size(); ++i) {
      // The balances are known only now, after all twelve months have been added up.
      customers[i].BALANCE = static_cast<double>(owed[i]) / 100.0;
      master += EncodeCustomer(customers[i]);
    }
    fs.ReplaceWhole(std::string(kCustomerFileName), master);
    std::string summary;
    for (const SummaryCatRecord& r : DefaultSummaryTable()) summary += EncodeSummaryCat(r);
    fs.ReplaceWhole(std::string(kSummaryFileName), summary);
  }
};

void BM_JournalOfAYear(benchmark::State& state) {
  Year year;
  size_t bytes = 0;
  for (auto _ : state) {
    PostedHistory h = LoadPostedHistory(year.fs, "");
    if (!h.ok) {
      state.SkipWithError(h.errors[0].c_str());
      return;
    }
    const SummaryTable summary = LoadSummaryTable(year.fs, std::string(kSummaryFileName));
    JournalWrite w = WriteJournal(year.fs, "YEAR90.JOURNAL", h, summary, "891231", "901231", "");
    // The period starts on the date of the opening balances and ends on the last day of the year,
    // so all the transactions written fall inside it and the two counts must agree.
    if (!w.ok || !w.journal.differences.empty() ||
        static_cast<size_t>(w.journal.transactions) != year.transactions) {
      state.SkipWithError(w.ok ? "the journal does not hold the year" : w.error.c_str());
      return;
    }
    bytes = year.fs.Length("YEAR90.JOURNAL").value_or(0);
  }
  state.counters["transactions"] = static_cast<double>(year.transactions);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
// With the iterations fixed, the library does not call the function repeatedly to settle on a
// count, which would write the whole year again each time.
BENCHMARK(BM_JournalOfAYear)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JournalOfAYearBuiltOnly(benchmark::State& state) {
  Year year;
  // The history and the summary table are loaded once and only read by the loop, so no file access
  // is timed.
  PostedHistory h = LoadPostedHistory(year.fs, "");
  const SummaryTable summary = LoadSummaryTable(year.fs, std::string(kSummaryFileName));
  for (auto _ : state) {
    Journal j = BuildJournal(h, summary, "891231", "901231", "");
    benchmark::DoNotOptimize(j.text.data());
  }
}
BENCHMARK(BM_JournalOfAYearBuiltOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// The posted history alone, as the journal reads it.
void BM_JournalOfAYearHistoryRead(benchmark::State& state) {
  Year year;
  for (auto _ : state) {
    PostedHistory h = LoadPostedHistory(year.fs, "");
    benchmark::DoNotOptimize(h.entries.data());
  }
}
BENCHMARK(BM_JournalOfAYearHistoryRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace relk
