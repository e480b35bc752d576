/*
 * Fixes the arguments with which RELKTCM3 takes the shared maintenance traits.
 */
#include "catmaint/traits.h"

namespace relk {

ProgramTraits CatMaintTraits() {
  return MaintenanceTraits("RELKTCM3", false);
}

}  // namespace relk
