/*
 * Stores the transaction categories as 201-byte records and works out two values from their raw
 * fields. Decoding and encoding go through the offsets in cat, private to this code, and
 * TransCatFile joins them to a RecordFile for access by number. Neither direction corrects
 * AUTODATE or SUMNO; only SummaryNumber and BillingDay interpret them, on request.
 */
#include "common/transcat_file.h"

#include "common/codec.h"
#include "common/numbers.h"

namespace relk {
namespace {

// The layout of a TRANS.CAT record.
namespace cat {
constexpr TextField TITLE{0, 30};
constexpr DoubleField FACTOR{30};
constexpr TextField TAXABLE{38, 1};
constexpr TextField AUTOBILL{39, 1};
constexpr TextField BILLTO{40, 12};
constexpr TextField SUMNO{52, 3};
constexpr SingleField USED{55};
constexpr DoubleField TOTAL{59};
constexpr DoubleField QUANTITY{67};
constexpr TextField ACTIVE{75, 1};
constexpr TextField BILLED{76, 1};
constexpr IntField AUTODATE{77};
constexpr TextField RESERVED{79, 122};
static_assert(RESERVED.offset + RESERVED.width == kTransCatRecordLength);
}  // namespace cat

}  // namespace

int TransCatRecord::SummaryNumber() const {
  // Both stored forms ("7  " and " 7 ") give the same number: blanks are
  // skipped wherever they stand.
  auto n = RealToInt(NumericValue(RemoveBlanks(SUMNO)));
  // A SUMNO that RealToInt cannot turn into an int gives 0, which a caller cannot tell from a
  // stored 0.
  return n ? *n : 0;
}

// AUTODATE itself stays as stored; only the returned day is corrected. So 28 and -1 give 1, 27
// gives 27, and 0 passes through as 0.
int16_t TransCatRecord::BillingDay() const {
  return AUTODATE < 0 || AUTODATE > 27 ? 1 : AUTODATE;
}

// The title makes IsPlaceholder true, while the other values keep IsDeleted, IsBilled and
// HasActiveData false.
TransCatRecord TransCatRecord::Placeholder() {
  TransCatRecord r;
  r.TITLE = "*";
  r.FACTOR = 1.0;
  r.TAXABLE = "Y";
  r.AUTOBILL = "N";
  r.BILLTO = "";
  r.SUMNO = "7";
  r.USED = 0;
  r.TOTAL = 0;
  r.QUANTITY = 0;
  r.ACTIVE = "A";
  r.BILLED = "1";
  r.AUTODATE = 0;
  return r;
}

TransCatRecord DecodeTransCat(std::string_view b) {
  TransCatRecord r;
  r.TITLE = Get(b, cat::TITLE);
  r.FACTOR = Get(b, cat::FACTOR);
  r.TAXABLE = Get(b, cat::TAXABLE);
  r.AUTOBILL = Get(b, cat::AUTOBILL);
  r.BILLTO = Get(b, cat::BILLTO);
  r.SUMNO = Get(b, cat::SUMNO);
  r.USED = Get(b, cat::USED);
  r.TOTAL = Get(b, cat::TOTAL);
  r.QUANTITY = Get(b, cat::QUANTITY);
  r.ACTIVE = Get(b, cat::ACTIVE);
  r.BILLED = Get(b, cat::BILLED);
  r.AUTODATE = Get(b, cat::AUTODATE);
  return r;
}

std::string EncodeTransCat(const TransCatRecord& r) {
  std::string b(kTransCatRecordLength, ' ');
  Put(b, cat::TITLE, r.TITLE);
  Put(b, cat::FACTOR, r.FACTOR);
  Put(b, cat::TAXABLE, r.TAXABLE);
  Put(b, cat::AUTOBILL, r.AUTOBILL);
  Put(b, cat::BILLTO, r.BILLTO);
  Put(b, cat::SUMNO, r.SUMNO);
  Put(b, cat::USED, r.USED);
  Put(b, cat::TOTAL, r.TOTAL);
  Put(b, cat::QUANTITY, r.QUANTITY);
  Put(b, cat::ACTIVE, r.ACTIVE);
  Put(b, cat::BILLED, r.BILLED);
  Put(b, cat::AUTODATE, r.AUTODATE);
  // Decoding skips this area, so reading a record and writing it back replaces whatever stood in
  // bytes 79 to 200 with blanks.
  Blank(b, cat::RESERVED);
  return b;
}

TransCatFile::TransCatFile(FileSystem& fs, std::string fullName)
    : file_(fs, std::move(fullName), EncodeTransCat(TransCatRecord{})) {}

CountResult TransCatFile::Count() const {
  return file_.Count();
}

CountResult TransCatFile::CountCreating() {
  return file_.CountCreating();
}

std::optional<TransCatRecord> TransCatFile::Read(int n) const {
  auto bytes = file_.Read(n);
  if (!bytes) return std::nullopt;
  return DecodeTransCat(*bytes);
}

bool TransCatFile::Write(int n, const TransCatRecord& r) {
  return file_.Write(n, EncodeTransCat(r));
}

}  // namespace relk
