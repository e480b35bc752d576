// The data file picker as the user meets it: typing names, asking for the
// listing, missing files per program, new files, Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/picker.h"
#include "common/screen.h"
#include "main/traits.h"
#include "tests/support/harness.h"
#include "utility/traits.h"

namespace relk {
namespace {

using test::Harness;

// A program with the colour set and its data files in the folder DATA.
struct PickerHarness : Harness {
  explicit PickerHarness(ProgramTraits traits) : Harness(std::move(traits)) {
    SystemRecord r = test::SampleSystemRecord();
    // The Fg checks below expect the colour numbers that go with this setting.
    r.DISPLAY = "C";
    r.DATAPATH = "DATA\\";
    UseSettings(r);
    // Without this folder a listing would show only its heading and a new file could not be made,
    // as the tests with NOSUCH show.
    std::filesystem::create_directories(dir.Path() / "DATA");
  }
  // The content is filler: the picker's record count follows from the length of the file.
  void File(const std::string& name, size_t length) {
    dir.Write("DATA/" + name, std::string(length, 'x'));
  }
};

// The blank at the end belongs to the prompt, so the comparisons over its whole size cover the gap
// before the answer too.
const std::string kTrnPrompt = "Name of Transaction Data File (ENTER for Directory): ";
const int kAnswerCol = static_cast<int>(kTrnPrompt.size()) + 5;

// Cleaning drops blanks, cuts the name at the point, puts it in capitals and adds the extension of
// the request. The count is the file length over the record length, rounded with halves to even:
// 1229 bytes at 117 a record are 10.5043, so 11, while at 184 a record 2116 bytes are 11.5, so 12,
// and 1932 are 10.5, so 10.
TEST(Picker, TypedNamesAreCleanedAndCounted) {
  struct Case {
    std::string typed;
    std::string onDisk;
    size_t length;
    PickRequest request;
    std::string fullName;
    int count;
  } cases[] = {
      {"trans.dat", "TRANS.TRN", 1229, picks::TransactionReport(), "DATA\\TRANS.TRN", 11},
      {"JAN 90", "JAN90.TRN", 1170, picks::TransactionReport(), "DATA\\JAN90.TRN", 10},
      {"  jan 90 .x y", "JAN90.TRN", 58, picks::TransactionReport(), "DATA\\JAN90.TRN", 0},
      {"bill", "bill.bsm", 2116, picks::BillingSummary(), "DATA\\BILL.BSM", 12},
      {"BILL", "BILL.BSM", 1932, picks::BillingSummary(), "DATA\\BILL.BSM", 10},
      {"DEC89", "DEC89.REG", 130, picks::BillingRegister(), "DATA\\DEC89.REG", 2},
  };
  for (const Case& c : cases) {
    PickerHarness h(RelkTraits());
    // The name on disk may differ in case: bill.bsm is found, yet reported as BILL.BSM.
    h.File(c.onDisk, c.length);
    h.terminal.Type(c.typed);
    h.terminal.Press(keys::kEnter);
    auto r = PickDataFile(h.ctx, c.request);
    ASSERT_TRUE(r.has_value()) << c.typed << "\n" << h.Dump();
    EXPECT_EQ(r->fullName, c.fullName);
    EXPECT_EQ(r->count, c.count) << c.typed;
    EXPECT_FALSE(h.ctx.escape);
    // The prompt starts in column 5, so the answer follows at 5 plus its length.
    int col = static_cast<int>(c.request.prompt.size()) + 5;
    std::string shown = c.fullName.substr(5, c.fullName.find('.') - 5);
    EXPECT_EQ(h.At(7, col, 8), PadTo(shown, 8)) << h.Dump();
    EXPECT_EQ(h.Fg(7, col), 15);  // the cleaned name in the text colour
    EXPECT_EQ(h.At(7, 5, static_cast<int>(c.request.prompt.size())), c.request.prompt);
    EXPECT_EQ(h.At(24, 34, 11), "ESC to EXIT");
    EXPECT_EQ(h.terminal.Bells(), 0);
    EXPECT_EQ(h.dir.Read("DATA/" + c.onDisk).size(), c.length);  // unchanged
  }
}

TEST(Picker, NothingLeftOfTheNameAsksAgain) {
  // The cut at the first point leaves nothing of ..\..\X, so it counts as an empty name and not as
  // a path.
  for (std::string typed : {"   ", ".TRN", " . ", "..\\..\\X"}) {
    PickerHarness h(RelkTraits());
    h.File("TRANS.TRN", 117);
    h.terminal.Type(typed + "\r");
    // The prompt comes back after the empty name, so the script needs Escape to end the call.
    h.terminal.Press(keys::kEscape);
    EXPECT_FALSE(PickDataFile(h.ctx, picks::TransactionReport()).has_value()) << typed;
    EXPECT_TRUE(h.ctx.escape);
    EXPECT_TRUE(h.terminal.ScriptDone());
    EXPECT_EQ(h.terminal.Bells(), 0) << typed;  // no message, just the prompt again
    EXPECT_EQ(h.At(7, 5, static_cast<int>(kTrnPrompt.size())), kTrnPrompt);
  }
}

TEST(Picker, MissingFileMessagePerProgram) {
  struct Case {
    ProgramTraits traits;
    PickRequest request;
    std::string message;
  } cases[] = {
      {RelkTraits(), picks::TransactionReport(), "File For Report Not Found!  Key to CONTINUE ..."},
      {RelkTraits(), picks::BillingRegister(), "File For Report Not Found!  Key to CONTINUE ..."},
      {UtilityTraits(), picks::MergeSource(), "File Not Found!  Key to CONTINUE ..."},
      {UtilityTraits(), picks::LabelFile(), "File Not Found!  Key to CONTINUE ..."},
      {UtilityTraits(), picks::ExportTransactions(), "File Not Found!  Key to CONTINUE ..."},
  };
  for (const Case& c : cases) {
    PickerHarness h(c.traits);
    // No file NONE exists in the data folder, and these requests do not allow a new one.
    h.terminal.Type("NONE\r");
    // The message waits for a key; the script ends there.
    EXPECT_THROW(PickDataFile(h.ctx, c.request), ScriptExhausted);
    // The message starts in column 15 whatever its length; it is not centred.
    EXPECT_EQ(h.At(7, 15, static_cast<int>(c.message.size())), c.message) << h.Dump();
    EXPECT_EQ(TrimBlanks(h.Row(7)), c.message);  // the screen was cleared
    EXPECT_EQ(TrimBlanks(h.Row(24)), "");
    EXPECT_EQ(h.terminal.Bells(), 1);
    EXPECT_FALSE(h.dir.Has("DATA/NONE." + c.request.extension));  // nothing created

    // A key starts the picker again from a cleared screen.
    PickerHarness again(c.traits);
    // The first harness stopped at the message with its script used up. This one has a key to
    // answer it and runs out at the new prompt instead.
    again.terminal.Type("NONE\r");
    again.terminal.Press("x");
    EXPECT_THROW(PickDataFile(again.ctx, c.request), ScriptExhausted);
    EXPECT_EQ(again.At(7, 5, static_cast<int>(c.request.prompt.size())), c.request.prompt);
    // Row counts from 0 where At counts from 1, so this index is the first column after the prompt
    // and an answer of eight. Blank from there on means that nothing of the message is left.
    EXPECT_EQ(TrimBlanks(again.Row(7).substr(c.request.prompt.size() + 12)), "");
  }
}

// The receivables and customer programs refuse a name with a row-1 notice
// over the picker's screen; the key after it draws the picker again from a
// cleared screen, the name field empty with its width.
TEST(Picker, AProgramOfRowOneNoticesRefusesWithANotice) {
  ProgramTraits traits = UtilityTraits();
  traits.pickerRefusesWithNotice = true;
  const PickRequest request = picks::MergeSource();
  const std::string message = "File Not Found!  Key to CONTINUE ...";
  const int col = static_cast<int>(request.prompt.size()) + 5;
  PickerHarness h(traits);
  h.terminal.Type("none\r");
  EXPECT_THROW(PickDataFile(h.ctx, request), ScriptExhausted);
  EXPECT_EQ(h.At(1, CentreColumn(message), static_cast<int>(message.size())), message) << h.Dump();
  // Under the notice the screen stands as it was: the prompt, the name.
  EXPECT_EQ(h.At(7, 5, static_cast<int>(request.prompt.size())), request.prompt);
  EXPECT_EQ(h.At(7, col, 8), "NONE    ");
  EXPECT_EQ(h.terminal.Bells(), 1);

  PickerHarness again(traits);
  again.terminal.Type("NONE\r");
  again.terminal.Press("x");
  EXPECT_THROW(PickDataFile(again.ctx, request), ScriptExhausted);
  EXPECT_EQ(TrimBlanks(again.Row(1)), "") << again.Dump();
  EXPECT_EQ(again.At(7, col, 8), std::string(8, static_cast<char>(176)));
  for (int row : {2, 9, 11}) EXPECT_EQ(TrimBlanks(again.Row(row)), "") << row;

  // A reason, when there is one, stands on row 2 while the notice waits.
  PickerHarness reason(traits);
  std::filesystem::create_directories(reason.dir.Path() / "DATA" / "X.TRN");
  reason.terminal.Type("X\r");
  EXPECT_THROW(PickDataFile(reason.ctx, request), ScriptExhausted);
  EXPECT_EQ(TrimBlanks(reason.Row(1)), "File Cannot Be Opened!  Key to CONTINUE ...");
  EXPECT_EQ(TrimBlanks(reason.Row(2)), "DATA\\X.TRN is not a regular file");
}

TEST(Picker, ListingFourToARowInNameOrder) {
  PickerHarness h(RelkTraits());
  // The names are written out of order, and the small c must come between B and D, shown as C. A
  // plain byte order would put it last.
  for (std::string n : {"I", "B", "c", "D", "E", "F", "G", "H", "ALONGNAM"})
    h.File(n + ".TRN", 117);
  // Another extension, so it must not appear among the .TRN names.
  h.File("OTHER.REG", 60);
  h.File("TOOLONGNAME.TRN", 117);  // cannot be typed at the prompt: not listed
  h.dir.Write("ROOT.TRN", "");     // not in the data folder
  // Enter with nothing typed asks for the listing; Escape then leaves the prompt that follows it.
  h.terminal.Press(keys::kEnter);
  h.terminal.Press(keys::kEscape);
  EXPECT_FALSE(PickDataFile(h.ctx, picks::TransactionReport()).has_value());

  const std::string heading = "DIRECTORY OF TRANSACTION DATA FILES";
  EXPECT_EQ(h.At(9, CentreColumn(heading), static_cast<int>(heading.size())), heading);
  EXPECT_EQ(h.Fg(9, CentreColumn(heading)), 12);  // box colour
  const char* expected[3][4] = {{"ALONGNAM", "B       ", "C       ", "D       "},
                                {"E       ", "F       ", "G       ", "H       "},
                                {"I       ", nullptr, nullptr, nullptr}};
  const int cols[4] = {12, 28, 44, 60};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      // Cells without a name are skipped here; the checks of whole rows 13 and 14 below find
      // anything stray in them.
      if (expected[r][c]) {
        EXPECT_EQ(h.At(11 + r, cols[c], 8), expected[r][c]) << h.Dump();
        EXPECT_EQ(h.Fg(11 + r, cols[c]), 11);  // placeholder colour
      }
    }
  EXPECT_EQ(TrimBlanks(h.Row(13)), "I");
  EXPECT_EQ(TrimBlanks(h.Row(14)), "");
  // The prompt stands above the listing again, waiting for a name.
  EXPECT_EQ(h.At(7, 5, static_cast<int>(kTrnPrompt.size())), kTrnPrompt);
  EXPECT_EQ(h.At(24, 34, 11), "ESC to EXIT");
  // The listing must leave no DIRFILE behind in either folder.
  EXPECT_FALSE(h.dir.Has("DIRFILE"));
  EXPECT_FALSE(h.dir.Has("DATA/DIRFILE"));
}

// A listing longer than rows 11 to 23 goes page by page: "-- more --" on
// row 25, any key for the next page in the same place, and the prompt under
// the last page. Every name is shown once, none under "ESC to EXIT".
TEST(Picker, LongListingGoesPageByPage) {
  // Rows 11 to 23 with four names each make 52 to a page. So 52 files need no pause, 53 put one
  // name on a second page, 104 fill two pages without an empty third, and 130 leave 26 for the
  // last.
  struct Case {
    int files;
    int pages;
  } cases[] = {{52, 1}, {53, 2}, {104, 2}, {130, 3}};
  // The zeros in front make name order agree with number order: without them T10 would sort before
  // T2.
  auto nameOf = [](int i) {
    std::string n = std::to_string(i + 1);
    return "T" + std::string(3 - n.size(), '0') + n;
  };
  const int cols[4] = {12, 28, 44, 60};
  for (const Case& c : cases) {
    // Each page gets its own run, as the screen can be read only once the call has ended: by the
    // used-up script at a pause, or by Escape at the prompt under the last page.
    for (int page = 0; page < c.pages; ++page) {
      const bool last = page == c.pages - 1;
      PickerHarness h(RelkTraits());
      for (int i = 0; i < c.files; ++i) h.File(nameOf(i) + ".TRN", 117);
      h.terminal.Press(keys::kEnter);
      // Alternating a letter with an arrow key shows that a special key turns the page too.
      for (int p = 0; p < page; ++p) h.terminal.Press(p % 2 ? keys::kDown : "x");
      if (last) {
        h.terminal.Press(keys::kEscape);
        EXPECT_FALSE(PickDataFile(h.ctx, picks::TransactionReport()).has_value());
        EXPECT_TRUE(h.terminal.ScriptDone());
      } else {
        // The pause waits for a key; the script ends there.
        EXPECT_THROW(PickDataFile(h.ctx, picks::TransactionReport()), ScriptExhausted);
      }
      const std::string where =
          std::to_string(c.files) + " files, page " + std::to_string(page + 1) + "\n" + h.Dump();
      EXPECT_EQ(TrimBlanks(h.Row(9)), "DIRECTORY OF TRANSACTION DATA FILES") << where;
      // With 53 files the second page starts at index 52 and count is min(52, 1) = 1.
      const int first = page * 52;
      const int count = std::min(52, c.files - first);
      // The loop covers all 52 cells, also those past the last name, so that names left over from
      // the page before would be found.
      for (int k = 0; k < 52; ++k) {
        // The last cell, k = 51, falls on row 23, column 60.
        const int row = 11 + k / 4, col = cols[k % 4];
        EXPECT_EQ(h.At(row, col, 8), k < count ? PadTo(nameOf(first + k), 8) : std::string(8, ' '))
            << where;
        if (k < count) {
          EXPECT_EQ(h.Fg(row, col), 11) << where;  // placeholder colour
        }
      }
      if (last) {
        EXPECT_EQ(h.At(7, 5, static_cast<int>(kTrnPrompt.size())), kTrnPrompt) << where;
        EXPECT_EQ(TrimBlanks(h.Row(24)), "ESC to EXIT") << where;
        EXPECT_EQ(TrimBlanks(h.Row(25)), "") << where;
      } else {
        EXPECT_EQ(TrimBlanks(h.Row(7)), "") << where;  // the prompt comes after the listing
        EXPECT_EQ(TrimBlanks(h.Row(24)), "") << where;
        EXPECT_EQ(h.Row(25), PadTo("-- more --", 80)) << where;
        EXPECT_EQ(h.Fg(25, 1), 14) << where;  // heading colour, as every pause line
      }
    }
  }
}

TEST(Picker, EscapeAtTheListingPauseStopsTheListing) {
  PickerHarness h(UtilityTraits());
  // The names run from F10 to F69, so the first page ends with F61 and F69 stands on the second.
  for (int i = 0; i < 60; ++i) h.File("F" + std::to_string(10 + i) + ".TRN", 117);
  h.terminal.Press(keys::kEnter);
  h.terminal.Press(keys::kEscape);  // at "-- more --": back to the prompt
  // F69 was not listed before the Escape, yet it can be picked: typing a name does not depend on
  // what the listing has shown.
  h.terminal.Type("f69\r");
  auto r = PickDataFile(h.ctx, picks::MergeSource());
  ASSERT_TRUE(r.has_value()) << h.Dump();
  EXPECT_EQ(r->fullName, "DATA\\F69.TRN");
  // Escape at the pause ends the listing alone. The flag that tells the program to leave stays
  // off, unlike after Escape at the prompt.
  EXPECT_FALSE(h.ctx.escape);
  EXPECT_EQ(h.At(23, 60, 8), "F61     ");  // the first page stays under the prompt
  EXPECT_EQ(TrimBlanks(h.Row(25)), "");
  EXPECT_EQ(TrimBlanks(h.Row(24)), "ESC to EXIT");
}

TEST(Picker, ListingThenNameIsPicked) {
  PickerHarness h(UtilityTraits());
  // Two records of 117 bytes, hence the count of 2 below.
  h.File("JAN90.TRN", 234);
  h.terminal.Press(keys::kEnter);
  h.terminal.Type("jan90\r");
  auto r = PickDataFile(h.ctx, picks::MergeSource());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->fullName, "DATA\\JAN90.TRN");
  EXPECT_EQ(r->count, 2);
  EXPECT_EQ(h.At(11, 12, 8), "JAN90   ");  // the listing stays under the prompt
}

