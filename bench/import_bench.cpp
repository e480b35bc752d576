// RELKCUS3's option 5 on a file of 32 767 customers, every line of the
// customer screen given (UTF-8, quoted fields among them): the file read
// and parsed, every row checked, the preview drawn, "Y" answered and
// CUSTOMER.MAS written in one rewrite. The figure to hold: under 1 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench_folder.h"
#include "common/context.h"
#include "common/customer_file.h"
#include "common/system_file.h"
#include "customers/import.h"
#include "customers/traits.h"
#include "tests/doubles/doubles.h"
#include "tests/doubles/memory_terminal.h"

namespace relk {
namespace {

constexpr int kCustomers = 32767;

class ImportInstallation : public BenchFolder {
 public:
  static ImportInstallation& Get() {
    static ImportInstallation installation;
    return installation;
  }

 private:
  ImportInstallation() : BenchFolder("relk-bench-imp") {
    FileSystem fs(root_);
    (void)fs.ReplaceWhole("RELK.SYS", EncodeSystemRecord(SystemRecord::NewFile()));
    std::string csv =
        "Customer ID,Name,Address 1,Address 2,City,State,ZIP Code,Telephone,Tax Exempt,Active,"
        "Contact,Reference,Late Charge Rate\r\n";
    // Written in descending ID order: the import puts them in order.
    for (int i = kCustomers; i-- > 0;) {
      char id[13];
      std::snprintf(id, sizeof id, "C%06d", i);
      csv += std::string(id) + ",\"Caf\xC3\xA9 " + id + ", Ltd\",1 Main St,Suite " +
             std::to_string(i % 100) + ",Springfield,il,62701,(217) 555-0100," +
             (i % 7 ? "N" : "Y") + ",A,Pat,\"Ref \"\"" + id + "\"\"\",.015\r\n";
    }
    (void)fs.ReplaceWhole("IMPORT.CSV", csv);
  }
};

struct Program {
  Program() : fs(ImportInstallation::Get().Root()) {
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

void BM_ImportCustomers(benchmark::State& state) {
  Program p;
  const std::string name = p.ctx.settings.DataFile(kCustomerFileName);
  for (auto _ : state) {
    state.PauseTiming();
    (void)p.fs.Remove(name);
    p.terminal.Type("IMPORT.CSV\rY\r ");
    state.ResumeTiming();
    ImportCustomers(p.ctx);
    state.PauseTiming();
    if (p.fs.Length(name).value_or(0) != uint64_t{kCustomers} * kCustomerRecordLength)
      state.SkipWithError("the customers were not added");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportCustomers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace relk
