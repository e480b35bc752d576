#include "common/host.h"
#include "receivables/start.h"
#include "receivables/traits.h"

int main() {
  return relk::RunOnHost(relk::ReceivablesTraits(), relk::RunReceivables);
}
