#include "receivables/ledgers.h"

#include "common/codec.h"

namespace relk {

int Ledgers::FindCustomer(std::string_view id) const {
  auto it = customerIndex.find(RemoveBlanks(id));
  return it == customerIndex.end() ? 0 : it->second;
}

namespace {

// A whole file of fixed-length records; a missing one is empty. Refused
// when it cannot be read or is not a whole number of records.
bool ReadWhole(const FileSystem& fs, const std::string& name, size_t length, RecordSet& into,
               bool& present, std::string& error) {
  present = fs.Present(name);
  if (!present) return true;
  ReadAllResult all = ReadWholeRecords(fs, name, length);
  if (all.state == FileState::kMissing) {
    error = name + " cannot be read";
    return false;
  }
  if (all.partialTail) {
    error = name + " is damaged: its length is not a whole number of records";
    return false;
  }
  if (all.state == FileState::kTooLarge) {
    error = name + " holds more than 32767 records";
    return false;
  }
  into = std::move(all.records);
  return true;
}

}  // namespace

LedgersLoad LoadLedgers(const FileSystem& fs, std::string_view prefix) {
  LedgersLoad r;
  Ledgers& l = r.ledgers;
  l.prefix = std::string(prefix);
  const std::string p(prefix);
  bool present = false;
  if (!ReadWhole(fs, p + std::string(kCustomerFileName), kCustomerRecordLength, l.customers,
                 present, r.error))
    return r;
  l.customerIndex.reserve(static_cast<size_t>(l.customers.Count()) * 2);
  for (int i = 1; i <= l.customers.Count(); ++i) {
    std::string_view rec = l.customers.Get(i);
    // The first record of a duplicated ID is the one the binary search of
    // the other programs would not always find either; keep the first.
    l.customerIndex.emplace(RemoveBlanks(rec.substr(0, 12)), i);
  }
  if (!ReadWhole(fs, p + std::string(kTransCatFileName), kTransCatRecordLength, l.categories,
                 l.categoriesPresent, r.error))
    return r;

  const std::string summaryName = p + std::string(kSummaryFileName);
  if (fs.Present(summaryName)) {
    std::optional<std::string> bytes = fs.ReadAll(summaryName);
    if (!bytes) {
      r.error = summaryName + " cannot be read";
      return r;
    }
    // Category maintenance always writes all 23 records; any other length
    // is a damaged file, which posting would not write over.
    if (bytes->size() != kSummaryRecordLength * kSummaryCount) {
      r.error = summaryName + " is damaged: it does not hold exactly 23 records";
      return r;
    }
    l.summary = LoadSummaryTable(fs, summaryName);
  } else {
    l.summary = DefaultSummaryTable();
  }

  PostingLogRead log = ReadPostingLog(fs, prefix);
  if (!log.ok) {
    r.error = log.error;
    return r;
  }
  l.log = std::move(log.entries);
  r.ok = true;
  return r;
}

bool PostToLedgers(std::string_view posted, std::string_view bareFile, int record, Ledgers& l,
                   char dateFormat, UseCount use) {
  const TransactionRecord t = DecodeTransaction(posted);
  const int c = l.FindCustomer(t.TID);
  const int cat = CategoryNumberOf(t);
  if (c == 0 || cat < 0 || cat > l.CategoryCount()) return false;
  CustomerRecord customer = l.Customer(c);
  ApplyToCustomer(t, customer, dateFormat);
  l.SetCustomer(c, customer);
  if (cat > 0) {
    TransCatRecord category = l.Category(cat);
    ApplyToCategory(t, category, use);
    l.SetCategory(cat, category);
  }
  ApplyToSummary(t, l.summary);
  l.log.Append(EncodePostingLogEntry({std::string(bareFile), record, std::string(posted)}));
  return true;
}

std::string EncodeSummaryTable(const SummaryTable& table) {
  std::string out;
  out.reserve(kSummaryRecordLength * kSummaryCount);
  for (const SummaryCatRecord& s : table) out += EncodeSummaryCat(s);
  return out;
}

}  // namespace relk
