#include "main/sort_order.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/transaction_file.h"

namespace relk {
namespace {

constexpr size_t kRecord = kTransactionRecordLength;
constexpr size_t kNumericPart = 25;
constexpr size_t kTransIdPart = 6;

namespace tl = transaction_layout;

// What a sort field takes from the record: a text as stored, or a number
// (a double or a single) made into its numeric key part.
enum class Kind { kText, kDouble, kSingle };

struct SortField {
  const char* label;  // after the number and " - "; field 1 adds the ID title
  Kind kind;
  size_t offset;  // of the record field
  size_t width;   // characters of its key part
};

constexpr SortField Text(const char* label, TextField f) {
  return {label, Kind::kText, f.offset, f.width};
}
constexpr SortField Number(const char* label, DoubleField f) {
  return {label, Kind::kDouble, f.offset, kNumericPart};
}
constexpr SortField Number(const char* label, SingleField f) {
  return {label, Kind::kSingle, f.offset, kNumericPart};
}

constexpr SortField kFields[kSortFieldCount] = {
    Text(" ID", tl::TID),
    Text("Transaction Date", tl::TDATE),
    Text("Description", tl::DESCR),
    Text("Comments", tl::COMMENT),
    Number("Quantity/Amount", tl::QUANTITY),
    Number("Transaction Amount", tl::TOTAL),
    Number("Sales Tax", tl::SALESTAX),
    Number("Summary Category", tl::SUMMARYNO),
    Number("Transaction Category", tl::TRANSCAT),
    Text("Posting Status", tl::POSTED),
    Text("Billing Status", tl::BILLED),
    Text("Deleted", tl::DELETED),
};

// Room for the number text of any value.
using NumberBuffer = std::array<char, 40>;

// Decimal digits of v at out; returns the end.
char* Digits(uint64_t v, char* out) {
  char reversed[20];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) *out++ = reversed[--n];
  return out;
}

std::string_view Copied(const std::string& text, NumberBuffer& buf) {
  const size_t n = std::min(text.size(), buf.size());
  std::memcpy(buf.data(), text.data(), n);
  return {buf.data(), n};
}

// The number text of a double without its sign character. Amounts that are
// whole cents (nearly all of them) are written directly: such a value's
// shortest round-trip digits are its cents with trailing zeros dropped.
// Everything else goes through the general number text.
std::string_view UnsignedText(double value, NumberBuffer& buf) {
  const double a = std::fabs(value);
  if (a < 1e13) {
    const double cents = std::nearbyint(a * 100);
    if (cents / 100 == a) {
      const auto c = static_cast<uint64_t>(cents);
      const uint64_t whole = c / 100;
      const unsigned frac = static_cast<unsigned>(c % 100);
      char* end = buf.data();
      if (whole > 0 || frac == 0) end = Digits(whole, end);
      if (frac != 0) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0) *end++ = static_cast<char>('0' + frac % 10);
      }
      return {buf.data(), static_cast<size_t>(end - buf.data())};
    }
  }
  return Copied(NumberText(value).substr(1), buf);
}

// The same for a single; whole numbers below ten million are their digits.
std::string_view UnsignedTextSingle(float value, NumberBuffer& buf) {
  const float a = std::fabs(value);
  if (a < 1e7f && a == std::floor(a)) {
    char* end = Digits(static_cast<uint64_t>(a), buf.data());
    return {buf.data(), static_cast<size_t>(end - buf.data())};
  }
  return Copied(NumberTextSingle(value).substr(1), buf);
}

// Zeros in front up to seven characters before the point, the text, zeros
// behind; 25 characters at out.
void PutKeyPart(std::string_view text, char* out) {
  const size_t before = std::min(text.find('.'), text.size());
  size_t left = kNumericPart;
  const size_t zeros = std::min(before < 7 ? 7 - before : 0, left);
  std::memset(out, '0', zeros);
  out += zeros;
  left -= zeros;
  const size_t n = std::min(text.size(), left);
  std::memcpy(out, text.data(), n);
  std::memset(out + n, '0', left - n);
}

// The key of a 117-byte record at out (SortKeyLength bytes).
void WriteKey(std::string_view record, const SortParameters& params, char* out) {
  NumberBuffer buf;
  for (int s : params.slots) {
    if (s < 1 || s > kSortFieldCount) continue;
    const SortField& f = kFields[s - 1];
    switch (f.kind) {
      case Kind::kText:
        std::memcpy(out, record.data() + f.offset, f.width);
        break;
      case Kind::kDouble:
        PutKeyPart(UnsignedText(Get(record, DoubleField{f.offset}), buf), out);
        break;
      case Kind::kSingle:
        PutKeyPart(UnsignedTextSingle(Get(record, SingleField{f.offset}), buf), out);
        break;
    }
    out += f.width;
  }
  // TRANSID right-justified in six characters.
  char id[8];
  const auto r = std::to_chars(id, id + sizeof id, Get(record, tl::TRANSID));
  const size_t n = static_cast<size_t>(r.ptr - id);
  std::memset(out, ' ', kTransIdPart - n);
  std::memcpy(out + kTransIdPart - n, id, n);
}

// (L + R) / 2, halves to even.
int Middle(int l, int r) {
  const int s = l + r;
  const int h = s / 2;
  if (s % 2 == 0) return h;
  return h % 2 == 0 ? h : h + 1;
}

}  // namespace

std::string_view SortFieldName(int n) {
  return kFields[n - 1].label;
}

