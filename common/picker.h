// The data file picker: asks for a data file name, lists the files of the
// kind on Enter, and returns the full name and record count.
#pragma once

#include <optional>
#include <string>

#include "common/context.h"

namespace relk {

struct PickRequest {
  std::string prompt;     // "Name of Transaction Data File (ENTER for Directory): "
  std::string heading;    // "DIRECTORY OF TRANSACTION DATA FILES"
  std::string extension;  // "TRN"
  size_t recordLength;    // 117
  bool missingAllowed;    // the file may be new (created empty)
  // A missing file is told by its name, "NAME.TRN Does Not Exist", rather
  // than with the program's not-found message.
  bool namesMissingFile = false;
};

struct PickResult {
  std::string fullName;  // prefix + NAME + "." + extension
  int count = 0;
};

// A name refused (not on file, not a file that opens, too large) is told as
// a row-1 notice, and the picker's screen is drawn again for another name.
// nullopt when the user pressed Escape (ctx.escape is set).
std::optional<PickResult> PickDataFile(Context& ctx, const PickRequest& request);

// The standard requests of the programs.
namespace picks {
PickRequest TransactionReport();   // RELK, reports 1 and 2
PickRequest BillingRegister();     // RELK, report 4
PickRequest BillingSummary();      // RELK, report 5
PickRequest MergeDestination();    // RELKUTL3
PickRequest MergeSource();         // RELKUTL3
PickRequest LabelFile();           // RELKUTL3
PickRequest ExportTransactions();  // RELKUTL3
}  // namespace picks

}  // namespace relk
