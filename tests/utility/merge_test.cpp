// Data file merging: whole transaction records appended byte for byte, as
// many times as asked in one dialogue with the same destination.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/record_file.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "common/transaction_file.h"
#include "tests/support/harness.h"
#include "utility/functions.h"
#include "utility/traits.h"

namespace relk::test {
namespace {

// Records of arbitrary bytes (zeros and bytes above 127 included): nothing
// is decoded on the way.
std::string Records(int count, int seed) {
  std::string out;
  for (int r = 0; r < count; ++r)
    for (size_t i = 0; i < kTransactionRecordLength; ++i)
      out.push_back(static_cast<char>((seed * 31 + r * 13 + static_cast<int>(i) * 7) & 0xFF));
  return out;
}

class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemRecord r = SampleSystemRecord();
    r.DATAPATH = "DATA\\";
    h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
    h.dir.Write("DATA/A.TRN", a);
    h.dir.Write("DATA/B.TRN", b);
  }
  // Runs the dialogue until it ends or the keys run out.
  bool Run(Context& ctx) {
    try {
      MergeDataFiles(ctx);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  bool Run() { return Run(h.ctx); }

  Harness h{UtilityTraits()};
  const std::string a = Records(2, 1);
  const std::string b = Records(3, 2);
};

TEST_F(MergeTest, TwoMergesInOneDialogueIntoANewFile) {
  h.terminal.Type("all\r");  // a new destination
  h.terminal.Type("a\r\r");  // A, confirmed with the default Y
  h.terminal.Type("y\r");    // merge another
  h.terminal.Type("b\r\r");
  h.terminal.Press(keys::kEnter);  // default N: leave
  EXPECT_TRUE(Run()) << h.Dump();
  EXPECT_TRUE(h.terminal.ScriptDone());
  EXPECT_EQ(h.dir.Read("DATA/ALL.TRN"), a + b);  // the second after the first
  EXPECT_EQ(h.dir.Read("DATA/A.TRN"), a);
  EXPECT_EQ(h.dir.Read("DATA/B.TRN"), b);
}

TEST_F(MergeTest, AFileAppendedToItselfIsDoubledOnce) {
  h.terminal.Type("a\ra\r\ry\ra\r\r\r");
  EXPECT_TRUE(Run()) << h.Dump();
  EXPECT_EQ(h.dir.Read("DATA/A.TRN"), a + a + a + a);  // 2, then 4, then 8 records
}

TEST_F(MergeTest, ConfirmationScreenAndItsAnswers) {
  h.terminal.Type("all\ra\r");
  EXPECT_FALSE(Run());
  std::string append = "Append DATA\\A.TRN";
  std::string to = "DATA\\ALL.TRN (Y or N): ";
  EXPECT_EQ(h.At(7, CentreColumn(append), static_cast<int>(append.size())), append) << h.Dump();
  EXPECT_EQ(h.At(8, 39, 2), "to");
  int col = CentreColumn(to);
  EXPECT_EQ(h.At(9, col, static_cast<int>(to.size())), to);
  EXPECT_EQ(h.At(9, col + static_cast<int>(to.size()), 1), "Y");  // the default, highlighted
  EXPECT_EQ(h.Bg(9, col + static_cast<int>(to.size())), 3);
  EXPECT_TRUE(h.dir.Has("DATA/ALL.TRN"));  // created empty by the picker
  EXPECT_EQ(h.dir.Read("DATA/ALL.TRN"), "");
}

TEST_F(MergeTest, AnyOtherAnswerOrEscapeShowsTheConfirmationAgain) {
  for (const Key& k : {Key("x"), keys::kEscape}) {
    h.terminal.Type("all\ra\r");
    h.terminal.Press(k);
    if (k != keys::kEscape) h.terminal.Press(keys::kEnter);
    EXPECT_FALSE(Run());
    EXPECT_EQ(h.At(8, 39, 2), "to") << h.Dump();
    EXPECT_EQ(h.At(7, CentreColumn("Append DATA\\A.TRN"), 17), "Append DATA\\A.TRN");
  }
  EXPECT_EQ(h.dir.Read("DATA/ALL.TRN"), "");
}

TEST_F(MergeTest, NoAsksForAnotherFileAndANewDestinationStaysEmpty) {
  h.terminal.Type("all\ra\rn\r");
  EXPECT_FALSE(Run());
  EXPECT_EQ(h.At(7, 5, 46), "Name of File to append (ENTER for Directory): ") << h.Dump();
  h.terminal.Type("all\ra\rn\rb\rN\r");
  h.terminal.Press(keys::kEscape);
  EXPECT_TRUE(Run());
  EXPECT_TRUE(h.dir.Has("DATA/ALL.TRN"));
  EXPECT_EQ(h.dir.Read("DATA/ALL.TRN"), "");
}

TEST_F(MergeTest, ReportAfterAMergeAndAnEmptyFileToAppend) {
  h.dir.Write("DATA/EMPTY.TRN", "");
  h.terminal.Type("a\rempty\r\r");
  EXPECT_FALSE(Run());
  EXPECT_EQ(h.At(7, 10, 17), "Files Merged ... ") << h.Dump();
  EXPECT_EQ(h.At(9, 10, 24), "Merge another (Y or N): ");
  EXPECT_EQ(h.At(9, 34, 1), "N");
  EXPECT_EQ(h.dir.Read("DATA/A.TRN"), a);
}

TEST_F(MergeTest, AMergePastTheRecordLimitIsRefusedBeforeAnythingIsWritten) {
  const std::string big =
      std::string(static_cast<size_t>(kMaxRecords - 1) * kTransactionRecordLength, 'x');
  h.dir.Write("DATA/BIG.TRN", big);
  h.terminal.Type("big\ra\r\r");  // 32 766 + 2 records
  EXPECT_FALSE(Run());
  EXPECT_EQ(h.At(7, 10, 21), "Files Not Merged ... ") << h.Dump();
  EXPECT_EQ(h.At(8, 10, 51), "The destination would hold more than 32767 records.");
  EXPECT_EQ(h.dir.Read("DATA/BIG.TRN").size(), big.size());

  // Up to the limit itself is fine.
  h.dir.Write("DATA/ONE.TRN", Records(1, 3));
  h.terminal.Type("big\rone\r\r\r");
  EXPECT_TRUE(Run());
  std::string merged = h.dir.Read("DATA/BIG.TRN");
  EXPECT_EQ(merged.size(), static_cast<size_t>(kMaxRecords) * kTransactionRecordLength);
  EXPECT_EQ(merged.substr(big.size()), Records(1, 3));
}

TEST_F(MergeTest, AppendedRecordsLandAfterTheDestinationsLastRecord) {
  // 2 records and 50 stray bytes count 2: the stray bytes are replaced.
  h.dir.Write("DATA/ODD.TRN", a + std::string(50, 'z'));
  h.terminal.Type("odd\rb\r\r\r");
  EXPECT_TRUE(Run());
  EXPECT_EQ(h.dir.Read("DATA/ODD.TRN"), a + b);
}

// A file system whose whole-file writes fail, as on a full disk.
class FailingWrites : public FileSystem {
 public:
  using FileSystem::FileSystem;
  bool ReplaceWhole(std::string_view, std::string_view) override { return false; }
};

TEST_F(MergeTest, AFailedWriteIsReportedAndLeavesTheDestinationAsItWas) {
  FailingWrites fs(h.dir.Path());
  Context ctx(h.con, h.printer, fs, h.clock, h.launcher, UtilityTraits());
  h.terminal.Type("a\rb\r\r");
  EXPECT_FALSE(Run(ctx));
  EXPECT_EQ(h.At(7, 10, 21), "Files Not Merged ... ") << h.Dump();
  EXPECT_EQ(h.At(8, 10, 42), "The destination file could not be written.");
  EXPECT_EQ(h.dir.Read("DATA/A.TRN"), a);
}

// A file system on which the destination can be measured once (when it is
// picked) and then no more, as when it is locked or its disk goes away.
class DestinationLost : public FileSystem {
 public:
  using FileSystem::FileSystem;
  std::optional<uint64_t> Length(std::string_view name) const override {
    if (IsDestination(name)) return std::nullopt;
    return FileSystem::Length(name);
  }
  std::optional<uint64_t> LengthForAppend(std::string_view name) override {
    if (IsDestination(name) && measured_++ > 0) return std::nullopt;
    return FileSystem::LengthForAppend(name);
  }

 private:
  static bool IsDestination(std::string_view name) { return name.ends_with("A.TRN"); }
  int measured_ = 0;
};

TEST_F(MergeTest, ADestinationThatCannotBeCountedIsLeftAlone) {
  DestinationLost fs(h.dir.Path());
  Context ctx(h.con, h.printer, fs, h.clock, h.launcher, UtilityTraits());
  h.terminal.Type("a\rb\r\r");
  EXPECT_FALSE(Run(ctx));
  EXPECT_EQ(h.At(7, 10, 21), "Files Not Merged ... ") << h.Dump();
  EXPECT_EQ(h.At(8, 10, 28), "DATA\\A.TRN cannot be opened.");
  EXPECT_EQ(h.dir.Read("DATA/A.TRN"), a);  // not replaced by the records of B
}

TEST_F(MergeTest, AMissingFileToAppendCannotBePicked) {
  h.terminal.Type("a\rnone\r");
  EXPECT_FALSE(Run());
  EXPECT_EQ(h.At(7, 15, 36), "File Not Found!  Key to CONTINUE ...") << h.Dump();
  h.terminal.Type("a\rnone\rx");
  h.terminal.Press(keys::kEscape);
  EXPECT_TRUE(Run());
  EXPECT_EQ(h.dir.Read("DATA/A.TRN"), a);
  EXPECT_FALSE(h.dir.Has("DATA/NONE.TRN"));
}

TEST_F(MergeTest, EscapeAtEitherPickerLeaves) {
  h.terminal.Press(keys::kEscape);
  EXPECT_TRUE(Run());
  h.terminal.Type("a\r");
  h.terminal.Press(keys::kEscape);
  EXPECT_TRUE(Run());
  EXPECT_EQ(h.dir.Read("DATA/A.TRN"), a);
}

TEST_F(MergeTest, WithoutASystemFileTheFunctionEnds) {
  std::filesystem::remove(h.dir.Path() / "RELK.SYS");
  h.terminal.Press("x");
  EXPECT_THROW(MergeDataFiles(h.ctx), ProgramExit);
  EXPECT_EQ(h.At(7, 20, 34), "A SYSTEM file has not been found!!");
}

}  // namespace
}  // namespace relk::test
