#include "main/transaction_sort.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/codec.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/screen.h"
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

char SlotLetter(int slot) {
  return static_cast<char>('A' + slot);
}

// A cleared screen with a message of two lines from row 7, both starting at
// the column of the first, and a key.
void ShowTrouble(Context& ctx, const std::string& line1, const std::string& line2) {
  UseHeading(ctx);
  ctx.con.TextMode();
  Bell(ctx);
  const int col = std::max(1, CentreColumn(line1));
  ctx.con.PrintAt(7, col, line1);
  ctx.con.PrintAt(8, col, line2);
  WaitKey(ctx);
}

// "File ... exists....": true when the existing file is to be replaced,
// false to list it as it is, nullopt on Escape.
std::optional<bool> AskReplace(Context& ctx, const std::string& sortedName) {
  UseHeading(ctx);
  ctx.con.TextMode();
  const std::string exists = "File " + sortedName + " exists....";
  PrintCentred(ctx, 7, exists);
  const std::string question = "Do you want to create another (Y or N): ";
  ctx.con.Locate(8, CentreColumn(question));
  ctx.con.ShowCursor(true);
  ctx.con.Print(question);
  std::string answer = ToUpper(EditTextAtCursor(ctx, 1, "N"));
  if (ctx.escape) return std::nullopt;
  return answer == "Y";
}

// The progress display of the sort: a marker under a scale of 0 to 100.
class SortProgress {
 public:
  SortProgress(Context& ctx, int n) : ctx_(ctx), n_(n) {}

  void Draw(const std::string& from, const std::string& to) {
    UseHeading(ctx_);
    ctx_.con.TextMode();
    const std::string title = "SORTING " + from + " TO " + to;
    ctx_.con.PrintAt(7, std::max(1, CentreColumn(title)), title);
    const std::string percent = "PERCENT SORT COMPLETED";
    PrintCentred(ctx_, 10, percent);
    for (int x = 0; x <= 50; x += 5) ctx_.con.PrintAt(11, x + 12, FormatMask(2 * x, "####"));
    ctx_.con.PrintAt(12, kFirst, std::string(kLast - kFirst + 1, static_cast<char>(194)));
    for (int c = kFirst; c <= kLast; c += 5) ctx_.con.PrintAt(12, c, std::string(1, '\xC1'));
    ctx_.con.Tick();
    // Seen before the work begins, however soon after the last key.
    ctx_.con.Refresh();
  }

  // Before partition p.
  void Partition(int p) {
    const int col = kFirst + static_cast<int>(RoundHalfEven(50.0 * p / n_));
    if (col != shown_) Show(col);
    ctx_.con.Tick();
  }

  // The marker at 100, seen while the sorted file is written.
  void Finish() {
    Show(kLast);
    ctx_.con.Tick();
    ctx_.con.Refresh();
  }

 private:
  static constexpr int kFirst = 15;
  static constexpr int kLast = 65;
  static constexpr int kRow = 13;

  void Show(int col) {
    if (shown_ > 0) ctx_.con.PrintAt(kRow, shown_, " ");
    ctx_.con.PrintAt(kRow, col, "\x7F");
    ctx_.con.Locate(kRow, col);
    shown_ = col;
  }

  Context& ctx_;
  int n_;
  int shown_ = 0;  // column of the marker on screen, 0 before the first
};

}  // namespace

