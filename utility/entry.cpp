/*
 * Starts the utilities program: main passes the command line, the program's name and help texts in
 * kInfo, its traits and the entry function RunUtility to RunOnHost, and returns that call's result
 * as the exit status.
 */
#include "common/host.h"
#include "utility/start.h"
#include "utility/traits.h"

namespace {

constexpr relk::ProgramInfo kInfo = {
    "RELKUTL3", "Utilities: the system file, mailing labels, merging, category totals, exports.",
    "RELK starts RELKUTL3 (main menu option 5, or by itself when RELK.SYS is\n"
    "missing); it can also be started in the folder of an installation. It needs a\n"
    "terminal of at least 80 columns and 25 rows and returns to RELK when it ends.\n\n"
    "Environment:\n"
    "  RELK_PRINTER   where printed labels go (see RELK(1))\n"
    "  RELK_DRIVE_C   the folder that drive C: of the data path stands for"};

}  // namespace

int main(int argc, char** argv) {
  return relk::RunOnHost(argc, argv, kInfo, relk::UtilityTraits(), relk::RunUtility);
}
