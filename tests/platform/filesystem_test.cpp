// DOS names on the host: drive letters through RELK_DRIVE_<letter>, and the
// whole-file rewrite when its last step fails for real.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

}  // namespace
}  // namespace relk
