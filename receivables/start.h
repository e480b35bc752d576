// RELKARM3, the receivables program: its start, the receivables menu and the
// hand-back to RELK.
#pragma once

#include "common/context.h"

namespace relk {

// The whole program: start-up, the receivables menu, and the hand-back to
// RELK.
void RunReceivables(Context& ctx);

// The receivables menu; returns when the operator leaves with 0, Enter or
// Escape.
void ReceivablesMenu(Context& ctx);

// Starts RELK (one disk prompt and one retry). Does not return.
[[noreturn]] void LeaveReceivables(Context& ctx);

}  // namespace relk
