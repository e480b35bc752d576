// Record files on disk: counting, reading and writing by number, the
// 16-bit limit, partial records, the customer search and the summary,
// billing summary and register files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/customer_file.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "tests/support/harness.h"

namespace relk {
namespace {

using test::TempDir;

// The folder is declared first because members are built in declaration order and the file system
// takes its root from it. They are destroyed in reverse, so the file system goes before the
// folder.
struct Files {
  TempDir dir;
  FileSystem fs{dir.Path()};
};

// Count divides the file length by the record length and rounds, with exact halves going to the
// even number: 1932 / 184 is 10.5 and gives 10, while 2116 / 184 is 11.5 and gives 12. Either side
// of a half rounds normally, so 58 of 117 bytes count as no record and 59 as one.
TEST(RecordFiles, CountRoundsHalvesToEven) {
  struct Case {
    uint64_t length;
    size_t recordLength;
    int count;
  } cases[] = {{1170, 117, 10}, {1229, 117, 11}, {1932, 184, 10}, {2116, 184, 12},
               {58, 117, 0},    {59, 117, 1},    {402, 201, 2},   {2010, 201, 10},
               {0, 302, 0},     {151, 302, 0},   {453, 302, 2}};
  Files f;
  for (const Case& c : cases) {
    EXPECT_EQ(RecordCountOf(c.length, c.recordLength), c.count) << c.length;
    f.dir.Write("F.DAT", std::string(c.length, 'x'));
    // The record length is not passed separately: it is the size of the blank record given here.
    RecordFile file(f.fs, "F.DAT", std::string(c.recordLength, ' '));
    CountResult r = file.Count();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.count, c.count) << c.length << " / " << c.recordLength;
    EXPECT_EQ(r.length, c.length);
  }
}

// Count leaves a missing file missing and reports the state, while CountCreating makes it with no
// bytes and then counts 0. Callers that must not leave files behind need the first.
TEST(RecordFiles, MissingFileCountedOrCreated) {
  Files f;
  TransCatFile cat(f.fs, "TRANS.CAT");
  CountResult r = cat.Count();
  EXPECT_EQ(r.state, FileState::kMissing);
  EXPECT_FALSE(f.dir.Has("TRANS.CAT"));
  EXPECT_NE(CountProblem(r, "TRANS.CAT").find("TRANS.CAT"), std::string::npos);
  r = cat.CountCreating();
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(f.dir.Has("TRANS.CAT"));
  EXPECT_EQ(f.dir.Read("TRANS.CAT"), "");
  // In an empty file even record 1 is past the end, and the answer is an empty optional, not a
  // blank record.
  EXPECT_FALSE(cat.Read(1).has_value());

  // A folder that does not exist cannot be created into.
  TransactionFile none(f.fs, "NODIR\\JAN90.TRN");
  // The backslash separates the folder from the file name, and creating the file does not create
  // the folder. The state therefore stays kMissing even from the creating call.
  EXPECT_EQ(none.CountCreating().state, FileState::kMissing);
}

// The count must fit a signed 16-bit number, so 32767 records are accepted and 32768 are reported
// as too large. Both ways of counting have to agree on this, and so do the writes that would add
// one more record.
TEST(RecordFiles, MoreThan32767RecordsAreRefused) {
  Files f;
  for (auto [records, state] :
       {std::pair{32767, FileState::kOk}, std::pair{32768, FileState::kTooLarge}}) {
    // Sparse files: only the length matters.
    std::filesystem::path p = f.dir.Path() / "BIG.TRN";
    f.dir.Write("BIG.TRN", "");
    // The file is stretched to 32767 or 32768 times the record length without its content being
    // written. Its bytes read as zeros, which does not matter because counting looks at the length
    // alone.
    std::filesystem::resize_file(p, static_cast<uintmax_t>(records) * kTransactionRecordLength);
    TransactionFile file(f.fs, "BIG.TRN");
    CountResult r = file.Count();
    EXPECT_EQ(r.state, state) << records;
    EXPECT_EQ(file.CountCreating().state, state) << records;
    if (state == FileState::kOk) {
      EXPECT_EQ(r.count, 32767);
      // The last number can be written; the one past it cannot.
      EXPECT_TRUE(file.Write(32767, TransactionRecord{}));
      EXPECT_FALSE(file.Write(32768, TransactionRecord{}));
      // The file already holds 32767 records, so an append would make number 32768 and is refused
      // just as the numbered write is.
      EXPECT_FALSE(file.Records().Append(EncodeTransaction(TransactionRecord{})));
    } else {
      // A file that is too large gives count 0, the same as an empty one. Callers have to look at
      // the state before they trust the count.
      EXPECT_EQ(r.count, 0);
      EXPECT_EQ(CountProblem(r, "BIG.TRN"), "BIG.TRN holds more than 32767 records");
    }
  }
}

// The fields behind TOTAL are given values that are neither zero nor blank. The zeros and blanks
// read back below can then come only from the completion of the partial record, not from the data
// written.
TEST(RecordFiles, PartialLastRecordReadsBlankAndZeroAfterItsBytes) {
  Files f;
  TransactionRecord t;
  t.TID = "AB12";
  t.TDATE = "891231";
  t.TRANSID = 1;
  t.DESCR = "First";
  t.TOTAL = 10;
  t.SALESTAX = 0.6;
  t.SUMMARYNO = 2;
  t.POSTED = t.BILLED = t.DELETED = "1";
  // Record 1 is encoded before the fields change for record 2, so the two differ in TRANSID and
  // TOTAL.
  std::string whole = EncodeTransaction(t);
  // Record 2 holds its first 90 bytes only: up to and with TOTAL.
  t.TRANSID = 2;
  t.TOTAL = -3.5;
  std::string second = EncodeTransaction(t);
  f.dir.Write("PART.TRN", whole + second.substr(0, 90));

  TransactionFile file(f.fs, "PART.TRN");
  // The file has 117 + 90 = 207 bytes, and 207 / 117 is about 1.77, which rounds to 2.
  ASSERT_EQ(file.Count().count, 2);  // 90 of 117 bytes count as a record
  auto r = file.Read(2);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->TRANSID, 2);
  EXPECT_EQ(r->DESCR, PadTo("First", 30));
  EXPECT_EQ(r->TOTAL, -3.5);
  EXPECT_EQ(r->SALESTAX, 0);
  EXPECT_EQ(r->SUMMARYNO, 0);
  EXPECT_EQ(r->QUANTITY, 0);
  // Text fields that are cut off come back as blanks and not as NUL bytes, while the numbers above
  // come back as 0. The completing record therefore has to hold blanks and encoded zeros, each in
  // its place.
  EXPECT_EQ(r->POSTED, " ");
  EXPECT_EQ(r->DELETED, " ");
  // Record numbers run from 1 to the count, so 3 and 0 both lie outside the file.
  EXPECT_FALSE(file.Read(3).has_value());
  EXPECT_FALSE(file.Read(0).has_value());
  // Reading changed nothing.
  EXPECT_EQ(f.dir.Read("PART.TRN"), whole + second.substr(0, 90));
}

