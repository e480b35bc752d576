// CUSTOMER.MAS: one 302-byte record per customer, in ascending order of ID
// (IDs compared with every blank removed).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/record_file.h"

namespace relk {

inline constexpr std::string_view kCustomerFileName = "CUSTOMER.MAS";
inline constexpr size_t kCustomerRecordLength = 302;

struct CustomerRecord {
  std::string TID;  // 12
  std::string NAME;
  std::string ADDR1;
  std::string ADDR2;
  std::string CITY;
  std::string STATE;
  std::string ZIP;
  std::string TELE;
  std::string EXEMPT;  // "Y" exempt
  double CHARGES = 0;
  double BALANCE = 0;
  double PASTDUE = 0;
  double YTD = 0;
  std::string CKDATE;
  std::string CKNO;
  double LASTAMT = 0;
  double LATECHG = 0;
  std::string ACTIVE;  // "A" active, "I" inactive
  std::string CONTACT;
  double PAYMENTS = 0;
  std::string REFERENCE;
  // bytes 278..301 reserved: written as blanks

  bool IsActive() const { return ACTIVE == "A"; }
  bool IsInactive() const { return ACTIVE == "I"; }
  bool IsPastDue() const { return PASTDUE > 0; }
  bool IsExempt() const { return EXEMPT == "Y"; }
  // What the customer owes: PASTDUE + BALANCE + CHARGES, as summed (the
  // receivables' accounting takes it to the cent, OwedBy).
  double OwedSum() const { return PASTDUE + BALANCE + CHARGES; }
};

CustomerRecord DecodeCustomer(std::string_view bytes);  // 302 bytes
// TID and NAME of a record's bytes, as stored, without decoding the rest
// (for work on a whole file: ordering, searching).
std::string_view CustomerIdOf(std::string_view bytes);
std::string_view CustomerNameOf(std::string_view bytes);
std::string EncodeCustomer(const CustomerRecord& r);  // texts padded to width

struct CustomerLookup {
  bool found = false;
  int record = 0;
  std::string active;  // ACTIVE of the record found
};

class CustomerFile {
 public:
  CustomerFile(FileSystem& fs, std::string fullName);
  CountResult Count() const;
  CountResult CountCreating();
  std::optional<CustomerRecord> Read(int n) const;
  // The binary search by ID: key is the sought ID with its blanks removed;
  // count is the record count the caller took.
  CustomerLookup FindById(std::string_view key, int count) const;
  RecordFile& Records() { return file_; }

 private:
  RecordFile file_;
};

}  // namespace relk
