/*
 * Tests whether the folder that DataFolderOf derives from a prefix is present; the start-up
 * message and the final verdict after creating folders both rest on that one test.
 */
#include "common/missing_data_folder.h"

#include <filesystem>
#include <vector>

#include "common/data_folder.h"
#include "common/screen.h"

namespace relk {

bool DataFolderExists(const FileSystem& fs, std::string_view prefix) {
  return fs.HostFolderPresent(DataFolderOf(fs, prefix));
}

std::string MissingDataFolderText(std::string_view prefix) {
  return "The data folder " + std::string(prefix) + " (line 8 of the system file) does not exist";
}

bool ToldMissingDataFolder(Context& ctx) {
  if (DataFolderExists(ctx.fs, ctx.settings.dataPrefix)) return false;
  StartScreen(ctx, ctx.colours.heading);
  Bell(ctx);
  const std::string text = MissingDataFolderText(ctx.settings.dataPrefix);
  // A text wider than the screen starts at column 1 and is cut to kCols.
  ctx.con.PrintAt(7, CentreColumn(text) < 1 ? 1 : CentreColumn(text), text.substr(0, kCols));
  const std::string next = "Key to CONTINUE ...";
  ctx.con.PrintAt(9, CentreColumn(next), next);
  WaitKey(ctx);
  ctx.escape = false;
  return true;
}

bool MakeDataFolder(FileSystem& fs, std::string_view prefix) {
  std::filesystem::path folder = DataFolderOf(fs, prefix).lexically_normal();
  // A trailing separator leaves an empty last part: "data/x/" becomes "data/x", so the folder is
  // not listed twice.
  if (!folder.has_filename()) folder = folder.parent_path();
  // The folders to make, the innermost first.
  std::vector<std::filesystem::path> missing;
  // An unknown answer counts as present and ends the climb.
  for (std::filesystem::path p = folder; !p.empty() && !fs.HostEntryPresent(p).value_or(true);
       p = p.parent_path()) {
    missing.push_back(p);
    // A root is its own parent, so the climb would never end without this.
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (!fs.CreateHostFolder(*it)) return false;
  return DataFolderExists(fs, prefix);
}

}  // namespace relk
