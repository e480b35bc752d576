/*
 * Works on customer records held in memory, by key: a binary search finds a key or the place for a
 * new one, and full scans check or restore the order. The search gives a right answer only on a
 * set in ascending key order, while the new ID check, the order check and the sort also cope with
 * a disordered one. Record numbers start at 1, and 0 stands for none. The remaining functions
 * create, patch or test a single customer or rate.
 */
#include "customers/customer_order.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/codec.h"
#include "common/numbers.h"

namespace relk {

std::string CustomerKey(std::string_view tid) {
  return RemoveBlanks(tid);
}

std::string CustomerKeyAt(const RecordSet& customers, int n) {
  return CustomerKey(CustomerIdOf(customers.Get(n)));
}

// Equal keys send the search right, so a new record goes behind those that share its key. With
// keys A, C, C, E and key C, middle 3 moves low to 4, middle 4 moves high to 4, and the answer is
// 4; FindKey then looks at record 3.
int InsertionPoint(const RecordSet& customers, std::string_view key) {
  int low = 1, high = customers.Count() + 1;  // the answer lies in [low, high]
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (CustomerKeyAt(customers, middle) > key)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

int FindKey(const RecordSet& customers, std::string_view key) {
  int n = InsertionPoint(customers, key) - 1;
  return n >= 1 && CustomerKeyAt(customers, n) == key ? n : 0;
}

IdCheck CheckNewId(std::string_view entry, const RecordSet& customers) {
  IdCheck c;
  c.tid = PadTo(ToUpper(entry), 12);
  const std::string key = CustomerKey(c.tid);
  // The empty test must stay first: it guarantees that entry has a character for front() below.
  if (key.empty()) {
    c.problem = IdProblem::kEmpty;
  } else if (entry.front() == ' ') {
    c.problem = IdProblem::kLeadingBlank;
  } else if ((c.existing = FindKey(customers, key)) != 0) {
    c.problem = IdProblem::kTaken;
  } else {
    // The file may be out of order when the operator left it so: a key
    // taken anywhere is still refused.
    for (int n = 1; n <= customers.Count(); ++n) {
      if (CustomerKeyAt(customers, n) == key) {
        c.problem = IdProblem::kTaken;
        c.existing = n;
        break;
      }
    }
  }
  return c;
}

namespace {

// Record numbers 1..count in ascending key order, a stable order.
std::vector<int> KeyOrder(const RecordSet& customers, std::vector<std::string>& keys) {
  const int count = customers.Count();
  // Slot 0 stays unused, so a record number indexes its key directly.
  keys.resize(static_cast<size_t>(count) + 1);
  for (int n = 1; n <= count; ++n) keys[static_cast<size_t>(n)] = CustomerKeyAt(customers, n);
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
  });
  return order;
}

}  // namespace

OrderReport CheckOrder(const RecordSet& customers) {
  OrderReport r;
  std::vector<std::string> keys;
  std::vector<int> order = KeyOrder(customers, keys);
  for (int n = 2; n <= customers.Count(); ++n) {
    if (keys[static_cast<size_t>(n)] < keys[static_cast<size_t>(n) - 1]) {
      r.firstOutOfOrder = n;
      break;
    }
  }
  // Each pass takes one run of equal keys from the sorted order. Keys B, A, B sort as records 2,
  // 1, 3, and the run for B gives records 1 and 3, ascending because the sort is stable.
  for (size_t i = 0; i < order.size();) {
    size_t j = i + 1;
    const std::string& key = keys[static_cast<size_t>(order[i])];
    while (j < order.size() && keys[static_cast<size_t>(order[j])] == key) ++j;
    if (j - i > 1) {
      SharedKey s{key, std::vector<int>(order.begin() + static_cast<long>(i),
                                        order.begin() + static_cast<long>(j))};
      r.sharedKeys.push_back(std::move(s));
    }
    i = j;
  }
  return r;
}

RecordSet PutInOrder(const RecordSet& customers) {
  std::vector<std::string> keys;
  std::vector<int> order = KeyOrder(customers, keys);
  RecordSet out(customers.RecordLength());
  out.MutableBytes().reserve(customers.Bytes().size());
  for (int n : order) out.Append(customers.Get(n));
  return out;
}

std::string PatchRecord(std::string_view stored, const CustomerRecord& edited) {
  std::string out(stored);
  // The stored bytes go through the codec too, so that a difference from the edited copy comes
  // from the edit and not from the encoding.
  const std::string before = EncodeCustomer(DecodeCustomer(stored));
  const std::string after = EncodeCustomer(edited);
  // Only the bytes whose encoding the edit changed are taken over.
  for (size_t i = 0; i < out.size() && i < after.size(); ++i)
    if (before[i] != after[i]) out[i] = after[i];
  return out;
}

CustomerRecord NewCustomer() {
  CustomerRecord r;
  r.EXEMPT = "N";
  r.ACTIVE = "A";
  return r;
}

double CustomerTotal(const CustomerRecord& r) {
  return r.OwedSum();
}

bool MayBeDeleted(const CustomerRecord& r) {
  // Each amount is tested alone: charges of 50 against a balance of -50 total 0 but still prevent
  // deletion.
  return r.CHARGES == 0 && r.BALANCE == 0 && r.PASTDUE == 0 && r.PAYMENTS == 0;
}

double RoundRate(double rate) {
  return std::round(rate * 1e5) / 1e5;
}

RateCheck CheckRate(double stored) {
  // The negated comparison also refuses a rate that is not a number. Rounding comes before this
  // check: 9.999996 is stored as 10 and is too large.
  if (!(stored < kRateLimit)) return RateCheck::kTooLarge;
  return stored > kRateToConfirm ? RateCheck::kToConfirm : RateCheck::kOk;
}

bool IsActiveAnswer(std::string_view capitals) {
  return capitals == "A" || capitals == "I";
}

bool StoredInCapitals(int line) {
  return line == 1 || line == 6;
}

}  // namespace relk
