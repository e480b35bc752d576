// Saving an entry: appended as the next record with its number as TRANSID;
// a torn append cut back to whole records; a full file takes no more.
#include "receivables/transaction_append.h"

#include <gtest/gtest.h>

#include "receivables/accounting.h"
#include "tests/receivables/model_fixture.h"
#include "tests/support/faulty_filesystem.h"

namespace relk::test {
namespace {

TEST(EntrySave, AppendsWithTheRecordNumberAsTransid) {
  ModelHarness h;
  const std::string name = ModelHarness::Name("NEW.TRN");
  for (int i = 1; i <= 3; ++i) {
    // The entry comes in with number 0; the append sets TRANSID to the record's position, as the
    // records read back below show.
    AppendResult r = AppendTransaction(h.fs, name, Txn(0, "A100", i, 0, 9, 1));
    ASSERT_TRUE(r) << AppendProblem(r, name);
    EXPECT_EQ(r.record, i);
  }
  std::vector<RawTransaction> ts = h.Transactions("NEW.TRN");
  ASSERT_EQ(ts.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ts[i].transId, i + 1);
    EXPECT_EQ(ts[i].total, i + 1);
  }
  // Change of an unposted one in place.
  TransactionRecord t = DecodeTransaction(h.File("NEW.TRN").substr(117, 117));
  t.DELETED = "0";
  ASSERT_TRUE(RewriteTransaction(h.fs, name, 2, t));
  EXPECT_EQ(h.Transactions("NEW.TRN")[1].deleted, '0');
  // Record 4 is one past the end. A rewrite must refuse it and not lengthen the file, which the
  // size check confirms.
  EXPECT_FALSE(RewriteTransaction(h.fs, name, 4, t));
  EXPECT_EQ(h.File("NEW.TRN").size(), 3u * 117);
  // A posted one is never changed.
  std::string bytes = h.File("NEW.TRN");
  // Record 3 starts at 2 * 117, and a '0' at offset 114 within it marks it as posted. The refused
  // rewrite must leave the file byte for byte as it was.
  bytes[117 * 2 + 114] = '0';
  h.Write("NEW.TRN", bytes);
  EXPECT_FALSE(RewriteTransaction(h.fs, name, 3, t));
  EXPECT_EQ(h.File("NEW.TRN"), bytes);
}

TEST(EntrySave, AFileMadeByTheFirstSaveHasItsFolderSynced) {
  ModelHarness h;
  const std::string name = ModelHarness::Name("NEW.TRN");
  {
    // The folder sync is the only host step of a first save, and of none
    // after it.
    FaultyFileSystem counting(h.dir.Path(), 0, Fault::kNone);
    ASSERT_TRUE(AppendTransaction(counting, name, Txn(0, "A100", 1, 0, 9, 1)));
    EXPECT_EQ(counting.Steps(), 1);
    ASSERT_TRUE(AppendTransaction(counting, name, Txn(0, "A100", 2, 0, 9, 1)));
    EXPECT_EQ(counting.Steps(), 1);
  }
  // When that sync fails the save is told as failed, with nothing written.
  const std::string other = ModelHarness::Name("OTHER.TRN");
  // Here the first counted step fails, which for a new file is the folder sync.
  FaultyFileSystem failing(h.dir.Path(), 1, Fault::kFail);
  AppendResult r = AppendTransaction(failing, other, Txn(0, "A100", 1, 0, 9, 1));
  EXPECT_EQ(r.status, AppendStatus::kFailed);
  EXPECT_NE(AppendProblem(r, other).find("not saved"), std::string::npos);
  EXPECT_EQ(h.File("OTHER.TRN"), "");
}

TEST(EntrySave, ATornAppendIsCutBackToWholeRecords) {
  struct Case {
    size_t tail;
  } cases[] = {{1}, {58}, {59}, {116}};
  for (const Case& c : cases) {
    ModelHarness h;
    const std::string name = ModelHarness::Name("TORN.TRN");
    std::string whole = Bytes({Txn(1, "A100", 5, 0, 9, 1), Txn(2, "A100", 6, 0, 9, 1)});
    std::string torn = EncodeTransaction(Txn(3, "A100", 7, 0, 9, 1)).substr(0, c.tail);
    h.Write("TORN.TRN", whole + torn);
    TornAppendRepair r = RepairTornAppend(h.fs, name);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.cut);
    EXPECT_EQ(r.bytesCut, c.tail);
    // The count is of whole records, here the two before the torn piece, and so the next append
    // takes number 3.
    EXPECT_EQ(r.records, 2);
    EXPECT_FALSE(r.message.empty());
    EXPECT_LE(r.message.size(), 78u) << r.message;
    EXPECT_EQ(h.File("TORN.TRN"), whole);
    // The next save becomes record 3.
    AppendResult a = AppendTransaction(h.fs, name, Txn(0, "A100", 8, 0, 9, 1));
    ASSERT_TRUE(a);
    EXPECT_EQ(a.record, 3);
  }
  // Whole files and missing ones are left alone.
  ModelHarness h;
  h.Write("OK.TRN", Bytes({Txn(1, "A100", 5, 0, 9, 1)}));
  TornAppendRepair ok = RepairTornAppend(h.fs, ModelHarness::Name("OK.TRN"));
  EXPECT_TRUE(ok.ok);
  EXPECT_FALSE(ok.cut);
  EXPECT_TRUE(ok.message.empty());
  // A missing file counts as nothing to repair, and the repair must not create it.
  TornAppendRepair missing = RepairTornAppend(h.fs, ModelHarness::Name("NONE.TRN"));
  EXPECT_TRUE(missing.ok);
  EXPECT_FALSE(h.dir.Has("DATA/NONE.TRN"));
}

