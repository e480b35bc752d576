// Option "5 - Reprint Statements": a statement file of an earlier billing,
// a range of statement numbers, and those statements to the printer stream
// again, unchanged.
#pragma once

#include "common/context.h"

namespace relk {

void ReprintStatementFile(Context& ctx);

}  // namespace relk
