// Damaged amounts: a stored amount that is not a number, an infinity, or
// so large that no field of the system can print it. Posting, reversal,
// billing and the close of the year add amounts together; a damaged one
// would spread into every total it reaches, so each of them refuses, before
// anything is written, to add one or to add to one, and names the record
// that holds it.
#pragma once

#include <string>
#include <string_view>

#include "common/customer_file.h"
#include "common/transaction_file.h"
#include "receivables/ledgers.h"

namespace relk {

// The widest figure the system prints is that of the mask "###########"
// (eleven digits: at most 99 999 999 999); a magnitude of 1e11 or more no
// field can show.
inline constexpr double kDamagedMagnitude = 1e11;

// Not finite, or of a magnitude of kDamagedMagnitude or more.
bool IsDamagedAmount(double v);
// TOTAL, SALESTAX or QUANTITY is damaged.
bool HasDamagedAmount(const TransactionRecord& t);
// The running amounts a posting or a billing adds to: PASTDUE, BALANCE,
// CHARGES, PAYMENTS (and YTD when withYtd).
bool HasDamagedAmount(const CustomerRecord& c, bool withYtd);

// "CUSTOMER.MAS record 12 (A100) holds a damaged amount"; what names the
// record (its ID, its title, the transaction it stands for), "" for none.
std::string DamagedRecordText(std::string_view file, int record, std::string_view what);
// The same for customer record n of l.
std::string DamagedCustomerText(const Ledgers& l, int n);

// What posting t into l would add to, the amounts of t aside: its
// customer's running amounts with YTD, its transaction category's TOTAL,
// QUANTITY and USED, and the SUMAMOUNT of every summary category its rule
// touches. The message naming the first damaged record, "" when none is.
std::string DamageTouchedBy(const TransactionRecord& t, const Ledgers& l);

}  // namespace relk
