// The length and modification time of a host file, as the void of a billing
// uses them to tell a file written since.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/filesystem.h"
#include "tests/support/harness.h"

namespace relk::test {
namespace {

TEST(FileStamp, LengthAndTimeOfAFileOrFolderAndNoneForAMissingOne) {
  TempDir dir;
  FileSystem fs(dir.Path());
  dir.Write("A.TRN", std::string(234, ' '));
  const auto path = dir.Path() / "A.TRN";
  const auto time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(path, time);

  std::optional<FileStamp> s = fs.HostFileStamp(path);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->length, 234u);
  std::filesystem::last_write_time(path, time + std::chrono::milliseconds(3));
  std::optional<FileStamp> later = fs.HostFileStamp(path);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->modifiedNs - s->modifiedNs, 3000000);
  EXPECT_EQ(later->length, s->length);

  EXPECT_TRUE(fs.HostFileStamp(dir.Path()));
  EXPECT_FALSE(fs.HostFileStamp(dir.Path() / "NONE.TRN"));
  EXPECT_FALSE(fs.LastError().empty());
}

}  // namespace
}  // namespace relk::test
