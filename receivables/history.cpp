/*
 * Builds one ordered account history per customer from the opening balances, the logs of the
 * billings that stand and the open log, then answers questions on it. LoadPostedHistory runs the
 * readers over a shared Loader, which collects entries in raw and numbers them as they are read,
 * so the order of the readers decides the order within a day. GroupByCustomer sorts raw into
 * entries and gives each customer a range. UnbalancedCustomers, EntriesBetween and PostedIndex
 * work on that finished result. Entries hold views into the history's buffers and billings, so
 * both must stay unchanged once entries exist.
 */
#include "receivables/history.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_set>
#include <utility>

#include "common/billing_files.h"
#include "common/customer_file.h"
#include "common/hash.h"
#include "common/numbers.h"
#include "receivables/accounting.h"
#include "receivables/billing_history.h"
#include "receivables/optional_file.h"
#include "receivables/posting_log.h"

namespace relk {

// The fields sit at fixed offsets, so b must be one full record; ReadOpenings checks the file's
// length before it cuts its slices. The date loses its padding here, while TID goes on as Get
// gives it and the caller removes its blanks.
OpeningRecord DecodeOpening(std::string_view b) {
  namespace L = opening_layout;
  OpeningRecord r;
  r.TID = Get(b, L::TID);
  r.DATE = TrimBlanks(Get(b, L::DATE));
  r.PASTDUE = Get(b, L::PASTDUE);
  r.BALANCE = Get(b, L::BALANCE);
  return r;
}

// Starts from a record of blanks, so bytes that no field fills are still defined. The fields must
// stay in step with those DecodeOpening reads.
std::string EncodeOpening(const OpeningRecord& r) {
  namespace L = opening_layout;
  std::string b(kOpeningRecordLength, ' ');
  Put(b, L::TID, r.TID);
  Put(b, L::DATE, r.DATE);
  Put(b, L::PASTDUE, r.PASTDUE);
  Put(b, L::BALANCE, r.BALANCE);
  Blank(b, L::RESERVED);
  return b;
}

// The keys of byCustomer have no blanks, so id is reduced the same way first: "A 100" finds
// "A100". The span points into entries and holds only as long as that vector is not changed.
std::span<const PostedEntry> PostedHistory::Of(std::string_view id) const {
  auto it = byCustomer.find(RemoveBlanks(id));
  if (it == byCustomer.end()) return {};
  return std::span<const PostedEntry>(entries.data() + it->second.first,
                                      it->second.second - it->second.first);
}

namespace {

// Rounds to the nearest cent instead of cutting off: 1.15 * 100.0 is 114.99999999999999 in binary
// and must give 115. Amounts are compared and keyed as these whole numbers, never as doubles.
long long Cents(double amount) {
  return std::llround(amount * 100.0);
}

// What a transaction changes its customer's owed by (ApplyToCustomer).
double OwedChange(const TransactionRecord& t) {
  // A transaction with any other summary number stays in the history at amount 0, so it can be
  // looked up without moving the balance. A charge of 100.00 with 8.25 tax gives 108.25.
  const int n = SummaryNumberOf(t);
  if (!IsChargeSummary(n) && !IsPaymentOrCredit(n)) return 0;
  return RoundToCents(t.TOTAL + t.SALESTAX);
}

// Day numbers of the six date digits, remembered: a history holds few
// distinct dates and many entries.
class Days {
 public:
  // Looks only at the first six characters; a shorter text or a character that is not a digit
  // gives nullopt without touching the memory. The digits become the key, so "900312" is
  // remembered under 900312.
  std::optional<int> Of(std::string_view yymmdd) {
    if (yymmdd.size() < 6) return std::nullopt;
    int key = 0;
    for (size_t i = 0; i < 6; ++i) {
      const char ch = yymmdd[i];
      if (ch < '0' || ch > '9') return std::nullopt;
      key = key * 10 + (ch - '0');
    }
    auto it = known_.find(key);
    if (it != known_.end()) return it->second;
    // Six digits that are no real date are remembered as nullopt too, so a repeated bad date is
    // also worked out once.
    std::optional<int> day = DayNumber(yymmdd.substr(0, 6));
    known_.emplace(key, day);
    return day;
  }

