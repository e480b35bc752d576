// How the shared editors and screens behave in RELK, the main program.
#pragma once

#include "common/context.h"

namespace relk {

ProgramTraits RelkTraits();

}  // namespace relk
