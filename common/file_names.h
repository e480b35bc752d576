// The name parts the system puts between the data path prefix and an
// extension when it builds a file name: the ID title (CUSTOMER.LBL,
// CUSTOMER.EX1) and a name typed at the file picker. Every builder of such a
// name tests its part here, so that no name the system builds can reach
// outside the data folder.
#pragma once

#include <string_view>

namespace relk {

// Can the text stand as the name part of a data file? Not empty, and none
// of: a folder separator, a drive colon, a dot (so no ".." either), a
// control character, or a character DOS refuses in a name (* ? " < > |).
bool IsSafeNamePart(std::string_view part);

// Can the text stand as a file of the data folder itself: NAME or
// NAME.EXT, each part a safe name part (so no folder, drive or "..")?
bool IsSafeBareFileName(std::string_view name);

// What the system file maintenance takes for the ID title and the ID
// abbreviation: letters (A to Z, a to z) and digits only, not empty.
bool IsPlainNamePart(std::string_view part);

// Where a function would name a file after an ID title that is not a safe
// name part (read from a damaged RELK.SYS), it is refused with this.
inline constexpr std::string_view kUnsafeTitleMessage =
    "The ID title in RELK.SYS cannot be used in a file name";

}  // namespace relk
