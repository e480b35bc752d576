/*
 * Fills in the fixed values that tune the shared editors and screens for this program; the
 * designated initialisers must follow the declaration order of ProgramTraits.
 */
#include "customers/traits.h"

namespace relk {

ProgramTraits CustomerMaintTraits() {
  return ProgramTraits{
      .name = "RELKCUS3",
      .entryTrims = true,
      .wholeMaxDigits = 0,
      .wholeFinishesWithCallerMask = false,
      .decimalIntDigits = 6,
      .decimalTypingWidth = 9,
      .decimalFinishMask = "######.##",
      .noticeBlinks = true,
      .pickerNotFound = "File Not Found!  Key to CONTINUE ...",
      .pickerBlanksPromptRow = false,
  };
}

}  // namespace relk
