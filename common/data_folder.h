// The folder that holds the data files of a data path prefix.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/filesystem.h"

namespace relk {

// The folder the prefix names, its parent when the prefix ends in a name
// part (DATA puts files named DATAxxx next to it), the installation folder
// when empty.
std::filesystem::path DataFolderOf(const FileSystem& fs, std::string_view prefix);

}  // namespace relk
