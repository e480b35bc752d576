// DOS names on the host: drive letters through RELK_DRIVE_<letter>, the
// whole-file rewrite when its last step fails for real, entries that are not
// regular files (a FIFO, a folder, a device), refused at once by every open
// of a data file, and the temporary files of an interrupted save, cleared
// away.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/filesystem.h"
#include "tests/support/harness.h"

namespace relk {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { ::unsetenv(name_); }

 private:
  const char* name_;
};

TEST(DriveLetters, NameTheFolderOfTheirVariableOrTheInstallation) {
  TempDir install;
  TempDir drive;
  fs::create_directories(drive.Path() / "ACCOUNTS");
  drive.Write("ACCOUNTS/Trans.Cat", "categories");
  FileSystem files(install.Path());
  ScopedEnv d("RELK_DRIVE_D", drive.Path().string());

  struct Case {
    const char* name;
    fs::path host;
  } cases[] = {
      {"D:\\ACCOUNTS\\TRANS.CAT", drive.Path() / "ACCOUNTS" / "Trans.Cat"},  // case on disk
      {"d:ACCOUNTS/NEW.TRN", drive.Path() / "ACCOUNTS" / "NEW.TRN"},
      {"D:", drive.Path()},
      {"C:\\DATA\\X.TRN", install.Path() / "DATA" / "X.TRN"},  // RELK_DRIVE_C not set
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files.HostPath(c.name).lexically_normal(), c.host.lexically_normal()) << c.name;
  }
  EXPECT_EQ(files.ReadAll("D:\\ACCOUNTS\\TRANS.CAT"), "categories");
  ASSERT_TRUE(files.WriteAt("D:\\ACCOUNTS\\NEW.TRN", 0, "x"));
  EXPECT_EQ(drive.Read("ACCOUNTS/NEW.TRN"), "x");
  EXPECT_FALSE(fs::exists(install.Path() / "ACCOUNTS"));

  // An empty variable counts as not set.
  ScopedEnv e("RELK_DRIVE_E", "");
  EXPECT_EQ(files.HostPath("E:\\Y.TRN").lexically_normal(),
            (install.Path() / "Y.TRN").lexically_normal());
}

TEST(WholeFileRewrite, AFailedRenameRemovesTheTemporaryFileAndKeepsTheTarget) {
  TempDir dir;
  // A folder that is not empty cannot be renamed over: the rewrite fails at
  // its last step, after the temporary file was written and synced.
  fs::create_directories(dir.Path() / "TARGET" / "inner");
  dir.Write("TARGET/inner/keep", "kept");
  FileSystem files(dir.Path());
  EXPECT_FALSE(files.ReplaceWhole("TARGET", "new content"));
  EXPECT_NE(files.LastError().find("TARGET"), std::string::npos) << files.LastError();
  EXPECT_EQ(dir.Read("TARGET/inner/keep"), "kept");
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename(), "TARGET") << "left behind: " << entry.path();
  }
}

// Should an open wait on a FIFO after all, the test program is ended
// instead of hanging.
struct HangGuard {
  HangGuard() { ::alarm(60); }
  ~HangGuard() { ::alarm(0); }
};

enum class Kind {
  kFifo,
  kFolder,
  kDevice,  // a character device (made only where the test may make one)
  kLinkToFile,
  kLinkOutOfTheFolder,
  kLinkToFolder,
  kLinkToDevice,
  kDanglingLink,  // to a file that is not there (a write would make it)
};
constexpr Kind kKinds[] = {Kind::kFifo,
                           Kind::kFolder,
                           Kind::kDevice,
                           Kind::kLinkToFile,
                           Kind::kLinkOutOfTheFolder,
                           Kind::kLinkToFolder,
                           Kind::kLinkToDevice,
                           Kind::kDanglingLink};

bool IsLink(Kind kind) {
  return kind >= Kind::kLinkToFile;
}