std::string SortFieldLabel(const Context& ctx, int n) {
  const SortField& f = kFields[n - 1];
  std::string number = (n < 10 ? " " : "") + std::to_string(n) + " - ";
  if (n == 1) return number + ctx.settings.idTitleCapitalised + f.label;
  return number + f.label;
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

std::optional<std::string> ReadTransactionRecords(const FileSystem& fs, std::string_view name,
                                                  int n) {
  if (n < 1) return std::string();
  auto bytes = fs.ReadAt(name, 0, static_cast<size_t>(n) * kRecord);
  if (!bytes) return std::nullopt;
  if (size_t partial = bytes->size() % kRecord; partial != 0)
    bytes->append(EncodeTransaction(TransactionRecord{}).substr(partial));
  return bytes;
}

bool WriteSortedRecords(FileSystem& fs, std::string_view name, std::string_view records) {
  // The bytes a write in place over the old file would leave: the records,
  // then what an older, longer file holds beyond them. They replace the
  // file in one step, so that a run cut short leaves the old copy or the
  // new one, never a mixture.
  if (!fs.Present(name)) return fs.ReplaceWhole(name, records);
  // An old file that cannot be measured or read would lose its records
  // beyond N: it is left as it is.
  std::optional<uint64_t> length = fs.Length(name);
  if (!length) return false;
  if (*length <= records.size()) return fs.ReplaceWhole(name, records);
  std::optional<std::string> tail = fs.ReadAt(name, records.size(), *length - records.size());
  if (!tail) return false;
  tail->insert(0, records);
  return fs.ReplaceWhole(name, *tail);
}

std::optional<SortParameters> AskSortParameters(Context& ctx) {
  constexpr int w = 25;  // the length of " 9 - Transaction Category"
  const int left = 38 - static_cast<int>(RoundHalfEven((w + 6) / 2.0));
  const int right = w + left + 10;
  const int letterCol = left + 29;
  for (;;) {
    SortParameters params;
    StartScreen(ctx, ctx.colours.box);
    DrawBlockBox(ctx, 5, 20, left, right);
    UseHeading(ctx);
    const std::string title = "SORT PARAMETER SELECTION";
    PrintCentred(ctx, 4, title);
    for (int n = 1; n <= kSortFieldCount; ++n)
      ctx.con.PrintAt(n + 6, left + 2, SortFieldLabel(ctx, n));
    const std::string defaults = "Default Parameters Are " + ctx.settings.idTitle + " ID and DATE";
    PrintCentred(ctx, 23, defaults);
    ctx.con.PrintAt(7, letterCol, "A");
    ctx.con.PrintAt(8, letterCol, "B");

    bool defaultsShown = true;
    int slot = 0;
    while (slot < 5) {
      UseHeading(ctx);
      ctx.con.PrintAt(21, left, std::string(45, ' '));
      ctx.con.Locate(21, left);
      ctx.con.ShowCursor(true);
      ctx.con.Print(std::string("Select Sort Parameter ") + SlotLetter(slot) + " (0 when DONE): ");
      const std::string answer = EditTextAtCursor(ctx, 2, "0");
      if (ctx.escape) return std::nullopt;
      if (answer == "0") break;
      const double number = RoundHalfEven(NumericValue(answer));
      if (number < 1 || number > kSortFieldCount) continue;
      const int field = static_cast<int>(number);
      if (defaultsShown) {
        ctx.con.PrintAt(23, CentreColumn(defaults), std::string(defaults.size(), ' '));
        ctx.con.PrintAt(7, letterCol, " ");
        ctx.con.PrintAt(8, letterCol, " ");
        params.slots = {0, 0, 0, 0, 0};
        defaultsShown = false;
      }
      bool used = false;
      for (int s : params.slots) used = used || s == field;
      if (used) {
        ShowNotice(ctx, "That Sort Parameter Has Already Been Used ...");
        continue;
      }
      params.slots[static_cast<size_t>(slot)] = field;
      ctx.con.PrintAt(field + 6, letterCol, std::string(1, SlotLetter(slot)));
      ++slot;
    }

    UseHeading(ctx);
    ctx.con.TextMode();
    const std::string selected = "The Selected Sort Parameters Are: ";
    const int p = CentreColumn(selected);
    ctx.con.PrintAt(7, p, selected);
    int row = 7;
    for (int k = 0; k < 5; ++k) {
      const int field = params.slots[static_cast<size_t>(k)];
      if (field == 0) continue;
      row = k + 8;
      ctx.con.PrintAt(row, p + 10,
                      std::string(1, SlotLetter(k)) + " - " + SortFieldLabel(ctx, field).substr(5));
    }
    for (;;) {
      ctx.con.Locate(row + 2, p);
      ctx.con.ShowCursor(true);
      ctx.con.Print("Are These Acceptable (Y or N): ");
      const std::string answer = ToUpper(EditTextAtCursor(ctx, 1, "Y"));
      if (ctx.escape || answer == "N") break;
      if (answer == "Y") return params;
    }
  }
}

std::optional<std::string> MakeSortedCopy(Context& ctx, const std::string& transactionName, int n) {
  const std::string sortedName = SortedFileName(transactionName);
  if (ctx.fs.Exists(sortedName)) {
    std::optional<bool> replace = AskReplace(ctx, sortedName);
    if (!replace) return std::nullopt;
    if (!*replace) return sortedName;
  }

  std::optional<std::string> records = ReadTransactionRecords(ctx.fs, transactionName, n);
  if (!records) {
    ShowTrouble(ctx, "File " + transactionName + " Cannot Be Read!", "Key to CONTINUE ...");
    return std::nullopt;
  }
  const std::string cannotWrite = "Sorted File " + sortedName + " Cannot Be Written!";
  if (!WriteSortedRecords(ctx.fs, sortedName, *records)) {
    ShowTrouble(ctx, cannotWrite, "Key to CONTINUE ...");
    return std::nullopt;
  }
  const int count = static_cast<int>(records->size() / kRecord);
  if (count == 1) return sortedName;

  std::optional<SortParameters> params = AskSortParameters(ctx);
  if (!params) return std::nullopt;

  SortProgress progress(ctx, count);
  progress.Draw(transactionName, sortedName);
  std::string sorted = SortRecords(*records, *params, [&](int p) { progress.Partition(p); });
  progress.Finish();
  if (!WriteSortedRecords(ctx.fs, sortedName, sorted)) {
    ShowTrouble(ctx, cannotWrite, "Key to CONTINUE ...");
    return std::nullopt;
  }
  return sortedName;
}

}  // namespace relk
