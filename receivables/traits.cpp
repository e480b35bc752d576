/*
 * Builds the RELKARM3 program's traits from the shared maintenance ones.
 */
#include "receivables/traits.h"

namespace relk {

ProgramTraits ReceivablesTraits() {
  return MaintenanceTraits("RELKARM3", true);
}

}  // namespace relk
