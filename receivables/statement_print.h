// Sending print-stream bytes that are ready as they stand (statements, the
// year-to-date list) to the printer stream, after the paper is aligned.
#pragma once

#include <string_view>

#include "common/context.h"

namespace relk {

// "Align Paper and press key when ready ...", the progress message, then
// the bytes unchanged to the printer stream. false when the operator
// pressed Escape at the alignment (nothing printed) or the printer refused
// the bytes (told with the refusal notice).
bool PrintStreamBytes(Context& ctx, std::string_view bytes, std::string_view progress,
                      std::string_view refusal);

}  // namespace relk