 private:
  std::unordered_map<int, std::optional<int>> known_;
};

// The day fills the upper half and the sequence the lower, so one comparison orders by day and
// then by reading order. The day is raised by one so that day 0 still sorts after a carried entry,
// whose key is 0: day 0, sequence 7 gives 2^32 + 7. The sequence must stay below 2^32.
uint64_t SortKey(int day, uint64_t sequence) {
  return (static_cast<uint64_t>(day + 1) << 32) | sequence;
}

// The state the readers share. It holds h by reference, so the history must outlive it, and one
// sequence runs through all the files, which keeps the keys made from it distinct.
struct Loader {
  const FileSystem& fs;
  std::string prefix;
  PostedHistory& h;
  Days days;
  uint64_t sequence = 0;
  std::vector<PostedEntry> raw;  // in the order read

  // The transactions of a posting log's bytes (the open log or a .PST).
  void AddLog(std::string_view fileName, const std::string& bytes, HistorySource source,
              std::string_view billing, int fallbackDay) {
    const int count = static_cast<int>(bytes.size() / kPostingLogRecordLength);
    namespace L = posting_log_layout;
    for (int n = 0; n < count; ++n) {
      std::string_view rec(bytes.data() + static_cast<size_t>(n) * kPostingLogRecordLength,
                           kPostingLogRecordLength);
      // The entry keeps views into bytes instead of copies, so the caller must pass a string that
      // already sits at its final place in h.buffers.
      PostedEntry e;
      e.posted = rec.substr(L::TRANSACTION.offset, L::TRANSACTION.width);
      namespace T = transaction_layout;
      e.customer = RemoveBlanks(e.posted.substr(T::TID.offset, T::TID.width));
      // The name may be padded with blanks or zero bytes. Trimming only moves the ends of the
      // view, so it still points into the log's bytes.
      std::string_view file = rec.substr(L::FILE.offset, L::FILE.width);
      while (!file.empty() && (file.back() == ' ' || file.back() == '\0')) file.remove_suffix(1);
      while (!file.empty() && file.front() == ' ') file.remove_prefix(1);
      e.file = file;
      e.record = Get(rec, L::RECORD);
      e.date = std::string(e.posted.substr(T::TDATE.offset, 6));
      e.source = source;
      e.billing = billing;
      // Only the three fields that decide the amount are decoded, which keeps a long log cheap to
      // load. Should SummaryNumberOf or OwedChange come to need another field, it must be filled
      // in here as well.
      TransactionRecord amounts;
      amounts.TOTAL = Get(e.posted, T::TOTAL);
      amounts.SALESTAX = Get(e.posted, T::SALESTAX);
      amounts.SUMMARYNO = Get(e.posted, T::SUMMARYNO);
      e.summaryNo = SummaryNumberOf(amounts);
      e.amount = OwedChange(amounts);
      std::optional<int> day = days.Of(e.date);
      if (!day) {
        h.badDates.push_back(std::string(fileName) + ": " + std::string(e.file) + " #" +
                             std::to_string(e.record) + " dated " + TrimRight(e.date));
      }
      // An entry with a bad date is noted above but kept, at the day the caller gives, so its
      // amount still counts in the customer's sum.
      e.day = day.value_or(fallbackDay);
      e.sortKey = SortKey(e.day, ++sequence);
      raw.push_back(std::move(e));
    }
  }
};

// A billing that has not been voided, with its date worked out once; day is 0 when the date is not
// a real one.
struct Standing {
  HistoryEntry entry;
  int day = 0;
};

// The billings that stand, in the order billed: each VOIDED line undoes the
// latest billing of its name before it.
std::vector<Standing> StandingBillings(const BillingHistory& history) {
  std::vector<Standing> standing;
  for (const HistoryEntry& e : history.entries) {
    if (e.kind == HistoryKind::kBilled) {
      standing.push_back({e, DayNumber(e.date).value_or(0)});
    } else if (e.kind == HistoryKind::kVoided) {
      // Searches from the newest billing back, so with MAR90, APR90, MAR90 billed, a void of MAR90
      // removes the third and leaves the first. A void that matches nothing changes nothing.
      for (auto it = standing.rbegin(); it != standing.rend(); ++it) {
        if (it->entry.name == e.name) {
          // A reverse iterator's base is one element further on, so it is stepped once before
          // base() to name the very element that it points to.
          standing.erase(std::next(it).base());
          break;
        }
      }
    }
  }
  return standing;
}

std::string Damaged(const std::string& name) {
  return name + " is damaged: its length is not a whole number of records";
}

// Each customer's number, in the order first met, for grouping the
// entries by customer.
struct CustomerNumbers {
  // Maps a customer to its index in names; the two grow together, so a number is also a position
  // in names.
  std::unordered_map<std::string, uint32_t> ids;
  std::vector<std::string> names;
  std::vector<uint32_t> idOf;  // of each raw entry numbered so far
  void Number(const std::string& customer) {
    // The next free number is offered on each call, but emplace keeps the number a known customer
    // already has.
    auto [it, added] = ids.emplace(customer, static_cast<uint32_t>(names.size()));
    if (added) names.push_back(customer);
    idOf.push_back(it->second);
  }
  // The entries from idOf's end on.
  void NumberFrom(const std::vector<PostedEntry>& raw) {
    // Goes on where the last call stopped, so it can run again after entries are added to the end
    // of raw. Entries already numbered must not move in between.
    for (size_t i = idOf.size(); i < raw.size(); ++i) Number(raw[i].customer);
  }
};

// Of each customer of CUSTOMER.MAS only the amounts a start from the master
// file needs.
struct MasterAmounts {
  double PASTDUE = 0, BALANCE = 0, PAYMENTS = 0;
};
using Masters = std::unordered_map<std::string, MasterAmounts>;

// CUSTOMER.MAS: what each customer owes (h.owed), and its amounts for a
// start from the master file.
Masters ReadMasters(Loader& load) {
  const FileSystem& fs = load.fs;
  const std::string& prefix = load.prefix;
  PostedHistory& h = load.h;
  Masters masters;
  const std::string name = prefix + std::string(kCustomerFileName);
  OptionalFile file = ReadIfPresent(fs, name);
  if (!file.ok()) {
    h.errors.push_back(file.error);
  } else if (file.bytes.size() % kCustomerRecordLength != 0) {
    h.errors.push_back(Damaged(name));
  } else {
    const size_t count = file.bytes.size() / kCustomerRecordLength;
    masters.reserve(count);
    h.owed.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      CustomerRecord c = DecodeCustomer(
          std::string_view(file.bytes).substr(i * kCustomerRecordLength, kCustomerRecordLength));
      std::string key = RemoveBlanks(c.TID);
      // Records whose IDs differ only in blanks share a key, and their amounts are added up under
      // it.
      double& owed = h.owed[key];
      owed = RoundToCents(owed + OwedBy(c));
      masters.emplace(std::move(key), MasterAmounts{c.PASTDUE, c.BALANCE, c.PAYMENTS});
    }
  }
  return masters;
}

// OPENING.HST: an entry per opening balance; the customers it names.
std::unordered_set<std::string> ReadOpenings(Loader& load) {
  const FileSystem& fs = load.fs;
  const std::string& prefix = load.prefix;
  PostedHistory& h = load.h;
  std::unordered_set<std::string> opened;
  const std::string name = prefix + std::string(kOpeningHistoryName);
  OptionalFile file = ReadIfPresent(fs, name);
  if (!file.ok()) {
    h.errors.push_back(file.error);
  } else if (file.bytes.size() % kOpeningRecordLength != 0) {
    h.errors.push_back(Damaged(name));
  } else {
    for (size_t i = 0; i < file.bytes.size() / kOpeningRecordLength; ++i) {
      OpeningRecord o = DecodeOpening(
          std::string_view(file.bytes).substr(i * kOpeningRecordLength, kOpeningRecordLength));
      PostedEntry e;
      e.customer = RemoveBlanks(o.TID);
      e.date = o.DATE;
      e.source = HistorySource::kOpening;
      // Each part is rounded before the sum: 10.004 and 5.004 give 15.00, where rounding only the
      // total of 15.008 would give 15.01.
      e.amount = RoundToCents(RoundToCents(o.PASTDUE) + RoundToCents(o.BALANCE));
      e.pastDue = RoundToCents(o.PASTDUE);
      std::optional<int> day = load.days.Of(e.date);
      if (!day)
        h.badDates.push_back(std::string(kOpeningHistoryName) + ": " + e.customer + " dated " +
                             e.date);
      e.day = day.value_or(0);
      // Openings are read before the logs and so get lower sequence numbers, which places an
      // opening ahead of the postings of the same day.
      e.sortKey = SortKey(e.day, ++load.sequence);
      // Noted even when the balance is zero: an opening on file, whatever its amount, keeps
      // AddCarriedStarts from adding a second start.
      opened.insert(e.customer);
      load.raw.push_back(std::move(e));
    }
  }
  return opened;
}

// The standing billings (in the order billed) and where the open log's
// entries begin in load.raw.
struct Logs {
  std::vector<Standing> standing;
  // An index, not a pointer, so it stays right when raw grows.
  size_t firstOpen = 0;
};

// The standing billings' closed logs, in the order billed, then the open log.
Logs ReadLogs(Loader& load) {
  const FileSystem& fs = load.fs;
  const std::string& prefix = load.prefix;
  PostedHistory& h = load.h;
  Logs logs;
  std::vector<Standing>& standing = logs.standing;
  {
    HistoryRead history = ReadBillingHistory(fs, prefix);
    if (!history.ok) {
      h.errors.push_back(history.error.empty()
                             ? prefix + std::string(kBillingHistoryName) + " cannot be read"
                             : history.error);
    } else {
      // When the billing history cannot be read, standing stays empty and only the open log is
      // loaded; the error recorded above makes ok false.
      standing = StandingBillings(history.history);
    }
  }
  // Read first, so that the entries are made in place once.
  h.buffers.reserve(standing.size() + 1);  // the entries' views stay where they point
  // Points at the billings whose log was read, in step with h.buffers: read[i] belongs to
  // h.buffers[i]. A skipped billing is in neither, so the two must be extended together.
  std::vector<const Standing*> read;
  size_t expected = load.raw.size();
  for (const Standing& s : standing) {
    const std::string name = prefix + s.entry.name + ".PST";
    OptionalFile file = ReadIfPresent(fs, name);
    if (!file.ok()) {
      h.errors.push_back(file.error);
      continue;
    }
    // Absence is no failure to ReadIfPresent, but a standing billing must have its log, or its
    // amounts would silently drop out of the history.
    if (!file.present) {
      h.errors.push_back(name + " is missing: the billing " + s.entry.name + " of " + s.entry.date +
                         " stands in " + std::string(kBillingHistoryName));
      continue;
    }
    if (file.bytes.size() % kPostingLogRecordLength != 0) {
      h.errors.push_back(Damaged(name));
      continue;
    }
    expected += file.bytes.size() / kPostingLogRecordLength;
    h.buffers.push_back(std::move(file.bytes));
    read.push_back(&s);
  }
  PostingLogRead log = ReadPostingLog(fs, prefix);
  if (log.ok) expected += static_cast<size_t>(log.Count());
  load.raw.reserve(expected + 1024);
  // Names every standing billing, also one whose log was skipped, so that an index into standing
  // is the same index into h.billings. The names must be in place before AddLog takes views of
  // them.
  for (const Standing& s : standing) h.billings.push_back(s.entry.name);
  for (size_t i = 0; i < read.size(); ++i)
    load.AddLog(read[i]->entry.name + ".PST", h.buffers[i], HistorySource::kBilling,
                h.billings[static_cast<size_t>(read[i] - standing.data())], read[i]->day);

  // The open log.
  const int lastBillingDay = standing.empty() ? 0 : standing.back().day;
  logs.firstOpen = load.raw.size();
  {
    if (!log.ok) {
      h.errors.push_back(log.error);
    } else {
      // This takes the last of the places reserved in h.buffers. Without that reserve the vector
      // could move its strings, and the views into a string short enough to be stored inside its
      // own object would dangle.
      h.buffers.push_back(std::move(log.entries.MutableBytes()));
      load.AddLog(kPostingLogName, h.buffers.back(), HistorySource::kOpenLog, "", lastBillingDay);
    }
  }
  return logs;
}

// Where each customer without an opening balance on file starts: the
// previous balance of the earliest register line it has, or, with none,
// the master file's amounts before the open log's payments at its first
// posting.
void AddCarriedStarts(Loader& load, const Masters& masters,
                      const std::unordered_set<std::string>& opened, const Logs& logs,
                      const CustomerNumbers& met) {
  const FileSystem& fs = load.fs;
  const std::string& prefix = load.prefix;
  PostedHistory& h = load.h;
  const std::vector<Standing>& standing = logs.standing;
  const size_t firstOpen = logs.firstOpen;
  // The customers still looking for a start. Both sources are needed: the master file names
  // customers without postings, and the logs may name customers the master file lacks.
  std::unordered_map<std::string, bool> pending;
  for (const auto& [key, c] : masters)
    if (!opened.count(key)) pending.emplace(key, true);
  for (const std::string& key : met.names)
    if (!opened.count(key)) pending.emplace(key, true);
  for (const Standing& s : standing) {
    // Registers are read oldest first and only while someone is pending, so later files need not
    // be opened at all.
    if (pending.empty()) break;
    const std::string name = prefix + s.entry.name + ".REG";
    std::optional<std::vector<BillingRegisterLine>> lines = ReadRegisterLines(fs, name);
    // Stops instead of going on to the next register, since a line found there could no longer be
    // taken as the customer's earliest.
    if (!lines) {
      h.errors.push_back(name +
                         " cannot be read: the customers without an opening balance start"
                         " from the earliest register");
      break;
    }
    for (const BillingRegisterLine& line : *lines) {
      // A line too short for the customer's columns is passed over; the ID is the 12 characters
      // from position 20.
      if (line.text.size() < 44) continue;
      auto it = pending.find(RemoveBlanks(line.text.substr(20, 12)));
      if (it == pending.end()) continue;
      const double amount = RoundToCents(line.previous);
      // A zero start adds no entry, yet the customer is still struck off below, so a later
      // register cannot give it a different start.
      if (amount != 0) {
        PostedEntry e;
        e.customer = it->first;
        // Dating the amount 30 days before the billing gives it its age, so pastDue stays 0. Its
        // sortKey also stays 0, which puts it ahead of the customer's other entries whatever the
        // day.
        e.day = s.day - 30;
        e.date = DateOfDay(e.day);
        e.source = HistorySource::kCarried;
        e.billing = h.billings[static_cast<size_t>(&s - standing.data())];
        e.amount = amount;
        load.raw.push_back(std::move(e));
      }
      pending.erase(it);
    }
  }
  if (!pending.empty()) {
    // No register line: the master file's amounts before the open log's
    // payments, at the customer's first posting.
    std::unordered_map<std::string, const PostedEntry*> firstPosting;
    // Register starts were added behind the open log's entries, hence the check of source. As
    // emplace keeps the first entry met, this is the first in log order, not necessarily the
    // earliest by date.
    for (size_t i = firstOpen; i < load.raw.size(); ++i)
      if (load.raw[i].source == HistorySource::kOpenLog)
        firstPosting.emplace(load.raw[i].customer, &load.raw[i]);
    // Collected aside because firstPosting points into load.raw, and adding to raw here could move
    // its entries.
    std::vector<PostedEntry> carried;
    for (const auto& [key, unused] : pending) {
      auto m = masters.find(key);
      // A customer found only in the logs has no amounts to start from, so its history begins with
      // its first posting.
      if (m == masters.end()) continue;
      CustomerRecord c;
      c.PASTDUE = m->second.PASTDUE;
      c.BALANCE = m->second.BALANCE;
      c.PAYMENTS = m->second.PAYMENTS;
      const double amount = PreviousBalance(c);
      if (amount == 0) continue;
      PostedEntry e;
      e.customer = key;
      e.source = HistorySource::kCarried;
      e.amount = amount;
      // Payments are put back onto the past due part, which may not exceed the whole: PASTDUE
      // 40.00 and PAYMENTS 25.00 in an amount of 100.00 give 65.00. A credit start has nothing
      // past due, and the test also keeps the bounds of clamp in order.
      e.pastDue = amount > 0
                      ? std::clamp(RoundToCents(c.PASTDUE + std::max(c.PAYMENTS, 0.0)), 0.0, amount)
                      : 0;
      auto f = firstPosting.find(key);
      if (f != firstPosting.end()) {
        e.date = f->second->date;
        e.day = f->second->day;
      } else if (firstOpen < load.raw.size() &&
                 load.raw[firstOpen].source == HistorySource::kOpenLog) {
        // Without a posting of its own the customer starts at the open log's first entry, or
        // failing that at the last standing billing; with neither, the date stays empty and the
        // day 0.
        e.date = load.raw[firstOpen].date;
        e.day = load.raw[firstOpen].day;
      } else if (!standing.empty()) {
        e.date = standing.back().entry.date;
        e.day = standing.back().day;
      }
      carried.push_back(std::move(e));
    }
    for (PostedEntry& e : carried) load.raw.push_back(std::move(e));
  }
}

// Grouped by customer in ID order, each in sortKey order: the customers
// counted out, then each one's entries sorted, then put in that order in
// place.
void GroupByCustomer(Loader& load, CustomerNumbers& numbers) {
  PostedHistory& h = load.h;
  // Numbers the carried starts added since the first numbering, so that idOf again has one number
  // for each entry of raw.
  numbers.NumberFrom(load.raw);
  const std::vector<std::string>& names = numbers.names;
  const std::vector<uint32_t>& idOf = numbers.idOf;
  // Turns a number given in order of meeting into the customer's place in ID order. Sorting the
  // distinct names once spares comparing strings for every entry.
  std::vector<uint32_t> rank(names.size());
  {
    std::vector<uint32_t> byName(names.size());
    for (uint32_t i = 0; i < byName.size(); ++i) byName[i] = i;
    std::sort(byName.begin(), byName.end(),
              [&](uint32_t a, uint32_t b) { return names[a] < names[b]; });
    for (uint32_t r = 0; r < byName.size(); ++r) rank[byName[r]] = r;
  }
  // Counts go one place to the right, so the running sum turns them into first positions: counts
  // of 2, 3 and 1 give 0, 2, 5, 6. The extra last element is the end of the last customer's range.
  std::vector<size_t> start(names.size() + 1, 0);
  for (uint32_t id : idOf) ++start[rank[id] + 1];
  for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  std::vector<std::pair<uint64_t, size_t>> keyed(load.raw.size());
  {
    // The next free place of each customer, on a copy because start is needed again for the
    // sorting and for byCustomer.
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < load.raw.size(); ++i)
      keyed[next[rank[idOf[i]]]++] = {load.raw[i].sortKey, i};
  }
  for (size_t r = 0; r + 1 < start.size(); ++r)
    std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(start[r]),
              keyed.begin() + static_cast<std::ptrdiff_t>(start[r + 1]));
  // Put in that order in place, one cycle of the permutation at a time.
  h.entries = std::move(load.raw);
  // keyed[k].second says which old entry belongs at place k. With sources 2, 0, 1, entry 0 is set
  // aside, place 0 takes entry 2, place 2 takes entry 1, and place 1, whose source is the start of
  // the cycle, takes the one set aside. The marks keep a finished cycle from being run again.
  std::vector<bool> placed(keyed.size(), false);
  for (size_t k = 0; k < keyed.size(); ++k) {
    if (placed[k]) continue;
    PostedEntry first = std::move(h.entries[k]);
    size_t at = k;
    while (keyed[at].second != k) {
      h.entries[at] = std::move(h.entries[keyed[at].second]);
      placed[at] = true;
      at = keyed[at].second;
    }
    h.entries[at] = std::move(first);
    placed[at] = true;
  }
  h.byCustomer.reserve(names.size());
  for (size_t r = 0; r + 1 < start.size(); ++r)
    if (start[r] < start[r + 1])
      h.byCustomer.emplace(h.entries[start[r]].customer, std::make_pair(start[r], start[r + 1]));
}

}  // namespace