TEST(RecordFiles, WriteInPlaceAndAppend) {
  Files f;
  TransCatFile cat(f.fs, "TRANS.CAT");
  TransCatRecord a = TransCatRecord::Placeholder();
  // The file does not exist yet: writing record 1 creates it, and writing record 2 next extends it
  // by one record.
  EXPECT_TRUE(cat.Write(1, a));
  a.TITLE = "Second";
  EXPECT_TRUE(cat.Write(2, a));
  a.TITLE = "First";
  // Rewriting record 1 must not cut off or move record 2, which is read again below.
  EXPECT_TRUE(cat.Write(1, a));
  EXPECT_EQ(cat.Count().count, 2);
  EXPECT_EQ(cat.Read(1)->TITLE, PadTo("First", 30));
  EXPECT_EQ(cat.Read(2)->TITLE, PadTo("Second", 30));
  // Records() works on encoded bytes instead of the typed record, and Append puts them behind the
  // last record.
  EXPECT_TRUE(cat.Records().Append(EncodeTransCat(TransCatRecord::Placeholder())));
  EXPECT_EQ(cat.Count().count, 3);
  EXPECT_TRUE(cat.Read(3)->IsPlaceholder());
  // Records are copied byte for byte, and a wrong length is refused.
  auto raw = cat.Records().Read(2);
  ASSERT_TRUE(raw);
  EXPECT_TRUE(cat.Records().Write(3, *raw));
  EXPECT_EQ(cat.Records().Read(3), raw);
  // Five bytes are not a whole record. Had they been written, the file would no longer be three
  // records long and the size check below would fail.
  EXPECT_FALSE(cat.Records().Write(4, "short"));
  EXPECT_EQ(f.dir.Read("TRANS.CAT").size(), 3 * kTransCatRecordLength);
}

