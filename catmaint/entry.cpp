#include "catmaint/start.h"
#include "common/host.h"

int main() {
  return relk::RunOnHost(relk::ProgramTraits::CatMaint(), relk::RunCatMaint);
}
