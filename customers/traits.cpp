/*
 * Builds this program's traits from the common maintenance traits and its name.
 */
#include "customers/traits.h"

namespace relk {

ProgramTraits CustomerMaintTraits() {
  return MaintenanceTraits("RELKCUS3", true);
}

}  // namespace relk
