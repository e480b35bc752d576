#include "catmaint/start.h"

namespace relk {

void RunCatMaint(Context&) {}

}  // namespace relk
