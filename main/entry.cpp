#include "common/host.h"
#include "main/start.h"

int main() {
  return relk::RunOnHost(relk::ProgramTraits::Relk(), relk::RunRelk);
}