PostedHistory LoadPostedHistory(const FileSystem& fs, std::string_view prefix, HistoryScope scope) {
  const bool whole = scope == HistoryScope::kWhole;
  PostedHistory h;
  // Bound to the h that is returned, so the readers fill the result directly.
  Loader load{fs, std::string(prefix), h, {}, 0, {}};
  Masters masters;
  std::unordered_set<std::string> opened;
  if (whole) {
    masters = ReadMasters(load);
    opened = ReadOpenings(load);
  }
  const Logs logs = ReadLogs(load);
  CustomerNumbers numbers;
  numbers.idOf.reserve(load.raw.capacity());
  // Must come before AddCarriedStarts, which learns from these names which customers the files
  // read so far mention.
  numbers.NumberFrom(load.raw);
  if (whole) AddCarriedStarts(load, masters, opened, logs, numbers);
  GroupByCustomer(load, numbers);
  // Set last, because each reader adds to errors instead of stopping, and one failure in any of
  // them must count.
  h.ok = h.errors.empty();
  return h;
}

std::vector<HistoryDifference> UnbalancedCustomers(const PostedHistory& h) {
  // The customers of the master file, then those only the history knows, so that each key is
  // checked once.
  std::vector<std::string> keys;
  keys.reserve(h.owed.size() + h.byCustomer.size());
  for (const auto& [key, owed] : h.owed) keys.push_back(key);
  for (const auto& [key, range] : h.byCustomer)
    if (!h.owed.count(key)) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  std::vector<HistoryDifference> out;
  for (const std::string& key : keys) {
    // Adds whole cents, so a long history gathers no binary rounding error that would show as a
    // false difference.
    long long sum = 0;
    for (const PostedEntry& e : h.Of(key)) sum += Cents(e.amount);
    auto owed = h.owed.find(key);
    const bool inFile = owed != h.owed.end();
    const double owedAmount = inFile ? owed->second : 0;
    // A customer missing from the master file counts as owing 0 and is reported only if its
    // history does not sum to zero.
    if (sum == Cents(owedAmount)) continue;
    out.push_back({key, static_cast<double>(sum) / 100.0, owedAmount, inFile});
  }
  return out;
}

