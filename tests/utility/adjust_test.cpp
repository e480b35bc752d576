// Transaction category adjustment: the warning, the adjustment screen, the
// four line editors, and saving or discarding a category's figures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/screen.h"
#include "common/system_file.h"
#include "common/transcat_file.h"
#include "tests/support/harness.h"
#include "utility/functions.h"
#include "utility/traits.h"

namespace relk::test {
namespace {

// Two fields are not in the form a save writes back, so a saved DUES differs from this record even
// when no figure was changed: SUMNO "7" comes back as " 7" and AUTODATE 30 as 1. A test that
// expects a save has to set both in its expected record.
TransCatRecord Dues() {
  TransCatRecord r;
  r.TITLE = "DUES";
  r.FACTOR = 1.5;
  r.TAXABLE = "Y";
  r.AUTOBILL = "N";
  r.SUMNO = "7";  // stored "7" and two blanks
  r.USED = 4;
  r.TOTAL = 125.5;
  r.QUANTITY = 3;
  r.ACTIVE = "A";
  r.BILLED = "1";
  r.AUTODATE = 30;  // out of range: taken as 1
  return r;
}

// The automatic-billing counterpart of DUES. Its SUMNO " 12" and AUTODATE 15 already have their
// saved form, so after a save it differs just in the field that was changed.
TransCatRecord Rent() {
  TransCatRecord r = Dues();
  r.TITLE = "RENT";
  r.AUTOBILL = "Y";
  r.BILLTO = "C100";
  r.BILLED = "0";
  r.SUMNO = " 12";
  r.AUTODATE = 15;
  return r;
}

// The category file holds three records, which makes 4 the first number out of range. Keys are
// queued on the terminal before Run, and the screen and the file are examined after it.
class AdjustTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemRecord r = SampleSystemRecord();
    r.DATAPATH = "DATA\\";
    h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
    h.dir.Write("DATA/TRANS.CAT", original);
  }
  // True means the function returned by itself; false means the keys ran out at a prompt, with the
  // screen left as it stood there. Another exception, such as ProgramExit, passes through to the
  // test.
  bool Run() {
    try {
      AdjustCategory(h.ctx);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  // Category numbers count from 1, so record 1 starts at byte 0 and record 2 at
  // kTransCatRecordLength.
  std::string Record(int n) {
    return h.dir.Read("DATA/TRANS.CAT")
        .substr(static_cast<size_t>(n - 1) * kTransCatRecordLength, kTransCatRecordLength);
  }

  Harness h{UtilityTraits()};
  // Members are built before SetUp runs, so these bytes are ready when SetUp writes them;
  // afterwards they are the measure of an untouched file.
  const std::string original = EncodeTransCat(Dues()) + EncodeTransCat(Rent()) +
                               EncodeTransCat(TransCatRecord::Placeholder());
};

TEST_F(AdjustTest, TheWarningNeedsAYes) {
  h.terminal.Press(keys::kEnter);  // default N
  EXPECT_TRUE(Run());
  EXPECT_EQ(h.At(7, 14, 52), "This module should only be used to correct a posting");
  EXPECT_EQ(h.At(10, 14, 49), "activity represented in the transaction category.");
  EXPECT_EQ(h.At(11, 14, 34), "Do you want to Continue (Y or N): ");
  EXPECT_EQ(h.At(11, 48, 1), "N");
  h.terminal.Type("x\r");
  EXPECT_TRUE(Run());
  EXPECT_EQ(h.dir.Read("DATA/TRANS.CAT"), original);
}

TEST_F(AdjustTest, AdjustmentScreenGeometry) {
  // The keys accept the warning and pick DUES, then run out at the line prompt, which keeps the
  // adjustment screen up for the checks.
  h.terminal.Type("y\r1\r");
  EXPECT_FALSE(Run());
  EXPECT_EQ(h.At(7, 24, 31), "TRANSACTION CATEGORY ADJUSTMENT") << h.Dump();
  // Where char is signed, code 220 reads as -36 and would not equal the int; the cast brings the
  // cell back to 0..255.
  EXPECT_EQ(static_cast<uint8_t>(h.At(8, 20, 1)[0]), 220);
  EXPECT_EQ(static_cast<uint8_t>(h.At(8, 60, 1)[0]), 220);
  EXPECT_EQ(static_cast<uint8_t>(h.At(12, 20, 1)[0]), 221);
  EXPECT_EQ(static_cast<uint8_t>(h.At(12, 60, 1)[0]), 222);
  EXPECT_EQ(static_cast<uint8_t>(h.At(18, 20, 1)[0]), 223);
  struct Shown {
    int row, col;
    std::string text;
    int fg;
  };
  // Labels are expected in colour 14 and values in 15. DUES has BILLED "1", which shows as N: the
  // stored digit is the reverse of what one might expect.
  const Shown shown[] = {
      {10, 22, "Category No: ", 14},
      {10, 36, "   1", 15},
      {11, 22, "Title: ", 14},
      {11, 29, "DUES" + std::string(26, ' '), 15},
      {13, 22, "1 - Total Amount: ", 14},
      {13, 43, "   125.50", 15},
      {14, 22, "2 - Total Quantity: ", 14},
      {14, 43, "     3.00", 15},
      {15, 22, "3 - Times Used: ", 14},
      {15, 43, "   4", 15},
      {16, 22, "4 - Billing Status: ", 14},
      {16, 43, "N", 15},
      {19, 22, "Line to Change (ESC to EXIT, 0 = DONE): ", 14},
  };
  for (const Shown& s : shown) {
    // The length comes from the expected text, so its padding blanks are compared too; the colour
    // is checked at the first cell alone.
    EXPECT_EQ(h.At(s.row, s.col, static_cast<int>(s.text.size())), s.text) << s.row;
    EXPECT_EQ(h.Fg(s.row, s.col), s.fg) << s.row;
  }
  EXPECT_EQ(h.At(19, 62, 1), "0");  // the line prompt's default
}

TEST_F(AdjustTest, AnAdjustmentSaved) {
  h.terminal.Type("y\r1\r");
  h.terminal.Type("1\r0\r");       // TOTAL 0
  h.terminal.Type("2\r0\r");       // QUANTITY 0
  h.terminal.Type("3\r12\r");      // USED 12
  h.terminal.Type("0\r\r");        // done, save (default Y)
  h.terminal.Press(keys::kEnter);  // category 0: leave
  EXPECT_TRUE(Run()) << h.Dump();
  // No key may be left over, otherwise the function ended before it reached one of the prompts in
  // the script.
  EXPECT_TRUE(h.terminal.ScriptDone());

  TransCatRecord expected = Dues();
  expected.TOTAL = 0;
  expected.QUANTITY = 0;
  expected.USED = 12;
  expected.SUMNO = " 7";  // rewritten with its leading blank
  expected.AUTODATE = 1;  // after the range correction
  EXPECT_EQ(Record(1), EncodeTransCat(expected));
  // The raw offset pins the file layout, which comparing with the encoder's own output cannot do:
  // three bytes at 52, the number with a blank on both sides.
  EXPECT_EQ(Record(1).substr(52, 3), " 7 ");
  int16_t day;
  // Offset 77 is odd, so the two bytes are copied out instead of being read through an int16_t
  // pointer that might be misaligned.
  std::memcpy(&day, Record(1).data() + 77, 2);
  EXPECT_EQ(day, 1);
  // The 122 blanks after byte 79 also fix the record length, 79 + 122 = 201.
  EXPECT_EQ(Record(1).substr(79), std::string(122, ' '));
  EXPECT_EQ(h.dir.Read("DATA/TRANS.CAT").substr(kTransCatRecordLength),
            original.substr(kTransCatRecordLength));
}

TEST_F(AdjustTest, EscapeInAFieldKeepsItsFigure) {
  // Were the 5 taken, TOTAL would be saved as 5; the expected record still has 125.5. The keys
  // that follow show that Escape returns to the line prompt.
  h.terminal.Type("y\r1\r1\r5\x1b");  // TOTAL: 5 typed, then Escape
  h.terminal.Type("3\r\x1b");         // USED: Escape on the default
  h.terminal.Type("0\r\r\r");         // save, leave
  EXPECT_TRUE(Run()) << h.Dump();
  TransCatRecord expected = Dues();  // only the stored forms change
  expected.SUMNO = " 7";
  expected.AUTODATE = 1;
  EXPECT_EQ(Record(1), EncodeTransCat(expected));
}

TEST_F(AdjustTest, AnAdjustmentDiscardedOrAbandoned) {
  // After N the category number is asked for again and the last Enter leaves. Escape at either
  // prompt ends the whole function, so those scripts need no further key.
  const std::string scripts[] = {
      "y\r1\r1\r0\r0\rn\r\r",  // N at "Save Changes"
      "y\r1\r1\r0\r\x1b",      // Escape at the line prompt
      "y\r1\r1\r0\r0\r\x1b",   // Escape at the save prompt
  };
  // One harness serves all three scripts, since a script that passes leaves the file as the next
  // one expects it.
  for (const std::string& keys : scripts) {
    h.terminal.Type(keys);
    EXPECT_TRUE(Run()) << h.Dump();
    EXPECT_TRUE(h.terminal.ScriptDone());
    EXPECT_EQ(h.dir.Read("DATA/TRANS.CAT"), original);
  }
}

TEST_F(AdjustTest, BillingStatusOnlyForAutomaticBilling) {
  h.terminal.Type("y\r1\r4\r");
  EXPECT_FALSE(Run());
  std::string notice = "Only Auto Billing Categories Can Be Changed";
  EXPECT_EQ(h.At(1, CentreColumn(notice), static_cast<int>(notice.size())), notice);

  // Each Run calls the function afresh, so the script starts again at the warning.
  h.terminal.Type("y\r2\r");
  EXPECT_FALSE(Run());
  EXPECT_EQ(h.At(16, 43, 1), "Y");  // BILLED "0" shows as billed
  // Answering n turns the shown Y into N, which is stored as BILLED "1".
  h.terminal.Type("y\r2\r4\rn\r0\r\r\r");
  EXPECT_TRUE(Run()) << h.Dump();
  TransCatRecord expected = Rent();
  expected.BILLED = "1";
  expected.SUMNO = " 12";
  EXPECT_EQ(Record(2), EncodeTransCat(expected));
}

TEST_F(AdjustTest, CategoryNumbersOutOfRange) {
  h.terminal.Type("y\r4\r");
  EXPECT_FALSE(Run());
  std::string notice = "Transaction Category Number Out of Range";
  EXPECT_EQ(h.At(1, CentreColumn(notice), static_cast<int>(notice.size())), notice);
  // After the notice the number is asked for again; a word leaves.
  h.terminal.Type("y\r4\rxabc\r");
  EXPECT_TRUE(Run());
  EXPECT_TRUE(h.terminal.ScriptDone());
  EXPECT_EQ(h.dir.Read("DATA/TRANS.CAT"), original);
}

TEST_F(AdjustTest, AMissingCategoryFileIsReported) {
  std::filesystem::remove(h.dir.Path() / "DATA/TRANS.CAT");
  EXPECT_FALSE(Run());
  std::string message = "Transaction Category File Not Found ... Key to CONTINUE";
  EXPECT_EQ(h.At(7, CentreColumn(message), static_cast<int>(message.size())), message) << h.Dump();
  EXPECT_EQ(h.terminal.Bells(), 1);
  // The function is started again and meets the same message; the x answers it, and the run ends
  // without creating the file.
  h.terminal.Press("x");
  EXPECT_TRUE(Run());
  EXPECT_FALSE(h.dir.Has("DATA/TRANS.CAT"));
}

TEST_F(AdjustTest, WithoutASystemFileTheFunctionEnds) {
  std::filesystem::remove(h.dir.Path() / "RELK.SYS");
  // The key must be waiting beforehand: a prompt with no key left would throw ScriptExhausted in
  // place of the expected ProgramExit.
  h.terminal.Press("x");
  EXPECT_THROW(AdjustCategory(h.ctx), ProgramExit);
  EXPECT_EQ(h.At(7, 20, 34), "A SYSTEM file has not been found!!");
}

}  // namespace
}  // namespace relk::test
