// relk-pdf --each on the statement file of a billing of 1 000 customers
// (made with the statement text of the accounting model, a tenth of them
// over two pages): the whole run of the built program, a PDF per statement
// and index.csv (goal: under 5 s), and the cutting of the file into its
// statements alone.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "receivables/statements.h"
#include "tools/pdf/print_stream.h"
#include "tools/pdf/statements_each.h"

extern char** environ;

namespace relk {
namespace {

constexpr int kStatements = 1000;

std::string BillingStatements() {
  std::mt19937 rng(11);
  SystemRecord sys = SystemRecord::NewFile();
  sys.COMPANY = "BENCH SUPPLY";
  sys.STMTFORMAT = "C";
  sys.MINPAYFACTOR = 0.1;
  sys.MINPAYAMOUNT = 10;
  std::string stm;
  for (int i = 1; i <= kStatements; ++i) {
    StatementData d;
    d.number = 5000 + i;
    d.date = "01/31/27";
    d.customer.TID = "C" + std::to_string(100000 + i);
    d.customer.NAME = "CUSTOMER " + std::to_string(i);
    d.customer.ADDR1 = std::to_string(i) + " MAIN STREET";
    d.customer.CITY = "SPRINGFIELD";
    d.customer.STATE = "IL";
    d.customer.ZIP = "62701";
    d.previous = (rng() % 100000) / 100.0;
    const int lines = i % 10 == 0 ? 60 : 1 + static_cast<int>(rng() % 8);
    for (int l = 0; l < lines; ++l) {
      const double amount = (rng() % 20000) / 100.0;
      d.lines.push_back({"01/15/27", "SERVICE " + std::to_string(l + 1), amount});
      d.charges += amount;
    }
    d.due = d.previous + d.charges;
    stm += FormatStatement(sys, d);
  }
  return stm;
}

void BM_SplitStatements(benchmark::State& state) {
  const std::string stm = BillingStatements();
  for (auto _ : state) {
    pdf::StatementSplit split = pdf::SplitStatements(pdf::LayOut(stm));
    benchmark::DoNotOptimize(split);
  }
}
BENCHMARK(BM_SplitStatements)->Unit(benchmark::kMillisecond);

#ifdef RELK_PDF
// Runs the built relk-pdf --each into a new folder each time.
void BM_RelkPdfEach(benchmark::State& state) {
  std::random_device rd;
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("relk-pdf-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(root);
  const std::filesystem::path file = root / "STATEMENTS.STM";
  std::ofstream(file, std::ios::binary) << BillingStatements();
  int run = 0;
  for (auto _ : state) {
    const std::string out = (root / ("out" + std::to_string(++run))).string();
    std::string program = RELK_PDF, each = "--each", in = file.string(), dir = out;
    char* args[] = {program.data(), each.data(), dir.data(), in.data(), nullptr};
    pid_t pid = -1;
    int status = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("relk-pdf --each failed");
      break;
    }
    state.PauseTiming();
    std::filesystem::remove_all(out);
    state.ResumeTiming();
  }
  state.counters["statements"] = kStatements;
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_RelkPdfEach)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace
}  // namespace relk