TEST(EntrySave, AnAppendOverATornTailTakesItsPlace) {
  ModelHarness h;
  const std::string name = ModelHarness::Name("TORN.TRN");
  std::string whole = Bytes({Txn(1, "A100", 5, 0, 9, 1)});
  // Without a repair beforehand the append itself counts one whole record and writes at offset
  // 117. Its 117 bytes cover the 80 stray ones, so the file ends at 234 bytes and not at 314.
  h.Write("TORN.TRN", whole + std::string(80, 'x'));
  AppendResult a = AppendTransaction(h.fs, name, Txn(0, "A100", 8, 0, 9, 1));
  ASSERT_TRUE(a);
  EXPECT_EQ(a.record, 2);
  EXPECT_EQ(h.File("TORN.TRN").size(), 2u * 117);
  EXPECT_EQ(h.Transactions("TORN.TRN")[1].total, 8);
}

TEST(EntrySave, AFullFileTakesNoMore) {
  ModelHarness h;
  const std::string name = ModelHarness::Name("FULL.TRN");
  std::string one = EncodeTransaction(Txn(1, "A100", 5, 0, 9, 1));
  std::string bytes;
  bytes.reserve(one.size() * 32767);
  // One short of the limit, so that the next append takes 32767, the largest signed 16-bit number,
  // and the one after it is refused without writing.
  for (int i = 0; i < 32766; ++i) bytes += one;
  h.Write("FULL.TRN", bytes);
  AppendResult last = AppendTransaction(h.fs, name, Txn(0, "A100", 8, 0, 9, 1));
  ASSERT_TRUE(last);
  EXPECT_EQ(last.record, 32767);
  AppendResult r = AppendTransaction(h.fs, name, Txn(0, "A100", 8, 0, 9, 1));
  EXPECT_EQ(r.status, AppendStatus::kFull);
  EXPECT_NE(AppendProblem(r, name).find("32767"), std::string::npos);
  EXPECT_EQ(h.File("FULL.TRN").size(), 32767u * 117);
}

TEST(EntrySave, AFailedWriteIsReported) {
  ModelHarness h;
  // The test does not create this folder, so the append has to come back with a status and a
  // message to show.
  const std::string name = "NOFOLDER\\X.TRN";
  AppendResult r = AppendTransaction(h.fs, name, Txn(0, "A100", 8, 0, 9, 1));
  EXPECT_EQ(r.status, AppendStatus::kFailed);
  EXPECT_FALSE(AppendProblem(r, name).empty());
}

}  // namespace
}  // namespace relk::test
