#include "common/data_lock.h"

#include <string>
#include <vector>

#include "common/commit.h"
#include "common/screen.h"
#include "common/transcat_file.h"

namespace relk {
namespace {

// The reordering of the categories writes TRANS.### in full and then
// renames it over TRANS.CAT. Earlier versions of the system deleted
// TRANS.CAT before the rename, so an installation carried over from them
// can hold TRANS.### as the only copy of the categories.
void SettleReorderCopy(Context& ctx) {
  const std::string copy = ctx.settings.DataFile("TRANS.###");
  const std::string cat = ctx.settings.DataFile(kTransCatFileName);
  // Only a regular file is the system's copy; anything else is left alone.
  if (!ctx.fs.Present(copy) || ctx.fs.NotRegularFile(copy)) return;
  if (ctx.fs.Present(cat)) {
    // Beside a TRANS.CAT the copy is stale. Beside something that is not a
    // file, the copy is kept: it may be all there is.
    if (!ctx.fs.NotRegularFile(cat)) ctx.fs.Remove(copy);
    return;
  }
  const bool renamed = ctx.fs.Rename(copy, cat);
  StartScreen(ctx, ctx.colours.heading);
  std::vector<std::string> lines;
  if (renamed) {
    lines = {"TRANS.CAT was missing: the copy left by a reordering that did not",
             "finish (TRANS.###) has been made the transaction category file.", "",
             "Key to CONTINUE ..."};
  } else {
    lines = {"TRANS.CAT is missing and the copy left by a reordering that did not",
             "finish (TRANS.###) could not be renamed to TRANS.CAT; it is kept.", "",
             "Key to CONTINUE ..."};
  }
  int row = 7;
  for (const std::string& line : lines) ctx.con.PrintAt(row++, CentreColumn(lines[0]), line);
  Bell(ctx);
  WaitKey(ctx);
  ctx.escape = false;
}

// The lock on a folder; when another program holds it: a message, a key,
// and the program ends without touching any file.
DirectoryLock TakeLock(Context& ctx, const std::filesystem::path& folder) {
  std::optional<DirectoryLock> lock = DirectoryLock::Acquire(folder);
  if (lock) return std::move(*lock);
  StartScreen(ctx, ctx.colours.heading);
  const char* lines[] = {
      "Another program of the system is using the data folder.",
      "Only one program at a time may work with the data files.",
      "",
      "Key to CONTINUE ...",
  };
  int row = 7;
  for (const char* line : lines) {
    ctx.con.PrintAt(row++, CentreColumn(lines[0]), line);
  }
  Bell(ctx);
  WaitKey(ctx);
  throw ProgramExit{1, ""};
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
  return std::filesystem::absolute(a).lexically_normal() ==
         std::filesystem::absolute(b).lexically_normal();
}

// The empty folders directly in the data folder that the program's check
// names: a folder that holds anything is never removed (rmdir refuses it).
void RemoveUnusedFolders(FileSystem& fs, const std::filesystem::path& dataFolder,
                         const UnusedFolderCheck& unused) {
  for (const std::filesystem::path& dir : fs.EmptyHostFoldersIn(dataFolder))
    if (unused(dir.filename().string())) (void)fs.RemoveHostFolder(dir);
}

}  // namespace

void FinishInterruptedUpdate(Context& ctx, const std::filesystem::path& folder) {
  RecoveryResult r = RecoverInterruptedCommit(ctx.fs, folder);
  if (r.outcome == RecoveryOutcome::kFinished) {
    // The update may have changed RELK.SYS: the settings in memory are the
    // ones it wrote.
    if (ctx.fs.Exists(kSystemFileName)) LoadSystemFile(ctx);
    return;
  }
  if (r.outcome != RecoveryOutcome::kFailed) return;
  StartScreen(ctx, ctx.colours.heading);
  // The cause names paths: the message is wrapped to the screen's width.
  const std::string text = "An interrupted update could not be completed: " + r.error;
  constexpr size_t kWidth = 76;
  int row = 7;
  for (size_t pos = 0; pos < text.size() && row < 22; pos += kWidth)
    ctx.con.PrintAt(row++, 3, text.substr(pos, kWidth));
  ctx.con.PrintAt(row + 1, 3, "Key to CONTINUE ...");
  Bell(ctx);
  WaitKey(ctx);
  throw ProgramExit{1, ""};
}

void AfterLockHousekeeping(Context& ctx, const std::filesystem::path& dataFolder,
                           const UnusedFolderCheck& unusedFolder) {
  // An interrupted commit of several files is finished or rolled back here,
  // first of all: it may still need the temporary files cleared below.
  FinishInterruptedUpdate(ctx, dataFolder);
  // RELK.SYS lives in the current folder, which need not be the data folder.
  const std::filesystem::path systemFolder = ctx.fs.HostPath(kSystemFileName).parent_path();
  // A note of an unfinished update of another data folder that shares
  // RELK.SYS: the temporary files of that update are not stale.
  const bool dataClaimed = CommitNotesIn(ctx.fs, dataFolder).pending;
  const bool systemClaimed = SameFolder(systemFolder, dataFolder)
                                 ? dataClaimed
                                 : CommitNotesIn(ctx.fs, systemFolder).pending;
  if (!dataClaimed) {
    // The folders of a billing's kept copies hold the temporaries of their
    // own files, so the folders inside the data folder are cleared too.
    ctx.fs.RemoveStaleTemporariesBelow(dataFolder);
    if (unusedFolder) RemoveUnusedFolders(ctx.fs, dataFolder, unusedFolder);
  }
  if (!systemClaimed) ctx.fs.RemoveStaleTemporaries(systemFolder);
  // Without RELK.SYS there is no installation here yet, and no copy of ours.
  if (ctx.fs.Exists(kSystemFileName)) SettleReorderCopy(ctx);
}

DirectoryLock LockDataFolder(Context& ctx) {
  const std::filesystem::path folder = DataFolderOf(ctx.fs, ctx.settings.dataPrefix);
  DirectoryLock lock = TakeLock(ctx, folder);
  AfterLockHousekeeping(ctx, folder);
  return lock;
}

ProgramLocks LockDataAndSystemFolders(Context& ctx, const UnusedFolderCheck& unusedFolder) {
  const std::filesystem::path folder = DataFolderOf(ctx.fs, ctx.settings.dataPrefix);
  const std::filesystem::path systemFolder = ctx.fs.HostPath(kSystemFileName).parent_path();
  ProgramLocks locks{TakeLock(ctx, folder), std::nullopt};
  // A second lock on the same folder would be refused by the first.
  if (!SameFolder(systemFolder, folder)) locks.system = TakeLock(ctx, systemFolder);
  AfterLockHousekeeping(ctx, folder, unusedFolder);
  return locks;
}

}  // namespace relk
