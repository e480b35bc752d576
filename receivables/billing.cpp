#include "receivables/billing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/commit.h"
#include "common/data_folder.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "receivables/accounting.h"
#include "receivables/billing_backup.h"
#include "receivables/optional_file.h"
#include "receivables/statements.h"

namespace relk {

namespace tl = transaction_layout;

// ---- The name of a billing ----------------------------------------------------

namespace {

std::string FileOf(std::string_view prefix, std::string_view name, std::string_view ext) {
  return std::string(prefix) + std::string(name) + "." + std::string(ext);
}

}  // namespace

std::string RegisterFileName(std::string_view prefix, std::string_view name) {
  return FileOf(prefix, name, "REG");
}
std::string SummaryFileName(std::string_view prefix, std::string_view name) {
  return FileOf(prefix, name, "BSM");
}
std::string StatementFileName(std::string_view prefix, std::string_view name) {
  return FileOf(prefix, name, "STM");
}
std::string ClosedLogFileName(std::string_view prefix, std::string_view name) {
  return FileOf(prefix, name, "PST");
}

BillingName CheckBillingName(const FileSystem& fs, std::string_view prefix,
                             std::string_view typed) {
  BillingName n;
  // Cleaned as the picker cleans a typed name.
  std::string name = ToUpper(TrimBlanks(typed));
  name = RemoveBlanks(name.substr(0, name.find('.')));
  n.name = name;
  if (name.empty()) {
    n.check = NameCheck::kEmpty;
    return n;
  }
  if (name.size() > 8) {
    n.check = NameCheck::kTooLong;
    return n;
  }
  if (!IsSafeNamePart(name)) {
    n.check = NameCheck::kUnsafe;
    return n;
  }
  const std::string candidates[] = {RegisterFileName(prefix, name), SummaryFileName(prefix, name),
                                    StatementFileName(prefix, name),
                                    ClosedLogFileName(prefix, name),
                                    KeepFolderPrefix(prefix, name) + std::string(kKeptListName)};
  for (const std::string& file : candidates) {
    if (fs.Present(file)) {
      n.check = NameCheck::kExists;
      n.existing = file;
      return n;
    }
  }
  n.check = NameCheck::kOk;
  return n;
}

std::string NameProblem(const BillingName& n) {
  switch (n.check) {
    case NameCheck::kOk:
      return "";
    case NameCheck::kEmpty:
      return "A Name Is Needed";
    case NameCheck::kTooLong:
      return "A Name Has At Most 8 Characters";
    case NameCheck::kUnsafe:
      return "That Name Cannot Be Used for a File";
    case NameCheck::kExists:
      return n.existing + " Exists Already: Choose Another Name";
  }
  return "";
}

std::string SkipReasonText(SkipReason r) {
  switch (r) {
    case SkipReason::kNotDue:
      return "not due";
    case SkipReason::kBlankBillTo:
      return "no customer to bill";
    case SkipReason::kNoCustomer:
      return "customer missing";
    case SkipReason::kInactive:
      return "customer inactive";
    case SkipReason::kSummaryNotCharge:
      return "summary category not 7 to 20 or 22";
  }
  return "";
}

// ---- The plan ---------------------------------------------------------------------

namespace {

// A transaction of the period: where it sits and its bytes as billed.
struct PeriodEntry {
  std::string file;  // bare DOS name
  int record = 0;
  std::string bytes;  // 117
  bool own = false;   // made by this run (already in its file as billed)
};

// How many times day d of a month (1 to 27) falls after the last billing and
// on or before the billing date; with no earlier billing, in the billing
// month up to the billing date.
int DaysDue(int d, std::optional<int> lastDay, int billDay, std::string_view billDate) {
  if (!lastDay) return std::stoi(std::string(billDate.substr(4, 2))) >= d ? 1 : 0;
  std::string from = DateOfDay(*lastDay);
  int y = std::stoi(from.substr(0, 2));
  int m = std::stoi(from.substr(2, 2));
  int count = 0;
  for (;;) {
    std::optional<int> day = DayNumber(YymmddOf(y, m, d));
    if (!day || *day > billDay) break;
    if (*day > *lastDay) ++count;
    if (++m > 12) {
      m = 1;
      y = (y + 1) % 100;
    }
  }
  return count;
}

TransactionRecord NewCharge(const CustomerRecord& c, std::string_view date) {
  TransactionRecord t;
  t.TID = c.TID;
  t.TDATE = std::string(date);
  t.COMMENT = "";
  t.POSTED = "0";
  t.BILLED = "0";
  t.DELETED = "1";
  return t;
}

std::string Amount(double v) {
  return FormatMask(v, "#######.##");
}

// One register line: the statement number and the billing date at the
// start, the ID from column 21, the four amounts in columns 35-44, 46-55,
// 57-66 and 68-77.
std::string RegisterLine(int number, std::string_view shownDate, std::string_view tid,
                         double previous, double payments, double charges, double billed) {
  std::string line = FormatMask(number, "######") + "    ";
  line += PadTo(shownDate, 8) + "  ";
  line += PadTo(tid, 12) + "  ";
  line += Amount(previous) + " " + Amount(payments) + " " + Amount(charges) + " " + Amount(billed);
  return line;
}

// The records of a transaction file named in the log, read once.
struct TouchedFile {
  bool present = false;
  RecordSet records{kTransactionRecordLength};
  bool changed = false;
};

}  // namespace

BillingPlanResult PlanBilling(FileSystem& fs, std::string_view prefix,
                              const BillingRequest& request) {
  BillingPlanResult r;
  BillingPlan& plan = r.plan;
  plan.request = request;
  plan.prefix = std::string(prefix);
  const std::string p(prefix);

  // The name is checked again: no file of an earlier billing is replaced,
  // and no name reaches outside the data folder.
  BillingName name = CheckBillingName(fs, prefix, request.name);
  if (name.check != NameCheck::kOk || name.name != request.name) {
    r.error = name.check == NameCheck::kOk ? "The billing name is not cleaned" : NameProblem(name);
    return r;
  }
  std::optional<int> billDay = DayNumber(request.date);
  if (!billDay) {
    r.error = "The billing date is not a calendar date";
    return r;
  }

  // RELK.SYS, whose last statement number the billing writes back.
  std::optional<std::string> sysBytes = fs.ReadAll(kSystemFileName);
  if (!sysBytes || sysBytes->size() < kSystemRecordLength) {
    r.error = std::string(kSystemFileName) + " cannot be read";
    return r;
  }
  plan.system = DecodeSystemRecord(*sysBytes);
  const SystemSettings settings = DeriveSettings(plan.system);
  const char fmt = settings.dateFormat;

  HistoryRead history = ReadBillingHistory(fs, prefix);
  if (!history.ok) {
    r.error = history.error;
    return r;
  }
  plan.last = history.history.LastBilling();
  plan.firstOfMonth = !history.history.BilledInMonth(request.date);
  std::optional<int> lastDay;
  if (plan.last) lastDay = DayNumber(plan.last->date);
  if (lastDay && *billDay <= *lastDay) {
    r.error = DateRefusal(CheckBillingDate(history.history, request.date), fmt);
    return r;
  }

  // The period file and the ledgers, as posting sees them.
  if (fs.Present(request.periodFile)) {
    PlanResult posting = PlanPosting(fs, prefix, request.periodFile);
    if (!posting.ok) {
      r.error = posting.error;
      return r;
    }
    plan.posting = std::move(posting.plan);
  } else {
    LedgersLoad load = LoadLedgers(fs, prefix);
    if (!load.ok) {
      r.error = load.error;
      return r;
    }
    plan.posting.fileName = request.periodFile;
    plan.posting.ledgers = std::move(load.ledgers);
  }
  const Ledgers& l = plan.posting.ledgers;
  const std::string periodBare = BareFileName(request.periodFile);

  std::vector<CustomerRecord> customers;
  customers.reserve(static_cast<size_t>(l.customers.Count()) + 1);
  customers.emplace_back();
  for (int i = 1; i <= l.customers.Count(); ++i) customers.push_back(l.Customer(i));
  std::vector<TransCatRecord> categories;
  categories.reserve(static_cast<size_t>(l.CategoryCount()) + 1);
  categories.emplace_back();
  for (int n = 1; n <= l.CategoryCount(); ++n) categories.push_back(l.Category(n));
  bool categoriesChanged = false;
  SummaryTable summary = l.summary;
  RecordSet period = plan.posting.file;

  std::vector<PeriodEntry> entries;
  entries.reserve(static_cast<size_t>(l.log.Count()) + plan.posting.items.size());
  for (int i = 1; i <= l.log.Count(); ++i) {
    PostingLogEntry e = DecodePostingLogEntry(l.log.Get(i));
    entries.push_back({e.file, e.record, std::move(e.transaction), false});
  }

  // Step 0: what is left unposted in the period file is posted.
  for (PlanItem& item : plan.posting.items) {
    if (!item.post && item.refusal == Refusal::kNone &&
        std::find(request.postAlso.begin(), request.postAlso.end(), item.record) !=
            request.postAlso.end())
      item.post = true;
  }
  for (const PlanItem& item : plan.posting.items) {
    if (!item.post) {
      ++plan.leftUnposted;
      continue;
    }
    ++plan.toPost;
    TransactionRecord t = item.t;
    t.POSTED = "0";
    const int c = l.FindCustomer(t.TID);
    ApplyToCustomer(t, customers[static_cast<size_t>(c)], fmt);
    const int cat = CategoryNumberOf(t);
    if (cat > 0) {
      ApplyToCategory(t, categories[static_cast<size_t>(cat)], UseCount::kPosting);
      categoriesChanged = true;
    }
    ApplyToSummary(t, summary);
    std::string bytes(period.Get(item.record));
    bytes[tl::POSTED.offset] = '0';
    period.Set(item.record, bytes);
    entries.push_back({periodBare, item.record, std::move(bytes), false});
  }

  // What each customer still owes of the previous statement, and the
  // previous balance, before this run's charges.
  const size_t count = customers.size();
  std::vector<double> due(count, 0), previous(count, 0);
  for (size_t i = 1; i < count; ++i) {
    const CustomerRecord& c = customers[i];
    due[i] = RoundToCents(std::max(0.0, std::min(c.PASTDUE + c.BALANCE, OwedBy(c))));
    previous[i] = RoundToCents(c.PASTDUE + c.BALANCE + c.PAYMENTS);
  }

  std::vector<TransactionRecord> own;  // the run's charges, in order

  // Step 1: automatic charges.
  for (int n = 1; n < static_cast<int>(categories.size()); ++n) {
    TransCatRecord& cat = categories[static_cast<size_t>(n)];
    if (cat.IsDeleted() || cat.IsPlaceholder() || cat.AUTOBILL != "Y") continue;
    AutoSkip skip{n, TrimBlanks(cat.TITLE), TrimBlanks(cat.BILLTO), SkipReason::kNotDue};
    const int sumNo = cat.SummaryNumber();
    const int c = skip.billTo.empty() ? 0 : l.FindCustomer(skip.billTo);
    double quantity = 0;
    if (skip.billTo.empty()) {
      skip.reason = SkipReason::kBlankBillTo;
    } else if (c == 0) {
      skip.reason = SkipReason::kNoCustomer;
    } else if (!customers[static_cast<size_t>(c)].IsActive()) {
      skip.reason = SkipReason::kInactive;
    } else if (!((sumNo >= 7 && sumNo <= 20) || sumNo == 22)) {
      skip.reason = SkipReason::kSummaryNotCharge;
    } else {
      const int d = cat.BillingDay();
      quantity = d == 0 ? 1 : DaysDue(d, lastDay, *billDay, request.date);
    }
    if (quantity <= 0) {
      plan.skipped.push_back(std::move(skip));
      continue;
    }
    CustomerRecord& customer = customers[static_cast<size_t>(c)];
    TransactionRecord t = NewCharge(customer, request.date);
    t.DESCR = cat.TITLE;
    t.QUANTITY = quantity;
    t.TOTAL = CategoryAmount(cat.FACTOR, quantity);
    t.SALESTAX = SalesTaxFor(t.TOTAL, sumNo, &cat, customer, plan.system.TAXRATE);
    t.SUMMARYNO = static_cast<float>(sumNo);
    t.TRANSCAT = static_cast<float>(n);
    ApplyToCustomer(t, customer, fmt);
    ApplyToCategory(t, cat, UseCount::kPosting);
    ApplyToSummary(t, summary);
    categoriesChanged = true;
    cat.BILLED = "0";
    plan.autoCharges.push_back(
        {n, skip.title, customer.TID, TrimBlanks(customer.NAME), quantity, t.TOTAL, t.SALESTAX});
    own.push_back(std::move(t));
  }
  // Every run writes BILLED: "0" for the categories it charged, "1" for the rest.
  std::vector<bool> charged(categories.size(), false);
  for (const AutoCharge& a : plan.autoCharges) charged[static_cast<size_t>(a.category)] = true;
  for (size_t n = 1; n < categories.size(); ++n) {
    TransCatRecord& cat = categories[n];
    if (cat.IsDeleted()) continue;
    const std::string billed = charged[n] ? "0" : "1";
    if (cat.BILLED != billed) {
      cat.BILLED = billed;
      categoriesChanged = true;
    }
  }

  // Step 2: late charges, at the first billing of a calendar month.
  if (plan.firstOfMonth) {
    for (size_t i = 1; i < count; ++i) {
      CustomerRecord& customer = customers[i];
      if (due[i] <= 0 || customer.LATECHG <= 0) continue;
      const double total = RoundToCents(due[i] * customer.LATECHG);
      if (total == 0) continue;
      TransactionRecord t = NewCharge(customer, request.date);
      t.DESCR = "LATE CHARGE";
      t.QUANTITY = 1;
      t.TOTAL = total;
      t.SALESTAX = 0;
      t.SUMMARYNO = 22;
      t.TRANSCAT = 0;
      ApplyToCustomer(t, customer, fmt);
      ApplyToSummary(t, summary);
      plan.lateCharges.push_back({customer.TID, TrimBlanks(customer.NAME), due[i], total});
      own.push_back(std::move(t));
    }
  }

  // The run's charges go into the period file, which takes 32 767 records.
  if (static_cast<size_t>(period.Count()) + own.size() > static_cast<size_t>(kMaxRecords)) {
    r.refusal = BillingRefusal::kTooManyRecords;
    r.error = request.periodFile + " would hold more than 32767 records with the " +
              std::to_string(own.size()) + " charges of this billing: choose another file";
    return r;
  }
  for (TransactionRecord& t : own) {
    t.TRANSID = static_cast<int16_t>(period.Count() + 1);
    std::string bytes = EncodeTransaction(t);
    period.Append(bytes);
    entries.push_back({periodBare, period.Count(), std::move(bytes), true});
  }
  plan.periodTransactions = static_cast<int>(entries.size());

  // Step 5 (marking): every transaction of the log gets BILLED "0" in its
  // own file and record.
  std::map<std::string, TouchedFile> files;
  for (PeriodEntry& e : entries) {
    e.bytes[tl::BILLED.offset] = '0';
    if (e.own) continue;
    RecordSet* records = nullptr;
    if (e.file == periodBare) {
      records = &period;
    } else {
      auto [it, fresh] = files.try_emplace(e.file);
      TouchedFile& f = it->second;
      if (fresh) {
        const std::string full = p + e.file;
        OptionalFile file = ReadIfPresent(fs, full);
        if (!file.ok()) {
          r.error = file.error;
          return r;
        }
        f.present = file.present;
        if (f.present) {
          if (file.bytes.size() % kTransactionRecordLength != 0) {
            r.error = full + " ends in a partial record: open it for entry to have it cut back";
            return r;
          }
          f.records = RecordSet(kTransactionRecordLength, std::move(file.bytes));
        }
      }
      if (f.present) records = &f.records;
    }
    // The record must still be the one posted (flags aside).
    if (records == nullptr || e.record < 1 || e.record > records->Count() ||
        records->Get(e.record).substr(0, tl::POSTED.offset) !=
            std::string_view(e.bytes).substr(0, tl::POSTED.offset)) {
      plan.unmarked.push_back(e.file + " #" + std::to_string(e.record));
      continue;
    }
    std::string rec(records->Get(e.record));
    if (rec[tl::BILLED.offset] != '0') {
      rec[tl::BILLED.offset] = '0';
      records->Set(e.record, rec);
      if (records != &period) files[e.file].changed = true;
    }
  }

  // Step 3: statements and the register, in the customer file's order.
  std::unordered_map<int, std::vector<size_t>> byCustomer;
  for (size_t k = 0; k < entries.size(); ++k) {
    std::string_view tid = std::string_view(entries[k].bytes).substr(0, 12);
    const int c = l.FindCustomer(tid);
    if (c > 0) {
      byCustomer[c].push_back(k);
    } else {
      plan.noCustomer.push_back(entries[k].file + " #" + std::to_string(entries[k].record) + " " +
                                TrimBlanks(tid));
    }
  }
  // The last statement number is a whole number of at most six digits; a
  // damaged or hand-edited one would number the statements wrongly and be
  // written back.
  const double lastStatement = plan.system.LASTSTMT;
  if (!(lastStatement >= 0 && lastStatement <= 999999 &&
        lastStatement == std::floor(lastStatement))) {
    r.refusal = BillingRefusal::kStatementNumbers;
    r.error =
        "The last statement number in the system file is not a whole number from 0 to 999999: "
        "set it there";
    return r;
  }
  const int base = static_cast<int>(lastStatement);
  plan.firstStatement = base + 1;
  int number = base;
  std::string reg, stm;
  const std::string shownDate = DateText(request.date, fmt);
  for (size_t i = 1; i < count; ++i) {
    CustomerRecord& c = customers[i];
    const double owed = RoundToCents(OwedBy(c));
    auto activity = byCustomer.find(static_cast<int>(i));
    if (owed == 0 && activity == byCustomer.end()) continue;
    ++number;
    StatementData d;
    d.number = number;
    d.date = shownDate;
    d.customer = c;
    d.previous = previous[i];
    d.payments = RoundToCents(c.PAYMENTS);
    d.charges = RoundToCents(c.CHARGES);
    d.due = RoundToCents(d.previous - d.payments + d.charges);
    d.pastDue = due[i];
    if (activity != byCustomer.end()) {
      for (size_t k : activity->second)
        d.lines.push_back(StatementLineOf(DecodeTransaction(entries[k].bytes), summary, fmt));
    }
    for (double v : {d.previous, d.payments, d.charges, d.due}) {
      if (Amount(v).size() > 10) {
        r.refusal = BillingRefusal::kAmountTooLarge;
        r.error = "An amount of " + TrimBlanks(c.TID) +
                  " does not fit the billing register's columns: " + NumberDigits(v);
        return r;
      }
    }
    reg += RegisterLine(number, shownDate, c.TID, d.previous, d.payments, d.charges, d.due);
    reg += "\r\n";
    stm += FormatStatement(plan.system, d);
    BillingTotals& tot = plan.totals;
    ++tot.statements;
    tot.previous = RoundToCents(tot.previous + d.previous);
    tot.payments = RoundToCents(tot.payments + d.payments);
    tot.charges = RoundToCents(tot.charges + d.charges);
    tot.billed = RoundToCents(tot.billed + d.due);
  }
  plan.customers = plan.totals.statements;
  plan.lastStatement = number;
  if (number > 999999) {
    r.refusal = BillingRefusal::kStatementNumbers;
    r.error =
        "The statement numbers would pass 999999: set the last statement number in the "
        "system file";
    return r;
  }

  // Step 4: ageing.
  for (size_t i = 1; i < count; ++i) {
    CustomerRecord& c = customers[i];
    const double owed = OwedBy(c);
    c.PASTDUE = due[i];
    c.BALANCE = RoundToCents(owed - due[i]);
    c.CHARGES = 0;
    c.PAYMENTS = 0;
  }

  // Step 5: the closed log, the billing summary and RELK.SUM.
  std::string pst;
  pst.reserve(entries.size() * kPostingLogRecordLength);
  SummaryAmounts bsm{};
  for (const PeriodEntry& e : entries) {
    pst += EncodePostingLogEntry({e.file, e.record, e.bytes});
    AddSummaryRule(DecodeTransaction(e.bytes), bsm);
  }
  BillingSummaryRecord bsmRecord;
  for (int i = 0; i < kSummaryCount; ++i) bsmRecord.totals[static_cast<size_t>(i)] = bsm[i];
  const std::string ytdName = p + std::string(kYearToDateFileName);
  OptionalFile ytdFile = ReadIfPresent(fs, ytdName);
  if (!ytdFile.ok()) {
    r.error = ytdFile.error;
    return r;
  }
  const std::string ytdBytes = std::move(ytdFile.bytes);
  BillingSummaryRecord ytd;
  if (ytdBytes.size() >= kBillingSummaryRecordLength) ytd = DecodeBillingSummary(ytdBytes);
  for (size_t i = 0; i < kSummaryCount; ++i)
    ytd.totals[i] = RoundToCents(ytd.totals[i] + bsmRecord.totals[i]);
  std::string newYtd = EncodeBillingSummary(ytd);
  if (ytdBytes.size() > kBillingSummaryRecordLength)
    newYtd += ytdBytes.substr(kBillingSummaryRecordLength);

  // RELK.SYS: only the last statement number changes.
  std::string newSys = *sysBytes;
  Put(newSys, system_layout::LASTSTMT, static_cast<double>(number));

  // The history line.
  HistoryEntry line;
  line.kind = HistoryKind::kBilled;
  line.date = request.date;
  line.name = request.name;
  line.firstStatement = plan.totals.statements > 0 ? plan.firstStatement : 0;
  line.lastStatement = plan.totals.statements > 0 ? plan.lastStatement : 0;
  line.statements = plan.totals.statements;
  line.previous = plan.totals.previous;
  line.payments = plan.totals.payments;
  line.charges = plan.totals.charges;
  line.billed = plan.totals.billed;
  line.written = request.today;
  std::string hst = history.bytes;
  if (!hst.empty() && hst.back() != '\n') hst += "\r\n";
  hst += FormatHistoryLine(line) + "\r\n";

  // The contents, and the kept versions of what they replace.
  std::string customerBytes;
  customerBytes.reserve(static_cast<size_t>(l.customers.Count()) * kCustomerRecordLength);
  for (size_t i = 1; i < count; ++i) customerBytes += EncodeCustomer(customers[i]);
  std::string categoryBytes;
  for (size_t n = 1; n < categories.size(); ++n) categoryBytes += EncodeTransCat(categories[n]);

  std::vector<BillingContents::File>& out = plan.contents.files;
  std::vector<KeptFile> kept;
  const std::string keep = KeepFolderPrefix(prefix, request.name);
  auto replace = [&](std::string name, std::string bytes, bool keepIt) -> bool {
    if (keepIt) {
      const bool system = name == kSystemFileName;
      KeptFile k{system ? std::string(kSystemFileName) : BareFileName(name), false,
                 ContentHash(bytes)};
      OptionalFile old = ReadIfPresent(fs, name);
      if (!old.ok()) {
        r.error = old.error;
        return false;
      }
      if (old.present) {
        k.existed = true;
        out.push_back({keep + k.bareName, std::move(old.bytes), false});
      }
      kept.push_back(std::move(k));
    }
    out.push_back({std::move(name), std::move(bytes), false});
    return true;
  };
  bool ok = replace(request.periodFile, period.Bytes(), true);
  for (auto& [bare, f] : files)
    if (ok && f.changed) ok = replace(p + bare, f.records.Bytes(), true);
  ok = ok && replace(p + std::string(kCustomerFileName), std::move(customerBytes), true);
  if (ok && (l.categoriesPresent || categoriesChanged))
    ok = replace(p + std::string(kTransCatFileName), std::move(categoryBytes), true);
  ok = ok && replace(p + std::string(kSummaryFileName), EncodeSummaryTable(summary), true);
  ok = ok && replace(p + std::string(kPostingLogName), "", true);
  ok = ok && replace(ytdName, std::move(newYtd), true);
  ok = ok && replace(std::string(kSystemFileName), std::move(newSys), true);
  ok = ok && replace(RegisterFileName(prefix, request.name), std::move(reg), true);
  ok = ok && replace(SummaryFileName(prefix, request.name), EncodeBillingSummary(bsmRecord), true);
  ok = ok && replace(StatementFileName(prefix, request.name), stm, true);
  ok = ok && replace(ClosedLogFileName(prefix, request.name), std::move(pst), true);
  ok = ok && replace(p + std::string(kBillingHistoryName), std::move(hst), false);
  if (!ok) return r;
  out.push_back({keep + std::string(kKeptListName), FormatKeptList(kept), false});
  plan.contents.statements = std::move(stm);

  r.ok = true;
  r.refusal = BillingRefusal::kNone;
  return r;
}

// ---- The run ---------------------------------------------------------------------

BillingResult RunBilling(FileSystem& fs, const BillingPlan& plan) {
  BillingResult r;
  const std::string keep = KeepFolderPrefix(plan.prefix, plan.request.name);
  const std::filesystem::path folder = fs.HostPath(keep.substr(0, keep.size() - 1));
  if (!fs.CreateHostFolder(folder)) {
    r.error = "The folder for the kept files cannot be made: " + fs.LastError();
    return r;
  }
  Commit commit(fs);
  for (const BillingContents::File& f : plan.contents.files) {
    if (f.remove) {
      commit.Remove(f.name);
    } else {
      commit.Replace(f.name, f.bytes);
    }
  }
  CommitResult done = commit.Run(DataFolderOf(fs, plan.prefix));
  if (!done) {
    r.error = done.error;
    r.pending = done.pending;
    // An empty folder made for nothing goes again.
    if (!done.pending) (void)fs.RemoveHostFolder(folder);
    return r;
  }
  r.ok = true;
  r.statements = plan.totals.statements;
  r.lastStatement = plan.lastStatement;
  r.statementBytes = plan.contents.statements;
  return r;
}

// ---- Reprint ------------------------------------------------------------------------

ReprintResult ReprintStatements(const FileSystem& fs, std::string_view stmFullName, int from,
                                int to) {
  ReprintResult r;
  std::optional<std::string> bytes = fs.ReadAll(stmFullName);
  if (!bytes) {
    r.error = std::string(stmFullName) + " cannot be read";
    return r;
  }
  r.bytes = StatementsBetween(*bytes, from, to);
  r.ok = true;
  return r;
}

}  // namespace relk
