/*
 * Turns a data path prefix into a host folder, choosing the case by the prefix's last character.
 */
#include "common/data_folder.h"

#include <string>

namespace relk {

std::filesystem::path DataFolderOf(const FileSystem& fs, std::string_view prefix) {
  if (prefix.empty()) return fs.HostPath(".");
  char last = prefix.back();
  if (last == '\\' || last == '/') return fs.HostPath(prefix);
  // "C:" is looked up as "C:.".
  if (last == ':') return fs.HostPath(std::string(prefix) + ".");
  return fs.HostPath(prefix).parent_path();
}

}  // namespace relk
