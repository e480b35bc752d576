// What a program does at its start with a RELK.SYS that is not a file, or
// whose data path is damaged: it names the cause and ends, and nothing
// waits, nothing is created.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/codec.h"
#include "common/system_file.h"
#include "main/start.h"
#include "main/traits.h"
#include "tests/doubles/memory_terminal.h"
#include "tests/support/harness.h"
#include "utility/start.h"
#include "utility/traits.h"

namespace relk {
namespace {

namespace fs = std::filesystem;
using test::Harness;

struct Program {
  const char* name;
  ProgramTraits (*traits)();
  void (*run)(Context&);
};
const Program kPrograms[] = {{"RELK", RelkTraits, RunRelk},
                             {"RELKUTL3", UtilityTraits, RunUtility}};

// The names in the installation folder.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Runs the program to its end; the exit status.
int RunToTheEnd(Harness& h, const Program& p) {
  h.terminal.Press("x");
  ::alarm(60);  // a wait on a FIFO ends the test program instead of hanging it
  int status = -1;
  try {
    p.run(h.ctx);
    ADD_FAILURE() << "the program returned";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.handedOverTo, "");
    status = e.status;
  } catch (const ScriptExhausted&) {
    ADD_FAILURE() << "the program went on\n" << h.Dump();
  }
  ::alarm(0);
  return status;
}

TEST(SystemFileAtStart, ASystemFileThatIsNotAFileIsNamed) {
  for (const Program& p : kPrograms) {
    for (bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(p.name) + (fifo ? ", FIFO" : ", folder"));
      Harness h(p.traits());
      const fs::path sys = h.dir.Path() / "RELK.SYS";
      if (fifo)
        ASSERT_EQ(::mkfifo(sys.c_str(), 0666), 0);
      else
        fs::create_directories(sys / "inside");
      EXPECT_EQ(RunToTheEnd(h, p), 1);
      EXPECT_EQ(TrimBlanks(h.Row(7)), "RELK.SYS is not a regular file.") << h.Dump();
      EXPECT_EQ(TrimBlanks(h.Row(8)), "Remove it, then go to the Utility Menu");
      EXPECT_EQ(Entries(h.dir.Path()), std::vector<std::string>{"RELK.SYS"});
    }
  }
}

TEST(SystemFileAtStart, ADamagedDataPathEndsTheProgramAndNothingIsMade) {
  const std::string message = "The data path in RELK.SYS is damaged (line 8 of the system file)";
  const struct {
    const char* what;
    std::string path;
    bool damaged;
  } cases[] = {
      {"a control byte", std::string("DA\x01TA\\"), true},
      {"a line end", std::string("DATA\n\\"), true},
      {"a NUL", std::string("DATA\\\0", 6), true},
      {"DEL", std::string("DA\x7FTA\\"), true},
      {"byte 255", std::string("DATA\xFF\\"), true},
      {"a letter of code page 437 above 127",
       std::string("D\x8E"
                   "TA\\"),
       false},
      {"a drive", std::string("C:\\ACCT\\"), false},
  };
  for (const Program& p : kPrograms) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(p.name) + ", " + c.what);
      Harness h(p.traits());
      SystemRecord r = test::SampleSystemRecord();
      r.DATAPATH = c.path;
      h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
      if (!c.damaged) {
        // The path is taken as it is.
        EXPECT_EQ(LoadSystemFile(h.ctx), SystemLoad::kLoaded);
        EXPECT_EQ(h.ctx.settings.dataPrefix, RemoveBlanks(c.path));
        continue;
      }
      EXPECT_EQ(RunToTheEnd(h, p), 1);
      EXPECT_EQ(TrimBlanks(h.Row(7)), message) << h.Dump();
      EXPECT_EQ(Entries(h.dir.Path()), std::vector<std::string>{"RELK.SYS"});
    }
  }
}

}  // namespace
}  // namespace relk
