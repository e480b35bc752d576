/*
 * Reads a whole file that may be absent, keeping a missing file apart from one that is there but
 * unreadable.
 */
#include "receivables/optional_file.h"

#include <optional>
#include <utility>

namespace relk {

OptionalFile ReadIfPresent(const FileSystem& fs, const std::string& name) {
  OptionalFile f;
  f.present = fs.Present(name);
  if (!f.present) return f;
  std::optional<std::string> bytes = fs.ReadAll(name);
  if (!bytes) {
    f.error = name + " cannot be read";
    return f;
  }
  f.bytes = std::move(*bytes);
  return f;
}

}  // namespace relk
