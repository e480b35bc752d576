// How the shared editors and screens behave in RELKUTL3, the utilities.
#pragma once

#include "common/context.h"

namespace relk {

ProgramTraits UtilityTraits();

}  // namespace relk
