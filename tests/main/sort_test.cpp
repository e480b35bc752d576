// The sorted copy of report 2: keys, the order Wirth's quicksort leaves,
// the replacement question, the parameter screen and the progress display.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "common/numbers.h"
#include "common/screen.h"
#include "main/reports_menu.h"
#include "main/traits.h"
#include "main/transaction_report.h"
#include "main/transaction_sort.h"
#include "tests/main/transaction_fixture.h"

namespace relk {
namespace {

using test::Plain;
using test::ReportHarness;
using test::Txn;

constexpr size_t kRec = kTransactionRecordLength;

std::string Zeros(size_t n) {
  return std::string(n, '0');
}

// The sign is dropped, the digits before the point are filled with zeros on the left to seven, and
// the whole is filled with zeros on the right to 25. So 12.5 becomes 5 zeros, "12.5" and 16 zeros.
// A fraction has no 0 of its own before the point, -40 and 40 share one key, and the eight digits
// of 12345678 get no zeros in front.
TEST(SortKey, NumericPartKeepsTwentyFiveCharacters) {
  struct Case {
    double value;
    std::string key;
  } cases[] = {
      {12.5, Zeros(5) + "12.5" + Zeros(16)},
      {0.05, Zeros(7) + ".05" + Zeros(15)},
      {100, Zeros(4) + "100" + Zeros(18)},
      {100.5, Zeros(4) + "100.5" + Zeros(16)},
      {-40, Zeros(5) + "40" + Zeros(18)},
      {40, Zeros(5) + "40" + Zeros(18)},
      {0, Zeros(25)},
      {-0.75, Zeros(7) + ".75" + Zeros(15)},
      {12345678, "12345678" + Zeros(17)},
      {1.0 / 3, Zeros(7) + ".3333333333333333" + Zeros(1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumericKeyPart(c.value), c.key) << c.value;
    EXPECT_EQ(NumericKeyPart(c.value).size(), 25u);
  }
  // The single-precision form follows the same rule, starting from the shorter number text of a
  // float.
  EXPECT_EQ(NumericKeyPartSingle(7), Zeros(6) + "7" + Zeros(18));
  EXPECT_EQ(NumericKeyPartSingle(2.5f), Zeros(6) + "2.5" + Zeros(16));
  EXPECT_EQ(NumericKeyPartSingle(-3), Zeros(6) + "3" + Zeros(18));
}

// The key part as its rule builds it from the number text.
std::string RuleKeyPart(const std::string& numberText) {
  // The first character of the number text is the place of the sign, a blank or a minus. Dropping
  // it is what makes the key blind to the sign.
  std::string t = numberText.substr(1);
  // Without a point, find returns npos and the minimum turns that into the full length, so the
  // whole text counts as digits before the point.
  size_t c = std::min(t.find('.'), t.size());
  // After the filling at least 7 characters stand in front, and 18 zeros more guarantee the 25
  // that the cut below needs.
  std::string k = std::string(c < 7 ? 7 - c : 0, '0') + t + Zeros(18);
  return k.substr(0, 25);
}

TEST(SortKey, NumericPartFollowsTheNumberTextForAnyAmount) {
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937_64 random(1989);
  std::uniform_int_distribution<int64_t> cents(-10'000'000'000, 10'000'000'000);
  std::uniform_real_distribution<double> real(-1e6, 1e6);
  for (int i = 0; i < 5000; ++i) {
    // Whole cents give amounts with up to two decimals, as far as 100,000,000 either way; the
    // second value, w, brings in long fractions that fill more of the 25 characters.
    double v = static_cast<double>(cents(random)) / 100;
    ASSERT_EQ(NumericKeyPart(v), RuleKeyPart(NumberText(v))) << v;
    double w = real(random);
    ASSERT_EQ(NumericKeyPart(w), RuleKeyPart(NumberText(w))) << w;
  }
  for (double v : {0.1, 0.01, 0.29, 1e-7, 9999999999999.99, 1e13, 1e16, 123456789012345.0})
    EXPECT_EQ(NumericKeyPart(v), RuleKeyPart(NumberText(v))) << v;
  for (float f : {0.1f, 9999999.0f, 1e7f, 16777216.0f, 0.5f, 23.0f})
    EXPECT_EQ(NumericKeyPartSingle(f), RuleKeyPart(NumberTextSingle(f))) << f;
}

// The key joins the chosen fields in slot order and ends with the TRANSID, right-aligned in six
// characters. The values in the record differ enough to show which field each slot number fetches:
// slots 12, 11 and 10 take the third, second and first of the flags "01 ", hence " 10".
TEST(SortKey, FieldsInSlotOrderThenTransId) {
  Txn t{7, "B100", "891201", "DESC", "COMM", 100.5, 0.06, 7, 2, 3, "01 "};
  std::string rec = EncodeTransaction(test::Record(t));
  // Empty parameters stand for the defaults, customer ID and then date.
  EXPECT_EQ(SortKey(rec, SortParameters{}), "B100        891201       7");
  SortParameters all{{12, 11, 10, 9, 3}};
  EXPECT_EQ(SortKey(rec, all),
            " 10" + Zeros(6) + "3" + Zeros(18) + "DESC" + std::string(26, ' ') + "     7");
  SortParameters money{{6, 7, 5, 8, 4}};
  EXPECT_EQ(SortKey(rec, money), Zeros(4) + "100.5" + Zeros(16) + Zeros(7) + ".06" + Zeros(15) +
                                     Zeros(6) + "2" + Zeros(18) + Zeros(6) + "7" + Zeros(18) +
                                     "COMM" + std::string(26, ' ') + "     7");
  // Four numeric parts of 25, the 30 characters of the comment and 6 for the TRANSID make 136.
  EXPECT_EQ(SortKeyLength(money), 25 * 4 + 30 + 6u);
}

// The DESCR of each record, in file order.
std::vector<std::string> Descriptions(const std::string& bytes) {
  std::vector<std::string> out;
  // The loop stops at the last whole record, so a partial one at the end is left out of the list.
  for (size_t at = 0; at + kRec <= bytes.size(); at += kRec)
    out.push_back(TrimBlanks(DecodeTransaction(bytes.substr(at, kRec)).DESCR));
  return out;
}

// These records have equal sort fields throughout and differ in TRANSID and description. The
// TRANSID decides the order, and the description tells which record ended up where.
Txn Same(int id, const std::string& name) {
  return {id, "B100", "891201", name, "", 1, 0, 7, 1, 1, "111"};
}

// The keys are compared as text, which is not numeric order. On field 6, -40 sorts as 40 and comes
// first; 100.5 begins "0000100." and 100 begins "00001000", and since the point is a lower
// character than 0, 100.50 comes before 100.00. The cases with equal keys fix an order that is not
// stable, so another sorting method would fail them even if its keys were in order.
TEST(Quicksort, OrderOfEqualAndRepeatedKeys) {
  struct Case {
    const char* name;
    std::vector<Txn> txns;
    SortParameters params;
    std::vector<std::string> order;
  } cases[] = {
      {"amounts on field 6",
       {{1, "B100", "891201", "HUNDRED", "", 100.00, 0, 7, 1, 1, "111"},
        {2, "B100", "891201", "HUNDRED FIFTY", "", 100.50, 0, 7, 1, 1, "111"},
        {3, "B100", "891201", "MINUS FORTY", "", -40.00, 0, 7, 1, 1, "111"}},
       SortParameters{{6, 0, 0, 0, 0}},
       {"MINUS FORTY", "HUNDRED FIFTY", "HUNDRED"}},
      {"equal fields in TRANSID order",
       {Same(3, "C"), Same(1, "A"), Same(5, "E"), Same(2, "B"), Same(4, "D")},
       SortParameters{},
       {"A", "B", "C", "D", "E"}},
      // After a merge TRANSIDs repeat: the keys are then equal, and equal
      // keys come out in the order the partitions leave them.
      {"repeated TRANSIDs",
       {Same(1, "A1"), Same(2, "A2"), Same(1, "B1"), Same(2, "B2")},
       SortParameters{},
       {"B1", "A1", "B2", "A2"}},
      {"four equal keys",
       {Same(7, "a"), Same(7, "b"), Same(7, "c"), Same(7, "d")},
       SortParameters{},
       {"c", "d", "a", "b"}},
      {"three equal keys",
       {Same(7, "a"), Same(7, "b"), Same(7, "c")},
       SortParameters{},
       {"c", "b", "a"}},
      {"one record", {Same(1, "A")}, SortParameters{}, {"A"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Descriptions(SortRecords(test::Records(c.txns), c.params)), c.order) << c.name;
}

TEST(Quicksort, SortsAnyFileAndKeepsEveryRecord) {
  std::mt19937 random(24);
  std::vector<Txn> txns;
  // 3000 records share 500 TRANSIDs, 40 customers and 20 dates, so that fields repeat often.
  for (int i = 1; i <= 3000; ++i) {
    Txn t = Plain(i);
    t.tid = "C" + std::to_string(random() % 40);
    t.date = "8912" + std::to_string(10 + random() % 20);
    t.id = static_cast<int>(random() % 500);
    t.total = static_cast<double>(static_cast<int>(random() % 20000) - 10000) / 100;
    txns.push_back(t);
  }
  const std::string records = test::Records(txns);
  for (SortParameters p : {SortParameters{}, SortParameters{{6, 3, 0, 0, 0}}}) {
    int partitions = 0;
    // The callback receives the running number of each partition, so the last value kept is the
    // total.
    std::string sorted = SortRecords(records, p, [&](int n) { partitions = n; });
    ASSERT_EQ(sorted.size(), records.size());
    EXPECT_GT(partitions, 0);
    EXPECT_LT(partitions, 3000);
    // Multisets are compared because records may repeat: a sort that lost one of two equal records
    // and doubled another would still have the right size and ordered keys.
    std::multiset<std::string> before, after;
    for (size_t at = 0; at < records.size(); at += kRec) {
      before.insert(records.substr(at, kRec));
      after.insert(sorted.substr(at, kRec));
      if (at > 0) {
        ASSERT_LE(SortKey(sorted.substr(at - kRec, kRec), p), SortKey(sorted.substr(at, kRec), p));
      }
    }
    EXPECT_EQ(before, after);
  }
}

// The sort as its steps give it, on the records themselves: keys built
// afresh from the record at each comparison, records exchanged whole, the
// pivot key taken once. Returns the sorted records and the number of
// partitions.
std::pair<std::string, int> StepByStep(const std::string& bytes, const SortParameters& params) {
  const int n = static_cast<int>(bytes.size() / kRec);
  // Element 0 stays unused, so positions run from 1 to n as the midpoint calculation expects.
  std::vector<std::string> rec(static_cast<size_t>(n) + 1);
  for (int k = 1; k <= n; ++k) rec[static_cast<size_t>(k)] = bytes.substr((k - 1) * kRec, kRec);
  auto key = [&](int k) { return SortKey(rec[static_cast<size_t>(k)], params); };
  // The two vectors are one stack of ranges still to be sorted, kept in step. For an empty file
  // the first range is 1 to 0, which the inner loop skips.
  std::vector<int> left{1}, right{n};
  int p = 0;
  while (!left.empty()) {
    int l = left.back(), r = right.back();
    left.pop_back();
    right.pop_back();
    while (r > l) {
      int i = l, j = r;
      // A half goes to the even position: the middle of 1 to 4 is 2.5 and gives 2, that of 1 to 2
      // is 1.5 and also gives 2. The choice decides where equal keys end up, so other rounding
      // would change the file.
      const int m = static_cast<int>(RoundHalfEven((l + r) / 2.0));
      ++p;
      // The pivot's key is held as a copy, because the exchanges below may move the pivot record
      // itself.
      const std::string x = key(m);
      // Both scans stop at a key equal to the pivot, so equal records are exchanged too. Take a,
      // b, c, d with one key: exchanging 1 with 4 and 2 with 3 gives d, c, b, a; then the left
      // pair is turned to c, d and the right pair to a, b, which leaves c, d, a, b.
      do {
        while (key(i) < x) ++i;
        while (x < key(j)) --j;
        if (i <= j) {
          std::swap(rec[static_cast<size_t>(i)], rec[static_cast<size_t>(j)]);
          ++i;
          --j;
        }
      } while (i <= j);
      // The right part is put on the stack and the left part is worked on at once through r = j.
      // This order fixes the sequence of partitions.
      if (i < r) {
        left.push_back(i);
        right.push_back(r);
      }
      r = j;
    }
  }
  std::string out;
  for (int k = 1; k <= n; ++k) out += rec[static_cast<size_t>(k)];
  return {out, p};
}

TEST(Quicksort, LeavesEveryRecordWhereTheStepsLeaveIt) {
  // Few distinct values, so that most keys tie or repeat (TRANSIDs repeat
  // as after merging); every field kind and slot count.
  std::mt19937 random(1990);
  const SortParameters sets[] = {
      SortParameters{},
      SortParameters{{6, 0, 0, 0, 0}},
      SortParameters{{9, 8, 0, 0, 0}},
      SortParameters{{12, 11, 10, 3, 4}},
      SortParameters{{5, 7, 1, 2, 6}},
  };
  // The sizes run from the smallest file that needs a partition to one with many levels of them.
  for (int n : {2, 3, 5, 17, 200, 1500}) {
    std::vector<Txn> txns;
    for (int i = 1; i <= n; ++i) {
      Txn t = Plain(i);
      t.id = static_cast<int>(random() % 7);
      t.tid = "C" + std::to_string(random() % 3);
      t.date = "8912" + std::to_string(10 + random() % 3);
      t.descr = "D" + std::to_string(random() % 4);
      t.comment = random() % 2 ? "X" : "";
      t.total = static_cast<double>(static_cast<int>(random() % 9) - 4) * 12.5;
      t.tax = (random() % 3) * 0.05;
      t.summary = static_cast<float>(1 + random() % 3);
      // 100 and 100.5 are a pair whose text order is the reverse of their numeric order.
      t.quantity = random() % 2 ? 100 : 100.5;
      t.category = static_cast<float>(random() % 3);
      t.flags = std::string(1, "01"[random() % 2]) + "0" + std::string(1, "01 "[random() % 3]);
      txns.push_back(t);
    }
    const std::string records = test::Records(txns);
    for (const SortParameters& params : sets) {
      // The whole sequence of callback numbers is kept, since the progress display depends on
      // getting 1, 2, 3 and so on without gaps.
      std::vector<int> partitions;
      const std::string sorted =
          SortRecords(records, params, [&](int p) { partitions.push_back(p); });
      // The plain version gives both the expected bytes and the expected number of partitions, so
      // the comparison covers the ties as well as the keys.
      const auto [expected, count] = StepByStep(records, params);
      ASSERT_EQ(sorted, expected) << n << " records, first slot " << params.slots[0];
      ASSERT_EQ(static_cast<int>(partitions.size()), count);
      for (size_t k = 0; k < partitions.size(); ++k)
        ASSERT_EQ(partitions[k], static_cast<int>(k) + 1);
    }
  }
}

TEST(SortedFile, NameEndsInSrt) {
  EXPECT_EQ(SortedFileName("DATA\\JAN90.TRN"), "DATA\\JAN90.SRT");
  EXPECT_EQ(SortedFileName("C:\\AR\\X.TRN"), "C:\\AR\\X.SRT");
}

struct SortHarness : ReportHarness {
  std::string Srt() const { return dir.Read("DATA/JAN90.SRT"); }
  std::string Trn() const { return dir.Read("DATA/JAN90.TRN"); }
  // Calls the copying step directly, without the report around it; n is the record count that a
  // caller passes in. The result is the name of the file to list, or nullopt when nothing is to be
  // listed.
  std::optional<std::string> Sort(int n) { return MakeSortedCopy(ctx, "DATA\\JAN90.TRN", n); }
};

TEST(SortedCopy, DefaultsSortByIdThenDateThenTransId) {
  SortHarness h;
  h.Transactions("JAN90.TRN", {{1, "C200", "891201", "C1", "", 1, 0, 7, 1, 1, "111"},
                               {2, "B100", "891215", "B15", "", 1, 0, 7, 1, 1, "111"},
                               {3, "B100", "891201", "B1", "", 1, 0, 7, 1, 1, "111"},
                               {4, "C200", "891130", "C0", "", 1, 0, 7, 1, 1, "111"}});
  const std::string trn = h.Trn();
  h.Answer({"", ""});  // Enter keeps "0", Enter keeps "Y"
  EXPECT_EQ(h.Sort(4), "DATA\\JAN90.SRT");
  EXPECT_EQ(Descriptions(h.Srt()), (std::vector<std::string>{"B1", "B15", "C0", "C1"}));
  // The transaction file itself must keep its bytes and its order.
  EXPECT_EQ(h.Trn(), trn);
  EXPECT_TRUE(h.terminal.ScriptDone());

  // The progress display as the sort leaves it.
  EXPECT_EQ(h.At(7, 20, 40), "SORTING DATA\\JAN90.TRN TO DATA\\JAN90.SRT");
  EXPECT_EQ(h.At(10, 29, 22), "PERCENT SORT COMPLETED");
  EXPECT_EQ(h.At(11, 12, 54), "   0   10   20   30   40   50   60   70   80   90  100");
  std::string ruler;
  // The scale has 51 columns, 15 to 65, for 0 to 100 percent, so a column is worth 2 percent. The
  // larger mark stands at each tenth percent, which is each fifth column.
  for (int c = 15; c <= 65; ++c) ruler.push_back(static_cast<char>((c - 15) % 5 == 0 ? 193 : 194));
  EXPECT_EQ(h.At(12, 15, 51), ruler);
  EXPECT_EQ(h.At(12, 14, 1), " ");
  // The marker ends at column 65, for 100 percent, and the rest of the row must be blank, with no
  // trail of earlier markers.
  EXPECT_EQ(h.At(13, 1, 80), std::string(64, ' ') + "\x7F" + std::string(15, ' '));
  EXPECT_EQ(h.con.Row(), 13);
  EXPECT_EQ(h.con.Col(), 65);
  EXPECT_EQ(h.Fg(13, 65), h.ctx.colours.heading);
}

// A keyboard that notes, at each refresh during long work, the column of
// the progress marker on row 13 (0 when none is shown) and the cursor.
struct TickTerminal : MemoryTerminal {
  void Tick(const Frame& frame) override {
    int marker = 0, markers = 0;
    for (int c = 1; c <= kCols; ++c)
      if (frame.cells[12][static_cast<size_t>(c - 1)].ch == 127) {
        marker = c;
        ++markers;
      }
    // -1 records that several markers were visible at once, which means that an old one was not
    // erased.
    columns.push_back(markers > 1 ? -1 : marker);
    // Once false it stays false. A refresh without a marker is let through, since the cursor then
    // has nothing to stand on.
    cursorOnMarker = cursorOnMarker && (marker == 0 || (frame.row == 13 && frame.col == marker));
  }
  std::vector<int> columns;
  bool cursorOnMarker = true;
};

TEST(SortedCopy, ProgressMarkerMovesWithThePartitions) {
  for (int n : {2, 7, 40, 333}) {
    SortHarness h;
    std::vector<Txn> txns;
    for (int i = n; i >= 1; --i) txns.push_back(Same(i % 5, "R" + std::to_string(i)));
    h.Transactions("JAN90.TRN", txns);
    TickTerminal terminal;
    // The ticks can be noted only by a console built on this terminal, so the harness's own
    // console is replaced, while its folder, settings and colours are reused.
    Console con(terminal);
    Context ctx(con, h.printer, h.fs, h.clock, h.launcher, RelkTraits());
    ctx.settings = h.ctx.settings;
    ctx.colours = h.ctx.colours;
    terminal.Press(keys::kEnter);  // the defaults
    terminal.Press(keys::kEnter);  // acceptable
    ASSERT_EQ(MakeSortedCopy(ctx, "DATA\\JAN90.TRN", n), "DATA\\JAN90.SRT");
    // The number of partitions depends on the data, so it is taken from the plain version of the
    // sort.
    const int partitions = StepByStep(test::Records(txns), SortParameters{}).second;
    // The display drawn, a marker before each partition, the last at 65.
    std::vector<int> expected{0};
    for (int p = 1; p <= partitions; ++p)
      expected.push_back(15 + static_cast<int>(RoundHalfEven(50.0 * p / n)));
    expected.push_back(65);
    EXPECT_EQ(terminal.columns, expected) << n;
    EXPECT_TRUE(terminal.cursorOnMarker) << n;
    EXPECT_EQ(h.Srt(), StepByStep(test::Records(txns), SortParameters{}).first) << n;
  }
}

// A face whose refresh interval never passes during the work: a Tick shows
// nothing, so only what is presented outright is seen. It notes row 7 as
// seen at each Tick.
struct SlowTerminal : MemoryTerminal {
  void Tick(const Frame&) override { seenAtTicks.push_back(ShownRow(7)); }
  std::vector<std::string> seenAtTicks;
};

// Notes what the terminal shows when the sorted file is written.
struct WatchedFiles : FileSystem {
  WatchedFiles(const std::filesystem::path& root, const MemoryTerminal& t)
      : FileSystem(root), terminal(t) {}
  // Both ways of writing a file call this before they pass the work on, so the note shows the
  // screen as it was when the write began, whichever way the sort uses.
  void Note(std::string_view name) {
    if (name.ends_with("SRT"))
      seenAtWrites.push_back({terminal.ShownRow(7), terminal.ShownRow(13)});
  }
  bool WriteAt(std::string_view name, uint64_t offset, std::string_view bytes) override {
    Note(name);
    return FileSystem::WriteAt(name, offset, bytes);
  }
  bool ReplaceCopy(std::string_view name, std::string_view bytes) override {
    Note(name);
    return FileSystem::ReplaceCopy(name, bytes);
  }
  const MemoryTerminal& terminal;
  std::vector<std::pair<std::string, std::string>> seenAtWrites;  // rows 7 and 13
};

TEST(SortedCopy, ProgressDisplayIsSeenWhileTheSortWorks) {
  SortHarness h;
  std::vector<Txn> txns;
  for (int i = 40; i >= 1; --i) txns.push_back(Same(i % 5, "R" + std::to_string(i)));
  h.Transactions("JAN90.TRN", txns);
  SlowTerminal terminal;
  Console con(terminal);
  WatchedFiles fs(h.dir.Path(), terminal);
  Context ctx(con, h.printer, fs, h.clock, h.launcher, RelkTraits());
  ctx.settings = h.ctx.settings;
  ctx.colours = h.ctx.colours;
  terminal.Press(keys::kEnter);  // the defaults
  terminal.Press(keys::kEnter);  // acceptable
  ASSERT_EQ(MakeSortedCopy(ctx, "DATA\\JAN90.TRN", 40), "DATA\\JAN90.SRT");
  const std::string title = "SORTING DATA\\JAN90.TRN TO DATA\\JAN90.SRT";
  const std::string row7 = std::string(static_cast<size_t>(CentreColumn(title) - 1), ' ') + title;
  // From the first partition on, the display is on the terminal.
  ASSERT_GT(terminal.seenAtTicks.size(), 2u);
  // Tick 0 belongs to the drawing of the display and is passed over; the later ones come with the
  // partitions and the final marker.
  for (size_t t = 1; t < terminal.seenAtTicks.size(); ++t)
    EXPECT_EQ(terminal.seenAtTicks[t].substr(0, row7.size()), row7) << t;
  // The sorted file is written once, with the marker at 100 on the
  // terminal.
  ASSERT_EQ(fs.seenAtWrites.size(), 1u);
  EXPECT_EQ(fs.seenAtWrites[0].first.substr(0, row7.size()), row7);
  EXPECT_EQ(fs.seenAtWrites[0].second, std::string(64, ' ') + "\x7F" + std::string(15, ' '));
}

// Where a write of the sorted file is cut short (the program killed, the
// disk full), the file holds the old copy or the new one, never a mixture:
// a write in place would leave the first half of the new bytes over the old.
struct CutShortFiles : FileSystem {
  CutShortFiles(const std::filesystem::path& root, int failing)
      : FileSystem(root), failing(failing) {}
  // failing is the number, from 1, of the sorted-file write that is to fail. The name is tested
  // first, so writes to other files do not advance the count.
  bool Fails(std::string_view name) { return name.ends_with("SRT") && ++writes == failing; }
  bool WriteAt(std::string_view name, uint64_t offset, std::string_view bytes) override {
    // Half of the bytes really reach the file before the failure is reported, as when a disk fills
    // up. Code that wrote over the old copy in place would be caught by the comparison of bytes.
    if (Fails(name)) {
      (void)FileSystem::WriteAt(name, offset, bytes.substr(0, bytes.size() / 2));
      return false;
    }
    return FileSystem::WriteAt(name, offset, bytes);
  }
  bool ReplaceCopy(std::string_view name, std::string_view bytes) override {
    if (Fails(name)) return false;  // the old file as it was
    return FileSystem::ReplaceCopy(name, bytes);
  }
  int failing;
  int writes = 0;
};

TEST(SortedCopy, AWriteCutShortLeavesTheOldOrTheNewCopy) {
  const std::vector<Txn> txns = {Plain(4), Plain(3), Plain(2), Plain(1)};
  // Five old records against four new ones, with other descriptions, so any mixture of the two
  // files would show.
  const std::vector<Txn> old = {Same(1, "OLD 1"), Same(2, "OLD 2"), Same(3, "OLD 3"),
                                Same(4, "OLD 4"), Same(5, "OLD 5")};
  // The sorted write fails after the sort, or the unsorted copy's write
  // fails after Escape at the parameter screen: the old sorted file stays.
  for (bool escape : {false, true}) {
    SortHarness h;
    h.Transactions("JAN90.TRN", txns);
    h.Transactions("JAN90.SRT", old);
    CutShortFiles fs(h.dir.Path(), 1);
    Context ctx(h.con, h.printer, fs, h.clock, h.launcher, RelkTraits());
    ctx.settings = h.ctx.settings;
    ctx.colours = h.ctx.colours;
    h.Answer({"Y"});  // replace
    // Escape leaves the parameter screen and takes the path that writes an unsorted copy; the two
    // Enters take the path that sorts. Each path makes a write that has to fail cleanly.
    if (escape) {
      h.Key(keys::kEscape);
    } else {
      h.Answer({"", ""});  // the defaults, acceptable
    }
    h.Key();  // the message
    // No name is returned, so the caller has no file to list, even though an old sorted file is
    // still there.
    EXPECT_EQ(MakeSortedCopy(ctx, "DATA\\JAN90.TRN", 4), std::nullopt) << escape;
    const std::string message = "Sorted File DATA\\JAN90.SRT Cannot Be Written!";
    EXPECT_EQ(h.At(7, CentreColumn(message), static_cast<int>(message.size())), message)
        << escape << "\n"
        << h.Dump();
    EXPECT_EQ(h.Srt(), test::Records(old)) << escape;
    EXPECT_TRUE(h.terminal.ScriptDone()) << escape;
  }
}

// The sorted file holds the sorted records 1 to N followed by whatever an
// older, longer file held beyond them, and nothing else is left in the
// folder.
TEST(SortedCopy, SortedFileBytesWhateverTheOldFile) {
  const std::vector<Txn> txns = {Plain(3), Plain(1), Plain(2)};
  const std::string sorted = test::Records({Plain(1), Plain(2), Plain(3)});
  const std::string five =
      test::Records({Same(7, "A"), Same(8, "B"), Same(9, "C"), Same(9, "D"), Same(9, "E")});
  // Each old content is cut from five records unlike the new ones. Three sorted records replace
  // the first 3 * kRec bytes, and what lay beyond stays byte for byte, even 50 bytes of an
  // unfinished record.
  struct Case {
    const char* name;
    std::optional<std::string> old;
    std::string expected;
  } cases[] = {
      {"none", std::nullopt, sorted},
      {"shorter", five.substr(0, kRec + 10), sorted},
      {"as long", five.substr(0, 3 * kRec), sorted},
      {"longer", five, sorted + five.substr(3 * kRec)},
      {"longer by a part", five.substr(0, 3 * kRec + 50), sorted + five.substr(3 * kRec, 50)},
  };
  for (const Case& c : cases) {
    SortHarness h;
    h.Transactions("JAN90.TRN", txns);
    if (c.old) h.dir.Write("DATA/JAN90.SRT", *c.old);
    // The question about replacing is asked only when a sorted file exists, so its answer is
    // scripted under the same condition. A stray "Y" would go to the parameter screen.
    if (c.old) h.Answer({"Y"});
    h.Answer({"", ""});
    EXPECT_EQ(h.Sort(3), "DATA\\JAN90.SRT") << c.name;
    EXPECT_EQ(h.Srt(), c.expected) << c.name;
    // The listing of the folder would show a temporary file left behind by the replacement.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(h.dir.Path() / "DATA"))
      names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"CUSTOMER.MAS", "JAN90.SRT", "JAN90.TRN", "SUMMARY.CAT",
                                            "TRANS.CAT"}))
        << c.name;
  }
}

TEST(SortedCopy, ParameterScreenAndConfirmation) {
  SortHarness h;
  h.Transactions("JAN90.TRN", {Plain(1), Plain(2)});
  // Field k is listed on row 6 + k, so choosing 6 puts its letter on row 12. The script then ends,
  // and the run stops at the question for B.
  h.Answer({"6"});
  EXPECT_THROW(h.Sort(2), ScriptExhausted);
  EXPECT_EQ(h.At(4, 28, 24), "SORT PARAMETER SELECTION") << h.Dump();
  EXPECT_EQ(h.con.At(5, 22).ch, 220);
  EXPECT_EQ(h.con.At(5, 57).ch, 220);
  EXPECT_EQ(h.con.At(12, 22).ch, 221);
  EXPECT_EQ(h.con.At(12, 57).ch, 222);
  EXPECT_EQ(h.con.At(20, 57).ch, 223);
  EXPECT_EQ(h.At(7, 24, 16), " 1 - Customer ID");
  EXPECT_EQ(h.At(15, 24, 25), " 9 - Transaction Category");
  EXPECT_EQ(h.At(16, 24, 19), "10 - Posting Status");
  EXPECT_EQ(h.At(18, 24, 12), "12 - Deleted");
  // The defaults are gone; A stands beside the field chosen.
  EXPECT_EQ(h.Row(23), std::string(80, ' '));
  EXPECT_EQ(h.At(7, 51, 1), " ");
  EXPECT_EQ(h.At(8, 51, 1), " ");
  EXPECT_EQ(h.At(12, 51, 1), "A");
  EXPECT_EQ(h.At(21, 22, 39), "Select Sort Parameter B (0 when DONE): ");

  // A second run without answers shows the screen before a choice, with A and B beside the two
  // default fields. The prompt's 39 characters from column 22 leave the cursor at column 61.
  SortHarness d;
  d.Transactions("JAN90.TRN", {Plain(1), Plain(2)});
  EXPECT_THROW(d.Sort(2), ScriptExhausted);
  const std::string defaults = "Default Parameters Are CUSTOMER ID and DATE";
  EXPECT_EQ(d.At(23, CentreColumn(defaults), 43), defaults);
  EXPECT_EQ(d.At(7, 51, 1), "A");
  EXPECT_EQ(d.At(8, 51, 1), "B");
  EXPECT_EQ(d.At(21, 22, 39), "Select Sort Parameter A (0 when DONE): ");
  EXPECT_EQ(d.con.Col(), 61);
}

TEST(SortedCopy, AnswersThatAskAgainAndFiveFields) {
  SortHarness h;
  h.Transactions("JAN90.TRN", {Plain(1), Plain(2)});
  // A field may fill one slot only. The refusal rings the bell once and waits for a key, where
  // this script ends.
  h.Answer({"6", "6"});  // the second 6 is refused with a notice
  EXPECT_THROW(h.Sort(2), ScriptExhausted);
  EXPECT_EQ(h.At(1, 18, 45), "That Sort Parameter Has Already Been Used ...");
  EXPECT_EQ(h.terminal.Bells(), 1);

  SortHarness f;
  f.Transactions("JAN90.TRN", {Plain(1), Plain(2)});
  f.Answer({"6", "6"});
  f.Key();  // notice seen
  // Three answers outside 1 to 12, then Enter on the default "0" ends the
  // selection; "-" is no answer to the confirmation.
  f.Answer({"13", "x", "0.", "", "-1"});
  EXPECT_THROW(f.Sort(2), ScriptExhausted);
  // The empty answer was Enter on the default "0": the selection ended.
  EXPECT_EQ(f.At(7, 23, 34), "The Selected Sort Parameters Are: ") << f.Dump();
  EXPECT_EQ(f.At(8, 33, 22), "A - Transaction Amount");
  EXPECT_EQ(f.At(9, 33, 3), "   ");
  // The chosen fields are listed from row 8 and the question follows after one blank row: row 10
  // for one field, row 14 for five.
  EXPECT_EQ(f.At(10, 23, 31), "Are These Acceptable (Y or N): ");

  SortHarness five;
  five.Transactions("JAN90.TRN", {Plain(1), Plain(2)});
  // The answers 13, x and 0. take no slot, so the fields are 6, 1, 3, 4 and 5. No closing 0 is
  // scripted, because the fifth field ends the selection by itself.
  five.Answer({"6", "13", "x", "0.", "1", "3", "4", "5"});
  EXPECT_THROW(five.Sort(2), ScriptExhausted);
  EXPECT_EQ(five.At(8, 33, 22), "A - Transaction Amount") << five.Dump();
  EXPECT_EQ(five.At(9, 33, 15), "B - Customer ID");
  EXPECT_EQ(five.At(10, 33, 15), "C - Description");
  EXPECT_EQ(five.At(11, 33, 12), "D - Comments");
  EXPECT_EQ(five.At(12, 33, 19), "E - Quantity/Amount");
  EXPECT_EQ(five.At(14, 23, 31), "Are These Acceptable (Y or N): ");
}

// Fields 1 and 2 are marked as the defaults when the screen opens. Choosing one of them first must
// not be refused as already used; it replaces the defaults and leaves slot B empty. "02" is read
// as the number 2.
TEST(SortedCopy, FirstFieldOneOrTwoTakesSlotA) {
  for (std::string_view first : {"1", "2", "02"}) {
    SortHarness h;
    h.Transactions("JAN90.TRN", {Plain(1), Plain(2)});
    h.Answer({first, "0"});
    EXPECT_THROW(h.Sort(2), ScriptExhausted);
    const std::string expected = first == "1" ? "A - Customer ID" : "A - Transaction Date";
    EXPECT_EQ(h.At(8, 33, static_cast<int>(expected.size())), expected) << first << h.Dump();
    EXPECT_EQ(h.At(9, 33, 3), "   ");
  }
}

TEST(SortedCopy, NoAtConfirmationStartsAgainWithTheDefaults) {
  SortHarness h;
  // The two records sort in opposite orders by customer and by amount: A000 comes before B100, but
  // 1 comes before 9. The resulting order thus reveals which fields were used.
  h.Transactions("JAN90.TRN", {{1, "B100", "891201", "SMALL", "", 1, 0, 7, 1, 1, "111"},
                               {2, "A000", "891201", "LARGE", "", 9, 0, 7, 1, 1, "111"}});
  h.Answer({"6", "0", "maybe", "n"});  // "maybe" is cut to "m": asks again
  // After the refusal, 0 at the first field accepts the defaults again, so the earlier choice of
  // field 6 must have been forgotten. The answer may be in lower case.
  h.Answer({"0", "y"});
  h.Sort(2);
  EXPECT_EQ(Descriptions(h.Srt()), (std::vector<std::string>{"LARGE", "SMALL"}));
  EXPECT_TRUE(h.terminal.ScriptDone());

  SortHarness e;
  e.Transactions("JAN90.TRN", {{1, "B100", "891201", "SMALL", "", 1, 0, 7, 1, 1, "111"},
                               {2, "A000", "891201", "LARGE", "", 9, 0, 7, 1, 1, "111"}});
  e.Answer({"6", "0"});
  e.Key(keys::kEscape);  // Escape at the confirmation: the screen again
  e.Answer({"6", "0", "Y"});
  e.Sort(2);
  EXPECT_EQ(Descriptions(e.Srt()), (std::vector<std::string>{"SMALL", "LARGE"}));
}

// Escape during the selection gives up the report, hence no name, but the sorted file is still
// written, as a plain copy in the original order. The field already chosen has no effect.
TEST(SortedCopy, EscapeAtAFieldLeavesTheUnsortedCopy) {
  SortHarness h;
  h.Transactions("JAN90.TRN", {Plain(2), Plain(1)});
  h.Answer({"9"});
  h.Key(keys::kEscape);
  EXPECT_EQ(h.Sort(2), std::nullopt);
  EXPECT_EQ(h.Srt(), h.Trn());
}

TEST(SortedCopy, ExistingFileAnsweredNoIsListedAsItIs) {
  SortHarness h;
  h.Transactions("JAN90.TRN", {Plain(2), Plain(1)});
  h.Transactions("JAN90.SRT", {Same(1, "OLD SORTED")});
  ReportContext first = BuildReportContext(h.ctx);
  h.Answer({"jan90"});
  // The script ends at the question, so the first harness shows its wording, its place and its
  // default; the second one below answers it.
  EXPECT_THROW(TransactionReport(h.ctx, first, TransactionReportKind::kSorted), ScriptExhausted);
  const std::string exists = "File DATA\\JAN90.SRT exists....";
  EXPECT_EQ(h.At(7, CentreColumn(exists), 30), exists) << h.Dump();
  const std::string question = "Do you want to create another (Y or N): ";
  EXPECT_EQ(h.At(8, CentreColumn(question), 40), question);
  EXPECT_EQ(h.At(8, CentreColumn(question) + 40, 1), "N");

  SortHarness n;
  n.Transactions("JAN90.TRN", {Plain(2), Plain(1)});
  n.Transactions("JAN90.SRT", {Same(1, "OLD SORTED")});
  const std::string old = n.Srt();
  ReportContext rc = BuildReportContext(n.ctx);
  // The file name may be typed in lower case. No sort fields are scripted, because keeping the old
  // file skips the parameter screen.
  n.Answer({"jan90", "", "", "P"});  // Enter keeps "N"; ranges; printer
  n.Key();
  TransactionReport(n.ctx, rc, TransactionReportKind::kSorted);
  EXPECT_EQ(n.Srt(), old);
  EXPECT_NE(n.Printed().find("DATA\\JAN90.SRT TRANSACTION REPORT"), std::string::npos);
  EXPECT_NE(n.Printed().find("OLD SORTED"), std::string::npos);
  // The records of the transaction file are called ITEM, so their absence shows that the old
  // sorted file was listed and not a new copy.
  EXPECT_EQ(n.Printed().find("ITEM"), std::string::npos);
  EXPECT_TRUE(n.terminal.ScriptDone());
}

TEST(SortedCopy, ReplacingKeepsTheRecordsOfALongerOldFile) {
  SortHarness h;
  h.Transactions("JAN90.TRN", {Plain(2), Plain(1)});
  h.Transactions("JAN90.SRT", {Same(7, "X"), Same(8, "Y"), Same(9, "OLD THIRD")});
  // The three answers replace the file, accept the default fields and confirm them.
  h.Answer({"y", "", "Y"});
  EXPECT_EQ(h.Sort(2), "DATA\\JAN90.SRT");
  // Two sorted records cover the first two old ones, and the third old record remains at the end,
  // out of order.
  EXPECT_EQ(Descriptions(h.Srt()), (std::vector<std::string>{"ITEM 1", "ITEM 2", "OLD THIRD"}));
}

TEST(SortedCopy, OneRecordIsCopiedWithoutTheParameterScreen) {
  SortHarness h;
  h.Transactions("JAN90.TRN", {Plain(1)});
  ReportContext rc = BuildReportContext(h.ctx);
  // These answer the file picker, the range screen and the choice of output. With no answers for
  // sort fields, an unexpected parameter screen would use them up and the run would not end as
  // checked below.
  h.Answer({"JAN90", "", "P"});
  h.Key();
  TransactionReport(h.ctx, rc, TransactionReportKind::kSorted);
  EXPECT_TRUE(h.terminal.ScriptDone());
  EXPECT_EQ(h.Srt(), h.Trn());
  EXPECT_NE(h.Printed().find("DATA\\JAN90.SRT TRANSACTION REPORT"), std::string::npos);
  EXPECT_NE(h.Printed().find("ITEM 1"), std::string::npos);
}

TEST(SortedCopy, TruncatedFileIsCopiedWithItsLastRecordCompleted) {
  SortHarness h;
  const std::string whole = test::Records({Plain(3), Plain(2), Plain(1)});
  // Two whole records and 110 bytes of the third. The missing part is still counted as a record,
  // which is why 3 is passed to the sort.
  const std::string cut = whole.substr(0, 2 * kRec + 110);
  h.dir.Write("DATA/JAN90.TRN", cut);
  h.Answer({"", ""});
  EXPECT_EQ(h.Sort(3), "DATA\\JAN90.SRT");
  EXPECT_EQ(h.Trn(), cut);
  ASSERT_EQ(h.Srt().size(), 3 * kRec);
  // Sorted by ID, date, TRANSID: the completed record (ITEM 1) comes first.
  EXPECT_EQ(Descriptions(h.Srt()), (std::vector<std::string>{"ITEM 1", "ITEM 2", "ITEM 3"}));
  // The first 110 bytes of the cut record as they stand, the rest blank or 0.
  const std::string last = h.Srt().substr(0, kRec);
  EXPECT_EQ(last.substr(0, 110), whole.substr(2 * kRec, 110));
  // The 7 missing bytes bring the record to its 117: four zero bytes and then three blanks.
  EXPECT_EQ(last.substr(110), std::string(4, '\0') + "   ");
}

// A file system on which the sorted file cannot be written.
struct NoSortedFiles : FileSystem {
  using FileSystem::FileSystem;
  bool WriteAt(std::string_view name, uint64_t offset, std::string_view bytes) override {
    // Just the sorted file is refused. Reads and writes of other files go on as usual, so the
    // report gets as far as the sorted copy.
    if (name.ends_with("SRT")) return false;
    return FileSystem::WriteAt(name, offset, bytes);
  }
  bool ReplaceCopy(std::string_view name, std::string_view bytes) override {
    if (name.ends_with("SRT")) return false;
    return FileSystem::ReplaceCopy(name, bytes);
  }
};

TEST(SortedCopy, SortedFileThatCannotBeWrittenIsReported) {
  SortHarness h;
  h.Transactions("JAN90.TRN", {Plain(2), Plain(1)});
  const std::string trn = h.Trn();
  NoSortedFiles fs(h.dir.Path());
  Context ctx(h.con, h.printer, fs, h.clock, h.launcher, RelkTraits());
  ctx.settings = h.ctx.settings;
  // The context is built on the failing file system too, since the report must work with one set
  // of files from start to end.
  ReportContext rc = BuildReportContext(ctx);
  h.Answer({"JAN90", "", ""});  // the file, the default fields, acceptable
  h.Key();                      // the message
  TransactionReport(ctx, rc, TransactionReportKind::kSorted);
  const std::string message = "Sorted File DATA\\JAN90.SRT Cannot Be Written!";
  const int col = CentreColumn(message);
  EXPECT_EQ(h.At(7, col, static_cast<int>(message.size())), message) << h.Dump();
  EXPECT_EQ(h.At(8, col, 19), "Key to CONTINUE ...");
  EXPECT_EQ(h.terminal.Bells(), 1);
  EXPECT_TRUE(h.terminal.ScriptDone());
  // After the message the report is given up: the transactions are untouched, no sorted file has
  // appeared and nothing has reached the printer.
  EXPECT_EQ(h.Trn(), trn);
  EXPECT_FALSE(h.dir.Has("DATA/JAN90.SRT"));
  EXPECT_EQ(h.Printed(), "");
}

}  // namespace
}  // namespace relk
