// The data folder that line 8 of the system file names, when it is not
// there: the test every program makes at its start, its message, and the
// making of the folder that system file maintenance offers.
#pragma once

#include <string>
#include <string_view>

#include "common/context.h"
#include "common/data_folder.h"

namespace relk {

// Does the folder that holds the data files of the prefix exist? (A prefix
// that ends in a name part puts its files in the folder above.)
bool DataFolderExists(const FileSystem& fs, std::string_view prefix);

// "The data folder <path> (line 8 of the system file) does not exist".
std::string MissingDataFolderText(std::string_view prefix);

// At a program's start: when the folder of ctx.settings.dataPrefix is not
// there, the message on a cleared screen with the bell and a key; true
// then (the caller ends or hands back), false when the folder is there.
bool ToldMissingDataFolder(Context& ctx);

// Makes the folder of the prefix and every folder above it that is
// missing, through the platform layer. false (LastError() says why) when
// one cannot be made.
bool MakeDataFolder(FileSystem& fs, std::string_view prefix);

}  // namespace relk
