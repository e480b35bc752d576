// Folders made and removed by host path (the kept files of a billing live in
// one): one that is there counts as made, one that is gone as removed, a
// file in the way and a folder that is not empty are refused.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace relk
