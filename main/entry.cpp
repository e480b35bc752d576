#include "common/host.h"
#include "main/start.h"
#include "main/traits.h"

int main() {
  return relk::RunOnHost(relk::RelkTraits(), relk::RunRelk);
}
