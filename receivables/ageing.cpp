/*
 * Turns a signed list of charges and payments into four age columns per customer, and the result
 * into CSV text. LoadAgedReceivables reads the history and the customer names, and AgeReceivables
 * cuts the entries into runs of one customer. AgeItems plays each run through Open, where payments
 * use up the oldest charges, and sorts what is left with ColumnOf. Amounts become whole cents on
 * the way in, so the columns add up exactly.
 */
#include "receivables/ageing.h"

#include "platform/cp437.h"

#include <algorithm>
#include <cmath>

#include "common/codec.h"
#include "common/customer_file.h"
#include "common/numbers.h"
#include "receivables/billing_history.h"
#include "receivables/optional_file.h"

namespace relk {
namespace {

// A charge not yet paid: its day and what is left of it.
struct OpenCharge {
  int day;
  int64_t cents;
};

// The charges still open in date order (posting order within a day), the
// paid ones before head, and the credit not yet used.
struct Open {
  std::vector<OpenCharge> charges;
  size_t head = 0;
  int64_t credit = 0;

  // Takes cents above 0, as Add ensures. Credit is used first: with 500 in credit, a charge of 800
  // leaves 300 open and no credit. So credit and open charges never stand side by side.
  void Charge(int day, int64_t cents) {
    const int64_t used = std::min(credit, cents);
    credit -= used;
    cents -= used;
    if (cents == 0) return;
    // With nothing open the order of what lies before head does not matter, so the charge may go
    // last. The <= keeps charges of one day in posting order, as upper_bound does below.
    if (charges.size() == head || charges.back().day <= day) {
      charges.push_back({day, cents});
      return;
    }
    // Dated before a charge already open (posted late): in its date's place.
    auto at = std::upper_bound(charges.begin() + static_cast<std::ptrdiff_t>(head), charges.end(),
                               day, [](int d, const OpenCharge& c) { return d < c.day; });
    charges.insert(at, {day, cents});
  }
  void Pay(int64_t cents) {
    // Paid charges stay in the vector and head moves past them. With 300 and 500 open, a payment
    // of 600 closes the first and leaves 200 of the second.
    while (cents > 0 && head < charges.size()) {
      OpenCharge& c = charges[head];
      const int64_t used = std::min(cents, c.cents);
      c.cents -= used;
      cents -= used;
      if (c.cents == 0) ++head;
    }
    credit += cents;
  }
  void Add(int day, int64_t cents) {
    if (cents > 0) Charge(day, cents);
    if (cents < 0) Pay(-cents);
  }
};

// A quoted field in UTF-8, for a spreadsheet: control bytes as blanks,
// quotes doubled, the code page 437 letters as themselves.
std::string CsvText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // This adds one quote and the append below adds the other.
    if (c == '"') out += '"';
    if (b < 32 || b == 127)
      out += ' ';
    else
      AppendUtf8(out, Cp437ToUnicode(b));
  }
  return out + "\"";
}

std::string CentsText(int64_t cents) {
  // Adding 1 before the sign is turned keeps the lowest int64_t from overflowing. For -5 this
  // gives 4 + 1 = 5, padded below to -0.05.
  const uint64_t a =
      cents < 0 ? static_cast<uint64_t>(-(cents + 1)) + 1 : static_cast<uint64_t>(cents);
  std::string frac = std::to_string(a % 100);
  if (frac.size() < 2) frac.insert(0, "0");
  return (cents < 0 ? "-" : "") + std::to_string(a / 100) + "." + frac;
}

}  // namespace

int64_t CentsOf(double amount) {
  // The product can fall just short of a whole number, as 1.15 * 100.0 does, so it is rounded; a
  // plain cast would give 114.
  return static_cast<int64_t>(std::llround(RoundToCents(amount) * 100.0));
}

AgeColumn ColumnOf(int day, int asOfDay) {
  const int age = asOfDay - day;
  if (age <= 30) return kAgeCurrent;
  if (age <= 60) return kAge31To60;
  if (age <= 90) return kAge61To90;
  return kAgeOver90;
}