TEST(Picker, EmptyListingAndMissingFolderShowOnlyTheHeading) {
  PickerHarness h(UtilityTraits());
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "NOSUCH\\";
  // These settings replace those of the constructor. The folder NOSUCH is not made, and listing it
  // must give an empty page, not an error.
  h.UseSettings(r);
  h.terminal.Press(keys::kEnter);
  h.terminal.Press(keys::kEscape);
  EXPECT_FALSE(PickDataFile(h.ctx, picks::LabelFile()).has_value());
  EXPECT_EQ(TrimBlanks(h.Row(9)), "DIRECTORY OF MAILING LABEL FILES");
  for (int row = 10; row <= 23; ++row) EXPECT_EQ(TrimBlanks(h.Row(row)), "") << row;
}

// A destination may be new, so a missing name brings no message and no bell. The file is made
// during the pick itself, under the cleaned name, and has 0 records.
TEST(Picker, NewMergeDestinationIsCreatedEmpty) {
  PickerHarness h(UtilityTraits());
  h.terminal.Type("new file\r");
  auto r = PickDataFile(h.ctx, picks::MergeDestination());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->fullName, "DATA\\NEWFILE.TRN");
  EXPECT_EQ(r->count, 0);
  EXPECT_TRUE(h.dir.Has("DATA/NEWFILE.TRN"));
  EXPECT_EQ(h.dir.Read("DATA/NEWFILE.TRN"), "");
  EXPECT_EQ(h.terminal.Bells(), 0);
}

