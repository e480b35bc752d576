// The power cut model of the tests (tests/support/power_cut_filesystem.h):
// what a cut keeps of the steps before it, with nothing unsynced kept, and
// the runs that keep a seeded part of it.
#include "tests/support/power_cut_filesystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "tests/support/harness.h"

namespace relk::test {
namespace {

namespace fs = std::filesystem;

// The files below the folder, by name, with their content.
std::map<std::string, std::string> Files(const TempDir& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
    if (e.is_regular_file())
      out[fs::relative(e.path(), dir.Path()).string()] =
          dir.Read(fs::relative(e.path(), dir.Path()).string());
  return out;
}

TEST(PowerCutModel, OnlyWhatWasSyncedSurvives) {
  using Steps = std::function<void(FileSystem&, const fs::path&)>;
  struct Case {
    const char* what;
    Steps steps;
    std::map<std::string, std::string> left;
  };
  const Case cases[] = {
      {"a new file, folder not synced",
       [](FileSystem& f, const fs::path& d) { EXPECT_TRUE(f.WriteNewHostFile(d / "NEW", "n")); },
       {{"OLD", "old"}}},
      {"a new file and its folder synced",
       [](FileSystem& f, const fs::path& d) {
         EXPECT_TRUE(f.WriteNewHostFile(d / "NEW", "n"));
         EXPECT_TRUE(f.SyncHostFolder(d));
       },
       {{"OLD", "old"}, {"NEW", "n"}}},
      {"a rename, folder not synced",
       [](FileSystem& f, const fs::path& d) { EXPECT_TRUE(f.RenameHostFile(d / "OLD", d / "R")); },
       {{"OLD", "old"}}},
      {"a removal and its folder synced",
       [](FileSystem& f, const fs::path& d) {
         EXPECT_TRUE(f.RemoveHostFile(d / "OLD"));
         EXPECT_TRUE(f.SyncHostFolder(d));
       },
       {}},
      {"a write in place, synced as it is written",
       [](FileSystem& f, const fs::path&) { EXPECT_TRUE(f.WriteAt("OLD", 0, "NEW")); },
       {{"OLD", "NEW"}}},
      {"a write in place, synced",
       [](FileSystem& f, const fs::path&) {
         EXPECT_TRUE(f.Append("OLD", "er"));
         EXPECT_TRUE(f.Sync("OLD"));
       },
       {{"OLD", "older"}}},
      {"a whole-file rewrite",
       [](FileSystem& f, const fs::path&) { EXPECT_TRUE(f.ReplaceWhole("OLD", "new")); },
       {{"OLD", "new"}}},
      {"a copy rewritten, never synced",
       [](FileSystem& f, const fs::path&) { EXPECT_TRUE(f.ReplaceCopy("OLD", "new")); },
       {{"OLD", "old"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("OLD", "old");
    PowerCutFileSystem f(dir.Path(), 0);
    c.steps(f, dir.Path());
    f.PowerCut(CutMode::kDropPending);
    EXPECT_EQ(Files(dir), c.left);
  }
}

// A file whose name was made durable before its content was synced comes
// back empty.
TEST(PowerCutModel, ANameSyncedBeforeItsContentComesBackEmpty) {
  TempDir dir;
  {
    PowerCutFileSystem f(dir.Path(), 0);
    // A derived copy is written without a sync of its own; the folder's
    // sync then makes its name durable.
    ASSERT_TRUE(f.ReplaceCopy("LOG", "entry"));
    ASSERT_TRUE(f.SyncHostFolder(dir.Path()));
    f.PowerCut(CutMode::kDropPending);
  }
  EXPECT_EQ(Files(dir), (std::map<std::string, std::string>{{"LOG", ""}}));
}

// The step given is not carried out; each seed keeps its own part of the
// unsynced changes, the same each time, and a rename in one folder is kept
// or lost whole.
TEST(PowerCutModel, TheCutStepAndTheSeededRuns) {
  auto run = [](uint32_t seed, int cutAt) {
    TempDir dir;
    for (const char* n : {"A", "B", "C", "D"}) dir.Write(n, "old");
    {
      PowerCutFileSystem f(dir.Path(), cutAt);
      try {
        for (const char* n : {"A", "B", "C", "D"}) {
          EXPECT_TRUE(f.WriteNewHostFile(dir.Path() / (std::string(n) + ".T"), "new"));
          EXPECT_TRUE(f.RenameHostFile(dir.Path() / (std::string(n) + ".T"), dir.Path() / n));
        }
      } catch (const Killed&) {
      }
      f.PowerCut(CutMode::kKeepSomePending, seed);
    }
    return Files(dir);
  };
  std::set<std::map<std::string, std::string>> seen;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    auto left = run(seed, 0);
    EXPECT_EQ(left, run(seed, 0)) << seed;
    EXPECT_EQ(left.size(), 4u) << "a rename kept in part";
    seen.insert(left);
  }
  EXPECT_GT(seen.size(), 1u);
  // Cut before the third step (the second write): B is never renamed.
  for (uint32_t seed = 1; seed <= 8; ++seed) EXPECT_EQ(run(seed, 3).at("B"), "old");
}

}  // namespace
}  // namespace relk::test
