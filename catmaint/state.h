// What one run of RELKTCM3 keeps from its start to its end. The screens of
// the program receive it with the Context.
#pragma once

#include <cstdint>

#include "common/summary_file.h"

namespace relk {

struct CatMaintState {
  // A category was marked deleted: leaving the program reorders TRANS.CAT.
  bool deletionPending = false;
  // CUSTOMER.MAS could not be opened at start; never cleared.
  bool customerFileMissing = false;
  // CUSTOMER.MAS records counted at start (0 when the file is missing).
  int customerCount = 0;
  // Result of the last bill-to lookup.
  bool customerFound = false;
  // Loaded from SUMMARY.CAT each time a menu leads into the summary or the
  // transaction category screens.
  SummaryTable summary{};
  // The billing day of the category last loaded, entered or edited; a new
  // category is offered it.
  int16_t billingDay = 0;
};

}  // namespace relk
