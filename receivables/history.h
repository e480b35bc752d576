// The posted history of every customer, read from the files that hold it:
// the opening balances (OPENING.HST), the closed posting log NAME.PST of
// every standing billing (BILLING.HST names them; a voided billing's are not
// there) and the open POSTING.LOG. Each customer's entries come in date
// order, posting order within a date. Plain functions; no screen.
//
// A customer with no opening balance on file has amounts older than the
// history (an installation carried over): it starts from a carried entry,
// the previous balance of the earliest register line it has (NAME.REG of a
// standing billing, counted 30 days old at that billing) or, on no register,
// from CUSTOMER.MAS's PASTDUE + BALANCE + PAYMENTS (the amounts before the
// open log's payments), dated at its first posting.
//
// The identity: for every customer the history summed equals what
// CUSTOMER.MAS says it owes (OwedBy); UnbalancedCustomers names every
// customer for which it does not.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/codec.h"
#include "common/transaction_file.h"
#include "platform/filesystem.h"

namespace relk {

// ---- OPENING.HST ------------------------------------------------------------
// One 64-byte record per opening balance saved, in the order saved; written
// in the same commit as CUSTOMER.MAS by SaveOpeningBalances.
//   offset  0, 12 bytes  the customer's ID as stored in CUSTOMER.MAS
//   offset 12,  8 bytes  the date saved, YYMMDD and two blanks
//   offset 20,  8 bytes  PASTDUE, double
//   offset 28,  8 bytes  BALANCE, double
//   offset 36, 28 bytes  reserved: blanks
inline constexpr std::string_view kOpeningHistoryName = "OPENING.HST";
inline constexpr size_t kOpeningRecordLength = 64;

namespace opening_layout {
inline constexpr TextField TID{0, 12};
inline constexpr TextField DATE{12, 8};
inline constexpr DoubleField PASTDUE{20};
inline constexpr DoubleField BALANCE{28};
inline constexpr TextField RESERVED{36, 28};
static_assert(RESERVED.offset + RESERVED.width == kOpeningRecordLength);
}  // namespace opening_layout

struct OpeningRecord {
  std::string TID;   // 12
  std::string DATE;  // YYMMDD (8 stored: two blanks after)
  double PASTDUE = 0;
  double BALANCE = 0;
};
OpeningRecord DecodeOpening(std::string_view bytes);  // 64 bytes
std::string EncodeOpening(const OpeningRecord& r);

// ---- The history ------------------------------------------------------------

enum class HistorySource {
  kCarried,  // the amounts older than the history (see above)
  kOpening,  // an opening balance of OPENING.HST
  kBilling,  // a transaction of a standing billing's NAME.PST
  kOpenLog,  // a transaction of POSTING.LOG
};

struct PostedEntry {
  std::string customer;  // the customer's ID without blanks (the key of CUSTOMER.MAS)
  std::string date;      // YYMMDD (for a transaction its TDATE's first six)
  int day = 0;           // DayNumber(date); a date that is not a real one: see badDates
  uint64_t sortKey = 0;  // the order: (day, posting sequence); carried entries 0 (first)
  HistorySource source = HistorySource::kOpenLog;
  // kBilling: the billing's NAME; kCarried from a register: its NAME. A
  // view into PostedHistory::billings.
  std::string_view billing;
  // kBilling, kOpenLog: the transaction file (bare DOS name) and its record
  // number, as the log names them; the record as posted (billed in a .PST),
  // its 117 bytes as stored (a view valid while the PostedHistory lives),
  // decoded by Transaction() (kept undecoded: a year of history is 400 000).
  std::string_view file;  // a view into the bytes read
  int record = 0;
  std::string_view posted;
  int summaryNo = 0;  // SummaryNumberOf the transaction (0 for the others)
  TransactionRecord Transaction() const { return DecodeTransaction(posted); }
  // What it changes the customer's owed by, to the cent: a charge (7 to 22)
  // and a payment or credit (1, 6, 23) TOTAL + SALESTAX (a payment is
  // negative), any other summary number 0; an opening PASTDUE + BALANCE; a
  // carried entry the amount carried.
  double amount = 0;
  // The part of amount past due already at date, to be aged as at least
  // 30 days old there (an opening's PASTDUE; 0 for a transaction).
  double pastDue = 0;
};

// Move only: the entries' views point into buffers and billings.
struct PostedHistory {
  PostedHistory() = default;
  PostedHistory(PostedHistory&&) = default;
  PostedHistory& operator=(PostedHistory&&) = default;
  PostedHistory(const PostedHistory&) = delete;
  PostedHistory& operator=(const PostedHistory&) = delete;

