#include "common/data_lock.h"

#include "common/commit.h"
#include "common/screen.h"

namespace relk {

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

DirectoryLock LockDataFolder(Context& ctx) {
  const std::filesystem::path folder = DataFolderOf(ctx.fs, ctx.settings.dataPrefix);
  std::optional<DirectoryLock> lock = DirectoryLock::Acquire(folder);
  if (lock) {
    FinishInterruptedUpdate(ctx, folder);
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
