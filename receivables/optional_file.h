// A file of the installation that may not be there, read whole: the posting
// log, the billing history, the year-to-date summary, the files a billing
// keeps copies of.
#pragma once

#include <string>

#include "platform/filesystem.h"

namespace relk {

struct OptionalFile {
  bool present = false;  // the file is there
  std::string bytes;     // its contents, when it is there
  std::string error;     // "<name> cannot be read": there, but not readable
  bool ok() const { return error.empty(); }
};

// A missing file is no error: present is false and bytes are empty.
OptionalFile ReadIfPresent(const FileSystem& fs, const std::string& name);

}  // namespace relk
