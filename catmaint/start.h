#pragma once

#include "common/context.h"

namespace relk {

void RunCatMaint(Context& ctx);

}  // namespace relk