// Puts an entry of the kind at DATA/<name>; a link out of the folder points
// to OUTSIDE/TARGET (written "kept"), a dangling one to OUTSIDE/GONE. False
// when the entry cannot be made here (a device without the rights).
bool MakeEntry(const test::TempDir& dir, const std::string& name, Kind kind) {
  fs::create_directories(dir.Path() / "DATA");
  fs::path p = dir.Path() / "DATA" / name;
  switch (kind) {
    case Kind::kFifo:
      return ::mkfifo(p.c_str(), 0666) == 0;
    case Kind::kFolder:
      fs::create_directories(p / "inside");
      return true;
    case Kind::kDevice:
      return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // as /dev/null
    case Kind::kLinkToFile:
      dir.Write("DATA/REAL.TRN", "kept");
      fs::create_symlink("REAL.TRN", p);
      return true;
    case Kind::kLinkOutOfTheFolder:
      dir.Write("OUTSIDE/TARGET", "kept");
      fs::create_symlink(dir.Path() / "OUTSIDE" / "TARGET", p);
      return true;
    case Kind::kLinkToFolder:
      fs::create_directories(dir.Path() / "OUTSIDE" / "inside");
      fs::create_directory_symlink(dir.Path() / "OUTSIDE", p);
      return true;
    case Kind::kLinkToDevice:
      fs::create_symlink("/dev/null", p);
      return true;
    case Kind::kDanglingLink:
      fs::create_directories(dir.Path() / "OUTSIDE");
      fs::create_symlink(dir.Path() / "OUTSIDE" / "GONE", p);
      return true;
  }
  return false;
}

// The entry is as made, and so is what a link points to.
bool StillThere(const test::TempDir& dir, const std::string& name, Kind kind) {
  const fs::path p = dir.Path() / "DATA" / name;
  fs::file_status st = fs::symlink_status(p);
  switch (kind) {
    case Kind::kFifo:
      return fs::is_fifo(st);
    case Kind::kFolder:
      return fs::is_directory(st) && fs::exists(p / "inside");
    case Kind::kDevice:
      return fs::is_character_file(st);
    case Kind::kLinkToFile:
      return fs::is_symlink(st) && dir.Read("DATA/REAL.TRN") == "kept";
    case Kind::kLinkOutOfTheFolder:
      return fs::is_symlink(st) && dir.Read("OUTSIDE/TARGET") == "kept";
    case Kind::kLinkToFolder:
      return fs::is_symlink(st) && fs::exists(dir.Path() / "OUTSIDE" / "inside") &&
             std::distance(fs::directory_iterator(dir.Path() / "OUTSIDE"),
                           fs::directory_iterator()) == 1;
    case Kind::kLinkToDevice:
      return fs::is_symlink(st) && fs::is_character_file(fs::status(p));
    case Kind::kDanglingLink:
      return fs::is_symlink(st) && !dir.Has("OUTSIDE/GONE");
  }
  return false;
}

TEST(FileSystem, EntriesThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  HangGuard guard;
  const std::string name = "DATA\\X.TRN";
  const struct {
    const char* what;
    std::function<bool(FileSystem&)> op;
  } ops[] = {
      {"Exists", [&](FileSystem& f) { return f.Exists(name); }},
      {"Length", [&](FileSystem& f) { return f.Length(name).has_value(); }},
      {"LengthForAppend", [&](FileSystem& f) { return f.LengthForAppend(name).has_value(); }},
      {"ReadAt", [&](FileSystem& f) { return f.ReadAt(name, 0, 117).has_value(); }},
      {"ReadAll", [&](FileSystem& f) { return f.ReadAll(name).has_value(); }},
      {"WriteAt", [&](FileSystem& f) { return f.WriteAt(name, 0, "record"); }},
      {"Append", [&](FileSystem& f) { return f.Append(name, "record"); }},
      {"ReplaceWhole", [&](FileSystem& f) { return f.ReplaceWhole(name, "whole"); }},
      {"ReplaceCopy", [&](FileSystem& f) { return f.ReplaceCopy(name, "whole"); }},
      {"Sync", [&](FileSystem& f) { return f.Sync(name); }},
      {"NotRegularFile", [&](FileSystem& f) { return !f.NotRegularFile(name); }},
  };
  for (Kind kind : kKinds) {
    test::TempDir dir;
    if (!MakeEntry(dir, "X.TRN", kind)) continue;  // no device without the rights
    const size_t entries = static_cast<size_t>(
        std::distance(fs::directory_iterator(dir.Path() / "DATA"), fs::directory_iterator()));
    FileSystem files(dir.Path());
    for (const auto& op : ops) {
      SCOPED_TRACE(std::string(op.what) + " on kind " + std::to_string(static_cast<int>(kind)));
      EXPECT_FALSE(op.op(files));
      EXPECT_EQ(files.LastError(),
                IsLink(kind)
                    ? "DATA\\X.TRN is a link: the data folder must hold the files themselves"
                    : "DATA\\X.TRN is not a regular file");
      EXPECT_TRUE(StillThere(dir, "X.TRN", kind));
    }
    // Nothing was left beside it.
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(dir.Path() / "DATA"),
                                                fs::directory_iterator())),
              entries);
  }
}

