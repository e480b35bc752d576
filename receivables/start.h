// RELKARM3, the receivables program: its start, the receivables menu and the
// hand-back to RELK.
#pragma once

#include <string_view>

#include "common/context.h"

namespace relk {

// Is the folder of this name in the data folder a billing's keep folder
// (NAME.BAK, see billing_backup.h) that no billing of BILLING.HST names?
// The start-up clean-up removes such a folder when it is empty: a billing
// stopped before its commit leaves it. False when the history cannot be
// read.
bool UnusedKeepFolder(const Context& ctx, std::string_view folderName);

// The whole program: start-up, the receivables menu, and the hand-back to
// RELK.
void RunReceivables(Context& ctx);

// The receivables menu; returns when the operator leaves with 0, Enter or
// Escape.
void ReceivablesMenu(Context& ctx);

// Starts RELK (one disk prompt and one retry). Does not return.
[[noreturn]] void LeaveReceivables(Context& ctx);

}  // namespace relk
