// The host printer with real files and real commands: RELK_PRINTER as a
// path, or "|command args" started without a shell for each print run, its
// error output read while the run goes on, and the reason of a refused run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/printer.h"
#include "tests/support/harness.h"

namespace relk {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A run larger than any pipe buffer.
const std::string kBigRun = [] {
  std::string s;
  for (int i = 0; s.size() < 1024 * 1024; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s + "\f";
}();

TEST(CommandPrinter, EachRunGoesToTheCommandsInputAndEndsWithTheRun) {
  TempDir dir;
  const fs::path out = dir.Path() / "runs";
  std::unique_ptr<Printer> printer = MakePrinterFor("|tee -a " + out.string());
  ASSERT_TRUE(printer->Write("first run\r\n"));
  ASSERT_TRUE(printer->Write("\f"));
  ASSERT_TRUE(printer->EndRun());
  // EndRun waits for the command: its work is done when the run ends.
  EXPECT_EQ(dir.Read("runs"), "first run\r\n\f");
  ASSERT_TRUE(printer->Write(kBigRun));
  ASSERT_TRUE(printer->EndRun());
  EXPECT_EQ(dir.Read("runs"), "first run\r\n\f" + kBigRun);
  EXPECT_EQ(printer->FailureReason(), "");
  // A run without bytes starts no command.
  EXPECT_TRUE(printer->EndRun());
}

TEST(CommandPrinter, TheCommandLineIsNotReadByAShell) {
  TempDir dir;
  // Split on blanks only: ">" and "*" are part of the file name.
  std::unique_ptr<Printer> printer = MakePrinterFor("|tee " + (dir.Path() / "a*b>c").string());
  ASSERT_TRUE(printer->Write("x\r\n"));
  ASSERT_TRUE(printer->EndRun());
  EXPECT_EQ(dir.Read("a*b>c"), "x\r\n");
}

TEST(CommandPrinter, MuchErrorOutputWhileTheRunIsWrittenDoesNotStallEitherSide) {
  // tee copies its whole input to its error output.
  std::unique_ptr<Printer> printer = MakePrinterFor("|tee /dev/stderr");
  EXPECT_TRUE(printer->Write(kBigRun));
  EXPECT_TRUE(printer->EndRun());
  EXPECT_EQ(printer->FailureReason(), "");
}

// A printer command made for a test: a shell script in dir.
std::string Script(const TempDir& dir, const std::string& name, const std::string& body) {
  dir.Write(name, "#!/bin/sh\n" + body);
  fs::permissions(dir.Path() / name, fs::perms::owner_all);
  return "|" + (dir.Path() / name).string();
}

TEST(CommandPrinter, ARefusedRunNamesItsReason) {
  TempDir dir;
  const struct {
    const char* what;
    std::string setting;
    std::string run;
    bool endRunOk;
    std::string reason;
  } cases[] = {
      {"the last line of its error output", "|cat /nonexistent-relk/one /nonexistent-relk/two",
       "report\r\n", false, "cat: /nonexistent-relk/two: No such file or directory"},
      {"host text in code page 437, blank lines and blanks around dropped",
       Script(dir, "utf8",
              "cat >/dev/null\necho 'lp: first' >&2\n"
              "printf '  lp: Imprimante \\302\\253 x \\302\\273 refus\\303\\251e\\t \\n\\n' "
              ">&2\nexit 1\n"),
       "x\r\n", false,
       "lp: Imprimante \xAE x \xAF refus\x82"
       "e"},
      {"a long message cut to the screen",
       Script(dir, "long", "echo " + std::string(100, 'e') + " >&2\nexit 3\n"), "x\r\n", false,
       std::string(78, 'e')},
      {"its exit status when it says nothing", "|false", kBigRun, false,
       "false ended with status 1"},
      {"a command that ends early", "|true", kBigRun, true, "true: Broken pipe"},
      {"a command that cannot be started", "|no-such-printer-command-relk", "x\r\n", false,
       "no-such-printer-command-relk: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Printer> printer = MakePrinterFor(c.setting);
    const bool wrote = printer->Write(c.run);
    const bool ended = printer->EndRun();
    EXPECT_FALSE(wrote && ended) << "the run is reported as refused";
    EXPECT_EQ(ended, c.endRunOk);
    EXPECT_EQ(printer->FailureReason(), c.reason);
  }
}

TEST(CommandPrinter, TheReasonGoesWithTheNextGoodRun) {
  TempDir dir;
  // The command reads its whole input when it can run, so a good run's
  // bytes are always taken; the first run fails for want of the folder.
  const fs::path file = dir.Path() / "later" / "out";
  std::unique_ptr<Printer> printer = MakePrinterFor("|cp /dev/stdin " + file.string());
  printer->Write("x\r\n");
  EXPECT_FALSE(printer->EndRun());
  EXPECT_NE(printer->FailureReason(), "");
  fs::create_directories(dir.Path() / "later");
  EXPECT_TRUE(printer->Write("x\r\n"));
  EXPECT_TRUE(printer->EndRun());
  EXPECT_EQ(printer->FailureReason(), "");
}

TEST(FilePrinter, RunsAreAppendedAndARefusedPathNamesTheError) {
  TempDir dir;
  const fs::path file = dir.Path() / "LPT1.PRN";
  std::unique_ptr<Printer> printer = MakePrinterFor(file.string());
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(printer->Write("run\r\n\f"));
    ASSERT_TRUE(printer->EndRun());
  }
  EXPECT_EQ(dir.Read("LPT1.PRN"), "run\r\n\frun\r\n\f");
  EXPECT_EQ(printer->FailureReason(), "");

  const struct {
    fs::path path;
    std::string error;
  } refused[] = {
      {dir.Path(), "Is a directory"},
      {dir.Path() / "no-folder" / "LPT1.PRN", "No such file or directory"},
  };
  for (const auto& r : refused) {
    std::unique_ptr<Printer> bad = MakePrinterFor(r.path.string());
    EXPECT_FALSE(bad->Write("x\r\n"));
    bad->EndRun();
    EXPECT_EQ(bad->FailureReason(), (r.path.string() + ": " + r.error).substr(0, 78));
  }
}

}  // namespace
}  // namespace relk
