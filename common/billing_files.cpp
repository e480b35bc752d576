#include "common/billing_files.h"

#include "common/codec.h"
#include "common/numbers.h"

namespace relk {
namespace {

// The layout of a billing summary record: 23 doubles, one per summary
// category, from offset 0.
constexpr DoubleField TotalField(size_t i) {
  return DoubleField{8 * i};
}
static_assert(8 * 23 == kBillingSummaryRecordLength);

// The four amount columns of a register line (1-based columns, 10 wide).
constexpr TextField kPrevious{34, 10};
constexpr TextField kPayments{45, 10};
constexpr TextField kCharges{56, 10};
constexpr TextField kBilled{67, 10};

double SliceValue(std::string_view line, TextField f) {
  if (line.size() <= f.offset) return 0;
  return NumericValue(line.substr(f.offset, f.width));
}

}  // namespace

BillingSummaryRecord DecodeBillingSummary(std::string_view bytes) {
  BillingSummaryRecord r;
  for (size_t i = 0; i < r.totals.size(); ++i) r.totals[i] = Get(bytes, TotalField(i));
  return r;
}

std::string EncodeBillingSummary(const BillingSummaryRecord& r) {
  std::string b(kBillingSummaryRecordLength, '\0');
  for (size_t i = 0; i < r.totals.size(); ++i) Put(b, TotalField(i), r.totals[i]);
  return b;
}

std::optional<BillingSummaryRecord> ReadBillingSummary(FileSystem& fs, std::string_view fullName) {
  // Opening for fixed-record access creates a missing file, empty.
  if (!fs.LengthForAppend(fullName)) return std::nullopt;
  auto bytes = fs.ReadAt(fullName, 0, kBillingSummaryRecordLength);
  if (!bytes) return std::nullopt;
  // A file shorter than one record (the empty RELK.SUM just created, or a
  // cut-off file) holds no record 1: its totals are all zero.
  if (bytes->size() < kBillingSummaryRecordLength) return BillingSummaryRecord{};
  return DecodeBillingSummary(*bytes);
}

BillingRegisterLine ParseRegisterLine(std::string_view line) {
  BillingRegisterLine r;
  r.text = std::string(line);
  r.previous = SliceValue(line, kPrevious);
  r.payments = SliceValue(line, kPayments);
  r.charges = SliceValue(line, kCharges);
  r.billed = SliceValue(line, kBilled);
  return r;
}

std::optional<std::vector<BillingRegisterLine>> ReadRegisterLines(const FileSystem& fs,
                                                                  std::string_view fullName) {
  auto all = fs.ReadAll(fullName);
  if (!all) return std::nullopt;
  std::string_view text = *all;
  // Character 26 marks the end of a DOS text file.
  if (size_t eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<BillingRegisterLine> lines;
  while (!text.empty()) {
    // Lines end with CR LF; a bare LF and a last line without an ending are
    // taken as well.
    size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(ParseRegisterLine(line));
  }
  return lines;
}

}  // namespace relk
