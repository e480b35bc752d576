#include "common/host.h"
#include "utility/start.h"

int main() {
  return relk::RunOnHost(relk::ProgramTraits::Utility(), relk::RunUtility);
}
