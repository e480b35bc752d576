// Report 2's whole sort (copy, keys, sort, write) by the default fields and
// by five fields, on transaction files of 1 000, 10 000 and 32 767 records;
// GNU sort (LC_ALL=C, a child process) ordering the same keys written as
// text lines; and report 1 of the largest file to a printer file. At the end
// the ratio of each sort to GNU sort is printed.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "common/context.h"
#include "common/system_file.h"
#include "main/reports_menu.h"
#include "main/traits.h"
#include "main/transaction_report.h"
#include "main/transaction_sort.h"
#include "tests/doubles/doubles.h"
#include "tests/doubles/memory_terminal.h"
#include "tools/demo/demo_data.h"

extern char** environ;

namespace relk {
namespace {

constexpr int kSizes[] = {1000, 10000, 32767};
const SortParameters kFiveFields{{6, 3, 1, 2, 9}};

std::string FileName(int n) {
  return "T" + std::to_string(n) + ".TRN";
}

// A demo installation in a temporary folder with one transaction file per
// size, made once for the whole run.
class Installation : public BenchFolder {
 public:
  static Installation& Get() {
    static Installation installation;
    return installation;
  }

 private:
  Installation() : BenchFolder("relk-bench") {
    FileSystem fs(root_);
    demo::WriteDemoInstallation(fs, demo::DemoOptions{});
    for (int n : kSizes)
      fs.ReplaceWhole(FileName(n),
                      demo::TransactionFileBytes(demo::MakeTransactions(n, demo::kDefaultSeed)));
  }
};

// RELK on the installation, with an in-memory screen and keyboard.
struct Program {
  explicit Program(std::unique_ptr<Printer> p = std::make_unique<MemoryPrinter>())
      : printer(std::move(p)),
        fs(Installation::Get().Root()),
        ctx(con, *printer, fs, clock, launcher, RelkTraits()) {
    auto sys = fs.ReadAll("RELK.SYS");
    ctx.settings = DeriveSettings(DecodeSystemRecord(*sys));
  }
  void Type(std::string_view keys) { terminal.Type(keys); }

  MemoryTerminal terminal;
  Console con{terminal};
  std::unique_ptr<Printer> printer;
  FileSystem fs;
  FixedClock clock{Date{1990, 2, 28}};
  FakeLauncher launcher;
  Context ctx;
};

void WholeSort(benchmark::State& state, bool five) {
  const int n = static_cast<int>(state.range(0));
  Program p;
  const std::string trn = FileName(n);
  for (auto _ : state) {
    state.PauseTiming();
    p.fs.Remove(SortedFileName(trn));
    // Enter keeps the default fields, or five fields end the selection;
    // then Enter keeps "Y".
    p.Type(five ? "6\r3\r1\r2\r9\r\r" : "\r\r");
    state.ResumeTiming();
    auto sorted = MakeSortedCopy(p.ctx, trn, n);
    if (!sorted) state.SkipWithError("the sort did not finish");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_SortDefaultFields(benchmark::State& state) {
  WholeSort(state, false);
}
void BM_SortFiveFields(benchmark::State& state) {
  WholeSort(state, true);
}

// Keys and the quicksort alone, records in memory (for reference).
void BM_SortInMemoryFiveFields(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Program p;
  const std::string records = *ReadTransactionRecords(p.fs, FileName(n), n);
  for (auto _ : state) benchmark::DoNotOptimize(SortRecords(records, kFiveFields));
}

// GNU sort of the same keys, one per line, as a child process.
void GnuSort(benchmark::State& state, const SortParameters& params) {
  const int n = static_cast<int>(state.range(0));
  Program p;
  const std::string records = *ReadTransactionRecords(p.fs, FileName(n), n);
  const std::filesystem::path in = Installation::Get().Root() / ("keys" + std::to_string(n));
  const std::filesystem::path out = in.string() + ".sorted";
  {
    std::ofstream keys(in, std::ios::binary);
    for (size_t at = 0; at < records.size(); at += kTransactionRecordLength)
      keys << SortKey(std::string_view(records).substr(at, kTransactionRecordLength), params)
           << '\n';
  }
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 3) != "LC_" && std::string_view(*e).substr(0, 5) != "LANG=")
      env.emplace_back(*e);
  env.emplace_back("LC_ALL=C");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string a0 = "sort", a1 = "-o", a2 = out.string(), a3 = in.string();
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
  for (auto _ : state) {
    pid_t pid;
    if (posix_spawnp(&pid, "sort", nullptr, nullptr, argv, envp.data()) != 0) {
      state.SkipWithError("sort cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("sort failed");
  }
}

void BM_GnuSortDefaultFields(benchmark::State& state) {
  GnuSort(state, SortParameters{});
}
void BM_GnuSortFiveFields(benchmark::State& state) {
  GnuSort(state, kFiveFields);
}

// Report 1 of the largest file to a printer file: file, ranges as shown,
// printer, paper aligned.
void BM_Report1ToPrinterFile(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::filesystem::path out = Installation::Get().Root() / "printer.out";
  Program p(MakePrinterFor(out.string()));
  ReportContext rc = BuildReportContext(p.ctx);
  const std::string name = "T" + std::to_string(n);
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(out);
    p.Type(name + "\r\r\rx");
    state.ResumeTiming();
    TransactionReport(p.ctx, rc, TransactionReportKind::kAsEntered);
    state.PauseTiming();
    bytes = std::filesystem::file_size(out);
    state.ResumeTiming();
  }
  state.counters["printed_bytes"] = static_cast<double>(bytes);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SortDefaultFields)->Apply(Sizes);
BENCHMARK(BM_GnuSortDefaultFields)->Apply(Sizes);
BENCHMARK(BM_SortFiveFields)->Apply(Sizes);
BENCHMARK(BM_GnuSortFiveFields)->Apply(Sizes);
BENCHMARK(BM_SortInMemoryFiveFields)->Apply(Sizes);
BENCHMARK(BM_Report1ToPrinterFile)->Arg(32767)->UseRealTime()->Unit(benchmark::kMillisecond);

// Shows the runs as usual and keeps their real times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        ms_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void PrintRatios() const {
    std::printf("\nWhole sort of report 2 / GNU sort of the same keys (goal: at most 1.0)\n");
    for (const char* fields : {"DefaultFields", "FiveFields"}) {
      for (int n : kSizes) {
        const std::string suffix = std::string(fields) + "/" + std::to_string(n) + "/real_time";
        auto ours = ms_.find("BM_Sort" + suffix);
        auto gnu = ms_.find("BM_GnuSort" + suffix);
        if (ours == ms_.end() || gnu == ms_.end()) continue;
        std::printf("  %-14s %6d records: %8.2f ms / %8.2f ms = %.2f\n", fields, n, ours->second,
                    gnu->second, ours->second / gnu->second);
      }
    }
    auto report = ms_.find("BM_Report1ToPrinterFile/32767/real_time");
    if (report != ms_.end())
      std::printf("Report 1 of 32767 records to a printer file: %.2f ms (goal: under 100 ms)\n",
                  report->second);
  }

 private:
  std::map<std::string, double> ms_;
};

}  // namespace
}  // namespace relk

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  relk::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