// A customer file with these IDs, in this order.
void WriteCustomers(TempDir& dir, const std::vector<std::string>& ids) {
  std::string bytes;
  for (const std::string& id : ids) {
    CustomerRecord c;
    c.TID = id;
    c.NAME = "Name of " + id;
    // B200 is the one inactive customer, which lets the search test see that the flag comes from
    // the record found.
    c.ACTIVE = id == "B200" ? "I" : "A";
    // The records go out in the order given, without sorting, so a caller testing the search has
    // to list the IDs in ascending order.
    bytes += EncodeCustomer(c);
  }
  dir.Write("CUSTOMER.MAS", bytes);
}

TEST(RecordFiles, WholeFileReadFollowsTheCountRule) {
  // Records of 4 bytes whose blank is "ab\0\0": a partial last record that
  // counts is completed from the blank, one too small to count is left out.
  struct Case {
    std::string bytes;
    std::string records;
    bool partialTail;
  } cases[] = {
      {"", "", false},
      {"1234", "1234", false},
      {"12345678", "12345678", false},
      {"12345", "1234", true},                           // 1 byte: dropped
      {"123456", std::string("123456\0\0", 8), true},    // 1.5 records: to even, 2
      {"1234567", std::string("1234567") + '\0', true},  // 3 bytes: counted
      {"1234567890", "12345678", true},                  // 2.5 records: to even, 2
      {"1234abc", std::string("1234abc") + '\0', true},
  };
  Files f;
  // The length 4 is given because a literal with NUL bytes would otherwise end at the first one. A
  // tail that counts has at least 2 of the 4 bytes, so the letters \"ab\" of the blank must not
  // show up in any result.
  const std::string blank("ab\0\0", 4);
  for (const Case& c : cases) {
    f.dir.Write("F.DAT", c.bytes);
    RecordFile file(f.fs, "F.DAT", blank);
    ReadAllResult r = file.ReadAllRecords();
    ASSERT_TRUE(r.ok()) << c.bytes;
    EXPECT_EQ(r.records.Bytes(), c.records) << c.bytes;
    EXPECT_EQ(r.records.Count() * 4, static_cast<int>(c.records.size()));
    // The flag says that the file length was not a whole number of records. It is set whether the
    // tail was completed, as with 6 bytes, or dropped, as with 5.
    EXPECT_EQ(r.partialTail, c.partialTail) << c.bytes;
    // The length reported is that of the file on disk, not of the completed records: 7 bytes give
    // length 7 and 8 bytes of records.
    EXPECT_EQ(r.length, c.bytes.size());
  }
  RecordFile missing(f.fs, "NONE.DAT", blank);
  EXPECT_EQ(missing.ReadAllRecords().state, FileState::kMissing);
}

