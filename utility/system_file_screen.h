// System file maintenance: the settings of RELK.SYS on two pages of
// numbered lines, each with its own editor and rule; finishing the second
// page writes the file (creating it when it is missing).
#pragma once

#include <string>

#include "common/system_file.h"

namespace relk {

// The data path rule of line 8, on the answer in capitals: a bare drive
// ("C:") stays; another non-empty path gets a closing "\" (its 20th
// character dropped first when it is already 20 long); empty stays empty.
std::string DataPathRule(std::string answer);

// The working copy that option 1 starts from: RELK.SYS when it exists,
// otherwise the values of a new file with the program's numbers.
SystemRecord StartingCopy(Context& ctx);

}  // namespace relk
