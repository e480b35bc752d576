/*
 * Follows the 386-byte settings record of RELK.SYS from raw bytes to the running program: decoding
 * and encoding, the values of a new file, the settings derived from a record, and loading and
 * saving through a Harness. One record built by hand serves several of the tests, and its widths
 * are what the offsets in the substr checks rest on. A load that cannot go on shows a message,
 * waits for a key and throws ProgramExit, so those tests queue the key before loading.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "catmaint/traits.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "tests/support/harness.h"
#include "utility/traits.h"

namespace relk {
namespace {

using test::Harness;

// A RELK.SYS laid out by hand: every field distinct, fields 21 and 26 odd.
std::string HandMadeSystemFile() {
  std::string b;
  // Appends to b through the reference capture, so the calls below must stay in storage order.
  // Like resize, it pads or cuts to the width.
  auto text = [&](std::string v, size_t w) {
    v.resize(w, ' ');
    b += v;
  };
  auto dbl = [&](double v) {
    char raw[8];
    std::memcpy(raw, &v, 8);
    b.append(raw, 8);
  };
  text("Harbor Supply Company", 30);
  text("100 Main Street", 29);
  text("Suite 4", 29);
  text("Springfield", 25);
  text("IL", 15);
  text("62701", 10);
  text("(217) 555-0100", 14);
  text("C:\\MY DATA\\", 20);
  text("C", 1);
  text("Y", 1);
  text("X", 1);
  dbl(1234);
  dbl(0.0625);
  text("B", 1);
  text("\x9c ", 2);
  text("Thank You", 30);
  text("%", 30);
  text("INVOICE", 12);
  text("Late 1", 30);
  text("Late 2", 30);
  dbl(-7.25);  // field 21: carried as stored
  dbl(0.1);
  dbl(15);
  text("customer", 8);
  text("cus", 3);
  text("\x01", 1);  // field 26: carried as stored
  // Put in the last 24 bytes so that the tests can tell whether saving blanks them or carries them
  // along.
  text("reserved junk", 24);
  return b;
}

TEST(SystemRecord, DecodeEncodeKeepsEveryFieldAndBlanksTheReservedArea) {
  std::string bytes = HandMadeSystemFile();
  ASSERT_EQ(bytes.size(), kSystemRecordLength);
  SystemRecord r = DecodeSystemRecord(bytes);
  EXPECT_EQ(r.COMPANY, PadTo("Harbor Supply Company", 30));
  EXPECT_DOUBLE_EQ(r.TAXRATE, 0.0625);
  EXPECT_DOUBLE_EQ(r.FIELD21, -7.25);
  std::string out = EncodeSystemRecord(r);
  // The fields end at byte 362. Everything before it must return unchanged, including the two odd
  // fields that have no use beyond being carried.
  std::string expected = bytes.substr(0, 362) + std::string(24, ' ');
  EXPECT_EQ(out, expected);
}

TEST(SystemRecord, NewFileValues) {
  std::string b = EncodeSystemRecord(SystemRecord::NewFile());
  ASSERT_EQ(b.size(), 386u);
  EXPECT_EQ(b.substr(0, 172), std::string(172, ' '));
  EXPECT_EQ(b.substr(172, 3), "MNC");
  EXPECT_EQ(b.substr(175, 16), std::string(16, '\0'));
  // Amounts in a new file are zero bytes and not blanks: two doubles here and three more at 326.
  // Blanks in those places would decode as meaningless numbers.
  EXPECT_EQ(b.substr(191, 3), "A$ ");
  EXPECT_EQ(b.substr(194, 30), PadTo("Thank You For Your Business", 30));
  EXPECT_EQ(b.substr(224, 30), PadTo("%", 30));
  EXPECT_EQ(b.substr(254, 12), PadTo("STATEMENT", 12));
  EXPECT_EQ(b.substr(266, 30), PadTo("Your Account Is Past Due", 30));
  EXPECT_EQ(b.substr(296, 30), PadTo("Please Give It Your Attention", 30));
  EXPECT_EQ(b.substr(326, 24), std::string(24, '\0'));
  EXPECT_EQ(b.substr(350, 12), "CUSTOMERCUS ");
  EXPECT_EQ(b.substr(362), std::string(24, ' '));
}

TEST(SystemSettings, DerivedFromTheRecord) {
  SystemSettings s = DeriveSettings(DecodeSystemRecord(HandMadeSystemFile()));
  EXPECT_EQ(s.companyName, "Harbor Supply Company");
  // The stored path has a blank in the middle, "C:\\MY DATA\\", and the prefix loses it along with
  // the padding. File names are then simply joined on, so the prefix must bring its own separator.
  EXPECT_EQ(s.dataPrefix, "C:\\MYDATA\\");
  EXPECT_EQ(s.idTitle, "CUSTOMER");
  EXPECT_EQ(s.idTitleCapitalised, "Customer");
  EXPECT_EQ(s.idTitleLower, "customer");
  EXPECT_EQ(s.idAbbrev, "CUS");
  EXPECT_EQ(s.dateFormat, 'B');
  EXPECT_FALSE(s.monochrome);
  EXPECT_EQ(s.DataFile("TRANS.CAT"), "C:\\MYDATA\\TRANS.CAT");
  SystemRecord blank;
  // A blank title leaves nothing to capitalise, so the derivation must cope with an empty text.
  EXPECT_EQ(DeriveSettings(blank).idTitleCapitalised, "");
  EXPECT_EQ(DeriveSettings(blank).dataPrefix, "");
}

TEST(LoadSystemFile, DisplayCodeChoosesTheColourSet) {
  struct Case {
    const char* code;
    bool mono;
  };
  // Only "M" selects the monochrome set; a blank or an unknown code falls to colour.
  const Case cases[] = {{"M", true}, {"C", false}, {" ", false}, {"X", false}};
  for (const Case& c : cases) {
    Harness h(CatMaintTraits());
    SystemRecord r = SystemRecord::NewFile();
    r.DISPLAY = c.code;
    h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
    LoadSystemFile(h.ctx);
    EXPECT_EQ(h.ctx.settings.monochrome, c.mono) << c.code;
    // The load has to set the screen colours too, not just the flag: the background is 0 for
    // monochrome and 9 otherwise.
    EXPECT_EQ(h.ctx.colours.background, c.mono ? 0 : 9) << c.code;
  }
}

TEST(LoadSystemFile, AcceptsAFileOfOneRecordOrLonger) {
  for (size_t length : {386u, 772u}) {
    Harness h(CatMaintTraits());
    std::string bytes = HandMadeSystemFile();
    // At 386 nothing changes; at 772 a second record's worth of Z follows, which the load has to
    // ignore.
    bytes.resize(length, 'Z');
    h.dir.Write("RELK.SYS", bytes);
    LoadSystemFile(h.ctx);
    EXPECT_EQ(h.ctx.settings.companyName, "Harbor Supply Company") << length;
  }
}

TEST(LoadSystemFile, MissingFileShowsMessageAAndEnds) {
  Harness h(CatMaintTraits());
  // The key has to be waiting before the load, which asks for one before it ends the program.
  h.terminal.Press("x");
  EXPECT_THROW(LoadSystemFile(h.ctx), ProgramExit);
  EXPECT_EQ(h.At(7, 20, 34), "A SYSTEM file has not been found!!");
  EXPECT_EQ(h.At(9, 20, 14), "a SYSTEM file.");
  EXPECT_EQ(h.At(11, 20, 19), "Key to CONTINUE ...");
  EXPECT_EQ(h.Fg(7, 20), 15);
  EXPECT_EQ(h.Bg(7, 20), 0);
  EXPECT_EQ(h.con.Border(), 0);
  // Loading reports the missing file and does not create one in its place.
  EXPECT_FALSE(h.dir.Has("RELK.SYS"));
}

TEST(LoadSystemFile, ShortFileShowsMessageBAndEnds) {
  Harness h(UtilityTraits());
  // One byte less than a record is enough for a different message from that of a missing file. The
  // file must keep its 385 bytes and not be padded to fit.
  h.dir.Write("RELK.SYS", HandMadeSystemFile().substr(0, 385));
  h.terminal.Press("x");
  EXPECT_THROW(LoadSystemFile(h.ctx), ProgramExit);
  EXPECT_EQ(h.At(7, 20, 38), "The  SYSTEM file found is for versions");
  EXPECT_EQ(h.At(10, 20, 37), "all your data files with CNVRELK.EXE ");
  EXPECT_EQ(h.At(13, 20, 27), "Hit any key to CONTINUE ...");
  EXPECT_EQ(h.dir.Read("RELK.SYS").size(), 385u);
}

TEST(SaveSystemFile, RoundTripCarriesFields21And26) {
  Harness h(UtilityTraits());
  h.dir.Write("RELK.SYS", HandMadeSystemFile());
  LoadSystemFile(h.ctx);
  // Saves the record kept by the load, with no edits. That record still holds fields 21 and 26, so
  // a save built from the derived settings alone would lose them.
  ASSERT_TRUE(SaveSystemFile(h.ctx, h.ctx.settings.record));
  std::string saved = h.dir.Read("RELK.SYS");
  EXPECT_EQ(saved, HandMadeSystemFile().substr(0, 362) + std::string(24, ' '));
}

// A file system whose whole-file rewrites fail, as on a full or read-only disk.
class FailingWrites : public FileSystem {
 public:
  using FileSystem::FileSystem;
  // Only the whole-file replacement fails; reading and the rest behave as in FileSystem. The save
  // must therefore go through this call for the test to see a failure.
  bool ReplaceWhole(std::string_view, std::string_view) override { return false; }
};

TEST(SaveSystemFile, AFailedSaveIsReportedAndKeepsTheOldFile) {
  Harness h(UtilityTraits());
  h.dir.Write("RELK.SYS", HandMadeSystemFile());
  // Works on the same folder as the harness, so h.dir can show that the old file is still complete
  // after the refused save.
  FailingWrites fs(h.dir.Path());
  Context ctx(h.con, h.printer, fs, h.clock, h.launcher, UtilityTraits());
  WriteResult r = SaveSystemFile(ctx, SystemRecord::NewFile());
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, WriteStatus::kFailed);
  EXPECT_EQ(h.dir.Read("RELK.SYS"), HandMadeSystemFile());
}

TEST(SaveSystemFile, WritesThroughATemporaryFileInTheSameFolder) {
  Harness h(UtilityTraits());
  ASSERT_TRUE(SaveSystemFile(h.ctx, SystemRecord::NewFile()));
  // Counts whatever is in the folder, so a leftover is found under any name.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(h.dir.Path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);  // no temporary file left behind
  EXPECT_EQ(h.dir.Read("RELK.SYS").size(), 386u);
}

}  // namespace
}  // namespace relk
