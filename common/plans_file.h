// PLANS.DAT: the plans of the customers, one 30-byte record per category a
// customer is billed automatically, with no header. A customer may have
// several records; the file is kept by RELKCUS3 (rewritten whole) and read
// by the billing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_file.h"
#include "platform/filesystem.h"

namespace relk {

inline constexpr std::string_view kPlansFileName = "PLANS.DAT";
inline constexpr size_t kPlanRecordLength = 30;

struct PlanRecord {
  std::string TID;       // 12, the customer's ID as in CUSTOMER.MAS
  int16_t TRANSCAT = 0;  // the transaction category billed
  double QUANTITY = 0;   // times the category's FACTOR at each billing day
  // bytes 22..29 reserved: written as 8 blanks

  // The plan is the customer's with this ID (IDs compared with every blank
  // removed, as CUSTOMER.MAS is searched).
  bool IsFor(std::string_view tid) const;
};

PlanRecord DecodePlan(std::string_view bytes);  // 30 bytes
std::string EncodePlan(const PlanRecord& r);

struct [[nodiscard]] PlansRead {
  bool present = false;           // the file is there (a missing one holds no plans)
  std::vector<PlanRecord> plans;  // in the file's order
  // Not empty when the file is there but cannot be read, or its length is
  // not a whole number of records: nothing may be written over it.
  std::string error;
  bool ok() const { return error.empty(); }
};
PlansRead ReadPlans(const FileSystem& fs, std::string_view fullName);

// The file rewritten whole, atomically, with these plans in this order.
WriteResult WritePlans(FileSystem& fs, std::string_view fullName,
                       const std::vector<PlanRecord>& plans);

// The plans of one customer, in the file's order.
std::vector<PlanRecord> PlansOf(const std::vector<PlanRecord>& plans, std::string_view tid);
// All plans with those of tid replaced by mine (put where the customer's
// first plan stood, or at the end).
std::vector<PlanRecord> WithPlansOf(const std::vector<PlanRecord>& plans, std::string_view tid,
                                    const std::vector<PlanRecord>& mine);

}  // namespace relk
