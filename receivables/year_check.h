// Whether a posting or a billing runs into a new year while the year of the
// last billing is still open. The year-to-date figures (each customer's YTD,
// RELK.SUM) belong to one year until Close the Year keeps them as RELKyy.SUM
// and clears them; what is posted or billed in a later year before that is
// added to the old year's figures, and the close is then refused while the
// new year's postings are not billed. Plain functions; no screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/filesystem.h"
#include "receivables/billing_history.h"

namespace relk {

// The four-digit year of a YYMMDD date (YY below 80 is 20YY, else 19YY, as
// DayNumber counts); nullopt when the first two characters are not digits.
std::optional<int> FullYearOf(std::string_view yymmdd);

// The two-digit year of the last standing billing when the date (YYMMDD; a
// posting is dated today, a billing by its billing date) falls in a later
// year and that year has not been closed (no RELKyy.SUM); nullopt when
// there is no billing yet, the date is in the billing's year or before it,
// or the year is closed.
std::optional<std::string> UnclosedYearBefore(const FileSystem& fs, std::string_view prefix,
                                              const BillingHistory& history,
                                              std::string_view yymmdd);

// "The Year <yy> Is Not Closed (Menu Option 7). Go On (Y or N): "
std::string UnclosedYearQuestion(std::string_view yy);

}  // namespace relk