TEST(Picker, NamesThatLeaveTheDataFolderAreRefused) {
  // Even where a new file may be made, a path is not a file name.
  PickerHarness h(UtilityTraits());
  // There is no point in this path to cut it short, as there is in ..\..\X, so the backslashes
  // reach the check of the name.
  h.terminal.Type("\\TMP\\X\r");
  EXPECT_THROW(PickDataFile(h.ctx, picks::MergeDestination()), ScriptExhausted);
  EXPECT_EQ(h.At(7, 15, 36), "File Not Found!  Key to CONTINUE ...");
  EXPECT_FALSE(h.dir.Has("DATA/TMP"));
}

TEST(Picker, UnusableFilesAreReportedAndAskedAgain) {
  PickerHarness h(RelkTraits());
  h.File("BIG.TRN", 0);
  // One record over the limit of 32767. Resizing an empty file gives the 3,833,856 bytes without
  // building a string of that size.
  std::filesystem::resize_file(h.dir.Path() / "DATA/BIG.TRN", 32768ull * 117);
  h.terminal.Type("BIG\r");
  // The x answers the message and Escape leaves the prompt that comes back. A single bell shows
  // that the message came once.
  h.terminal.Press("x");
  h.terminal.Press(keys::kEscape);
  EXPECT_FALSE(PickDataFile(h.ctx, picks::TransactionReport()).has_value());
  EXPECT_EQ(h.terminal.Bells(), 1);

  // The same file again, but with no key for the message, so that the call ends there and its text
  // can be read from the screen.
  PickerHarness shown(RelkTraits());
  shown.File("BIG.TRN", 0);
  std::filesystem::resize_file(shown.dir.Path() / "DATA/BIG.TRN", 32768ull * 117);
  shown.terminal.Type("BIG\r");
  EXPECT_THROW(PickDataFile(shown.ctx, picks::TransactionReport()), ScriptExhausted);
  EXPECT_EQ(TrimBlanks(shown.Row(7)), "File Too Large (over 32767 records)!  Key to CONTINUE ...");

  // A folder where a new file cannot be made.
  PickerHarness none(UtilityTraits());
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "NOSUCH\\";
  // The name is acceptable and a new file is allowed, so what fails is making it in a folder that
  // does not exist. The message is therefore not the one for a missing file.
  none.UseSettings(r);
  none.terminal.Type("NEW\r");
  EXPECT_THROW(PickDataFile(none.ctx, picks::MergeDestination()), ScriptExhausted);
  EXPECT_EQ(TrimBlanks(none.Row(7)), "File Cannot Be Opened!  Key to CONTINUE ...");
}

// Escape drops the half-typed AB: the name is neither looked up nor reported missing, so no
// further key is needed and the script ends exactly here.
TEST(Picker, EscapeLeavesAtOnce) {
  PickerHarness h(RelkTraits());
  h.terminal.Type("AB");
  h.terminal.Press(keys::kEscape);
  EXPECT_FALSE(PickDataFile(h.ctx, picks::TransactionReport()).has_value());
  EXPECT_TRUE(h.ctx.escape);
  EXPECT_TRUE(h.terminal.ScriptDone());
  EXPECT_FALSE(h.dir.Has("DATA/AB.TRN"));
}

}  // namespace
}  // namespace relk
