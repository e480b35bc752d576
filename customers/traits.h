// The values in which RELKCUS3's shared editors and screens differ from the
// other programs': those of RELKTCM3 (trimming free entry, the decimal
// editor's limits, blinking notices, the picker's texts).
#pragma once

#include "common/context.h"

namespace relk {

ProgramTraits CustomerMaintTraits();

}  // namespace relk
