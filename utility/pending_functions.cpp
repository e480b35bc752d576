// Options 3 to 5 of the utility menu until their screens are in place.
#include "utility/functions.h"

namespace relk {

void MergeDataFiles(Context&) {}
void AdjustCategory(Context&) {}
void ExportData(Context&) {}

}  // namespace relk
