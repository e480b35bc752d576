#include "common/summary_file.h"

#include "common/codec.h"

namespace relk {
namespace {

// The layout of a SUMMARY.CAT record.
namespace sum {
constexpr TextField SUMNAME{0, 20};
constexpr DoubleField SUMAMOUNT{20};
constexpr TextField SUMSTATUS{28, 1};
static_assert(SUMSTATUS.offset + SUMSTATUS.width == kSummaryRecordLength);
}  // namespace sum

}  // namespace

bool SummaryCatRecord::IsDefined() const {
  return !SUMNAME.empty() && SUMNAME[0] != ' ' && SUMNAME[0] != '\0';
}

bool IsRestrictedSummary(int number) {
  return number == 1 || number == 7 || number == 8 || number == 21 || number == 22 || number == 23;
}

SummaryCatRecord DecodeSummaryCat(std::string_view b) {
  SummaryCatRecord r;
  r.SUMNAME = Get(b, sum::SUMNAME);
  r.SUMAMOUNT = Get(b, sum::SUMAMOUNT);
  r.SUMSTATUS = Get(b, sum::SUMSTATUS);
  return r;
}

std::string EncodeSummaryCat(const SummaryCatRecord& r) {
  std::string b(kSummaryRecordLength, ' ');
  Put(b, sum::SUMNAME, r.SUMNAME);
  Put(b, sum::SUMAMOUNT, r.SUMAMOUNT);
  Put(b, sum::SUMSTATUS, r.SUMSTATUS);
  return b;
}

SummaryTable DefaultSummaryTable() {
  static constexpr std::string_view kNames[6] = {"PAYMENTS",  "TAXABLE SALES",   "TAX EXEMPT SALES",
                                                 "SALES TAX", "SERVICE CHARGES", "APPLIED CREDITS"};
  SummaryTable t;
  for (int i = 0; i < kSummaryCount; ++i) {
    t[static_cast<size_t>(i)] =
        SummaryCatRecord{PadTo(i < 6 ? kNames[i] : "", 20), 0.0, std::string(1, 'N')};
  }
  return t;
}

SummaryTable LoadSummaryTable(const FileSystem& fs, std::string_view fullName, bool* exists) {
  constexpr size_t kWhole = kSummaryRecordLength * kSummaryCount;
  auto bytes = fs.ReadAt(fullName, 0, kWhole);
  if (exists) *exists = bytes.has_value();
  std::string all = bytes ? *bytes : std::string();
  // Records that are absent (a missing or short file) read as bytes of value
  // 0, and so does the rest of a partial last record.
  all.resize(kWhole, '\0');
  SummaryTable t;
  for (size_t i = 0; i < t.size(); ++i)
    t[i] = DecodeSummaryCat(
        std::string_view(all).substr(i * kSummaryRecordLength, kSummaryRecordLength));
  return t;
}

// SUMMARY.CAT is not a file of records counted by its length but a table of
// exactly 23 places, read by position (above) and written as a whole: it
// never has a count to check, a limit to reach or a partial record to keep,
// so it goes straight through the atomic whole-file rewrite.
bool SaveSummaryTable(FileSystem& fs, std::string_view fullName, const SummaryTable& table) {
  std::string all;
  all.reserve(kSummaryRecordLength * kSummaryCount);
  for (const auto& r : table) all += EncodeSummaryCat(r);
  return fs.ReplaceWhole(fullName, all);
}

}  // namespace relk
