#include "common/host.h"
#include "utility/start.h"
#include "utility/traits.h"

int main() {
  return relk::RunOnHost(relk::UtilityTraits(), relk::RunUtility);
}