// ReadWholeRecords does not complete or round a tail. For 9 bytes it gives state kOk, the flag
// partialTail and no records, so a caller that checks the state alone would take the file for an
// empty one.
TEST(RecordFiles, StrictWholeReadRefusesPartialAndLargeFiles) {
  Files f;
  struct Case {
    size_t bytes;
    FileState state;
    bool partialTail;
    int count;
  } cases[] = {
      {0, FileState::kOk, false, 0},
      {8, FileState::kOk, false, 2},
      {9, FileState::kOk, true, 0},  // not whole: no records at all
      {4 * kMaxRecords, FileState::kOk, false, kMaxRecords},
      {4 * (kMaxRecords + 1), FileState::kTooLarge, false, 0},
  };
  for (const Case& c : cases) {
    f.dir.Write("F.DAT", std::string(c.bytes, 'r'));
    ReadAllResult r = ReadWholeRecords(f.fs, "F.DAT", 4);
    EXPECT_EQ(r.state, c.state) << c.bytes;
    EXPECT_EQ(r.partialTail, c.partialTail) << c.bytes;
    EXPECT_EQ(r.records.Count(), c.count) << c.bytes;
  }
  EXPECT_EQ(ReadWholeRecords(f.fs, "NONE.DAT", 4).state, FileState::kMissing);
}

TEST(RecordFiles, WholeFileRewriteKeepsTheLimit) {
  Files f;
  RecordFile file(f.fs, "F.DAT", std::string(2, ' '));
  RecordSet set(2);
  // The set goes from bb to aa bb, then aa bb dd, then aa bb cc dd. Set turns the fourth into DD
  // and Erase takes out the second, which leaves aa cc DD with cc as number 2. Numbers start at 1.
  set.Append("bb");
  set.Insert(1, "aa");
  set.Append("dd");
  set.Insert(3, "cc");
  set.Set(4, "DD");
  set.Erase(2);
  EXPECT_EQ(set.Bytes(), "aaccDD");
  EXPECT_EQ(set.Get(2), "cc");
  ASSERT_TRUE(file.ReplaceAllRecords(set));
  EXPECT_EQ(f.dir.Read("F.DAT"), "aaccDD");

  // The set itself may hold 32768 records; the limit is applied when it is saved. The refusal
  // names the file and leaves the earlier content in place.
  RecordSet full(2, std::string(2 * (kMaxRecords + 1), 'x'));
  WriteResult r = file.ReplaceAllRecords(full);
  EXPECT_EQ(r.status, WriteStatus::kTooMany);
  EXPECT_NE(r.error.find("F.DAT"), std::string::npos);
  EXPECT_EQ(f.dir.Read("F.DAT"), "aaccDD");

  f.dir.Write("BIG.DAT", std::string(2 * (kMaxRecords + 1), 'x'));
  RecordFile big(f.fs, "BIG.DAT", std::string(2, ' '));
  ReadAllResult all = big.ReadAllRecords();
  EXPECT_EQ(all.state, FileState::kTooLarge);
  EXPECT_EQ(all.records.Count(), 0);
}

// The syncs of the system fail with the errno given, for files or for
// folders (0: the real sync).
class FailingSyncs : public FileSystem {
 public:
  FailingSyncs(std::filesystem::path root, int fileErr, int folderErr)
      : FileSystem(std::move(root)), fileErr_(fileErr), folderErr_(folderErr) {}

 protected:
  // The descriptor is examined with fstat to tell a folder from a file, and the matching errno is
  // chosen. A descriptor that cannot be examined counts as a file.
  int SyncDescriptor(int fd) const override {
    struct stat st {};
    const int err = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? folderErr_ : fileErr_;
    if (err == 0) return FileSystem::SyncDescriptor(fd);
    // The error is set directly before the return, so no call in between can overwrite the cause
    // that the message later names.
    errno = err;
    return -1;
  }

