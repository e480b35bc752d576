#include "utility/start.h"

namespace relk {

void RunUtility(Context&) {}

}  // namespace relk