  bool ok = false;
  std::vector<std::string> errors;  // each: the file's name and what is wrong with it
  // Notes that change no figure but are not to be hidden: a transaction whose
  // date is not a real date (it is ordered at its billing's date, or in the
  // open log at the last billing's), "MAR90.PST: MARCH.TRN #12 dated 9A0312".
  std::vector<std::string> badDates;
  // Every entry, grouped by customer (customers in ID order without
  // blanks), each customer's in sortKey order.
  std::vector<PostedEntry> entries;
  // customer ID without blanks -> [first, last) in entries.
  std::unordered_map<std::string, std::pair<size_t, size_t>> byCustomer;
  // What CUSTOMER.MAS says each customer owes (OwedBy), by ID without blanks.
  std::unordered_map<std::string, double> owed;
  // The bytes read (the .PST files, the log) and the standing billings'
  // NAMEs in the order billed, which the entries' views point into.
  std::vector<std::string> buffers;
  std::deque<std::string> billings;

  // The customer's entries in order (blanks in id are ignored); empty when
  // it has none.
  std::span<const PostedEntry> Of(std::string_view id) const;
};

// Reads CUSTOMER.MAS, OPENING.HST, BILLING.HST, every standing billing's
// NAME.PST (and NAME.REG where a customer starts from it) and POSTING.LOG
// of the data folder of prefix, once each. A missing OPENING.HST, log or
// BILLING.HST is empty; a missing .PST of a standing billing, or a file that
// cannot be read or is not a whole number of records, is an error naming it
// (ok false; the entries of the files that read well are still there).
//
// HistoryScope::kPostedOnly reads only what was posted: BILLING.HST, the
// standing .PST files and POSTING.LOG, for the look-ups of the posting and
// the reversal. It has no opening balances, no carried starts and no owed
// figures (owed is empty; the identity does not apply to it).
enum class HistoryScope { kWhole, kPostedOnly };
PostedHistory LoadPostedHistory(const FileSystem& fs, std::string_view prefix,
                                HistoryScope scope = HistoryScope::kWhole);

// ---- The identity -----------------------------------------------------------

struct HistoryDifference {
  std::string customer;  // ID without blanks
  double history = 0;    // the history summed, to the cent
  double owed = 0;       // OwedBy of CUSTOMER.MAS (0: not in the file)
  bool inCustomerFile = true;
};
// Every customer, of CUSTOMER.MAS or of the history, whose history does not
// sum to what it owes, in ID order.
std::vector<HistoryDifference> UnbalancedCustomers(const PostedHistory& h);
// "A100: history 120.50, CUSTOMER.MAS 118.00" (or "... not in CUSTOMER.MAS").
std::string DifferenceText(const HistoryDifference& d);

// ---- For the users of the history ------------------------------------------

// The indices of the entries dated from..to (YYMMDD, both included), of
// every customer, in date and posting order (carried entries are not dated
// and never in a period).
std::vector<size_t> EntriesBetween(const PostedHistory& h, std::string_view from,
                                   std::string_view to);

// An index of the posted transactions (the open log and the standing
// billings' .PST files) for duplicate detection at posting. Each lookup
// gives indices into h.entries, in history order. h must outlive the index
// (its keys are views of h's bytes).
class PostedIndex {
 public:
  explicit PostedIndex(const PostedHistory& h);
  const PostedHistory& History() const { return h_; }
  // By the record as posted, the three flags (POSTED, BILLED, DELETED)
  // aside: a copy of a posted record, whatever its flags.
  std::vector<size_t> ByRecord(std::string_view record117) const;
  // By the transaction file (bare DOS name, any case) and record it came from.
  std::vector<size_t> ByFileRecord(std::string_view bareFile, int record) const;
  // By customer (blanks ignored), amount as it counts in the owed (a payment
  // of 50.00 is -50.00) and check number (COMMENT, blanks trimmed).
  std::vector<size_t> ByPayment(std::string_view customer, double amount,
                                std::string_view checkNo) const;

 private:
  // (hash of the key, entry) sorted; a lookup checks the entries it finds.
  // Each list is made at its first lookup: a posting that never asks by
  // file, say, never pays for that list.
  using Keys = std::vector<std::pair<uint64_t, size_t>>;
  enum Kind { kRecord, kFile, kPayment };
  const Keys& KeysOf(Kind kind) const;
  const PostedHistory& h_;
  mutable Keys keys_[3];
  mutable bool made_[3] = {false, false, false};
};

}  // namespace relk
