/*
 * Hands the command line, the program's description, its traits and RunReceivables to RunOnHost,
 * whose result becomes the exit status.
 */
#include "common/host.h"
#include "receivables/start.h"
#include "receivables/traits.h"

namespace {

// Adjacent literals join, so this holds three strings; a comma inside the last one would split it
// into a further initialiser.
constexpr relk::ProgramInfo kInfo = {
    "RELKARM3", "Receivables: transactions, posting, billing and statements, the year-end close.",
    "RELK starts RELKARM3 (main menu option 1); it can also be started in the folder\n"
    "of an installation (the folder that holds RELK.SYS). It needs a terminal of at\n"
    "least 80 columns and 25 rows and returns to RELK when it ends.\n\n"
    "Environment:\n"
    "  RELK_PRINTER   where the posting journal, the control list, the statements and\n"
    "                 the year-to-date list go (see RELK(1))\n"
    "  RELK_DRIVE_C   the folder that drive C: of the data path stands for"};

}  // namespace

int main(int argc, char** argv) {
  return relk::RunOnHost(argc, argv, kInfo, relk::ReceivablesTraits(), relk::RunReceivables);
}