TEST(FileSystem, TellsAnEntryThatIsNotARegularFile) {
  test::TempDir dir;
  MakeEntry(dir, "F.TRN", Kind::kFifo);
  MakeEntry(dir, "D.TRN", Kind::kFolder);
  dir.Write("DATA/R.TRN", "r");
  fs::create_symlink("R.TRN", dir.Path() / "DATA/L.TRN");
  FileSystem files(dir.Path());
  EXPECT_TRUE(files.NotRegularFile("DATA\\F.TRN"));
  EXPECT_EQ(files.LastError(), "DATA\\F.TRN is not a regular file");
  EXPECT_TRUE(files.NotRegularFile("data\\d.trn"));
  EXPECT_FALSE(files.NotRegularFile("DATA\\R.TRN"));
  EXPECT_TRUE(files.NotRegularFile("DATA\\l.trn"));  // even a link to a file of the folder
  EXPECT_EQ(files.LastError(),
            "DATA\\l.trn is a link: the data folder must hold the files themselves");
  EXPECT_TRUE(files.Present("DATA\\L.TRN"));
  EXPECT_FALSE(files.NotRegularFile("DATA\\NONE.TRN"));
  // Regular files open as before.
  EXPECT_EQ(files.ReadAll("DATA\\R.TRN"), "r");
  EXPECT_TRUE(files.Append("DATA\\NEW.TRN", "n"));
  EXPECT_EQ(dir.Read("DATA/NEW.TRN"), "n");
}

TEST(FileSystem, ADataFolderThatIsALinkWorksAsTheFolder) {
  test::TempDir dir;
  test::TempDir elsewhere;
  elsewhere.Write("ACCOUNTS/X.TRN", "0123456789");
  fs::create_directory_symlink(elsewhere.Path() / "ACCOUNTS", dir.Path() / "DATA");
  FileSystem files(dir.Path());
  const std::string name = "DATA\\X.TRN";
  EXPECT_TRUE(files.Exists(name));
  EXPECT_FALSE(files.NotRegularFile(name));
  EXPECT_EQ(files.Length(name), 10u);
  EXPECT_EQ(files.ReadAt(name, 2, 3), "234");
  EXPECT_TRUE(files.WriteAt(name, 0, "ab"));
  EXPECT_TRUE(files.Append(name, "c"));
  EXPECT_TRUE(files.Sync(name));
  EXPECT_EQ(elsewhere.Read("ACCOUNTS/X.TRN"), "ab23456789c");
  EXPECT_TRUE(files.ReplaceWhole(name, "whole"));
  EXPECT_TRUE(files.ReplaceCopy("DATA\\Y.TRN", "copy"));
  EXPECT_EQ(elsewhere.Read("ACCOUNTS/X.TRN"), "whole");
  EXPECT_EQ(elsewhere.Read("ACCOUNTS/Y.TRN"), "copy");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "DATA"));
}

// The syncs of the system answer with the errno given, for files and for
// folders (0: the real sync).
class SyncAnswers : public FileSystem {
 public:
  SyncAnswers(fs::path root, int fileErr, int folderErr)
      : FileSystem(std::move(root)), fileErr_(fileErr), folderErr_(folderErr) {}

 protected:
  int SyncDescriptor(int fd) const override {
    struct stat st {};
    const int err = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? folderErr_ : fileErr_;
    if (err == 0) return FileSystem::SyncDescriptor(fd);
    errno = err;
    return -1;
  }

 private:
  int fileErr_;
  int folderErr_;
};

TEST(FileSystem, EveryWriteIsSyncedAndAFailedSyncIsAFailedWrite) {
  const std::string name = "DATA\\X.TRN";
  const struct {
    const char* what;
    std::function<bool(FileSystem&)> op;
    const char* after;  // the file after a failed sync
  } ops[] = {
      {"WriteAt", [&](FileSystem& f) { return f.WriteAt(name, 3, "new"); }, "oldnew"},
      {"Append", [&](FileSystem& f) { return f.Append(name, "new"); }, "oldnew"},
      {"ReplaceWhole", [&](FileSystem& f) { return f.ReplaceWhole(name, "new"); }, "old"},
      {"Sync", [&](FileSystem& f) { return f.Sync(name); }, "old"},
  };
  for (const auto& op : ops) {
    SCOPED_TRACE(op.what);
    test::TempDir dir;
    dir.Write("DATA/X.TRN", "old");
    SyncAnswers files(dir.Path(), EIO, 0);
    EXPECT_FALSE(op.op(files));
    EXPECT_EQ(files.LastError(), "DATA\\X.TRN: Input/output error");
    EXPECT_FALSE(files.LastFailureChangedFile());
    EXPECT_EQ(dir.Read("DATA/X.TRN"), op.after);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "DATA"), fs::directory_iterator()),
              1);
  }
}

