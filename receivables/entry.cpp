#include "common/host.h"
#include "receivables/start.h"

int main() {
  return relk::RunOnHost(relk::ReceivablesTraits(), relk::RunReceivables);
}
