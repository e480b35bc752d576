// RELKCUS3's look-up list over a full CUSTOMER.MAS of 32 767 customers: the
// file read whole and the first page drawn (the list then waits for a key),
// and a search by a part of the name that matches only the last customer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench_folder.h"
#include "common/context.h"
#include "common/customer_file.h"
#include "common/system_file.h"
#include "customers/customer_order.h"
#include "customers/lookup.h"
#include "customers/master_file.h"
#include "customers/traits.h"
#include "tests/doubles/doubles.h"
#include "tests/doubles/memory_terminal.h"

namespace relk {
namespace {

constexpr int kCustomers = 32767;

// An installation with a full customer file, made once for the run.
class CustomerInstallation : public BenchFolder {
 public:
  static CustomerInstallation& Get() {
    static CustomerInstallation installation;
    return installation;
  }

 private:
  CustomerInstallation() : BenchFolder("relk-bench-cus") {
    FileSystem fs(root_);
    (void)fs.ReplaceWhole("RELK.SYS", EncodeSystemRecord(SystemRecord::NewFile()));
    std::string bytes;
    bytes.reserve(static_cast<size_t>(kCustomers) * kCustomerRecordLength);
    for (int i = 0; i < kCustomers; ++i) {
      CustomerRecord c = NewCustomer();
      char id[13];
      std::snprintf(id, sizeof id, "C%06d", i);
      c.TID = id;
      c.NAME = i + 1 == kCustomers ? "Last Trading Post" : "Customer " + std::string(id);
      c.CITY = "Springfield";
      c.BALANCE = i * 1.25;
      bytes += EncodeCustomer(c);
    }
    (void)fs.ReplaceWhole("CUSTOMER.MAS", bytes);
  }
};

struct Program {
  Program() : fs(CustomerInstallation::Get().Root()) {
    ctx.settings = DeriveSettings(DecodeSystemRecord(*fs.ReadAll("RELK.SYS")));
  }
  MemoryTerminal terminal;
  Console con{terminal};
  MemoryPrinter printer;
  FileSystem fs;
  FixedClock clock{Date{1990, 2, 28}};
  FakeLauncher launcher;
  Context ctx{con, printer, fs, clock, launcher, CustomerMaintTraits()};
};

// Option 3 up to the first page: the whole file read, the page drawn.
void BM_LookUpFirstPage(benchmark::State& state) {
  Program p;
  for (auto _ : state) {
    MasterFile m = ReadMasterFile(p.ctx);
    if (m.records.Count() != kCustomers) state.SkipWithError("the file did not read");
    try {
      (void)LookUpCustomer(p.ctx, m.records);
    } catch (const ScriptExhausted&) {
      // The first page stands and the list waits for a key.
    }
  }
}
BENCHMARK(BM_LookUpFirstPage)->Unit(benchmark::kMillisecond);

// A name search that runs through every customer.
void BM_LookUpSearchByName(benchmark::State& state) {
  Program p;
  MasterFile m = ReadMasterFile(p.ctx);
  for (auto _ : state) benchmark::DoNotOptimize(SearchCustomers(m.records, "trading"));
}
BENCHMARK(BM_LookUpSearchByName)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace relk
