// relk-demo: writes a demo installation into a folder.
//
//   relk-demo [--transactions N] [--customers N] [--categories N] [--force] DIR
//
// DIR is created when missing. A folder that already holds an installation
// (a RELK.SYS) is left as it is unless --force is given; --transactions N
// (1 to 32767) writes LARGE.TRN with N transactions even then, made for the
// customers and categories the installation holds.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/demo/demo_data.h"

namespace {

#ifndef RELK_VERSION
// Stands in when the build passes no RELK_VERSION, so that --version still compiles and prints
// something.
#define RELK_VERSION "unknown"
#endif

constexpr const char* kSynopsis =
    "relk-demo [--transactions N] [--customers N] [--categories N] [--force] DIR";

// Returns the exit status of a wrong command line, so that main can end with "return Usage()". The
// text goes to stderr and leaves standard output free of it.
int Usage() {
  std::fprintf(stderr, "usage: %s\nTry 'relk-demo --help'.\n", kSynopsis);
  return 2;
}

int Help() {
  std::printf(
      "Usage: %s\n"
      "Writes a demo installation of RELK into DIR (created when missing): RELK.SYS\n"
      "with an empty data path, and beside it the customers, the categories, two\n"
      "months of transactions and the billing files. Start RELK in DIR.\n\n"
      "Options:\n"
      "  --transactions N  also write LARGE.TRN with N transactions (1 to 32767) of\n"
      "                    March, entered and waiting to be posted and billed, spread\n"
      "                    over all the customers; even into an existing installation\n"
      "                    (made for the customers and categories it holds)\n"
      "  --customers N     customers in CUSTOMER.MAS (1 to 32767; 40 when not given):\n"
      "                    past the demo's own 40, active customers with names of\n"
      "                    their own; for a new installation\n"
      "  --categories N    transaction categories in TRANS.CAT (0 to 32767)\n"
      "  --force           write the installation anew where DIR already holds one\n"
      "  --help            show this text and end\n"
      "  --version         show the version and end\n\n"
      "Exit status: 0 done, 1 a file could not be written, 2 a wrong command line.\n"
      "The manual page relk-demo(1) says more.\n",
      kSynopsis);
  // printf may only fill the buffer, so a full disk or a closed output can first show up at the
  // flush; its result therefore decides the exit status.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// Takes the text only when all of it is a decimal number from lo to hi: with 1 to 32767, "40"
// gives 40, while "", "40x" and "0" give nullopt. The range is tested on the long, before the
// cast, so a number too large for strtol, which comes back as the largest long, is refused and not
// cut down to an int.
std::optional<int> Number(const char* text, int lo, int hi) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
  relk::demo::DemoOptions options;
  bool force = false;
  bool customersGiven = false;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Reads the argument after the option and moves i onto it, so the loop's own ++i then steps
    // past it. With "--transactions --force" the word --force is taken as the number and refused.
    // nullopt stands for a missing value as well as a bad one.
    auto value = [&](int lo, int hi) -> std::optional<int> {
      if (i + 1 >= argc) return std::nullopt;
      return Number(argv[++i], lo, hi);
    };
    // Acts at once: arguments after it are not looked at, and no folder has been created yet.
    if (arg == "--help" || arg == "-h") return Help();
    if (arg == "--version") {
      std::printf("relk-demo %s\n", RELK_VERSION);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (arg == "--force") {
      force = true;
    } else if (arg == "--transactions") {
      auto v = value(1, relk::kMaxRecords);
      if (!v) {
        std::fprintf(stderr, "relk-demo: --transactions takes a number from 1 to 32767\n");
        return 2;
      }
      options.largeTransactions = *v;
    } else if (arg == "--customers") {
      auto v = value(1, relk::kMaxRecords);
      if (!v) {
        std::fprintf(stderr, "relk-demo: --customers takes a number from 1 to 32767\n");
        return 2;
      }
      options.customers = *v;
      // Kept apart from the count, because --customers 40 equals the default and could not be told
      // from an option left out.
      customersGiven = true;
    } else if (arg == "--categories") {
      auto v = value(0, relk::kMaxRecords);
      if (!v) {
        std::fprintf(stderr, "relk-demo: --categories takes a number from 0 to 32767\n");
        return 2;
      }
      options.categories = *v;
    } else if (!arg.empty() && arg[0] == '-') {
      // A lone "-" ends here too, since this tool has no standard stream to stand for a folder.
      std::fprintf(stderr, "relk-demo: unknown option %s\n", arg.c_str());
      return Usage();
    } else if (dir.empty()) {
      dir = arg;
    } else {
      return Usage();
    }
  }
  // Also catches an empty argument, which is stored as the folder but leaves dir empty.
  if (dir.empty()) return Usage();

  std::error_code ec;
  // Makes missing parent folders too; a folder that is there already is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "relk-demo: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  relk::FileSystem fs{std::filesystem::path(dir)};
  std::string error;
  // With --force an existing installation falls through to the full write below.
  if (relk::demo::HasInstallation(fs) && !force) {
    std::printf("relk-demo: %s already holds an installation (--force writes it anew)\n",
                dir.c_str());
    if (customersGiven)
      std::printf("relk-demo: --customers applies to a new installation; its customers are kept\n");
    // 0 can only mean that the option was not given, as the command line takes 1 or more.
    if (options.largeTransactions > 0) {
      if (!relk::demo::WriteLargeTransactionFile(fs, options.largeTransactions, options.seed,
                                                 &error)) {
        std::fprintf(stderr, "relk-demo: %s\n", error.c_str());
        return 1;
      }
      std::printf("relk-demo: wrote %s with %d transactions in the data folder of %s\n",
                  std::string(relk::demo::kLargeFileName).c_str(), options.largeTransactions,
                  dir.c_str());
    }
    // Leaving an existing installation alone counts as success, with or without LARGE.TRN.
    return 0;
  }
  // The options carry the --transactions count along, so a new installation gets its LARGE.TRN
  // within this one call.
  if (!relk::demo::WriteDemoInstallation(fs, options, &error)) {
    std::fprintf(stderr, "relk-demo: %s\n", error.c_str());
    return 1;
  }
  std::printf("relk-demo: wrote a demo installation into %s\n", dir.c_str());
  return 0;
}
