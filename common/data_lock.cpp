#include "common/data_lock.h"

#include "common/screen.h"

namespace relk {

std::filesystem::path DataFolderOf(const FileSystem& fs, std::string_view prefix) {
  if (prefix.empty()) return fs.HostPath(".");
  char last = prefix.back();
  if (last == '\\' || last == '/') return fs.HostPath(prefix);
  if (last == ':') return fs.HostPath(std::string(prefix) + ".");
  return fs.HostPath(prefix).parent_path();
}

DirectoryLock LockDataFolder(Context& ctx) {
  std::optional<DirectoryLock> lock =
      DirectoryLock::Acquire(DataFolderOf(ctx.fs, ctx.settings.dataPrefix));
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

}  // namespace relk
