#include "catmaint/start.h"
#include "catmaint/traits.h"
#include "common/host.h"

int main() {
  return relk::RunOnHost(relk::CatMaintTraits(), relk::RunCatMaint);
}
