// The command line of every installed program and tool, run without a
// terminal, and what `cmake --install` puts in place: the programs, a manual
// page for each, the README.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/command.h"
#include "tests/e2e/tty.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& dir, const std::string& ext) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ext) names.insert(e.path().stem().string());
  }
  return names;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Installs the build into a fresh prefix once for all tests here.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDir;
    result_ = new CommandResult(RunCommand(
        {RELK_CMAKE_COMMAND, "--install", RELK_BUILD_DIR, "--prefix", prefix_->Path().string()}));
  }
  static void TearDownTestSuite() {
    delete result_;
    delete prefix_;
  }
  static fs::path Prefix() { return prefix_->Path(); }
  static fs::path Bin() { return Prefix() / "bin"; }
  static fs::path Man() { return Prefix() / "share/man/man1"; }
  static std::set<std::string> Programs() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(Bin())) names.insert(e.path().filename().string());
    return names;
  }

  static TempDir* prefix_;
  static CommandResult* result_;
};
TempDir* Installed::prefix_ = nullptr;
CommandResult* Installed::result_ = nullptr;

TEST_F(Installed, ProgramsToolsManualPagesAndTheReadme) {
  ASSERT_EQ(result_->status, 0) << result_->out << result_->err;
  const std::set<std::string> programs = Programs();
  for (const char* name :
       {"RELK", "RELKTCM3", "RELKUTL3", "RELKCUS3", "RELKARM3", "relk-demo", "relk-pdf"}) {
    EXPECT_TRUE(programs.count(name)) << name << " is not installed";
  }
  // A manual page for every installed program and a program for every page.
  EXPECT_EQ(Names(Man(), ".1"), programs);
  EXPECT_TRUE(fs::exists(Prefix() / "share/doc/relk/README.md"));
  // The documentation the README links to, where its links lead.
  for (const char* doc : {"guide.md", "accounting.md", "files.md", "reliability.md"})
    EXPECT_TRUE(fs::exists(Prefix() / "share/doc/relk/docs" / doc)) << doc;
  // RELK(1) names the documentation where this prefix holds it.
  const std::string relk = ReadText(Man() / "RELK.1");
  EXPECT_NE(relk.find((Prefix() / "share/doc/relk/README.md").string()), std::string::npos);
  EXPECT_EQ(relk.find("/usr/local/share/doc"), std::string::npos);
}

TEST_F(Installed, EveryManualPageIsWellFormedAndCoversItsProgram) {
  ASSERT_EQ(result_->status, 0) << result_->err;
  for (const std::string& name : Programs()) {
    SCOPED_TRACE(name);
    const fs::path page = Man() / (name + ".1");
    const std::string text = ReadText(page);
    EXPECT_EQ(text.find(".TH " + name + " 1"), 0u) << "the page starts with .TH " << name << " 1";
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH ENVIRONMENT",
                                ".SH FILES", ".SH \"EXIT STATUS\"", ".SH \"SEE ALSO\""}) {
      EXPECT_NE(text.find(section), std::string::npos) << "no " << section;
    }
    // groff renders it without a warning.
    CommandResult r = RunCommand({"groff", "-man", "-Tutf8", "-ww", "-z", page.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
}

// --help and --version answer on standard output with status 0, without a
// terminal; anything else is a message on standard error and status 2.
TEST_F(Installed, EveryProgramAnswersHelpAndVersionWithoutATerminal) {
  ASSERT_EQ(result_->status, 0) << result_->err;
  const std::vector<std::string> noTerminal = {"TERM"};
  for (const std::string& name : Programs()) {
    SCOPED_TRACE(name);
    const std::string program = (Bin() / name).string();

    CommandResult help = RunCommand({program, "--help"}, "", {}, noTerminal);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: " + name + " ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    CommandResult version = RunCommand({program, "--version"}, "", {}, noTerminal);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, name + " " + RELK_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    CommandResult wrong = RunCommand({program, "--no-such-option"}, "", {}, noTerminal);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("--no-such-option"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find(name), std::string::npos) << wrong.err;
  }
}

// The programs proper take no arguments and, without a terminal, say that
// they need one instead of drawing into a pipe.
TEST(CommandLine, TheProgramsTakeNoArgumentsAndNeedATerminal) {
  TempDir dir;
  for (const char* name : {"RELK", "RELKTCM3", "RELKUTL3", "RELKCUS3", "RELKARM3"}) {
    SCOPED_TRACE(name);
    const std::string program = (BinDir() / name).string();
    CommandResult extra = RunCommand({program, "DATA"}, "", dir.Path());
    EXPECT_EQ(extra.status, 2);
    EXPECT_NE(extra.err.find("takes no arguments"), std::string::npos) << extra.err;

    CommandResult plain = RunCommand({program}, "", dir.Path(), {"TERM"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.err.find("needs a terminal"), std::string::npos) << plain.err;
    EXPECT_TRUE(fs::is_empty(dir.Path())) << "nothing is written without a terminal";
  }
}

}  // namespace
}  // namespace relk::test
