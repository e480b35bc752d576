// Opening balances from a CSV file, offered by option 8: the file's name,
// what it would set and the rows refused a screen at a time, the save
// question, one commit and the control list, as typed opening balances.
#pragma once

#include "common/context.h"

namespace relk {

void ImportOpeningBalances(Context& ctx);

}  // namespace relk
