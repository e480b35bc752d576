// CUSTOMER.MAS as RELKCUS3 reads it: the whole file, or what is wrong with
// it, and the messages that say so. A damaged file is never written.
#pragma once

#include <string>
#include <vector>

#include "common/context.h"
#include "common/customer_file.h"
#include "common/record_file.h"

namespace relk {

enum class MasterState {
  kOk,
  kMissing,     // no such file yet: the first add creates it
  kUnreadable,  // there, but cannot be read (no rights, not a regular file)
  kPartial,     // a length that is not a whole number of records
  kTooLarge,    // more than 32 767 records
};

struct [[nodiscard]] MasterFile {
  MasterState state = MasterState::kMissing;
  std::string name;  // the full name, data path prefix included
  RecordSet records{kCustomerRecordLength};
  uint64_t length = 0;
  std::string error;  // kUnreadable: what the file layer said
  // Records can be added, changed and deleted (a missing file is empty).
  bool usable() const { return state == MasterState::kOk || state == MasterState::kMissing; }
};

MasterFile ReadMasterFile(Context& ctx);

// The message for a file that cannot be worked on (empty for a usable one).
std::vector<std::string> MasterProblem(const MasterFile& m);

// A message of several lines on a cleared screen, from row 7, all lines at
// the column of the widest; "Key to CONTINUE ..." below it, and a key.
void ShowMessage(Context& ctx, const std::vector<std::string>& lines);

}  // namespace relk