Ageing AgeItems(std::span<const AgeingItem> items, int asOfDay) {
  Open open;
  for (const AgeingItem& item : items) {
    if (item.day > asOfDay) continue;
    // The part past due already at its date first: it is the older.
    open.Add(item.day - 30, item.pastDueCents);
    // The two parts always sum to item.cents. An item of 500 at day 100 with 200 past due gives
    // 200 dated 70 and 300 dated 100. When the past due part is the larger, this rest is negative
    // and pays the oldest charges.
    open.Add(item.day, item.cents - item.pastDueCents);
  }
  Ageing a;
  for (size_t i = open.head; i < open.charges.size(); ++i)
    a.cents[ColumnOf(open.charges[i].day, asOfDay)] += open.charges[i].cents;
  // Credit is left only when no charge is open, so a customer in credit has 0 in the other three
  // columns.
  a.cents[kAgeCurrent] -= open.credit;
  return a;
}

AgeingItem ItemOf(const PostedEntry& e, int asOfDay) {
  return {e.day > 0 ? e.day : asOfDay, CentsOf(e.amount), CentsOf(e.pastDue)};
}

Ageing AgeEntries(std::span<const PostedEntry> entries, int asOfDay) {
  std::vector<AgeingItem> items;
  items.reserve(entries.size());
  for (const PostedEntry& e : entries) items.push_back(ItemOf(e, asOfDay));
  return AgeItems(items, asOfDay);
}

AgedReceivables AgeReceivables(const PostedHistory& h,
                               const std::unordered_map<std::string, AgedName>& names,
                               std::string_view asOf) {
  AgedReceivables r;
  r.asOf = std::string(asOf);
  const std::optional<int> day = DayNumber(asOf);
  if (!day) {
    r.error = "Not a date: " + r.asOf;
    return r;
  }
  std::vector<AgeingItem> items;
  const std::vector<PostedEntry>& all = h.entries;
  for (size_t first = 0; first < all.size();) {
    size_t last = first;
    items.clear();
    // Entries of one customer must stand together in the history; a customer split into two runs
    // would get two lines. The first comparison is of an entry with itself, so each run holds at
    // least one and the outer loop moves on.
    for (; last < all.size() && all[last].customer == all[first].customer; ++last)
      items.push_back(ItemOf(all[last], *day));
    const Ageing a = AgeItems(items, *day);
    // A settled customer, with 0 in all four columns, gets no line; one in credit does.
    if (a != Ageing{}) {
      AgedLine line{all[first].customer, "", a};
      if (auto n = names.find(line.id); n != names.end()) {
        line.name = n->second.name;
        line.id = n->second.id;
      }
      for (size_t c = 0; c < kAgeColumns; ++c) r.totals.cents[c] += a.cents[c];
      r.lines.push_back(std::move(line));
    }
    first = last;
  }
  r.ok = true;
  return r;
}

AgedReceivables LoadAgedReceivables(const FileSystem& fs, std::string_view prefix,
                                    std::string_view asOf) {
  PostedHistory h = LoadPostedHistory(fs, prefix);
  if (!h.ok || !h.errors.empty()) {
    AgedReceivables r;
    r.asOf = std::string(asOf);
    r.error = h.errors.empty() ? "The posted history cannot be read" : h.errors.front();
    return r;
  }
  std::unordered_map<std::string, AgedName> names;
  const std::string name = std::string(prefix) + std::string(kCustomerFileName);
  OptionalFile file = ReadIfPresent(fs, name);
  if (!file.ok()) {
    AgedReceivables r;
    r.error = file.error;
    return r;
  }
  const size_t count = file.bytes.size() / kCustomerRecordLength;
  names.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const CustomerRecord c = DecodeCustomer(
        std::string_view(file.bytes).substr(i * kCustomerRecordLength, kCustomerRecordLength));
    // The key has its inner blanks removed too, while the ID shown keeps them: "A 1" is found
    // under "A1". If two records give the same key, emplace keeps the first.
    names.emplace(RemoveBlanks(c.TID), AgedName{TrimBlanks(c.TID), TrimRight(c.NAME)});
  }
  return AgeReceivables(h, names, asOf);
}

std::string AgedCsv(const AgedReceivables& r) {
  std::string out = "ID,Name,Current,31-60,61-90,Over 90,Total\r\n";
  out.reserve(out.size() + r.lines.size() * 96);
  for (const AgedLine& l : r.lines) {
    out += CsvText(l.id) + "," + CsvText(l.name);
    for (size_t c = 0; c < kAgeColumns; ++c) out += "," + CentsText(l.ageing.cents[c]);
    out += "," + CentsText(l.ageing.TotalCents()) + "\r\n";
  }
  return out;
}

std::string AgedCsvName(std::string_view asOf) {
  return "AGED" + std::string(asOf) + ".CSV";
}

}  // namespace relk
