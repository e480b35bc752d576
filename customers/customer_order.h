// The rules of CUSTOMER.MAS as a whole, without a screen: the ID key and its
// order, where a new customer goes, which IDs a new customer may take, the
// order check of a file and putting a file in order, and which customers
// may be deleted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/customer_file.h"
#include "common/numbers.h"  // AmountText, shown on the customer screen
#include "common/record_file.h"

namespace relk {

// The key of an ID: the ID with every blank removed. Keys compare byte by
// byte by character code, a key that is a prefix of a longer one first.
std::string CustomerKey(std::string_view tid);
// The key of record n of a set of CUSTOMER.MAS records.
std::string CustomerKeyAt(const RecordSet& customers, int n);

// The record number a customer with this key takes in an ordered file:
// before the first record whose key is greater (count + 1 at the end).
int InsertionPoint(const RecordSet& customers, std::string_view key);
// The record number holding the key in an ordered file (binary search), 0
// when none does.
int FindKey(const RecordSet& customers, std::string_view key);

enum class IdProblem {
  kNone,
  kEmpty,         // nothing but blanks
  kLeadingBlank,  // IDs are stored left-justified
  kTaken,         // another customer has the same key
};

struct [[nodiscard]] IdCheck {
  IdProblem problem = IdProblem::kNone;
  std::string tid;   // the ID as it is stored: capitals, padded to 12
  int existing = 0;  // kTaken: the record that holds the key
  bool ok() const { return problem == IdProblem::kNone; }
};

// Whether an ID as typed may be given to a new customer.
IdCheck CheckNewId(std::string_view entry, const RecordSet& customers);

// What the order check of a file found.
struct SharedKey {
  std::string key;
  std::vector<int> records;  // two or more record numbers, ascending
};
struct OrderReport {
  int firstOutOfOrder = 0;  // the first record whose key is below the one before it; 0: none
  std::vector<SharedKey> sharedKeys;
  bool ok() const { return firstOutOfOrder == 0 && sharedKeys.empty(); }
};
OrderReport CheckOrder(const RecordSet& customers);

// The same records in ascending key order; records with one key keep their
// order among themselves. Every record is kept, byte for byte.
RecordSet PutInOrder(const RecordSet& customers);

// The stored bytes of a customer with the changes of an edited copy laid
// over them: a field the operator did not change keeps its bytes exactly
// (amounts that are not numbers, the reserved area, anything unusual).
std::string PatchRecord(std::string_view stored, const CustomerRecord& edited);

// A new customer: the running amounts zero, CKDATE and CKNO blank, not
// exempt, active, late charge rate 0.
CustomerRecord NewCustomer();

// PASTDUE + BALANCE + CHARGES, the amount owed.
double CustomerTotal(const CustomerRecord& r);
// A customer can be deleted only when CHARGES, BALANCE, PASTDUE and
// PAYMENTS are all zero (an amount that is not a number is not zero).
bool MayBeDeleted(const CustomerRecord& r);

// A late charge rate as it is stored: rounded to the five decimals it is
// shown and exported with. Rates of 10 and more do not fit "#.#####".
double RoundRate(double rate);
inline constexpr double kRateLimit = 10;

// The checks the customer screen makes of a line, shared by the editor and
// the import. A rate as stored (RoundRate) must be below kRateLimit; one
// above kRateToConfirm is 10% a month or more, most likely a percentage
// given for the fraction, and is confirmed before it is taken.
enum class RateCheck { kOk, kTooLarge, kToConfirm };
RateCheck CheckRate(double stored);
inline constexpr double kRateToConfirm = 0.1;
inline constexpr std::string_view kRateLimitText = "The Late Charge Rate is a fraction below 10";
// Line 10 takes "A" (active) or "I" (inactive), in capitals.
bool IsActiveAnswer(std::string_view capitals);
// The lines kept in capitals: the ID (1) and the state (6).
bool StoredInCapitals(int line);

}  // namespace relk
