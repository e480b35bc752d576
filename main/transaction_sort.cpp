#include "main/transaction_sort.h"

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

// How a sort field reads its part of the key.
enum class Part {
  kTid,
  kDate,
  kDescr,
  kComment,
  kQuantity,
  kTotal,
  kSalesTax,
  kSummary,
  kCategory,
  kPosted,
  kBilled,
  kDeleted
};

struct SortField {
  const char* label;  // after the number and " - "; field 1 adds the ID title
  Part part;
  size_t width;  // characters of its key part
};

constexpr SortField kFields[kSortFieldCount] = {
    {" ID", Part::kTid, 12},
    {"Transaction Date", Part::kDate, 8},
    {"Description", Part::kDescr, 30},
    {"Comments", Part::kComment, 30},
    {"Quantity/Amount", Part::kQuantity, kNumericPart},
    {"Transaction Amount", Part::kTotal, kNumericPart},
    {"Sales Tax", Part::kSalesTax, kNumericPart},
    {"Summary Category", Part::kSummary, kNumericPart},
    {"Transaction Category", Part::kCategory, kNumericPart},
    {"Posting Status", Part::kPosted, 1},
    {"Billing Status", Part::kBilled, 1},
    {"Deleted", Part::kDeleted, 1},
};

// The number text of a double without its sign character. Amounts that are
// whole cents (nearly all of them) are written directly: such a value's
// shortest round-trip digits are its cents with trailing zeros dropped.
// Everything else goes through the general number text.
std::string UnsignedText(double value) {
  const double a = std::fabs(value);
  if (a < 1e13) {
    const double cents = std::nearbyint(a * 100);
    if (cents / 100 == a) {
      const auto c = static_cast<uint64_t>(cents);
      const uint64_t whole = c / 100;
      const unsigned frac = static_cast<unsigned>(c % 100);
      std::string t = whole > 0 ? std::to_string(whole) : std::string();
      if (frac != 0) {
        t.push_back('.');
        t.push_back(static_cast<char>('0' + frac / 10));
        if (frac % 10 != 0) t.push_back(static_cast<char>('0' + frac % 10));
      } else if (whole == 0) {
        t = "0";
      }
      return t;
    }
  }
  return NumberText(value).substr(1);
}

std::string UnsignedTextSingle(float value) {
  const float a = std::fabs(value);
  if (a < 1e7f && a == std::floor(a)) return std::to_string(static_cast<long>(a));
  return NumberTextSingle(value).substr(1);
}

std::string KeyPartOf(std::string_view text) {
  size_t before = text.find('.');
  if (before == std::string_view::npos) before = text.size();
  std::string part(before < 7 ? 7 - before : 0, '0');
  part.append(text);
  part.append(18, '0');
  part.resize(kNumericPart);
  return part;
}

void AppendPart(std::string& key, const TransactionRecord& t, const SortField& f) {
  switch (f.part) {
    case Part::kTid:
      key += PadTo(t.TID, f.width);
      break;
    case Part::kDate:
      key += PadTo(t.TDATE, f.width);
      break;
    case Part::kDescr:
      key += PadTo(t.DESCR, f.width);
      break;
    case Part::kComment:
      key += PadTo(t.COMMENT, f.width);
      break;
    case Part::kQuantity:
      key += NumericKeyPart(t.QUANTITY);
      break;
    case Part::kTotal:
      key += NumericKeyPart(t.TOTAL);
      break;
    case Part::kSalesTax:
      key += NumericKeyPart(t.SALESTAX);
      break;
    case Part::kSummary:
      key += NumericKeyPartSingle(t.SUMMARYNO);
      break;
    case Part::kCategory:
      key += NumericKeyPartSingle(t.TRANSCAT);
      break;
    case Part::kPosted:
      key += PadTo(t.POSTED, f.width);
      break;
    case Part::kBilled:
      key += PadTo(t.BILLED, f.width);
      break;
    case Part::kDeleted:
      key += PadTo(t.DELETED, f.width);
      break;
  }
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
  ctx.con.PrintAt(7, CentreColumn(exists), exists);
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
    ctx_.con.PrintAt(10, CentreColumn(percent), percent);
    for (int x = 0; x <= 50; x += 5) ctx_.con.PrintAt(11, x + 12, FormatMask(2 * x, "####"));
    ctx_.con.PrintAt(12, kFirst, std::string(kLast - kFirst + 1, static_cast<char>(194)));
    for (int c = kFirst; c <= kLast; c += 5) ctx_.con.PrintAt(12, c, std::string(1, '\xC1'));
    ctx_.con.Tick();
  }

  // Before partition p.
  void Partition(int p) {
    const int col = kFirst + static_cast<int>(RoundHalfEven(50.0 * p / n_));
    if (col != shown_) Show(col);
    ctx_.con.Tick();
  }

  void Finish() {
    Show(kLast);
    ctx_.con.Tick();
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
  return KeyPartOf(UnsignedText(value));
}

