// A transaction file read whole: a file that cannot be read, one whose
// length is not a whole number of records and one of more than 32 767
// records are refused, in the same words whichever piece of work reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/transaction_file.h"
#include "receivables/account_inquiry.h"
#include "receivables/posting.h"
#include "receivables/reversal.h"
#include "tests/receivables/model_fixture.h"

namespace relk::test {
namespace {

TEST(TransactionFileRead, EveryReaderRefusesADamagedFileInTheSameWords) {
  // Name gives the name as the messages show it, with the data folder in front, so one string
  // serves all the readers and the expected texts below.
  const std::string name = ModelHarness::Name("DEC.TRN");
  struct Fault {
    const char* what;
    std::function<void(ModelHarness&)> make;
    TransactionFileState state;
    std::string message;
  };
  const Fault faults[] = {
      {"missing", [](ModelHarness&) {}, TransactionFileState::kAbsent,
       "DATA\\DEC.TRN cannot be read"},
      {"a folder of that name",
       [](ModelHarness& h) {
         // A folder under the file's name exists but cannot be read as a file, so the state is
         // kUnreadable and not kAbsent, although the operator sees the same words for both.
         std::filesystem::create_directory(h.dir.Path() / "DATA" / "DEC.TRN");
       },
       TransactionFileState::kUnreadable, "DATA\\DEC.TRN cannot be read"},
      {"a partial last record",
       [](ModelHarness& h) {
         // One whole record is followed by 60 blanks, so the length is no multiple of the record
         // length.
         h.Write("DEC.TRN", Bytes({Txn(1, "A100", 5, 0, 9, 1)}) + std::string(60, ' '));
       },
       TransactionFileState::kPartial,
       "DATA\\DEC.TRN ends in a partial record: open it for entry to have it cut back"},
      {"32 768 records",
       [](ModelHarness& h) {
         // This is one record more than the limit of 32767. The length is a whole number of
         // records, so the partial-record refusal cannot be the one that answers.
         h.Write("DEC.TRN", std::string(size_t{32768} * kTransactionRecordLength, ' '));
       },
       TransactionFileState::kTooLarge, "DATA\\DEC.TRN holds more than 32767 records"},
  };
  struct Reader {
    const char* what;
    std::function<std::string(FileSystem&, const std::string&)> error;
  };
  // Each lambda brings one piece of work down to the error text it returns, so four different
  // result types can be compared with one message.
  const Reader readers[] = {
      {"the reader",
       [](FileSystem& fs, const std::string& n) { return ReadTransactionFile(fs, n).error; }},
      {"posting",
       [](FileSystem& fs, const std::string& n) { return PlanPosting(fs, kPrefix, n).error; }},
      {"reversal",
       [](FileSystem& fs, const std::string& n) { return CheckReversal(fs, kPrefix, n, 1).error; }},
      {"account inquiry",
       [](FileSystem& fs, const std::string& n) {
         // The log passed here is empty, which leaves the file as the one place the inquiry has to
         // read.
         return TransactionsOfAccount(fs, n, RecordSet(kPostingLogRecordLength), "A100").error;
       }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    // A new harness for each fault keeps the damage of one case out of the next.
    ModelHarness h;
    f.make(h);
    TransactionFileRead read = ReadTransactionFile(h.fs, name);
    EXPECT_EQ(read.state, f.state);
    // A refused read hands back no records, not even the whole one in front of the partial one.
    EXPECT_EQ(read.records.Count(), 0);
    for (const Reader& r : readers) EXPECT_EQ(r.error(h.fs, name), f.message) << r.what;
  }
}

TEST(TransactionFileRead, AMissingFileCanReadAsEmptyAndAWholeFileReadsWhole) {
  ModelHarness h;
  TransactionFileRead none =
      ReadTransactionFile(h.fs, ModelHarness::Name("DEC.TRN"), IfAbsent::kEmpty);
  EXPECT_TRUE(none.ok());
  // ok() alone does not tell a missing file from an empty one under kEmpty; present does.
  EXPECT_FALSE(none.present);
  EXPECT_EQ(none.records.Count(), 0);

  const std::string bytes =
      Bytes({Txn(1, "A100", 5, 0, 9, 1), Txn(2, "B200", 6, 0, 9, 1), Txn(3, "A100", 7, 0, 9, 1)});
  h.Write("DEC.TRN", bytes);
  // Once the file exists, the choice for an absent file must make no difference.
  for (IfAbsent absent : {IfAbsent::kRefused, IfAbsent::kEmpty}) {
    TransactionFileRead read = ReadTransactionFile(h.fs, ModelHarness::Name("DEC.TRN"), absent);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_TRUE(read.present);
    EXPECT_EQ(read.records.Bytes(), bytes);
  }

  // The inquiry takes the log's lines first and the file's that the log
  // does not hold.
  RecordSet log(kPostingLogRecordLength);
  log.Append(EncodePostingLogEntry({"DEC.TRN", 1, bytes.substr(0, kTransactionRecordLength)}));
  log.Append(EncodePostingLogEntry({"NOV.TRN", 4, bytes.substr(0, kTransactionRecordLength)}));
  // For A100 the log gives DEC.TRN 1 and NOV.TRN 4. The file holds A100 at records 1 and 3; record
  // 1 is already in the log, so record 3 is the one line added.
  AccountTransactions a = TransactionsOfAccount(h.fs, ModelHarness::Name("DEC.TRN"), log, "A100");
  ASSERT_TRUE(a.ok()) << a.error;
  ASSERT_EQ(a.lines.size(), 3u);
  EXPECT_EQ(a.lines[0].file + " " + std::to_string(a.lines[0].record), "DEC.TRN 1");
  EXPECT_EQ(a.lines[1].file + " " + std::to_string(a.lines[1].record), "NOV.TRN 4");
  EXPECT_EQ(a.lines[2].file + " " + std::to_string(a.lines[2].record), "DEC.TRN 3");
}

}  // namespace
}  // namespace relk::test
