// The length and modification time of a host file or folder: enough to tell
// that a file has been written since it was last looked at, without reading
// it.
#pragma once

#include <cstdint>

namespace relk {

struct FileStamp {
  uint64_t length = 0;
  int64_t modifiedNs = 0;  // modification time, nanoseconds since 1970
  bool operator==(const FileStamp&) const = default;
};

}  // namespace relk