 private:
  int fileErr_;
  int folderErr_;
};

// A failed file sync leaves the old content aa under the name, and a failed folder sync leaves the
// new content bbcc there. The status is kFailed in both cases, so the text must be chosen by the
// changed flag.
TEST(RecordFiles, AFailedSaveSaysWhatBecameOfTheFile) {
  const struct {
    int fileErr, folderErr;
    bool changed;
    const char* text;
    const char* after;
  } cases[] = {
      {ENOSPC, 0, false, "DATA\\F.DAT: No space left on device. Nothing was changed.", "aa"},
      {EIO, 0, false, "DATA\\F.DAT: Input/output error. Nothing was changed.", "aa"},
      {0, EIO, true,
       "DATA\\F.DAT: Input/output error. The file is saved, but a power cut may undo it.", "bbcc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    // The folder helper takes a forward slash and the file system a backslash, and both mean the
    // same file.
    dir.Write("DATA/F.DAT", "aa");
    FailingSyncs fs(dir.Path(), c.fileErr, c.folderErr);
    RecordFile file(fs, "DATA\\F.DAT", std::string(2, ' '));
    WriteResult r = file.ReplaceAllRecords(RecordSet(2, "bbcc"));
    EXPECT_EQ(r.status, WriteStatus::kFailed);
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(SaveFailureText(r), c.text);
    EXPECT_EQ(dir.Read("DATA/F.DAT"), c.after);
    // A record written in place whose sync failed is not reported saved.
    if (c.fileErr != 0) {
      EXPECT_FALSE(file.Write(1, "dd"));
      EXPECT_EQ(RecordWriteFailureText(fs.LastError()), std::string("DATA\\F.DAT: ") +
                                                            std::strerror(c.fileErr) +
                                                            ". The change may not be saved.");
    }
  }
  // Too many records: refused before anything is written.
  TempDir dir;
  FileSystem fs(dir.Path());
  RecordFile file(fs, "F.DAT", std::string(2, ' '));
  WriteResult r = file.ReplaceAllRecords(RecordSet(2, std::string(2 * (kMaxRecords + 1), 'x')));
  EXPECT_EQ(SaveFailureText(r), "F.DAT would hold more than 32767 records. Nothing was changed.");
  // The file did not exist before, so its absence shows that the refusal came before any file was
  // made.
  EXPECT_FALSE(dir.Has("F.DAT"));
}

TEST(RecordFiles, CustomerSearchByIdWithoutBlanks) {
  const std::vector<std::string> ids = {"A100", "AB 12", "B200", "C300", "D400", "E500", "F600"};
  for (size_t n : {ids.size(), ids.size() - 1}) {  // an odd and an even count
    Files f;
    std::vector<std::string> use(ids.begin(), ids.begin() + static_cast<long>(n));
    WriteCustomers(f.dir, use);
    CustomerFile file(f.fs, "CUSTOMER.MAS");
    int count = file.Count().count;
    ASSERT_EQ(count, static_cast<int>(n));
    for (size_t i = 0; i < use.size(); ++i) {
      // The key is passed without blanks although the stored ID keeps them: \"AB12\" finds the
      // record stored as \"AB 12\" padded to 12 characters. The count comes from the caller, and
      // the record number in the answer starts at 1.
      CustomerLookup hit = file.FindById(RemoveBlanks(use[i]), count);
      EXPECT_TRUE(hit.found) << use[i];
      EXPECT_EQ(hit.record, static_cast<int>(i + 1)) << use[i];
      EXPECT_EQ(hit.active, use[i] == "B200" ? "I" : "A");
    }
    // The absent keys lie before the first ID, between two IDs and after the last. Some are a
    // prefix of a stored ID or one character longer, such as A and A1000 around A100, so a match
    // on part of the key would be noticed.
    for (std::string absent : {"0", "A", "A1000", "AB1", "B250", "ZZZ", "F6000"}) {
      EXPECT_FALSE(file.FindById(absent, count).found) << absent;
    }
    EXPECT_EQ(file.Read(1)->TID, "A100        ");
    EXPECT_EQ(file.Read(count)->TID, PadTo(use.back(), 12));
  }
  Files f;
  f.dir.Write("CUSTOMER.MAS", "");
  CustomerFile empty(f.fs, "CUSTOMER.MAS");
  EXPECT_EQ(empty.Count().count, 0);
  EXPECT_FALSE(empty.FindById("A100", 0).found);
}

TEST(RecordFiles, CustomerKeysCompareByCharacterCode) {
  // A key that is a prefix of a longer one sorts first; bytes above 127
  // sort after the letters.
  Files f;
  // The escape ends before X, which is not a hex digit, so the ID is byte 128 followed by X.
  // Compared as signed characters that byte would be negative and sort before A, out of step with
  // the file order.
  WriteCustomers(f.dir, {"AB", "ABC", "Z", "\x80X"});
  CustomerFile file(f.fs, "CUSTOMER.MAS");
  EXPECT_EQ(file.FindById("AB", 4).record, 1);
  EXPECT_EQ(file.FindById("ABC", 4).record, 2);
  EXPECT_EQ(file.FindById("Z", 4).record, 3);
  EXPECT_EQ(file.FindById("\x80X", 4).record, 4);
}

TEST(RecordFiles, SummaryTableLoadSaveAndDefaults) {
  Files f;
  // It starts as true so that the false below can come only from the load.
  bool exists = true;
  SummaryTable missing = LoadSummaryTable(f.fs, "SUMMARY.CAT", &exists);
  EXPECT_FALSE(exists);
  EXPECT_FALSE(f.dir.Has("SUMMARY.CAT"));  // loading never creates
  for (const auto& r : missing) {
    EXPECT_FALSE(r.IsDefined());
    EXPECT_EQ(r.SUMAMOUNT, 0);
    // An entry without data has a name of NUL bytes. A name of blanks would be something else, so
    // the two must not be mixed when testing for an undefined entry.
    EXPECT_EQ(r.SUMNAME, std::string(20, '\0'));
  }

  SummaryTable t = DefaultSummaryTable();
  EXPECT_EQ(t[0].SUMNAME, PadTo("PAYMENTS", 20));
  EXPECT_EQ(t[5].SUMNAME, PadTo("APPLIED CREDITS", 20));
  EXPECT_FALSE(t[6].IsDefined());
  // The status is N in the undefined entries of the default table too, unlike in a table loaded
  // from a missing file.
  for (const auto& r : t) EXPECT_EQ(r.SUMSTATUS, "N");
  t[8].SUMNAME = "PARTS";
  t[8].SUMAMOUNT = 12.5;
  ASSERT_TRUE(SaveSummaryTable(f.fs, "SUMMARY.CAT", t));
  std::string bytes = f.dir.Read("SUMMARY.CAT");
  ASSERT_EQ(bytes.size(), 23 * kSummaryRecordLength);
  EXPECT_EQ(bytes.substr(0, 29), EncodeSummaryCat(t[0]));
  // Entry i starts at byte i * 29, so entry 8 starts at byte 232, and its name fills the first 20
  // bytes.
  EXPECT_EQ(bytes.substr(8 * 29, 20), PadTo("PARTS", 20));
  SummaryTable back = LoadSummaryTable(f.fs, "SUMMARY.CAT", &exists);
  EXPECT_TRUE(exists);
  EXPECT_EQ(back[8].SUMAMOUNT, 12.5);
  EXPECT_EQ(back[1].SUMNAME, PadTo("TAXABLE SALES", 20));

  // A short file: two whole records and part of a third; the rest is zeros.
  f.dir.Write("SHORT.CAT", bytes.substr(0, 2 * 29 + 10));
  SummaryTable shortT = LoadSummaryTable(f.fs, "SHORT.CAT");
  EXPECT_TRUE(shortT[1].IsDefined());
  // The cut falls after 10 bytes of the third entry, exactly behind the T of EXEMPT. The rest of
  // the name is NUL, not the padding blanks that the full file had there.
  EXPECT_EQ(shortT[2].SUMNAME, PadTo("TAX EXEMPT", 10) + std::string(10, '\0'));
  EXPECT_FALSE(shortT[3].IsDefined());
  // Entries behind the end of a short file are not filled from the default table, or the status
  // here would be N.
  EXPECT_EQ(shortT[22].SUMSTATUS, std::string(1, '\0'));
  EXPECT_EQ(f.dir.Read("SHORT.CAT").size(), 68u);
}

TEST(RecordFiles, BillingSummaryReadsRecordOne) {
  Files f;
  // Missing: created empty, all totals zero.
  auto r = ReadBillingSummary(f.fs, "RELK.SUM");
  ASSERT_TRUE(r.has_value());
  for (double v : r->totals) EXPECT_EQ(v, 0);
  EXPECT_TRUE(f.dir.Has("RELK.SUM"));
  EXPECT_EQ(f.dir.Read("RELK.SUM"), "");

  BillingSummaryRecord a, b;
  for (int i = 0; i < 23; ++i) {
    a.totals[static_cast<size_t>(i)] = i + 0.25;
    b.totals[static_cast<size_t>(i)] = -1;
  }
  // The second record is all -1, so a read that took the wrong record would show at once.
  f.dir.Write("TWO.BSM", EncodeBillingSummary(a) + EncodeBillingSummary(b));
  r = ReadBillingSummary(f.fs, "TWO.BSM");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->totals[0], 0.25);
  EXPECT_EQ(r->totals[22], 22.25);

  // Shorter than one record: no record 1, all totals zero.
  f.dir.Write("SHORT.BSM", EncodeBillingSummary(a).substr(0, 183));
  r = ReadBillingSummary(f.fs, "SHORT.BSM");
  ASSERT_TRUE(r.has_value());
  for (double v : r->totals) EXPECT_EQ(v, 0);

  // A missing file can be created and reads as zeros, but a missing folder prevents that, and the
  // caller gets no record.
  EXPECT_FALSE(ReadBillingSummary(f.fs, "NODIR\\X.BSM").has_value());
}

