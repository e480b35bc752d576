#pragma once

#include "common/context.h"

namespace relk {

void RunUtility(Context& ctx);

}  // namespace relk
