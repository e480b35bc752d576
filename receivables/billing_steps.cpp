/*
 * Works out a billing step by step: posts the period, adds automatic and late charges, marks
 * transactions billed, checks amounts for damage, writes statements and register, ages the
 * customers and gathers the new file contents. The posting steps change the ledgers and the period
 * inside Work, and the later steps read the customers and the posting log they leave behind.
 * Customers, categories and log entries are numbered from 1. CarriedFromLastStatement must run
 * before Age, because Age overwrites the customer amounts it reads, and its unpaid amounts feed
 * the statements. WriteStatements must also come before Age, which clears the period's charges and
 * payments.
 */
#include "receivables/billing_steps.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "common/codec.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "receivables/accounting.h"
#include "receivables/billing_backup.h"
#include "receivables/damaged_amounts.h"
#include "receivables/optional_file.h"
#include "receivables/statements.h"

namespace relk::billing_steps {

namespace tl = transaction_layout;

namespace {

// The flags are "0" for yes: MarkBilled writes '0' into BILLED to mark a record. A new charge
// therefore starts out posted and billed, and DELETED "1" means it is not deleted. TRANSID stays
// unset until PostOwnCharges knows the record number.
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

// The mask is ten characters wide, the width of a register column. WriteStatements takes a longer
// result as the sign that an amount does not fit, so the mask and that limit of 10 must change
// together.
std::string Amount(double v) {
  return FormatMask(v, "#######.##");
}

// One register line: the statement number and the billing date at the
// start, the ID from column 21, the four amounts in columns 35-44, 46-55,
// 57-66 and 68-77.
std::string RegisterLine(int number, std::string_view shownDate, std::string_view tid,
                         double previous, double payments, double charges, double amountDue) {
  // The widths add up to the columns: 6 + 4 and 8 + 2 fill 20, so the ID starts at 21; 12 + 2 more
  // fill 34, so the first amount starts at 35.
  std::string line = FormatMask(number, "######") + "    ";
  line += PadTo(shownDate, 8) + "  ";
  line += PadTo(tid, 12) + "  ";
  line +=
      Amount(previous) + " " + Amount(payments) + " " + Amount(charges) + " " + Amount(amountDue);
  return line;
}

}  // namespace

// ---- Post the period --------------------------------------------------------------

bool PostedByTheBilling(const PlanItem& item, const BillingRequest& request) {
  // An item listed in postAlso is posted only if it carries no refusal; an item already set to
  // post needs no further condition.
  const std::vector<int>& also = request.postAlso;
  return item.post || (item.refusal == Refusal::kNone &&
                       std::find(also.begin(), also.end(), item.record) != also.end());
}

// Writes the decision back into each item before ApplyPlan, which receives the whole plan.
// PostedByTheBilling still gives the same answer afterwards, since it accepts an item whose post
// flag is already set.
void PostThePeriod(BillingPlan& plan, Work& work, char dateFormat) {
  for (PlanItem& item : plan.posting.items) {
    item.post = PostedByTheBilling(item, plan.request);
    if (item.post) {
      ++plan.toPost;
    } else {
      ++plan.leftUnposted;
    }
  }
  (void)ApplyPlan(plan.posting, work.ledgers, work.period, dateFormat);
}

Carried CarriedFromLastStatement(const Ledgers& l) {
  // One slot more than there are customers, so that both vectors are indexed directly by customer
  // record number; slot 0 stays 0 and is not used.
  const size_t count = static_cast<size_t>(l.customers.Count()) + 1;
  Carried c{std::vector<double>(count, 0), std::vector<double>(count, 0)};
  for (size_t i = 1; i < count; ++i) {
    const CustomerRecord customer = l.Customer(static_cast<int>(i));
    c.unpaid[i] = UnpaidOfLastStatement(customer);
    c.previous[i] = PreviousBalance(customer);
  }
  return c;
}

// ---- Automatic charges ----------------------------------------------------------

int DaysDue(int d, std::optional<int> lastDay, std::string_view billDate) {
  // With no earlier billing to count from, a charge is due at most once, when its day has been
  // reached in the billing month: for billing date 240320, day 15 gives 1 and day 25 gives 0. The
  // date must be a full YYMMDD, as its last two digits are converted unchecked.
  if (!lastDay) return std::stoi(std::string(billDate.substr(4, 2))) >= d ? 1 : 0;
  const std::optional<int> billDay = DayNumber(billDate);
  if (!billDay) return 0;
  std::string from = DateOfDay(*lastDay);
  int y = std::stoi(from.substr(0, 2));
  int m = std::stoi(from.substr(2, 2));
  int count = 0;
  // Steps month by month from the month of the last billing and counts the dates after that
  // billing, up to and including the new one. With d = 10, last billing 240115 and billing date
  // 240320, January 10 is too early, February 10 and March 10 count, and April 10 ends the loop:
  // 2. A date that DayNumber rejects also ends it.
  for (;;) {
    std::optional<int> day = DayNumber(YymmddOf(y, m, d));
    if (!day || *day > *billDay) break;
    if (*day > *lastDay) ++count;
    if (++m > 12) {
      m = 1;
      // Stored years have two digits, so 99 is followed by 00.
      y = (y + 1) % 100;
    }
  }
  return count;
}

// Goes through the categories set to bill automatically and gives each one either a charge or a
// skip entry with a reason. Nothing is posted here: the ledgers are read only, and PostOwnCharges
// posts the result. The charged and charges lists grow together, so the same index means the same
// charge in both.
AutomaticCharges ChargeAutomatically(const Ledgers& l, std::string_view date,
                                     std::optional<int> lastDay, double taxRate) {
  AutomaticCharges out;
  for (int n = 1; n <= l.CategoryCount(); ++n) {
    const TransCatRecord cat = l.Category(n);
    if (cat.IsDeleted() || cat.IsPlaceholder() || cat.AUTOBILL != "Y") continue;
    // The reason starts as not due and is replaced only when a check below fails. A category that
    // passes every check but has no billing day in the span keeps it, with a quantity of 0.
    AutoSkip skip{n, TrimBlanks(cat.TITLE), TrimBlanks(cat.BILLTO), SkipReason::kNotDue};
    const int sumNo = cat.SummaryNumber();
    const int record = skip.billTo.empty() ? 0 : l.FindCustomer(skip.billTo);
    const CustomerRecord customer = record == 0 ? CustomerRecord{} : l.Customer(record);
    double quantity = 0;
    if (skip.billTo.empty()) {
      skip.reason = SkipReason::kBlankBillTo;
    } else if (record == 0) {
      skip.reason = SkipReason::kNoCustomer;
    } else if (!customer.IsActive()) {
      skip.reason = SkipReason::kInactive;
    } else if (!IsBillableChargeSummary(sumNo)) {
      skip.reason = SkipReason::kSummaryNotCharge;
    } else {
      const int day = cat.BillingDay();
      // Billing day 0 means one charge at every billing. Any other day charges once for each time
      // it came round, so a long gap between billings gives a larger quantity on one transaction,
      // not several transactions.
      quantity = day == 0 ? 1 : DaysDue(day, lastDay, date);
    }
    if (quantity <= 0) {
      out.skipped.push_back(std::move(skip));
      continue;
    }
    TransactionRecord t = NewCharge(customer, date);
    t.DESCR = cat.TITLE;
    t.QUANTITY = quantity;
    t.TOTAL = CategoryAmount(cat.FACTOR, quantity);
    t.SALESTAX = SalesTaxFor(t.TOTAL, sumNo, &cat, customer, taxRate);
    t.SUMMARYNO = static_cast<float>(sumNo);
    t.TRANSCAT = static_cast<float>(n);
    out.charged.push_back(
        {n, skip.title, customer.TID, TrimBlanks(customer.NAME), quantity, t.TOTAL, t.SALESTAX});
    out.charges.push_back(std::move(t));
  }
  return out;
}

// Does for customer plans what ChargeAutomatically does for categories, with the customer and the
// quantity taken from the plan. The checks run in a fixed order, category before customer, so a
// plan with several problems reports just the first.
AutomaticCharges ChargePlans(const Ledgers& l, const std::vector<PlanRecord>& plans,
                             std::string_view date, std::optional<int> lastDay, double taxRate) {
  AutomaticCharges out;
  // Each category is decoded once, and each billing day's count worked out
  // once, however many customers are on a plan.
  std::vector<std::optional<TransCatRecord>> cats(static_cast<size_t>(l.CategoryCount()) + 1);
  // Indexed by billing day, 0 to 27. An empty slot means not worked out yet, which differs from a
  // stored 0, meaning not due.
  std::vector<std::optional<int>> due(28);
  for (const PlanRecord& p : plans) {
    const int n = p.TRANSCAT;
    AutoSkip skip{n, "", TrimBlanks(p.TID), SkipReason::kNotDue};
    const int record = l.FindCustomer(p.TID);
    double times = 0;
    int sumNo = 0;
    const TransCatRecord* cat = nullptr;
    if (n >= 1 && n <= l.CategoryCount()) {
      std::optional<TransCatRecord>& c = cats[static_cast<size_t>(n)];
      if (!c) c = l.Category(n);
      // The pointer stays good for the rest of the pass because cats has its full size from the
      // start and is not resized.
      cat = &*c;
      skip.title = TrimBlanks(cat->TITLE);
      sumNo = cat->SummaryNumber();
    }
    const CustomerRecord customer = record == 0 ? CustomerRecord{} : l.Customer(record);
    if (cat == nullptr) {
      skip.reason = SkipReason::kNoCategory;
    } else if (cat->IsDeleted()) {
      skip.reason = SkipReason::kCategoryDeleted;
    } else if (cat->IsPlaceholder()) {
      skip.reason = SkipReason::kPlaceholder;
    } else if (record == 0) {
      skip.reason = SkipReason::kNoCustomer;
    } else if (!customer.IsActive()) {
      skip.reason = SkipReason::kInactive;
    } else if (!IsBillableChargeSummary(sumNo)) {
      skip.reason = SkipReason::kSummaryNotCharge;
    } else if (!(p.QUANTITY > 0)) {
      // The condition is written as "not greater than 0" so that a quantity that is not a number
      // is refused too, which a test for <= 0 would let through.
      skip.reason = SkipReason::kNoQuantity;
    } else {
      const int day = cat->BillingDay();
      std::optional<int>& d = due[static_cast<size_t>(day)];
      if (!d) d = day == 0 ? 1 : DaysDue(day, lastDay, date);
      times = *d;
    }
    if (times <= 0) {
      out.skipped.push_back(std::move(skip));
      continue;
    }
    // The plan's quantity applies to each time the day came round: 2 units on a day that passed 3
    // times are charged as 6.
    const double quantity = p.QUANTITY * times;
    TransactionRecord t = NewCharge(customer, date);
    t.DESCR = cat->TITLE;
    t.QUANTITY = quantity;
    t.TOTAL = CategoryAmount(cat->FACTOR, quantity);
    t.SALESTAX = SalesTaxFor(t.TOTAL, sumNo, cat, customer, taxRate);
    t.SUMMARYNO = static_cast<float>(sumNo);
    t.TRANSCAT = static_cast<float>(n);
    out.charged.push_back(
        {n, skip.title, customer.TID, TrimBlanks(customer.NAME), quantity, t.TOTAL, t.SALESTAX});
    out.charges.push_back(std::move(t));
  }
  return out;
}

// Sets BILLED to "0" on the categories charged and back to "1" on the others, so the flag reflects
// this billing alone. Deleted categories are left as they are, and a category is written back only
// if its flag changes. Every category number in the list must lie between 1 and CategoryCount.
void MarkCategoriesCharged(const std::vector<AutoCharge>& charged, Ledgers& l) {
  std::vector<bool> was(static_cast<size_t>(l.CategoryCount()) + 1, false);
  for (const AutoCharge& a : charged) was[static_cast<size_t>(a.category)] = true;
  for (int n = 1; n <= l.CategoryCount(); ++n) {
    TransCatRecord cat = l.Category(n);
    if (cat.IsDeleted()) continue;
    const std::string billed = was[static_cast<size_t>(n)] ? "0" : "1";
    if (cat.BILLED != billed) {
      cat.BILLED = billed;
      l.SetCategory(n, cat);
    }
  }
}

// ---- Late charges ---------------------------------------------------------------

LateCharges ChargeLate(const Ledgers& l, const std::vector<double>& unpaid, std::string_view date) {
  // The unpaid amounts are indexed by customer record number, as CarriedFromLastStatement builds
  // them. Customers who owe nothing from the last statement, are in credit or have no late charge
  // rate are passed over.
  LateCharges out;
  for (int i = 1; i <= l.customers.Count(); ++i) {
    const double owing = unpaid[static_cast<size_t>(i)];
    if (owing <= 0) continue;
    const CustomerRecord customer = l.Customer(i);
    if (customer.LATECHG <= 0) continue;
    // LATECHG is a fraction of the amount owing: 200.00 at 0.015 gives 3.00. A result that rounds
    // to nothing, such as 0.20 at 0.015, makes no transaction.
    const double total = RoundToCents(owing * customer.LATECHG);
    if (total == 0) continue;
    TransactionRecord t = NewCharge(customer, date);
    t.DESCR = "LATE CHARGE";
    t.QUANTITY = 1;
    t.TOTAL = total;
    t.SALESTAX = 0;
    t.SUMMARYNO = 22;
    t.TRANSCAT = 0;
    out.listed.push_back({customer.TID, TrimBlanks(customer.NAME), owing, total});
    out.charges.push_back(std::move(t));
  }
  return out;
}

// ---- The run's own charges --------------------------------------------------------

bool PostOwnCharges(const std::vector<TransactionRecord>& charges, Work& work, char dateFormat) {
  // The room is checked for all the charges before the first is added, so a false return leaves
  // the period and the ledgers untouched.
  if (static_cast<size_t>(work.period.Count()) + charges.size() > static_cast<size_t>(kMaxRecords))
    return false;
  // Remembers where the run's own entries begin in the log. MarkBilled stops short of this point,
  // because these charges are created already billed.
  work.firstOwn = work.ledgers.log.Count() + 1;
  for (TransactionRecord t : charges) {
    // The ID is the number of the record about to be appended: with 10 records in the period, the
    // charge becomes 11. It has to be set before encoding, and the append must precede the
    // posting, which is given the new count as the record number.
    t.TRANSID = static_cast<int16_t>(work.period.Count() + 1);
    const std::string bytes = EncodeTransaction(t);
    work.period.Append(bytes);
    (void)PostToLedgers(bytes, work.periodBare, work.period.Count(), work.ledgers, dateFormat);
  }
  return true;
}

// ---- Mark billed ----------------------------------------------------------------

Marking MarkBilled(const FileSystem& fs, std::string_view prefix, Work& work) {
  // Follows each log entry back to the record it was posted from and sets that record's BILLED
  // flag in memory. The period is changed in Work; other files are read once, on first mention,
  // and kept in m.files. On a damaged file name or a failed read it returns early without setting
  // ok, though some records may already be marked.
  Marking m;
  const RecordSet& log = work.ledgers.log;
  // A firstOwn of 0 means no own charges were posted, so the whole log is gone through.
  const int own = work.firstOwn > 0 ? work.firstOwn : log.Count() + 1;
  for (int i = 1; i < own; ++i) {
    const PostingLogEntry e = DecodePostingLogEntry(log.Get(i));
    RecordSet* records = nullptr;
    if (e.file == work.periodBare) {
      records = &work.period;
    } else {
      auto [it, fresh] = m.files.try_emplace(e.file);
      TouchedFile& f = it->second;
      if (fresh) {
        // A file the log names may be gone (then nothing is marked in it);
        // a name that is not a file of the data folder is a damaged log.
        if (!IsSafeBareFileName(e.file)) {
          m.error =
              std::string(kPostingLogName) + " names a file outside the data folder: " + e.file;
          return m;
        }
        TransactionFileRead file =
            ReadTransactionFile(fs, std::string(prefix) + e.file, IfAbsent::kEmpty);
        if (!file.ok()) {
          m.error = std::move(file.error);
          return m;
        }
        f.present = file.present;
        if (f.present) f.records = std::move(file.records);
      }
      if (f.present) records = &f.records;
    }
    // The record must still be the one posted (flags aside).
    if (records == nullptr || e.record < 1 || e.record > records->Count() ||
        records->Get(e.record).substr(0, tl::POSTED.offset) !=
            std::string_view(e.transaction).substr(0, tl::POSTED.offset)) {
      // A missing file, a record number out of range or a record that has since changed does not
      // stop the billing; the entry is listed and its record stays unmarked.
      m.unmarked.push_back(e.file + " #" + std::to_string(e.record));
      continue;
    }
    std::string rec(records->Get(e.record));
    if (rec[tl::BILLED.offset] != '0') {
      rec[tl::BILLED.offset] = '0';
      records->Set(e.record, rec);
      // Only a file with a real change is flagged, and ContentsOf rewrites only those. The period
      // needs no flag because it is always rewritten.
      if (records != &work.period) m.files[e.file].changed = true;
    }
  }
  m.ok = true;
  return m;
}

// ---- Damaged amounts ---------------------------------------------------------------

std::string DamageInCustomersAndLog(const Ledgers& l) {
  // Every customer's running amounts go into its statement, the register
  // and the ageing.
  for (int i = 1; i <= l.customers.Count(); ++i)
    if (HasDamagedAmount(l.Customer(i), false)) return DamagedCustomerText(l, i);
  // Every entry of the log goes into a statement, NAME.BSM and RELK.SUM.
  for (int k = 1; k <= l.log.Count(); ++k) {
    const PostingLogEntry e = DecodePostingLogEntry(l.log.Get(k));
    const TransactionRecord t = e.Transaction();
    if (HasDamagedAmount(t))
      return DamagedRecordText(kPostingLogName, k,
                               e.file + " #" + std::to_string(e.record) + " " + TrimBlanks(t.TID));
  }
  return "";
}

// Checks just the items the billing will post, by the same test PostThePeriod uses, and returns
// the first damage found or an empty text.
std::string DamageInThePeriod(const BillingPlan& plan, const Ledgers& l) {
  for (const PlanItem& item : plan.posting.items) {
    if (!PostedByTheBilling(item, plan.request)) continue;
    std::string damage = DamageTouchedBy(item.t, l);
    if (!damage.empty()) return damage;
  }
  return "";
}

// The automatic charges must come first in charges, in the same order as in automatic, with the
// late charges after them. With 3 automatic entries, index 2 is looked up as automatic[2] and
// index 3 is taken as a late charge.
std::string DamageInOwnCharges(const std::vector<TransactionRecord>& charges,
                               const std::vector<AutoCharge>& automatic, const Ledgers& l) {
  for (size_t i = 0; i < charges.size(); ++i) {
    const TransactionRecord& t = charges[i];
    if (HasDamagedAmount(t)) {
      if (i >= automatic.size()) {
        // A late charge: the customer's LATECHG.
        const int c = l.FindCustomer(t.TID);
        return DamagedCustomerText(l, c);
      }
      // An automatic charge: the category's FACTOR, or else the tax rate.
      const int n = automatic[i].category;
      const TransCatRecord cat = l.Category(n);
      // If neither the factor nor the total is damaged, the damage must lie in the sales tax,
      // which leaves the tax rate as the source.
      if (IsDamagedAmount(cat.FACTOR) || IsDamagedAmount(t.TOTAL))
        return DamagedRecordText(kTransCatFileName, n, TrimBlanks(cat.TITLE));
      return std::string(kSystemFileName) + " holds a damaged sales tax rate";
    }
    std::string damage = DamageTouchedBy(t, l);
    if (!damage.empty()) return damage;
  }
  return "";
}

// Data too short for one record counts as no totals, in line with YearToDate, which then starts
// from a fresh record.
std::string DamageInYearToDate(std::string_view ytd) {
  if (ytd.size() < kBillingSummaryRecordLength) return "";
  const BillingSummaryRecord r = DecodeBillingSummary(ytd);
  for (size_t i = 0; i < kSummaryCount; ++i)
    if (IsDamagedAmount(r.totals[i]))
      return DamagedRecordText(kYearToDateFileName, 1, "summary category " + std::to_string(i + 1));
  return "";
}

// ---- Statements and the register ------------------------------------------------

std::optional<int> LastStatementNumber(const SystemRecord& sys) {
  const double last = sys.LASTSTMT;
  // Accepts only whole numbers from 0 to 999999. The negated form also turns away a value that is
  // not a number, before the cast to int.
  if (!(last >= 0 && last <= 999999 && last == std::floor(last))) return std::nullopt;
  return static_cast<int>(last);
}

// Ages the amount due from the individual charges, payments and credits, in whole cents so that
// the sums are exact. No item is dated after the billing day: later dates are pulled back to it,
// and a logged date that cannot be read counts as the billing day.
Ageing StatementAgeing(std::span<const PostedEntry> history,
                       const std::vector<TransactionRecord>& logged, int billDay, double due) {
  std::vector<AgeingItem> items;
  items.reserve(history.size() + logged.size() + 1);
  items.emplace_back();  // the difference, if any
  for (const PostedEntry& e : history) {
    // Entries still in the open log arrive through logged, so taking them from the history as well
    // would count them twice.
    if (e.source == HistorySource::kOpenLog) continue;
    AgeingItem item = ItemOf(e, billDay);
    item.day = std::min(item.day, billDay);
    items.push_back(item);
  }
  for (const TransactionRecord& t : logged) {
    const int n = SummaryNumberOf(t);
    if (!IsChargeSummary(n) && !IsPaymentOrCredit(n)) continue;
    const int day = DayNumber(std::string_view(t.TDATE).substr(0, 6)).value_or(billDay);
    items.push_back({std::min(day, billDay), CentsOf(t.TOTAL + t.SALESTAX), 0});
  }
  int64_t sum = 0;
  for (const AgeingItem& item : items) sum += item.cents;
  // The first item makes the list add up to the amount due. With 150.00 due and items of 100.00
  // and 30.00, it is 15000 - 13000 = 2000 cents. It takes the day of the item after it, or the
  // billing day if there is none.
  const int64_t difference = CentsOf(due) - sum;
  items.front() = {items.size() > 1 ? items[1].day : billDay, difference, difference};
  return AgeItems(items, billDay);
}

// Builds the statements, the register and the totals in one pass over the customers, numbering
// from lastStatement + 1. The customers must already hold the posted charges and payments. A
// refusal can come with text already built, so the caller has to check it before using the result.
StatementRun WriteStatements(const SystemRecord& sys, const Ledgers& l, const Carried& carried,
                             int lastStatement, std::string_view shownDate, char dateFormat,
                             const PostedHistory& history, std::string_view date) {
  StatementRun run;
  const int billDay = DayNumber(date).value_or(0);
  // The log's transactions by customer, in the log's order.
  std::unordered_map<int, std::vector<int>> byCustomer;
  for (int k = 1; k <= l.log.Count(); ++k) {
    std::string_view entry = l.log.Get(k);
    // The ID is taken straight from the first 12 bytes of the logged transaction, which avoids
    // decoding the entry just to group it.
    std::string_view tid = entry.substr(posting_log_layout::TRANSACTION.offset, 12);
    const int c = l.FindCustomer(tid);
    if (c > 0) {
      byCustomer[c].push_back(k);
    } else {
      const PostingLogEntry e = DecodePostingLogEntry(entry);
      run.noCustomer.push_back(e.file + " #" + std::to_string(e.record) + " " + TrimBlanks(tid));
    }
  }
  int number = lastStatement;
  bool reserved = false;
  for (int i = 1; i <= l.customers.Count(); ++i) {
    const CustomerRecord c = l.Customer(i);
    auto activity = byCustomer.find(i);
    // A customer who owes nothing still gets a statement if the log holds activity, for example a
    // charge paid in full within the period. Customers left out use up no number.
    if (OwedBy(c) == 0 && activity == byCustomer.end()) continue;
    ++number;
    StatementData d;
    d.number = number;
    d.date = std::string(shownDate);
    d.customer = c;
    d.previous = carried.previous[static_cast<size_t>(i)];
    d.payments = RoundToCents(c.PAYMENTS);
    d.charges = RoundToCents(c.CHARGES);
    // A previous balance of 100.00 with payments of 40.00 and charges of 25.00 gives 85.00 due.
    const double amountDue = RoundToCents(d.previous - d.payments + d.charges);
    d.due = amountDue;
    d.pastDue = carried.unpaid[static_cast<size_t>(i)];
    std::vector<TransactionRecord> logged;
    if (activity != byCustomer.end()) {
      logged.reserve(activity->second.size());
      for (int k : activity->second) {
        logged.push_back(
            DecodeTransaction(l.log.Get(k).substr(posting_log_layout::TRANSACTION.offset)));
        d.lines.push_back(StatementLineOf(logged.back(), l.summary, dateFormat));
      }
    }
    d.ageing = StatementAgeing(history.Of(c.TID), logged, billDay, amountDue);
    for (double v : {d.previous, d.payments, d.charges, amountDue}) {
      if (Amount(v).size() > 10) {
        run.refusal = BillingRefusal::kAmountTooLarge;
        run.error = "An amount of " + TrimBlanks(c.TID) +
                    " does not fit the billing register's columns: " + NumberDigits(v);
        return run;
      }
    }
    run.reg += RegisterLine(number, shownDate, c.TID, d.previous, d.payments, d.charges, amountDue);
    run.reg += "\r\n";
    std::string statement = FormatStatement(sys, d);
    if (!reserved) {
      // The statements are built once, in place: room for all of them at
      // about the first one's length, so the text is not moved as it grows.
      const size_t left = static_cast<size_t>(l.customers.Count() - i + 1);
      run.stm.reserve(left * statement.size() * 5 / 4);
      // At this point the register holds exactly one line, so its size is the length of a line.
      run.reg.reserve(left * run.reg.size());
      reserved = true;
    }
    run.stm += statement;
    BillingTotals& tot = run.totals;
    ++tot.statements;
    tot.previous = RoundToCents(tot.previous + d.previous);
    tot.payments = RoundToCents(tot.payments + d.payments);
    tot.charges = RoundToCents(tot.charges + d.charges);
    tot.billed = RoundToCents(tot.billed + amountDue);
  }
  run.lastStatement = number;
  // Checked after the loop, on the last number used: starting from 999998, one statement is
  // accepted and two are refused.
  if (number > 999999) {
    run.refusal = BillingRefusal::kStatementNumbers;
    run.error =
        "The statement numbers would pass 999999: set the last statement number in the "
        "system file";
  }
  return run;
}

// ---- Ageing ---------------------------------------------------------------------

void Age(Ledgers& l, const std::vector<double>& unpaid) {
  for (int i = 1; i <= l.customers.Count(); ++i) {
    CustomerRecord c = l.Customer(i);
    const double owing = unpaid[static_cast<size_t>(i)];
    // What is owed has to be read before the fields below are reset. It is then split so that
    // PASTDUE and BALANCE add up to it again: 85.00 owed with 60.00 unpaid from the last statement
    // gives PASTDUE 60.00 and BALANCE 25.00.
    const double owed = OwedBy(c);
    c.PASTDUE = owing;
    c.BALANCE = RoundToCents(owed - owing);
    c.CHARGES = 0;
    c.PAYMENTS = 0;
    l.SetCustomer(i, c);
  }
}

// ---- Summaries ------------------------------------------------------------------

Summaries SummariesOf(RecordSet log) {
  Summaries s;
  SummaryAmounts totals{};
  for (int i = 1; i <= log.Count(); ++i) {
    PostingLogEntry e = DecodePostingLogEntry(log.Get(i));
    // The log came in by value, so marking the entries billed changes only this copy, whose bytes
    // become the closed log.
    e.transaction[tl::BILLED.offset] = '0';
    log.Set(i, EncodePostingLogEntry(e));
    AddSummaryRule(DecodeTransaction(e.transaction), totals);
  }
  for (int i = 0; i < kSummaryCount; ++i) s.billing.totals[static_cast<size_t>(i)] = totals[i];
  s.closedLog = std::move(log.MutableBytes());
  return s;
}

// Adds this billing's totals to the stored ones, category by category: 120.50 and 30.25 become
// 150.75. Bytes after the first record are carried over unchanged.
std::string YearToDate(std::string_view old, const BillingSummaryRecord& billing) {
  BillingSummaryRecord ytd;
  if (old.size() >= kBillingSummaryRecordLength) ytd = DecodeBillingSummary(old);
  for (size_t i = 0; i < kSummaryCount; ++i)
    ytd.totals[i] = RoundToCents(ytd.totals[i] + billing.totals[i]);
  std::string out = EncodeBillingSummary(ytd);
  if (old.size() > kBillingSummaryRecordLength) out += old.substr(kBillingSummaryRecordLength);
  return out;
}

// ---- The contents of the commit ----------------------------------------------------

bool ContentsOf(const FileSystem& fs, std::string_view prefix, const BillingRequest& request,
                NewFiles files, BillingContents& out, std::string& error) {
  const std::string p(prefix);
  std::vector<KeptFile> kept;
  const std::string keep = KeepFolderPrefix(prefix, request.name);
  // Queues one file's new contents. With keepIt set, the present contents are queued first, under
  // the billing's keep folder, and the file is entered in the kept list, even if it did not exist
  // before. A file that is present but cannot be read fails the whole step, and out may then be
  // partly filled.
  auto replace = [&](std::string name, std::string bytes, bool keepIt) -> bool {
    if (keepIt) {
      const bool system = name == kSystemFileName;
      // The hash is of the new contents, not the old, so it must be taken before bytes is moved
      // into the queue below.
      KeptFile k{system ? std::string(kSystemFileName) : BareFileName(name), false,
                 ContentHash(bytes)};
      OptionalFile old = ReadIfPresent(fs, name);
      if (!old.ok()) {
        error = old.error;
        return false;
      }
      if (old.present) {
        k.existed = true;
        out.files.push_back({keep + k.bareName, std::move(old.bytes), false});
      }
      kept.push_back(std::move(k));
    }
    out.files.push_back({std::move(name), std::move(bytes), false});
    return true;
  };
  bool ok = replace(request.periodFile, std::move(files.period), true);
  for (auto& [bare, f] : files.touched)
    if (ok && f.changed) ok = replace(p + bare, std::move(f.records.MutableBytes()), true);
  ok = ok && replace(p + std::string(kCustomerFileName), std::move(files.customers), true);
  if (ok && files.categories)
    ok = replace(p + std::string(kTransCatFileName), std::move(*files.categories), true);
  ok = ok && replace(p + std::string(kSummaryFileName), std::move(files.summary), true);
  // The posting log starts again empty; its entries go on in the closed log queued further down.
  ok = ok && replace(p + std::string(kPostingLogName), "", true);
  ok = ok && replace(p + std::string(kYearToDateFileName), std::move(files.ytd), true);
  ok = ok && replace(std::string(kSystemFileName), std::move(files.system), true);
  ok = ok && replace(RegisterFileName(prefix, request.name), std::move(files.reg), true);
  ok = ok && replace(SummaryFileName(prefix, request.name), std::move(files.bsm), true);
  ok = ok && replace(StatementFileName(prefix, request.name), std::move(files.stm), true);
  // Must follow the statements directly: a kept copy may have been queued before them, so only the
  // last entry is certain to be the statement file itself.
  if (ok) out.statementsFile = out.files.size() - 1;
  ok = ok && replace(ClosedLogFileName(prefix, request.name), std::move(files.pst), true);
  ok = ok && replace(p + std::string(kBillingHistoryName), std::move(files.history), false);
  if (!ok) return false;
  // The list goes in last, since only now does it name every file replaced with keeping; the
  // billing history is not among them.
  out.files.push_back({keep + std::string(kKeptListName), FormatKeptList(kept), false});
  return true;
}

}  // namespace relk::billing_steps
