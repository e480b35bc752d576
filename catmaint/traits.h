// How the shared editors and screens behave in RELKTCM3, category maintenance.
#pragma once

#include "common/context.h"

namespace relk {

ProgramTraits CatMaintTraits();

}  // namespace relk