std::string DifferenceText(const HistoryDifference& d) {
  // With 120.50 in the history of A100, the text ends in the owed amount when the customer is in
  // the file, and otherwise in ": not in the file" after the file's name.
  char history[40], owed[40];
  std::snprintf(history, sizeof history, "%.2f", d.history);
  std::snprintf(owed, sizeof owed, "%.2f", d.owed);
  std::string text = d.customer + ": history " + history + ", " + std::string(kCustomerFileName);
  return d.inCustomerFile ? text + " " + owed : text + ": not in the file";
}

std::vector<size_t> EntriesBetween(const PostedHistory& h, std::string_view from,
                                   std::string_view to) {
  const std::optional<int> first = DayNumber(from);
  const std::optional<int> last = DayNumber(to);
  std::vector<size_t> out;
  // A period with an end that is not a real date gives an empty list, the same as a period without
  // entries.
  if (!first || !last) return out;
  // Sorted by key beside the index: a year of entries is sorted without
  // reaching into each entry for every comparison.
  std::vector<std::pair<uint64_t, size_t>> keyed;
  keyed.reserve(h.entries.size());
  for (size_t i = 0; i < h.entries.size(); ++i) {
    const PostedEntry& e = h.entries[i];
    // Tests the day the entry is ordered by, so a transaction with a bad date falls into the
    // period of its fallback day.
    if (e.source != HistorySource::kCarried && e.day >= *first && e.day <= *last)
      keyed.emplace_back(e.sortKey, i);
  }
  std::sort(keyed.begin(), keyed.end());
  out.reserve(keyed.size());
  for (const auto& [key, i] : keyed) out.push_back(i);
  return out;
}

