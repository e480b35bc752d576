/*
 * Supplies the fixed switches, widths and texts that the shared editors and screens take for RELK.
 */
#include "main/traits.h"

namespace relk {

// SummaryReport also prints pickerNotFound, when a picked file has since gone.
ProgramTraits RelkTraits() {
  return {
      .name = "RELK",
      .entryTrims = false,
      .wholeMaxDigits = 6,
      .wholeFinishesWithCallerMask = true,
      .decimalIntDigits = 6,
      .decimalTypingWidth = 0,
      .decimalFinishMask = "",
      .noticeBlinks = false,
      .pickerNotFound = "File For Report Not Found!  Key to CONTINUE ...",
      .pickerBlanksPromptRow = false,
      .pickerRefusesWithNotice = false,
  };
}

}  // namespace relk
