// The data folder lock: a second program on the same folder is turned away.
#include <gtest/gtest.h>

#include <filesystem>

#include "catmaint/traits.h"
#include "common/codec.h"
#include "common/data_lock.h"
#include "tests/support/harness.h"

namespace relk {
namespace {

using test::Harness;

TEST(DataLock, SecondProgramOnTheSameFolderEnds) {
  Harness h(CatMaintTraits());
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "DATA\\";
  h.UseSettings(r);
  std::filesystem::create_directories(h.dir.Path() / "DATA");
  h.dir.Write("DATA/TRANS.CAT", "keep");

  // The lock lasts as long as this object, so it must stay in a variable. Both programs run inside
  // this one test process, which means the lock has to refuse a second holder there too.
  DirectoryLock first = LockDataFolder(h.ctx);  // the first program runs
  Harness other(CatMaintTraits());
  other.UseSettings(r);
  FileSystem otherFs(h.dir.Path());
  // Joins the second program's screen and keys to the first one's folder; the harness on its own
  // would use a separate folder and never meet the lock.
  Context ctx(other.con, other.printer, otherFs, other.clock, other.launcher, CatMaintTraits());
  ctx.settings = other.ctx.settings;
  // Queued beforehand because the refusal waits for a key.
  other.terminal.Press("x");
  try {
    LockDataFolder(ctx);
    FAIL() << "the second program went on";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.handedOverTo, "");
  }
  EXPECT_TRUE(other.terminal.ScriptDone());
  EXPECT_NE(other.Dump().find("Another program of the system is using the data folder."),
            std::string::npos);
  EXPECT_NE(other.Dump().find("Key to CONTINUE ..."), std::string::npos);
  EXPECT_EQ(h.dir.Read("DATA/TRANS.CAT"), "keep");
  // Only TRANS.CAT may be in the folder: locking leaves no file of its own among the data.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(h.dir.Path() / "DATA"),
                          std::filesystem::directory_iterator()),
            1);

  // Another folder is free; once the first program ends, so is this one.
  SystemRecord elsewhere = r;
  elsewhere.DATAPATH = "";
  other.UseSettings(elsewhere);
  ctx.settings = other.ctx.settings;
  EXPECT_NO_THROW(LockDataFolder(ctx));
  // The new lock is taken first, then the assignment lets go of the old one.
  first = DirectoryLock::Acquire(h.dir.Path() / "NOSUCH").value();  // releases DATA
  ctx.settings = DeriveSettings(r);
  EXPECT_NO_THROW(LockDataFolder(ctx));
}

// The part after the last separator belongs to the file names, so "DATA\\X" still means the folder
// DATA. Case and the kind of slash do not matter.
TEST(DataLock, FolderOfAPrefix) {
  test::TempDir dir;
  FileSystem fs(dir.Path());
  std::filesystem::create_directories(dir.Path() / "DATA");
  EXPECT_EQ(DataFolderOf(fs, ""), fs.HostPath("."));
  EXPECT_EQ(DataFolderOf(fs, "DATA\\"), dir.Path() / "DATA");
  EXPECT_EQ(DataFolderOf(fs, "data/"), dir.Path() / "DATA");
  EXPECT_EQ(DataFolderOf(fs, "DATA\\X"), dir.Path() / "DATA");
}

}  // namespace
}  // namespace relk
