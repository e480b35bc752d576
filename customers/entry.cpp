/*
 * Starts customer maintenance: main hands the command line, the program's descriptive texts, its
 * traits and its run function to the host code that the program is built on, and the value that
 * RunOnHost returns becomes the exit status.
 */
#include "common/host.h"
#include "customers/start.h"
#include "customers/traits.h"

namespace {

constexpr relk::ProgramInfo kInfo = {
    "RELKCUS3",
    "Customer maintenance: adding, changing, looking up and deleting the customers of "
    "CUSTOMER.MAS, and importing them from a CSV file.",
    "RELK starts RELKCUS3 (main menu option 3); it can also be started in the folder\n"
    "of an installation (the folder that holds RELK.SYS). It needs a terminal of at\n"
    "least 80 columns and 25 rows and returns to RELK when it ends.\n\n"
    "Environment:\n"
    "  RELK_PRINTER   where printed output goes (see RELK(1))\n"
    "  RELK_DRIVE_C   the folder that drive C: of the data path stands for"};

}  // namespace

int main(int argc, char** argv) {
  return relk::RunOnHost(argc, argv, kInfo, relk::CustomerMaintTraits(), relk::RunCustomerMaint);
}
