/*
 * Builds the fixed limits, masks and texts afresh on each call; the named initializers must keep
 * the order in which ProgramTraits declares its fields.
 */
#include "utility/traits.h"

namespace relk {

ProgramTraits UtilityTraits() {
  return {
      .name = "RELKUTL3",
      .entryTrims = true,
      .wholeMaxDigits = 0,
      .wholeFinishesWithCallerMask = false,
      .decimalIntDigits = 5,
      .decimalTypingWidth = 9,
      .decimalFinishMask = "",
      .noticeBlinks = false,
      .pickerNotFound = "File Not Found!  Key to CONTINUE ...",
      .pickerBlanksPromptRow = true,
      .pickerRefusesWithNotice = false,
  };
}

}  // namespace relk
