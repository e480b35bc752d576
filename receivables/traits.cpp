/*
 * Returns the same constant traits on each call, so the shared editors get this program's
 * behaviour, such as the decimal mask, from one place.
 */
#include "receivables/traits.h"

namespace relk {

ProgramTraits ReceivablesTraits() {
  return ProgramTraits{
      .name = "RELKARM3",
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