namespace {

constexpr size_t kFlagsAt = transaction_layout::POSTED.offset;

std::string FileKey(std::string_view bareFile, int record) {
  return ToUpper(TrimBlanks(bareFile)) + "#" + std::to_string(record);
}

// Zero bytes keep the parts apart: without them A1 with 2300 cents and A12 with 300 cents would
// both begin "A12300". The amount goes in as cents, so a payment of 50.00 is keyed as -5000.
std::string PaymentKey(std::string_view customer, double amount, std::string_view checkNo) {
  std::string key = RemoveBlanks(customer);
  key += '\0';
  key += std::to_string(Cents(amount));
  key += '\0';
  key += TrimBlanks(checkNo);
  return key;
}

std::string_view RecordKey(std::string_view posted) {
  return posted.substr(0, kFlagsAt);
}

// Must build its key through PaymentKey, as ByPayment does, or the stored hashes would never match
// the ones looked up.
std::string EntryPaymentKey(const PostedEntry& e) {
  return PaymentKey(e.customer, e.amount, Get(e.posted, transaction_layout::COMMENT));
}

// The entries whose key (by keyOf) is key, in history order.
template <typename KeyOf>
std::vector<size_t> Find(const PostedHistory& h,
                         const std::vector<std::pair<uint64_t, size_t>>& keys, std::string_view key,
                         KeyOf keyOf) {
  const uint64_t hash = Fnv1a(key);
  // Index 0 is the lowest partner a hash can have, so this lands on the first entry with that
  // hash. Entries of equal hash are sorted by index, which yields the matches in history order.
  auto it = std::lower_bound(keys.begin(), keys.end(), std::make_pair(hash, size_t{0}));
  std::vector<size_t> out;
  // Different keys can share a hash, so each candidate's key is built again and compared in full
  // before it counts.
  for (; it != keys.end() && it->first == hash; ++it)
    if (keyOf(h.entries[it->second]) == key) out.push_back(it->second);
  return out;
}

}  // namespace

