// The functions of the utility menu. Each of options 2 to 5 begins by
// loading the system file again, so that saved changes take effect.
#pragma once

#include "common/context.h"

namespace relk {

void SystemFileMaintenance(Context& ctx);  // option 1
void MailingLabels(Context& ctx);          // option 2
void MergeDataFiles(Context& ctx);         // option 3
void AdjustCategory(Context& ctx);         // option 4
void ExportData(Context& ctx);             // option 5

}  // namespace relk
