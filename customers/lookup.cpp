/*
 * Alternates between the look-up list and the change of the chosen customer, reading the file
 * again each time round so the list follows the change.
 */
#include "customers/lookup.h"

#include <string>

#include "customers/customer_editor.h"
#include "customers/master_file.h"

namespace relk {

void LookUpCustomers(Context& ctx) {
  int start = 1;
  for (;;) {
    MasterFile m = ReadMasterFile(ctx);
    if (!m.usable()) {
      ShowMessage(ctx, MasterProblem(m));
      return;
    }
    int n = LookUpCustomer(ctx, m.records, start);
    if (n == 0) return;
    ChangeCustomer(ctx, n, std::string(m.records.Get(n)));
    start = n;
  }
}

}  // namespace relk