PostedIndex::PostedIndex(const PostedHistory& h) : h_(h) {}

// Fills the list for kind on the first call and returns the same one afterwards. Entries changed
// later would not be seen, so the history must be complete before the first lookup.
const PostedIndex::Keys& PostedIndex::KeysOf(Kind kind) const {
  Keys& keys = keys_[kind];
  if (made_[kind]) return keys;
  made_[kind] = true;
  keys.reserve(h_.entries.size());
  for (size_t i = 0; i < h_.entries.size(); ++i) {
    const PostedEntry& e = h_.entries[i];
    // Openings and carried starts have no posted record, file or check number, so they are left
    // out of all three lists.
    if (e.source != HistorySource::kBilling && e.source != HistorySource::kOpenLog) continue;
    switch (kind) {
      case kRecord:
        keys.emplace_back(Fnv1a(RecordKey(e.posted)), i);
        break;
      case kFile:
        keys.emplace_back(Fnv1a(FileKey(e.file, e.record)), i);
        break;
      case kPayment:
        keys.emplace_back(Fnv1a(EntryPaymentKey(e)), i);
        break;
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<size_t> PostedIndex::ByRecord(std::string_view record117) const {
  // A text that ends before the flags cannot be a whole record and matches nothing.
  if (record117.size() < kFlagsAt) return {};
  return Find(h_, KeysOf(kRecord), RecordKey(record117),
              [](const PostedEntry& e) { return RecordKey(e.posted); });
}

std::vector<size_t> PostedIndex::ByFileRecord(std::string_view bareFile, int record) const {
  return Find(h_, KeysOf(kFile), FileKey(bareFile, record),
              [](const PostedEntry& e) { return FileKey(e.file, e.record); });
}

std::vector<size_t> PostedIndex::ByPayment(std::string_view customer, double amount,
                                           std::string_view checkNo) const {
  return Find(h_, KeysOf(kPayment), PaymentKey(customer, amount, checkNo), EntryPaymentKey);
}

}  // namespace relk
