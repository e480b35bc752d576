/*
 * Converts plan records between their fixed 30-byte form and PlanRecord, and reads or rewrites the
 * file as a whole. To change one customer's plans, a caller reads the full list, picks that
 * customer's with PlansOf, merges the edited ones with WithPlansOf and passes the result to
 * WritePlans. The read result must be ok() first, because after an error its plan list is empty
 * and writing it back would lose the records.
 */
#include "common/plans_file.h"

#include "common/codec.h"

namespace relk {
namespace {

// The layout of a PLANS.DAT record.
namespace plan {
constexpr TextField TID{0, 12};
constexpr IntField TRANSCAT{12};
constexpr DoubleField QUANTITY{14};
constexpr TextField RESERVED{22, 8};
// Ties the last field's end, 22 + 8, to the record length, so a layout change that breaks the
// total does not compile.
static_assert(RESERVED.offset + RESERVED.width == kPlanRecordLength);
}  // namespace plan

}  // namespace

bool PlanRecord::IsFor(std::string_view tid) const {
  return RemoveBlanks(TID) == RemoveBlanks(tid);
}

PlanRecord DecodePlan(std::string_view b) {
  PlanRecord r;
  r.TID = Get(b, plan::TID);
  r.TRANSCAT = Get(b, plan::TRANSCAT);
  r.QUANTITY = Get(b, plan::QUANTITY);
  return r;
}

std::string EncodePlan(const PlanRecord& r) {
  std::string b(kPlanRecordLength, ' ');
  Put(b, plan::TID, r.TID);
  Put(b, plan::TRANSCAT, r.TRANSCAT);
  Put(b, plan::QUANTITY, r.QUANTITY);
  Blank(b, plan::RESERVED);
  return b;
}

PlansRead ReadPlans(const FileSystem& fs, std::string_view fullName) {
  PlansRead r;
  const std::string name(fullName);
  // A missing file is no error: present stays false, error stays empty and ok() is true.
  if (!fs.Present(name)) return r;
  r.present = true;
  std::optional<std::string> bytes = fs.ReadAll(name);
  if (!bytes) {
    const std::string why = fs.LastError();
    r.error = name + " cannot be read" + (why.empty() ? "" : ": " + why);
    return r;
  }
  // 95 bytes leave a remainder of 5 and are refused whole; 90 bytes give 3 records, and an empty
  // file gives none.
  if (bytes->size() % kPlanRecordLength != 0) {
    r.error = name + " is damaged: its length (" + std::to_string(bytes->size()) +
              " bytes) is not a whole number of " + std::to_string(kPlanRecordLength) +
              "-byte records";
    return r;
  }
  const size_t count = bytes->size() / kPlanRecordLength;
  r.plans.reserve(count);
  for (size_t i = 0; i < count; ++i)
    r.plans.push_back(
        DecodePlan(std::string_view(*bytes).substr(i * kPlanRecordLength, kPlanRecordLength)));
  return r;
}

WriteResult WritePlans(FileSystem& fs, std::string_view fullName,
                       const std::vector<PlanRecord>& plans) {
  std::string bytes;
  bytes.reserve(plans.size() * kPlanRecordLength);
  for (const PlanRecord& p : plans) bytes += EncodePlan(p);
  RecordFile file(fs, std::string(fullName), EncodePlan(PlanRecord{}));
  return file.ReplaceAllRecords(RecordSet(kPlanRecordLength, std::move(bytes)));
}

std::vector<PlanRecord> PlansOf(const std::vector<PlanRecord>& plans, std::string_view tid) {
  std::vector<PlanRecord> mine;
  for (const PlanRecord& p : plans)
    if (p.IsFor(tid)) mine.push_back(p);
  return mine;
}

std::vector<PlanRecord> WithPlansOf(const std::vector<PlanRecord>& plans, std::string_view tid,
                                    const std::vector<PlanRecord>& mine) {
  std::vector<PlanRecord> out;
  out.reserve(plans.size() + mine.size());
  // Set once the new plans are in, so the customer's later old records are dropped: A1 B1 A2 with
  // A's new plans X Y becomes X Y B1. An empty mine removes the customer's plans.
  bool placed = false;
  for (const PlanRecord& p : plans) {
    if (!p.IsFor(tid)) {
      out.push_back(p);
    } else if (!placed) {
      out.insert(out.end(), mine.begin(), mine.end());
      placed = true;
    }
  }
  if (!placed) out.insert(out.end(), mine.begin(), mine.end());
  return out;
}

}  // namespace relk