TEST(FileSystem, AWholeFileRewriteTellsAFolderSyncThatFailedAfterTheRename) {
  const struct {
    int folderErr;
    bool ok;
  } cases[] = {
      {EIO, false},
      {ENOSPC, false},
      {EINVAL, true},  // the file system syncs no folders: done
      {ENOTSUP, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folderErr);
    test::TempDir dir;
    dir.Write("DATA/X.TRN", "old");
    SyncAnswers files(dir.Path(), 0, c.folderErr);
    EXPECT_EQ(files.ReplaceWhole("DATA\\X.TRN", "new"), c.ok);
    EXPECT_EQ(dir.Read("DATA/X.TRN"), "new");  // in place either way
    if (!c.ok) {
      EXPECT_EQ(files.LastError(), std::string("DATA\\X.TRN: ") + std::strerror(c.folderErr));
      EXPECT_TRUE(files.LastFailureChangedFile());
      EXPECT_FALSE(files.ReadAll("DATA\\NONE.TRN"));  // the next failure changed nothing
      EXPECT_FALSE(files.LastFailureChangedFile());
    }
    // The copy of a derived file forces nothing to disk.
    EXPECT_TRUE(files.ReplaceCopy("DATA\\Y.TRN", "copy"));
  }
}

TEST(FileSystem, StaleTemporaryFilesOfASaveAreRemovedAndNothingElse) {
  test::TempDir dir;
  // No program runs with this number (above the largest the system gives).
  const std::string dead = "2147483646";
  const std::string alive = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".relk-" + dead + "-12345.tmp", true},
      {".relk-" + dead + "-0.tmp", true},
      {".relk-" + self + "-77.tmp", true},        // this program is in no save now
      {".relk-" + alive + "-12345.tmp", false},   // another program's save
      {".relk-commit-" + dead + "-9.tmp", true},  // an update cut short before its journal
      {".relk-commit-" + alive + "-9.tmp", false},
      {".relk-commit-x-9.tmp", false},
      {".relk-" + dead + "-12345.tmp.bak", false},
      {".relk-" + dead + ".tmp", false},
      {".relk-x-1.tmp", false},
      {".relk-" + dead + "-1-2.tmp", false},
      {"relk-" + dead + "-1.tmp", false},
      {".RELK-" + dead + "-1.TMP", false},
      {"NOTES.TMP", false},
      {"TRANS.CAT", false},
  };
  for (const auto& c : cases) dir.Write(c.name, "x");
  // Not regular files: a folder and a link of the pattern stay.
  fs::create_directories(dir.Path() / (".relk-" + dead + "-5.tmp") / "inside");
  fs::create_symlink("TRANS.CAT", dir.Path() / (".relk-" + dead + "-6.tmp"));

  FileSystem files(dir.Path());
  EXPECT_EQ(files.RemoveStaleTemporaries(dir.Path()), 4);
  for (const auto& c : cases) EXPECT_EQ(dir.Has(c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(dir.Path() / (".relk-" + dead + "-5.tmp") / "inside"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / (".relk-" + dead + "-6.tmp")));
  EXPECT_EQ(files.RemoveStaleTemporaries(dir.Path() / "NOSUCH"), 0);

  // One folder down too, when asked, and never through a link.
  fs::create_directories(dir.Path() / "MAR90.BAK" / "DEEPER");
  TempDir elsewhere;
  const std::string temp = ".relk-commit-" + dead + "-3.tmp";
  for (const char* folder : {"MAR90.BAK/", "MAR90.BAK/DEEPER/"}) dir.Write(folder + temp, "x");
  dir.Write("MAR90.BAK/CUSTOMER.MAS", "kept");
  elsewhere.Write(temp, "x");
  fs::create_directory_symlink(elsewhere.Path(), dir.Path() / "LINKED");
  EXPECT_EQ(files.RemoveStaleTemporaries(dir.Path()), 0);
  EXPECT_EQ(files.RemoveStaleTemporariesBelow(dir.Path()), 1);
  EXPECT_FALSE(dir.Has("MAR90.BAK/" + temp));
  EXPECT_TRUE(dir.Has("MAR90.BAK/DEEPER/" + temp));
  EXPECT_TRUE(elsewhere.Has(temp));
  EXPECT_EQ(dir.Read("MAR90.BAK/CUSTOMER.MAS"), "kept");
}

}  // namespace
}  // namespace relk
