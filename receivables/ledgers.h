// The files that posting changes, loaded whole for one posting, reversal or
// opening-balance run: CUSTOMER.MAS (with an index by ID), TRANS.CAT,
// SUMMARY.CAT and the posting log. Changes are made in memory; their new
// contents go to one commit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/customer_file.h"
#include "common/record_file.h"
#include "common/summary_file.h"
#include "common/transcat_file.h"
#include "receivables/accounting.h"
#include "receivables/posting_log.h"

namespace relk {

struct Ledgers {
  std::string prefix;  // the data path prefix the files were read under
  RecordSet customers{kCustomerRecordLength};
  std::unordered_map<std::string, int> customerIndex;  // ID without blanks -> record
  RecordSet categories{kTransCatRecordLength};
  bool categoriesPresent = false;  // TRANS.CAT was there
  SummaryTable summary;            // the defaults when SUMMARY.CAT is missing
  RecordSet log{kPostingLogRecordLength};

  // Record number of the customer with this ID (blanks are removed first);
  // 0 when there is none.
  int FindCustomer(std::string_view id) const;
  CustomerRecord Customer(int record) const { return DecodeCustomer(customers.Get(record)); }
  void SetCustomer(int record, const CustomerRecord& c) {
    customers.Set(record, EncodeCustomer(c));
  }
  int CategoryCount() const { return categories.Count(); }
  TransCatRecord Category(int n) const { return DecodeTransCat(categories.Get(n)); }
  void SetCategory(int n, const TransCatRecord& c) { categories.Set(n, EncodeTransCat(c)); }
};

struct [[nodiscard]] LedgersLoad {
  bool ok = false;
  std::string error;  // which file could not be read, or is damaged
  Ledgers ledgers;
};

// Reads the four files of prefix. A missing CUSTOMER.MAS or TRANS.CAT is
// empty, a missing SUMMARY.CAT the default table, a missing log empty. A
// file that is there but cannot be read, or whose length is not a whole
// number of records (for SUMMARY.CAT: not exactly 23), is refused with a
// message: nothing would be written over it.
LedgersLoad LoadLedgers(const FileSystem& fs, std::string_view prefix);

// Posts one transaction into the ledgers in memory: its customer (owed by
// TOTAL + SALESTAX), its transaction category (none when TRANSCAT is 0), the
// summary table, and an entry of the posting log naming the bare file name
// and record number. posted: the 117 bytes as posted (POSTED "0"). false,
// with nothing changed, when the customer is not there or TRANSCAT lies
// outside the categories; the callers refuse such transactions first.
bool PostToLedgers(std::string_view posted, std::string_view bareFile, int record, Ledgers& l,
                   char dateFormat, UseCount use = UseCount::kPosting);

// The bytes of the new SUMMARY.CAT.
std::string EncodeSummaryTable(const SummaryTable& table);

}  // namespace relk
