// The demo installation: a complete, consistent set of data files with
// realistic sample data, made through the record codecs. Everything is
// derived from a fixed seed, so the same options always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/customer_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "platform/filesystem.h"

namespace relk::demo {

inline constexpr uint32_t kDefaultSeed = 1990;
inline constexpr int kDefaultCustomers = 40;
inline constexpr int kDefaultCategories = 25;
// The name of the large transaction file that --transactions writes.
inline constexpr std::string_view kLargeFileName = "LARGE.TRN";

struct DemoOptions {
  int customers = kDefaultCustomers;
  int categories = kDefaultCategories;
  int largeTransactions = 0;  // 0: no LARGE.TRN
  uint32_t seed = kDefaultSeed;
};

// The customers in ascending ID order (IDs compared without blanks), with
// their amounts still zero; at least one, at most 32 767. Past the demo's
// own 40, the customers of a larger installation: active, each with a
// name of its own and an ID of the family name and the customer's number
// ("WEBER00041").
std::vector<CustomerRecord> DemoCustomers(int count);
// The transaction categories, record 1 first; automatic billing goes to
// active customers among the first customerCount.
std::vector<TransCatRecord> DemoCategories(int count, int customerCount = kDefaultCustomers);

// n transactions (at most 32 767) of one month ("9001" = January 1990),
// dated in order through the month, TRANSID = record number, spread over
// the demo customers and categories and all 23 summary categories, with
// every combination of the three flags: for the reports and the sort, not
// for posting (most are flagged posted and billed without being in a log).
std::vector<TransactionRecord> MakeTransactions(int n, uint32_t seed,
                                                std::string_view yymm = "9001",
                                                int customers = kDefaultCustomers,
                                                int categories = kDefaultCategories);

// The bytes of a whole transaction file.
std::string TransactionFileBytes(const std::vector<TransactionRecord>& records);

// An installation is there when RELK.SYS is.
bool HasInstallation(const FileSystem& fs);

// Writes an installation into the root of fs (data path empty), made as an
// office would make it with the receivables program: RELK.SYS, CUSTOMER.MAS,
// TRANS.CAT and SUMMARY.CAT set up, opening balances for the customers
// brought in from the old books, then JAN90.TRN and FEB90.TRN entered,
// posted and billed at each month's end (JAN90 and FEB90: .REG, .BSM, .STM,
// .PST and the kept files in .BAK, BILLING.HST, RELK.SUM), JANFEB90.TRN
// (both months appended, TRANSIDs repeat), and MAR90.TRN entered but not
// yet posted or billed; LARGE.TRN when asked for. false with a message in
// *error when a step fails (RELK.SYS is then removed again).
bool WriteDemoInstallation(FileSystem& fs, const DemoOptions& options,
                           std::string* error = nullptr);

// Only LARGE.TRN, with n transactions (at most 32 767) of March 1990 as the
// entry screen stores them, made for the installation in fs as its files
// hold it now (into its data path): not posted, billed or deleted, spread
// over all its customers, each with a category entry takes and that
// category's summary category, or a summary category alone, signed by the
// summary category, TRANSID = record number; so that posting takes every
// record without a refusal or a question. Without an installation in fs,
// made for the demo's own 40 customers and 25 categories.
bool WriteLargeTransactionFile(FileSystem& fs, int n, uint32_t seed, std::string* error = nullptr);

}  // namespace relk::demo
