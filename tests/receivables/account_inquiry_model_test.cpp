// The account inquiry's transactions: from the posting log and from a file.
#include "receivables/account_inquiry.h"

#include <gtest/gtest.h>

#include "tests/receivables/model_fixture.h"

namespace relk::test {
namespace {

TEST(AccountInquiry, TheCustomersTransactionsFromTheLogAndAFile) {
  RecordSet file(kTransactionRecordLength,
                 Bytes({Txn(1, "A100", 5, 0, 9, 1), Txn(2, "D4 00", 6, 0, 9, 1, 1, "X", "011"),
                        Txn(3, "D400", 7, 0, 9, 1, 1, "X", "001"),
                        Txn(4, "D400", 8, 0, 9, 1, 1, "X", "110")}));
  // Blanks inside an ID don't count on either side: "D4 00" in the file matches "D400" here, and
  // "D 400" finds the same transaction in the log below.
  std::vector<AccountLine> lines = FileTransactionsOf(file, "DATA\\DEC.TRN", "D400");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].record, 2);
  EXPECT_EQ(lines[0].file, "DEC.TRN");
  // The flags stand for posted, billed and deleted, with '0' meaning set, so "011" gives P, "001"
  // B and "110" D. The leading empty string makes + append characters instead of adding their
  // codes.
  EXPECT_EQ(std::string() + lines[0].status + lines[1].status + lines[2].status, "PBD");

  RecordSet log(kPostingLogRecordLength);
  log.Append(EncodePostingLogEntry({"NOV.TRN", 9, std::string(file.Get(2))}));
  log.Append(EncodePostingLogEntry({"NOV.TRN", 10, std::string(file.Get(1))}));
  std::vector<AccountLine> logged = LoggedTransactionsOf(log, "D 400");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].file, "NOV.TRN");
  // The number comes from the log entry, not from its position in the log.
  EXPECT_EQ(logged[0].record, 9);
  EXPECT_EQ(logged[0].t.TOTAL, 6);
  EXPECT_EQ(StatusLetter(Txn(1, "A", 1, 0, 9, 1, 1, "X", "111")), 'U');
}

}  // namespace
}  // namespace relk::test
