/*
 * Starts the program by handing the command line, the program's description and its traits to
 * RunOnHost, with RunRelk as the function to run.
 */
#include "common/host.h"
#include "main/start.h"
#include "main/traits.h"

namespace {

// The long text is a single member: neighbouring literals are joined, so a line ends only where \n
// is written.
constexpr relk::ProgramInfo kInfo = {
    "RELK", "Accounts receivable: the sign-on screen, the main menu and the reports.",
    "Start RELK in the folder of an installation (the folder that holds RELK.SYS);\n"
    "it needs a terminal of at least 80 columns and 25 rows. Without a RELK.SYS\n"
    "it starts RELKUTL3, whose system file maintenance creates one. The main menu\n"
    "starts RELKARM3, RELKCUS3, RELKTCM3 and RELKUTL3.\n\n"
    "Environment:\n"
    "  RELK_PRINTER   where printed reports go: a file or device (appended to),\n"
    "                 or |command args (started without a shell, the print run\n"
    "                 on its standard input); unset: LPT1.PRN in this folder\n"
    "  RELK_DRIVE_C   the folder that drive C: of the data path stands for\n"
    "                 (likewise RELK_DRIVE_D and so on)"};

}  // namespace

int main(int argc, char** argv) {
  // The result becomes the exit code of the process.
  return relk::RunOnHost(argc, argv, kInfo, relk::RelkTraits(), relk::RunRelk);
}
