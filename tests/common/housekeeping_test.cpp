// What a program clears up once it holds the data folder: the temporary
// files of an interrupted save, and a TRANS.### left by a reordering. And
// a data file that is a FIFO or a folder at the file picker.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "catmaint/traits.h"
#include "common/codec.h"
#include "common/data_lock.h"
#include "common/picker.h"
#include "common/screen.h"
#include "receivables/billing_history.h"
#include "receivables/start.h"
#include "tests/support/harness.h"
#include "utility/traits.h"

namespace relk {
namespace {

namespace fs = std::filesystem;
using test::Harness;

// No program runs with this number (above the largest the system gives).
const std::string kDeadTemp = ".relk-2147483646-99.tmp";

// A program with RELK.SYS in its folder and the data path DATA\.
struct Installed : Harness {
  Installed() : Harness(CatMaintTraits()) {
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = "DATA\\";
    UseSettings(r);
    dir.Write("RELK.SYS", EncodeSystemRecord(r));
    fs::create_directories(dir.Path() / "DATA");
  }
};

TEST(Housekeeping, TemporaryFilesOfAnInterruptedSaveGoOnceTheFolderIsLocked) {
  Installed h;
  h.dir.Write("DATA/" + kDeadTemp, "half a TRANS.CAT");
  h.dir.Write(kDeadTemp, "half a RELK.SYS");  // beside RELK.SYS
  h.dir.Write("DATA/TRANS.CAT", "cats");
  h.dir.Write("DATA/.relk-notes.tmp", "the user's");
  h.dir.Write("DATA/KEEP.TMP", "the user's");

  DirectoryLock lock = LockDataFolder(h.ctx);
  EXPECT_FALSE(h.dir.Has("DATA/" + kDeadTemp));
  EXPECT_FALSE(h.dir.Has(kDeadTemp));
  EXPECT_EQ(h.dir.Read("DATA/TRANS.CAT"), "cats");
  EXPECT_EQ(h.dir.Read("DATA/.relk-notes.tmp"), "the user's");
  EXPECT_EQ(h.dir.Read("DATA/KEEP.TMP"), "the user's");
  EXPECT_EQ(h.dir.Read("RELK.SYS").size(), 386u);
  EXPECT_EQ(h.terminal.Bells(), 0);
}

TEST(Housekeeping, ALeftoverTransCopyGoesOrBecomesTheCategoryFile) {
  const std::string copy = "copy of the categories";
  const std::string notice = "TRANS.CAT was missing: the copy left by a reordering that did not";
  enum class Cat { kFile, kNone, kFolder };
  const struct {
    const char* what;
    Cat cat;
    bool copyIsFolder;
    bool copyStays;
    std::string catAfter;  // "" where TRANS.CAT is not a file afterwards
    bool noticed;
  } cases[] = {
      {"beside TRANS.CAT: stale, removed", Cat::kFile, false, false, "live", false},
      {"the only copy: renamed, with a notice", Cat::kNone, false, false, copy, true},
      {"a folder TRANS.CAT: both kept", Cat::kFolder, false, true, "", false},
      {"a folder TRANS.###: left alone", Cat::kFile, true, true, "live", false},
      {"a folder TRANS.### alone: left alone", Cat::kNone, true, true, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Installed h;
    if (c.copyIsFolder)
      fs::create_directories(h.dir.Path() / "DATA/TRANS.###/inside");
    else
      h.dir.Write("DATA/TRANS.###", copy);
    if (c.cat == Cat::kFile) h.dir.Write("DATA/TRANS.CAT", "live");
    if (c.cat == Cat::kFolder) fs::create_directories(h.dir.Path() / "DATA/TRANS.CAT/inside");
    if (c.noticed) h.terminal.Press(keys::kEscape);

    DirectoryLock lock = LockDataFolder(h.ctx);
    EXPECT_TRUE(h.terminal.ScriptDone());
    EXPECT_EQ(h.dir.Has("DATA/TRANS.###"), c.copyStays);
    if (c.copyStays && !c.copyIsFolder) {
      EXPECT_EQ(h.dir.Read("DATA/TRANS.###"), copy);
    }
    if (!c.catAfter.empty()) {
      EXPECT_EQ(h.dir.Read("DATA/TRANS.CAT"), c.catAfter);
    } else if (c.cat == Cat::kFolder) {
      EXPECT_TRUE(fs::exists(h.dir.Path() / "DATA/TRANS.CAT/inside"));
    } else {
      EXPECT_FALSE(h.dir.Has("DATA/TRANS.CAT"));
    }
    EXPECT_EQ(h.terminal.Bells(), c.noticed ? 1 : 0);
    EXPECT_EQ(h.Row(7).find(notice) != std::string::npos, c.noticed) << h.Dump();
    if (c.noticed) {
      EXPECT_EQ(TrimBlanks(h.Row(8)),
                "finish (TRANS.###) has been made the transaction category file.");
      EXPECT_EQ(h.At(8, CentreColumn(notice), 6), "finish");
      EXPECT_EQ(h.At(10, CentreColumn(notice), 19), "Key to CONTINUE ...");
      EXPECT_FALSE(h.ctx.escape);
    }
  }
}

TEST(Housekeeping, WithoutASystemFileATransCopyIsNotTouched) {
  Harness h(UtilityTraits());
  h.dir.Write("TRANS.###", "someone's");
  h.dir.Write(kDeadTemp, "half");
  DirectoryLock lock = LockDataFolder(h.ctx);
  EXPECT_EQ(h.dir.Read("TRANS.###"), "someone's");
  EXPECT_FALSE(h.dir.Has("TRANS.CAT"));
  EXPECT_FALSE(h.dir.Has(kDeadTemp));
}

// A billing stopped before its commit leaves its keep folder (NAME.BAK)
// empty: the receivables program's start removes it, and no other folder.
TEST(Housekeeping, AnEmptyKeepFolderOfNoBillingGoes) {
  auto history = [](const char* kind, const char* name) {
    HistoryEntry e;
    e.kind = std::string(kind) == "BILLED" ? HistoryKind::kBilled : HistoryKind::kVoided;
    e.date = "900315";
    e.name = name;
    e.written = "900315";
    return FormatHistoryLine(e) + "\r\n";
  };
  const struct {
    const char* what;
    const char* prefix;
    const char* folder;
    std::string inside;   // a file put in the folder ("" for none)
    std::string billing;  // BILLING.HST
    bool goes;
  } cases[] = {
      {"empty, no billing", "DATA\\", "MARCH.BAK", "", "", true},
      {"only a stale temporary", "DATA\\", "MARCH.BAK", kDeadTemp, "", true},
      {"named in lower case", "DATA\\", "march.bak", "", "", true},
      {"of a prefix with a name part", "DATA\\AR", "ARMARCH.BAK", "", "", true},
      {"a billing of the history", "DATA\\", "MARCH.BAK", "", history("BILLED", "MARCH"), false},
      {"a voided billing", "DATA\\", "MARCH.BAK", "", history("VOIDED", "MARCH"), false},
      {"kept files", "DATA\\", "MARCH.BAK", "KEPT.LST", "", false},
      {"not of the prefix", "DATA\\AR", "MARCH.BAK", "", "", false},
      {"a user's folder", "DATA\\", "NOTES", "", "", false},
      {"a name too long", "DATA\\", "LONGERTHAN8.BAK", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Installed h;
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = c.prefix;
    h.UseSettings(r);
    const fs::path dir = h.dir.Path() / "DATA" / c.folder;
    fs::create_directories(dir);
    if (!c.inside.empty()) h.dir.Write("DATA/" + std::string(c.folder) + "/" + c.inside, "x");
    if (!c.billing.empty())
      h.dir.Write("DATA/" + RemoveBlanks(c.prefix).substr(5) + "BILLING.HST", c.billing);
    ProgramLocks locks = LockDataAndSystemFolders(
        h.ctx, [&h](std::string_view folder) { return UnusedKeepFolder(h.ctx, folder); });
    EXPECT_EQ(fs::exists(dir), !c.goes);
  }
  // Another program removes no folder.
  Installed h;
  fs::create_directories(h.dir.Path() / "DATA/MARCH.BAK");
  DirectoryLock lock = LockDataFolder(h.ctx);
  EXPECT_TRUE(fs::exists(h.dir.Path() / "DATA/MARCH.BAK"));
}

// The picker meets a FIFO or a folder where a data file should be: it says
// so, waits for a key and asks again; nothing waits on the FIFO.
TEST(Picker, AFifoOrAFolderIsAFileThatCannotBeOpened) {
  for (bool fifo : {true, false}) {
    for (bool mayBeNew : {false, true}) {
      SCOPED_TRACE(std::string(fifo ? "FIFO" : "folder") + (mayBeNew ? ", may be new" : ""));
      Installed h;
      ::alarm(60);  // a wait on the FIFO ends the test program instead of hanging it
      fs::path p = h.dir.Path() / "DATA/X.TRN";
      if (fifo)
        ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0);
      else
        fs::create_directories(p / "inside");
      h.terminal.Type("X\r");
      EXPECT_THROW(PickDataFile(h.ctx, mayBeNew ? picks::MergeDestination() : picks::MergeSource()),
                   ScriptExhausted);
      ::alarm(0);
      EXPECT_EQ(TrimBlanks(h.Row(7)), "File Cannot Be Opened!  Key to CONTINUE ...") << h.Dump();
      EXPECT_EQ(TrimBlanks(h.Row(9)), "DATA\\X.TRN is not a regular file");
      EXPECT_EQ(h.terminal.Bells(), 1);
      EXPECT_EQ(fifo ? fs::is_fifo(p) : fs::exists(p / "inside"), true);
    }
  }
}

}  // namespace
}  // namespace relk
