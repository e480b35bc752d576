// How the shared editors and screens behave in RELKARM3, the receivables
// program: as in category maintenance, under its own name.
#pragma once

#include "common/context.h"

namespace relk {

ProgramTraits ReceivablesTraits();

}  // namespace relk
