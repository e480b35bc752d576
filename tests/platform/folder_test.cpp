// Folders made and removed by host path (the kept files of a billing live in
// one): one that is there counts as made, one that is gone as removed, a
// file or a link in the way and a folder that is not empty are refused; and
// folder syncs, which a file system may refuse as unsupported.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/filesystem.h"
#include "tests/support/harness.h"

namespace relk {
namespace {

TEST(HostFolders, MadeAndRemoved) {
  test::TempDir dir;
  FileSystem fs(dir.Path());
  const std::filesystem::path folder = dir.Path() / "JUNE.BAK";
  EXPECT_TRUE(fs.CreateHostFolder(folder));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(fs.CreateHostFolder(folder));  // there already

  dir.Write("JUNE.BAK/KEPT.LST", "x");
  EXPECT_FALSE(fs.RemoveHostFolder(folder));  // not empty
  EXPECT_NE(fs.LastError().find("JUNE.BAK"), std::string::npos);
  std::filesystem::remove(folder / "KEPT.LST");
  EXPECT_TRUE(fs.RemoveHostFolder(folder));
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(fs.RemoveHostFolder(folder));  // gone already

  dir.Write("MAY.BAK", "a file");
  EXPECT_FALSE(fs.CreateHostFolder(dir.Path() / "MAY.BAK"));
  EXPECT_FALSE(fs.CreateHostFolder(dir.Path() / "NO" / "SUCH"));  // no parent
}

TEST(HostFolders, ALinkInPlaceOfTheFolderIsNotMade) {
  test::TempDir dir;
  test::TempDir elsewhere;
  FileSystem fs(dir.Path());
  std::filesystem::create_directory_symlink(elsewhere.Path(), dir.Path() / "JULY.BAK");
  std::filesystem::create_symlink(elsewhere.Path() / "GONE", dir.Path() / "AUG.BAK");
  for (const char* name : {"JULY.BAK", "AUG.BAK"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(fs.CreateHostFolder(dir.Path() / name));
    EXPECT_EQ(fs.LastError(),
              std::string(name) + " is a link: the data folder must hold the files themselves");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / name));
  }
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
}

// The folder sync of the system answers with the errno given.
class FolderSyncAnswers : public FileSystem {
 public:
  FolderSyncAnswers(std::filesystem::path root, int err) : FileSystem(std::move(root)), err_(err) {}

 protected:
  int SyncDescriptor(int) const override {
    errno = err_;
    return -1;
  }

 private:
  int err_;
};

TEST(HostFolders, AFolderSyncRefusedAsUnsupportedCountsAsDone) {
  const struct {
    int err;
    bool done;
  } cases[] = {
      {EINVAL, true},  // the folder cannot be synced on this file system
      {ENOTSUP, true}, {EIO, false}, {ENOSPC, false}, {EROFS, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    test::TempDir dir;
    FolderSyncAnswers fs(dir.Path(), c.err);
    EXPECT_EQ(fs.SyncHostFolder(dir.Path()), c.done);
    if (!c.done) {
      EXPECT_EQ(fs.LastError(), dir.Path().string() + ": " + std::strerror(c.err));
    }
  }
  // A folder that cannot be opened is never synced.
  test::TempDir dir;
  FolderSyncAnswers fs(dir.Path(), EINVAL);
  EXPECT_FALSE(fs.SyncHostFolder(dir.Path() / "NOSUCH"));
}

}  // namespace
}  // namespace relk