std::string SortedFileName(std::string_view transactionName) {
  std::string name(transactionName);
  name.resize(name.size() >= 3 ? name.size() - 3 : 0);
  return name + "SRT";
}

std::string NumericKeyPart(double value) {
  NumberBuffer buf;
  std::string part(kNumericPart, '0');
  PutKeyPart(UnsignedText(value, buf), part.data());
  return part;
}

std::string NumericKeyPartSingle(float value) {
  NumberBuffer buf;
  std::string part(kNumericPart, '0');
  PutKeyPart(UnsignedTextSingle(value, buf), part.data());
  return part;
}

size_t SortKeyLength(const SortParameters& params) {
  size_t length = kTransIdPart;
  for (int s : params.slots)
    if (s >= 1 && s <= kSortFieldCount) length += kFields[s - 1].width;
  return length;
}

std::string SortKey(std::string_view record, const SortParameters& params) {
  std::string key(SortKeyLength(params), ' ');
  WriteKey(record, params, key.data());
  return key;
}

std::vector<int> QuicksortOrder(std::string_view keys, size_t keyLength, int n,
                                const std::function<void(int)>& onPartition) {
  if (n < 0) n = 0;
  // Each entry holds a key as big-endian 64-bit words (the last one filled
  // up with zero bytes), so that comparing the words as numbers orders the
  // keys as their bytes, followed by the number of its record. An exchange
  // of two records exchanges their entries, and a partition scans its keys
  // one after the other. Position i (1-based, as the algorithm counts) is
  // entry i - 1.
  const size_t words = (keyLength + 7) / 8;
  const size_t stride = words + 1;
  std::vector<uint64_t> entries(stride * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    uint64_t* e = entries.data() + stride * static_cast<size_t>(i);
    const char* key = keys.data() + keyLength * static_cast<size_t>(i);
    for (size_t w = 0; w < words; ++w) {
      unsigned char bytes[8] = {};
      std::memcpy(bytes, key + 8 * w, std::min<size_t>(8, keyLength - 8 * w));
      uint64_t v = 0;
      for (unsigned char b : bytes) v = v << 8 | b;
      e[w] = v;
    }
    e[words] = static_cast<uint64_t>(i);
  }
  auto at = [&](int pos) { return entries.data() + stride * static_cast<size_t>(pos - 1); };
  // Does key a sort before key b?
  auto less = [words](const uint64_t* a, const uint64_t* b) {
    for (size_t w = 0; w < words; ++w)
      if (a[w] != b[w]) return a[w] < b[w];
    return false;
  };
  std::vector<uint64_t> pivot(words);
  // The stack of pending segments grows as far as it needs.
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(1, n);
  int p = 0;
  while (!stack.empty()) {
    auto [l, r] = stack.back();
    stack.pop_back();
    while (r > l) {
      int i = l, j = r;
      const int m = Middle(l, r);
      ++p;
      if (onPartition) onPartition(p);
      std::copy_n(at(m), words, pivot.data());
      do {
        while (less(at(i), pivot.data())) ++i;
        while (less(pivot.data(), at(j))) --j;
        if (i <= j) {
          std::swap_ranges(at(i), at(i) + stride, at(j));
          ++i;
          --j;
        }
      } while (i <= j);
      if (i < r) stack.emplace_back(i, r);
      r = j;
    }
  }
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = static_cast<int>(at(i + 1)[words]);
  return order;
}

std::string SortRecords(std::string_view records, const SortParameters& params,
                        const std::function<void(int)>& onPartition) {
  const int n = static_cast<int>(records.size() / kRecord);
  const size_t k = SortKeyLength(params);
  std::string keys(k * static_cast<size_t>(n), ' ');
  for (int i = 0; i < n; ++i)
    WriteKey(records.substr(static_cast<size_t>(i) * kRecord, kRecord), params,
             keys.data() + k * static_cast<size_t>(i));
  std::string sorted(static_cast<size_t>(n) * kRecord, ' ');
  char* out = sorted.data();
  for (int i : QuicksortOrder(keys, k, n, onPartition)) {
    std::memcpy(out, records.data() + static_cast<size_t>(i) * kRecord, kRecord);
    out += kRecord;
  }
  return sorted;
}

std::optional<std::string> ReadTransactionRecords(FileSystem& fs, std::string_view name, int n) {
  if (n < 1) return std::string();
  TransactionFile file(fs, std::string(name));
  ReadAllResult all = file.Records().ReadAllRecords();
  if (!all.ok()) return std::nullopt;
  std::string& bytes = all.records.MutableBytes();
  if (all.records.Count() > n) bytes.resize(static_cast<size_t>(n) * kRecord);
  return std::move(bytes);
}

bool WriteSortedRecords(FileSystem& fs, std::string_view name, std::string_view records) {
  // The bytes a write in place over the old file would leave: the records,
  // then what an older, longer file holds beyond them. They replace the
  // file in one step, so that a run cut short leaves the old copy or the
  // new one, never a mixture. The copy is made again from the transaction
  // file at any time, so it is not forced to disk.
  if (!fs.Present(name)) return fs.ReplaceCopy(name, records);
  // An old file that cannot be measured or read would lose its records
  // beyond N: it is left as it is.
  std::optional<uint64_t> length = fs.Length(name);
  if (!length) return false;
  if (*length <= records.size()) return fs.ReplaceCopy(name, records);
  std::optional<std::string> tail = fs.ReadAt(name, records.size(), *length - records.size());
  if (!tail) return false;
  tail->insert(0, records);
  return fs.ReplaceCopy(name, *tail);
}

}  // namespace relk