TEST(RecordFiles, RegisterLinesSplitOnLineEnds) {
  Files f;
  std::string amounts = std::string(34, ' ') + "    120.00      50.00      25.00      95.00";
  // Both CR LF and a lone LF end a line, the empty line between two ends is kept, and the last
  // line needs no end. That makes five lines.
  f.dir.Write("A.REG", "HEADING\r\n" + amounts + "\r\n\r\nbare\nlast");
  auto lines = ReadRegisterLines(f.fs, "A.REG");
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 5u);
  EXPECT_EQ((*lines)[0].text, "HEADING");
  EXPECT_EQ((*lines)[1].billed, 95.0);
  EXPECT_EQ((*lines)[2].text, "");
  EXPECT_EQ((*lines)[3].text, "bare");
  EXPECT_EQ((*lines)[4].text, "last");

  // The final byte 0x1A is the DOS end-of-file mark and must not be counted as a third line.
  f.dir.Write("B.REG", "one\r\ntwo\r\n\x1a");
  lines = ReadRegisterLines(f.fs, "B.REG");
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->size(), 2u);
  f.dir.Write("C.REG", "");
  // An empty file gives a list without lines and a missing file gives no list, so callers can tell
  // the two apart.
  EXPECT_TRUE(ReadRegisterLines(f.fs, "C.REG")->empty());
  EXPECT_FALSE(ReadRegisterLines(f.fs, "NONE.REG").has_value());
  EXPECT_FALSE(f.dir.Has("NONE.REG"));
}

}  // namespace
}  // namespace relk
