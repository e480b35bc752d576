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

}  // namespace

std::filesystem::path DataFolderOf(const FileSystem& fs, std::string_view prefix) {
  if (prefix.empty()) return fs.HostPath(".");
  char last = prefix.back();
  if (last == '\\' || last == '/') return fs.HostPath(prefix);
  if (last == ':') return fs.HostPath(std::string(prefix) + ".");
  return fs.HostPath(prefix).parent_path();
}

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

void AfterLockHousekeeping(Context& ctx, const std::filesystem::path& dataFolder) {
  // An interrupted commit of several files is finished or rolled back here,
  // first of all: it may still need the temporary files cleared below.
  FinishInterruptedUpdate(ctx, dataFolder);
  // The folders of a billing's kept copies hold the temporaries of their
  // own files, so the folders inside the data folder are cleared too.
  ctx.fs.RemoveStaleTemporariesBelow(dataFolder);
  // RELK.SYS lives in the current folder, which need not be the data folder.
  ctx.fs.RemoveStaleTemporaries(ctx.fs.HostPath(kSystemFileName).parent_path());
  // Without RELK.SYS there is no installation here yet, and no copy of ours.
  if (ctx.fs.Exists(kSystemFileName)) SettleReorderCopy(ctx);
}

DirectoryLock LockDataFolder(Context& ctx) {
  const std::filesystem::path folder = DataFolderOf(ctx.fs, ctx.settings.dataPrefix);
  std::optional<DirectoryLock> lock = DirectoryLock::Acquire(folder);
  if (lock) {
    AfterLockHousekeeping(ctx, folder);
    return std::move(*lock);
  }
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

}  // namespace relk