std::string NumericKeyPartSingle(float value) {
  return KeyPartOf(UnsignedTextSingle(value));
}

size_t SortKeyLength(const SortParameters& params) {
  size_t length = kTransIdPart;
  for (int s : params.slots)
    if (s >= 1 && s <= kSortFieldCount) length += kFields[s - 1].width;
  return length;
}

std::string SortKey(std::string_view record, const SortParameters& params) {
  const TransactionRecord t = DecodeTransaction(record);
  std::string key;
  key.reserve(SortKeyLength(params));
  for (int s : params.slots)
    if (s >= 1 && s <= kSortFieldCount) AppendPart(key, t, kFields[s - 1]);
  const std::string id = std::to_string(t.TRANSID);
  key.append(id.size() < kTransIdPart ? kTransIdPart - id.size() : 0, ' ');
  key += id;
  return key;
}

std::vector<int> QuicksortOrder(std::string_view keys, size_t keyLength, int n,
                                const std::function<void(int)>& onPartition) {
  // at[i] is the record standing at position i (1-based, as the algorithm
  // counts); an exchange of two records exchanges their entries.
  std::vector<int> at(static_cast<size_t>(n > 0 ? n : 0) + 1);
  for (int i = 1; i <= n; ++i) at[static_cast<size_t>(i)] = i - 1;
  auto key = [&](int pos) {
    return keys.data() + static_cast<size_t>(at[static_cast<size_t>(pos)]) * keyLength;
  };
  std::string pivot(keyLength, '\0');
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
      std::memcpy(pivot.data(), key(m), keyLength);
      do {
        while (std::memcmp(key(i), pivot.data(), keyLength) < 0) ++i;
        while (std::memcmp(pivot.data(), key(j), keyLength) < 0) --j;
        if (i <= j) {
          std::swap(at[static_cast<size_t>(i)], at[static_cast<size_t>(j)]);
          ++i;
          --j;
        }
      } while (i <= j);
      if (i < r) stack.emplace_back(i, r);
      r = j;
    }
  }
  at.erase(at.begin());
  return at;
}

std::string SortRecords(std::string_view records, const SortParameters& params,
                        const std::function<void(int)>& onPartition) {
  const int n = static_cast<int>(records.size() / kRecord);
  const size_t k = SortKeyLength(params);
  std::string keys;
  keys.reserve(k * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    keys += SortKey(records.substr(static_cast<size_t>(i) * kRecord, kRecord), params);
  std::string sorted;
  sorted.reserve(static_cast<size_t>(n) * kRecord);
  for (int i : QuicksortOrder(keys, k, n, onPartition))
    sorted.append(records.substr(static_cast<size_t>(i) * kRecord, kRecord));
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
  std::string whole(records);
  if (auto old = fs.ReadAll(name); old && old->size() > records.size())
    whole.append(*old, records.size(), std::string::npos);
  return fs.ReplaceWhole(name, whole);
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
    ctx.con.PrintAt(4, CentreColumn(title), title);
    for (int n = 1; n <= kSortFieldCount; ++n)
      ctx.con.PrintAt(n + 6, left + 2, SortFieldLabel(ctx, n));
    const std::string defaults = "Default Parameters Are " + ctx.settings.idTitle + " ID and DATE";
    ctx.con.PrintAt(23, CentreColumn(defaults), defaults);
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
