/*
 * Starts category maintenance from the command line: main passes the arguments, the program's
 * description, its traits and RunCatMaint to RunOnHost, which is given RunCatMaint as the work to
 * do, and returns its result as the exit code.
 */
#include "catmaint/start.h"
#include "catmaint/traits.h"
#include "common/host.h"

namespace {

constexpr relk::ProgramInfo kInfo = {
    "RELKTCM3",
    "Category maintenance: summary and transaction categories of TRANS.CAT and SUMMARY.CAT.",
    "RELK starts RELKTCM3 (main menu option 2); it can also be started in the folder\n"
    "of an installation (the folder that holds RELK.SYS). It needs a terminal of at\n"
    "least 80 columns and 25 rows and returns to RELK when it ends.\n\n"
    "Environment:\n"
    "  RELK_PRINTER   where printed output goes (see RELK(1))\n"
    "  RELK_DRIVE_C   the folder that drive C: of the data path stands for"};

}  // namespace

int main(int argc, char** argv) {
  return relk::RunOnHost(argc, argv, kInfo, relk::CatMaintTraits(), relk::RunCatMaint);
}
