/*
 * Converts customer records between their stored bytes and CustomerRecord, and finds a customer by
 * ID. One table of offsets and widths serves both directions, so decoding and encoding cannot
 * disagree about a field's place. CustomerFile leaves record access to its RecordFile; Read
 * decodes what that returns, and FindById calls Read for each record it probes. The search relies
 * on the ascending ID order of the file and on a count the caller took beforehand.
 */
#include "common/customer_file.h"

#include "common/codec.h"
#include "common/numbers.h"

namespace relk {
namespace {

// The layout of a CUSTOMER.MAS record.
namespace cus {
// Each offset is the previous offset plus the previous width, a double taking 8: NAME starts at 12
// and is 30 wide, so ADDR1 starts at 42. Changing a width moves every later field.
constexpr TextField TID{0, 12};
constexpr TextField NAME{12, 30};
constexpr TextField ADDR1{42, 27};
constexpr TextField ADDR2{69, 27};
constexpr TextField CITY{96, 25};
constexpr TextField STATE{121, 15};
constexpr TextField ZIP{136, 10};
constexpr TextField TELE{146, 14};
constexpr TextField EXEMPT{160, 1};
constexpr DoubleField CHARGES{161};
constexpr DoubleField BALANCE{169};
constexpr DoubleField PASTDUE{177};
constexpr DoubleField YTD{185};
constexpr TextField CKDATE{193, 8};
constexpr TextField CKNO{201, 7};
constexpr DoubleField LASTAMT{208};
constexpr DoubleField LATECHG{216};
constexpr TextField ACTIVE{224, 1};
constexpr TextField CONTACT{225, 15};
constexpr DoubleField PAYMENTS{240};
constexpr TextField REFERENCE{248, 30};
constexpr TextField RESERVED{278, 24};
// Checks the end of the table only: 278 + 24 = 302.
static_assert(RESERVED.offset + RESERVED.width == kCustomerRecordLength);
}  // namespace cus

}  // namespace

// Needs a full record, because the doubles are copied without a length check. Texts keep their
// padding, so callers trim before comparing.
CustomerRecord DecodeCustomer(std::string_view b) {
  CustomerRecord r;
  r.TID = Get(b, cus::TID);
  r.NAME = Get(b, cus::NAME);
  r.ADDR1 = Get(b, cus::ADDR1);
  r.ADDR2 = Get(b, cus::ADDR2);
  r.CITY = Get(b, cus::CITY);
  r.STATE = Get(b, cus::STATE);
  r.ZIP = Get(b, cus::ZIP);
  r.TELE = Get(b, cus::TELE);
  r.EXEMPT = Get(b, cus::EXEMPT);
  r.CHARGES = Get(b, cus::CHARGES);
  r.BALANCE = Get(b, cus::BALANCE);
  r.PASTDUE = Get(b, cus::PASTDUE);
  r.YTD = Get(b, cus::YTD);
  r.CKDATE = Get(b, cus::CKDATE);
  r.CKNO = Get(b, cus::CKNO);
  r.LASTAMT = Get(b, cus::LASTAMT);
  r.LATECHG = Get(b, cus::LATECHG);
  r.ACTIVE = Get(b, cus::ACTIVE);
  r.CONTACT = Get(b, cus::CONTACT);
  r.PAYMENTS = Get(b, cus::PAYMENTS);
  r.REFERENCE = Get(b, cus::REFERENCE);
  return r;
}

// The view points into the caller's bytes and is valid only while they are.
std::string_view CustomerIdOf(std::string_view b) {
  return b.substr(cus::TID.offset, cus::TID.width);
}

std::string_view CustomerNameOf(std::string_view b) {
  return b.substr(cus::NAME.offset, cus::NAME.width);
}

std::string EncodeCustomer(const CustomerRecord& r) {
  std::string b(kCustomerRecordLength, ' ');
  Put(b, cus::TID, r.TID);
  Put(b, cus::NAME, r.NAME);
  Put(b, cus::ADDR1, r.ADDR1);
  Put(b, cus::ADDR2, r.ADDR2);
  Put(b, cus::CITY, r.CITY);
  Put(b, cus::STATE, r.STATE);
  Put(b, cus::ZIP, r.ZIP);
  Put(b, cus::TELE, r.TELE);
  Put(b, cus::EXEMPT, r.EXEMPT);
  Put(b, cus::CHARGES, r.CHARGES);
  Put(b, cus::BALANCE, r.BALANCE);
  Put(b, cus::PASTDUE, r.PASTDUE);
  Put(b, cus::YTD, r.YTD);
  Put(b, cus::CKDATE, r.CKDATE);
  Put(b, cus::CKNO, r.CKNO);
  Put(b, cus::LASTAMT, r.LASTAMT);
  Put(b, cus::LATECHG, r.LATECHG);
  Put(b, cus::ACTIVE, r.ACTIVE);
  Put(b, cus::CONTACT, r.CONTACT);
  Put(b, cus::PAYMENTS, r.PAYMENTS);
  Put(b, cus::REFERENCE, r.REFERENCE);
  Blank(b, cus::RESERVED);
  return b;
}

CustomerFile::CustomerFile(FileSystem& fs, std::string fullName)
    : file_(fs, std::move(fullName), EncodeCustomer(CustomerRecord{})) {}

CountResult CustomerFile::Count() const {
  return file_.Count();
}

CountResult CustomerFile::CountCreating() {
  return file_.CountCreating();
}

std::optional<CustomerRecord> CustomerFile::Read(int n) const {
  auto bytes = file_.Read(n);
  if (!bytes) return std::nullopt;
  return DecodeCustomer(*bytes);
}

CustomerLookup CustomerFile::FindById(std::string_view sought, int count) const {
  CustomerLookup none;
  if (count < 1) return none;
  const std::string key = RemoveBlanks(sought);
  // Keys are the TIDs with every blank removed, compared byte by byte; a
  // record that cannot be read ends the search without a hit.
  auto hit = [](int n, const CustomerRecord& r) { return CustomerLookup{true, n, r.ACTIVE}; };

  auto first = Read(1);
  if (!first) return none;
  std::string k = RemoveBlanks(first->TID);
  // The comparison is by bytes, not by number: "10" comes before "9".
  if (k > key) return none;
  if (k == key) return hit(1, *first);

  auto last = Read(count);
  if (!last) return none;
  k = RemoveBlanks(last->TID);
  if (k < key) return none;
  if (k == key) return hit(count, *last);

  int low = 1, high = count;
  // With four records the first middle is 2.5, rounded to 2; if the key is greater, 3..4 gives
  // 3.5, rounded to 4, and then 3 is left.
  while (high >= low) {
    // The middle is rounded to the nearest whole number, a half to even.
    int middle = static_cast<int>(RoundHalfEven((low + high) / 2.0));
    auto rec = Read(middle);
    if (!rec) return none;
    k = RemoveBlanks(rec->TID);
    if (k == key) return hit(middle, *rec);
    // Leaving the middle out shrinks the range on every pass, so the loop ends.
    if (k > key)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return none;
}

}  // namespace relk
