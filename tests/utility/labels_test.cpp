/*
 * Checks the mailing labels from the customer file to the printed sheet, mostly by typing through
 * the utility menu and then looking at the screen, the label files and the printer's bytes. Making
 * and printing are separate: a selection and a range of IDs turn customers into a file of
 * four-line entries, and printing takes a label file by name and adds the two blank lines between
 * labels. LabelLines is first checked against written-out lines and afterwards supplies the
 * expected entries of other tests. The installation and the customers must be written before the
 * keys run. Tests with a printer or file system of their own build a Context and expect
 * ScriptExhausted as the normal stop.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/customer_file.h"
#include "common/screen.h"
#include "tests/support/watching_printer.h"
#include "tests/utility/start_support.h"
#include "utility/labels.h"
#include "utility/traits.h"

namespace relk {
namespace {

using test::Utility;

// A std::string, so that key scripts can be joined to it with +.
const std::string kEsc(keys::kEscape);
// The indent of a ZIP that has the last line to itself, which puts it in column 16.
const std::string kBlanks15(15, ' ');

// The texts are padded to fixed widths, so the trimming of address, city, state and ZIP is put to
// work by ordinary customers as well. By default a customer is active and owes nothing.
CustomerRecord Customer(std::string id, std::string name, std::string addr1, std::string addr2,
                        std::string city, std::string state, std::string zip,
                        std::string active = "A", double pastDue = 0) {
  CustomerRecord c;
  c.TID = PadTo(id, 12);
  c.NAME = PadTo(name, 30);
  c.ADDR1 = PadTo(addr1, 27);
  c.ADDR2 = PadTo(addr2, 27);
  c.CITY = PadTo(city, 25);
  c.STATE = PadTo(state, 15);
  c.ZIP = PadTo(zip, 10);
  c.ACTIVE = active;
  c.PASTDUE = pastDue;
  return c;
}

// The name is made from the ID, so entries of different customers can be told apart in a label
// file.
CustomerRecord Simple(std::string id, std::string active = "A", double pastDue = 0) {
  return Customer(id, "Name " + id, "1 Road", "", "Town", "ST", "12345", active, pastDue);
}

// The form of one label in a file: four lines, each with its line end. An empty third line is
// written too, so the entries stay four lines long and printing can count them off.
std::string Entry(const std::array<std::string, 4>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// RELKUTL3 with a system file whose data path is DATA\ and a customer file.
struct Labels : Utility {
  // Customers go into the file in the order given, without sorting, so the tests list them in ID
  // order.
  explicit Labels(const std::vector<CustomerRecord>& customers, std::string idTitle = "CUSTOMER") {
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = "DATA\\";
    r.IDTITLE = idTitle;
    WriteSystemFile(r);
    std::string bytes;
    for (const CustomerRecord& c : customers) bytes += EncodeCustomer(c);
    dir.Write("DATA/CUSTOMER.MAS", bytes);
  }
  // The missing-file case: the other constructor writes an empty customer file, and this one
  // removes it. A test that wants the file present but empty must pass an empty vector explicitly.
  Labels() : Labels(std::vector<CustomerRecord>{}) {
    std::filesystem::remove(dir.Path() / "DATA/CUSTOMER.MAS");
  }

  // Option 2 of the utility menu, then the keys; stops where they run out.
  void Keys(const std::string& keys) {
    // The script starts at the utility menu, so tests that follow a second path through the menus
    // usually make a fresh Labels for it.
    terminal.Type("2\r" + keys);
    RunToPrompt();
  }
  // Makes a label file: the selection and the two range answers.
  void Make(const std::string& option, const std::string& start = "\r",
            const std::string& end = "\r") {
    // Make("2") types 2, 2, 2 and two bare Enters: mailing labels, make a file, active customers,
    // and the offered start and end of the range.
    Keys("2\r" + option + "\r" + start + end);
    // Being back at the menu shows that the run did not stop at an error message or at a further
    // prompt.
    EXPECT_EQ(At(7, CentreColumn("MAILING LABEL MENU"), 18), "MAILING LABEL MENU") << Dump();
  }
  std::string File(const std::string& name) const { return dir.Read("DATA/" + name); }
  bool HasFile(const std::string& name) const { return dir.Has("DATA/" + name); }
};

TEST(MailingLabels, WorkedExampleByteForByte) {
  // The name keeps its 30 columns, 11 + 19 blanks. The address lines have 10 + 7 = 17 characters
  // and share a line, which leaves the ZIP a line of its own behind 15 blanks.
  Labels h({Customer("ACME", "ACME SUPPLY", "12 MAIN ST", "SUITE 4", "AKRON", "OH", "44308")});
  h.Make("1");
  EXPECT_EQ(h.File("CUSTOMER.LBL"), "ACME SUPPLY" + std::string(19, ' ') +
                                        "\r\n12 MAIN ST, SUITE 4\r\nAKRON, OH\r\n" + kBlanks15 +
                                        "44308\r\n");
}

TEST(MailingLabels, EntryLinesJoinCloseGapsAndPlaceTheZip) {
  struct Case {
    const char* what;
    CustomerRecord c;
    std::array<std::string, 4> lines;
  };
  const std::string name = PadTo("ACME", 30);
  // Address lines are joined while their trimmed lengths add up to less than 30. 14 + 15 = 29
  // gives one line, 31 long with its comma and blank; 15 + 15 = 30 gives two. Two lines push the
  // city down to the ZIP's line, where it is right-aligned in 15 columns: 6 blanks and the 9
  // characters of AKRON, OH, then two blanks and the ZIP. The 20 characters of CUYAHOGA FALLS,
  // OHIO exceed 15 and start at the left edge.
  const Case cases[] = {
      {"no address lines",
       Customer("A", "ACME", "", "", "AKRON", "OH", "44308"),
       {name, "AKRON, OH", "", kBlanks15 + "44308"}},
      {"only the second address line",
       Customer("A", "ACME", "", "PO BOX 9", "AKRON", "OH", "1"),
       {name, "PO BOX 9", "AKRON, OH", kBlanks15 + "1"}},
      {"lines adding up to 29 are joined",
       Customer("A", "ACME", std::string(14, 'a'), std::string(15, 'b'), "AKRON", "OH", "1"),
       {name, std::string(14, 'a') + ", " + std::string(15, 'b'), "AKRON, OH", kBlanks15 + "1"}},
      {"lines adding up to 30 stay apart, ZIP on the city line",
       Customer("A", "ACME", std::string(15, 'a'), std::string(15, 'b'), "AKRON", "OH", "44308"),
       {name, std::string(15, 'a'), std::string(15, 'b'), "      AKRON, OH  44308"}},
      {"a long city line is not padded",
       Customer("A", "ACME", std::string(20, 'a'), std::string(20, 'b'), "CUYAHOGA FALLS", "OHIO",
                " 44221 "),
       {name, std::string(20, 'a'), std::string(20, 'b'), "CUYAHOGA FALLS, OHIO  44221"}},
      {"neither city nor state",
       Customer("A", "ACME", "1 ROAD", "", "", "", "9"),
       {name, "1 ROAD", ", ", kBlanks15 + "9"}},  // only the last line is trimmed
      {"neither city nor state on the ZIP line",
       Customer("A", "ACME", std::string(27, 'a'), std::string(3, 'b'), "", "", "9"),
       {name, std::string(27, 'a'), "bbb", std::string(14, ' ') + ",  9"}},
      {"blanks trimmed, the name kept as stored",
       Customer("A", "  ACME", "  1 ROAD ", "", " AKRON ", " OH ", " 44308 "),
       {PadTo("  ACME", 30), "1 ROAD", "AKRON, OH", kBlanks15 + "44308"}},
  };
  for (const Case& c : cases) {
    // The function is called directly, so a failure here concerns the layout of an entry and not
    // the menus or the file.
    EXPECT_EQ(LabelLines(c.c), c.lines) << c.what;
  }
}

TEST(MailingLabels, TheFourSelectionsAndTheirFiles) {
  const std::vector<CustomerRecord> all = {
      Simple("C1", "A", 0),     // active
      Simple("C2", "I", 12.5),  // inactive, past due
      Simple("C3", "X", 0),     // neither active nor inactive
      Simple("C4", "A", -5),    // active, in credit
      Simple("C5", "X", 0.01),  // past due
  };
  struct Case {
    std::string option;
    std::string file;
    std::vector<int> selected;  // indexes into all
  };
  // The selections overlap. C2 is both inactive and past due and appears under 3 and 4, while C3
  // appears under 1 alone. Past due means an amount above zero: the 0.01 of C5 counts, the -5 of
  // C4 does not. The active flag plays no part in that choice.
  const Case cases[] = {
      {"1", "CUSTOMER.LBL", {0, 1, 2, 3, 4}},
      {"2", "ACTIVE.LBL", {0, 3}},
      {"3", "INACTIVE.LBL", {1}},
      {"4", "PAST-DUE.LBL", {1, 4}},
  };
  for (const Case& c : cases) {
    // A new installation for each case, so a file left by one selection cannot pass for that of
    // another.
    Labels h(all);
    h.Make(c.option);
    std::string expected;
    for (int i : c.selected) expected += Entry(LabelLines(all[static_cast<size_t>(i)]));
    EXPECT_EQ(h.File(c.file), expected) << c.file;
  }
  // The ID title names the file of all customers.
  Labels client(all, "client");
  // The title is given in small letters and the file name comes out in capitals.
  client.Make("1");
  EXPECT_TRUE(client.HasFile("CLIENT.LBL"));
}

TEST(MailingLabels, NobodySelectedLeavesNoFile) {
  Labels h({Simple("C1", "A", 0)});
  // The old file has the shape of a valid label, so it could be printed by mistake if a selection
  // that finds nobody left it in place.
  h.dir.Write("DATA/PAST-DUE.LBL", "old\r\nold\r\nold\r\nold\r\n");
  h.dir.Write("DATA/ACTIVE.LBL", "kept\r\n");
  h.Make("4");
  EXPECT_FALSE(h.HasFile("PAST-DUE.LBL"));
  EXPECT_EQ(h.File("ACTIVE.LBL"), "kept\r\n");  // another selection's file stays
}

TEST(MailingLabels, MakingAgainReplacesTheOldFile) {
  Labels h({Simple("C1"), Simple("C2")});
  // The old file is far longer than the two new entries of 72 bytes each, so bytes left over from
  // it would show up in the comparison.
  h.dir.Write("DATA/CUSTOMER.LBL", std::string(5000, 'z'));
  h.Make("1");
  EXPECT_EQ(h.File("CUSTOMER.LBL"),
            Entry(LabelLines(Simple("C1"))) + Entry(LabelLines(Simple("C2"))));
}

TEST(MailingLabels, TheRangeCanOnlyNarrow) {
  // The gaps of 100 leave room for a bound that is no customer's ID, such as B150.
  const std::vector<CustomerRecord> all = {Simple("B100"), Simple("B200"), Simple("B300"),
                                           Simple("B400")};
  struct Case {
    const char* what;
    std::string start;
    std::string end;
    std::vector<int> selected;
  };
  // Sent at the start prompt, this key removes the ID offered there, so that Enter gives an empty
  // answer.
  const std::string clear(keys::kBackspace);
  // The range includes both ends: b150 to b300 takes B200 and B300, and an end of B100 still takes
  // B100. Bounds outside the file change nothing, since A sorts before B100 and ZZZ after B400. A
  // start above the end is not swapped; it selects nobody.
  const Case cases[] = {
      {"defaults", "\r", "\r", {0, 1, 2, 3}},
      {"below the lowest and above the highest", "A\r", "ZZZ\r", {0, 1, 2, 3}},
      {"a middle range, typed in small letters", "b150\r", "b300\r", {1, 2}},
      {"start above end", "B300\r", "B200\r", {}},
      {"an empty start means the lowest", clear + "\r", "B100\r", {0}},
  };
  for (const Case& c : cases) {
    Labels h(all);
    h.Make("1", c.start, c.end);
    std::string expected;
    for (int i : c.selected) expected += Entry(LabelLines(all[static_cast<size_t>(i)]));
    // An empty range counts as nobody selected, and then no file may exist, not even an empty one.
    if (c.selected.empty()) {
      EXPECT_FALSE(h.HasFile("CUSTOMER.LBL")) << c.what;
    } else {
      EXPECT_EQ(h.File("CUSTOMER.LBL"), expected) << c.what;
    }
  }
}

TEST(MailingLabels, IdsAreComparedWithoutBlanks) {
  // Stored in order of their keys AB1, AB12, AC.
  const std::vector<CustomerRecord> all = {Simple("AB1"), Simple("AB 12"), Simple("A C")};
  // Compared as stored, AB 12 would sort before AB1, because a blank is lower than a digit. With
  // the offered bounds all three must still be found.
  Labels h(all);
  h.Make("1");
  EXPECT_EQ(h.File("CUSTOMER.LBL"),
            Entry(LabelLines(all[0])) + Entry(LabelLines(all[1])) + Entry(LabelLines(all[2])));
  Labels typed(all);
  // The typed bounds lose their blanks too: AB12 to AC leaves out AB1. With blanks kept, A C would
  // sort below AB 12 and the range would be empty.
  typed.Make("1", "ab 12\r", "a c\r");
  EXPECT_EQ(typed.File("CUSTOMER.LBL"), Entry(LabelLines(all[1])) + Entry(LabelLines(all[2])));
}

TEST(MailingLabels, RangeScreen) {
  Labels h({Simple("B100"), Simple("B400")});
  // The start is answered and the keys run out at the end prompt, so both prompts are on the
  // screen together.
  h.Keys("2\r1\rb2\r");
  EXPECT_EQ(h.At(7, 10, 19), "Starting Customer: ") << h.Dump();
  // Thirteen cells are read, one more than the 12 of an ID, so a leftover character just behind
  // the field would be noticed.
  EXPECT_EQ(h.At(7, 29, 13), "B2           ");  // shown again in capitals
  EXPECT_EQ(h.Fg(7, 29), 15);
  EXPECT_EQ(h.At(8, 10, 17), "Ending Customer: ");
  EXPECT_EQ(h.At(8, 27, 12), PadTo("B400", 12));  // the highest ID offered
  EXPECT_EQ(h.Bg(8, 27), 3);
  // The cursor waits on the first character of the offered ID, ready for it to be typed over.
  EXPECT_EQ(h.con.Row(), 8);
  EXPECT_EQ(h.con.Col(), 27);
}

TEST(MailingLabels, EscapeAtARangePromptGoesBackToTheSelection) {
  Labels h({Simple("B100")});
  h.Keys("2\r1\r" + kEsc);
  EXPECT_EQ(h.At(7, CentreColumn("SELECT MAILING LABEL OPTION"), 27),
            "SELECT MAILING LABEL OPTION");
  Labels h2({Simple("B100")});
  // The additional Enter accepts the start, so this Escape falls on the end prompt. Both prompts
  // lead back to the selection, and no file has been made.
  h2.Keys("2\r1\r\r" + kEsc);
  EXPECT_EQ(h2.At(7, CentreColumn("SELECT MAILING LABEL OPTION"), 27),
            "SELECT MAILING LABEL OPTION");
  EXPECT_FALSE(h2.HasFile("CUSTOMER.LBL"));
}

TEST(MailingLabels, EmptyCustomerFileWritesNothing) {
  // The customer file is there but has no records, which is treated like a selection that finds
  // nobody: the old label file goes.
  Labels h(std::vector<CustomerRecord>{});
  h.dir.Write("DATA/CUSTOMER.LBL", "old\r\n");
  h.Make("1");
  EXPECT_FALSE(h.HasFile("CUSTOMER.LBL"));
}

TEST(MailingLabels, MissingCustomerFileGoesBackToTheUtilityMenu) {
  Labels h;
  h.dir.Write("DATA/ACTIVE.LBL", "old\r\n");
  // The message comes right after the selection, before a range is asked for, since there are no
  // IDs to offer.
  h.Keys("2\r2\r");
  const std::string message = "No customer file found ... key to CONTINUE ";
  EXPECT_EQ(h.At(7, CentreColumn(message), static_cast<int>(message.size())), message) << h.Dump();
  // A second installation repeats the path with a key for the message. In contrast to an empty
  // customer file, a missing one leaves the old label file alone.
  Labels after;
  after.dir.Write("DATA/ACTIVE.LBL", "old\r\n");
  after.Keys("2\r2\rx");
  EXPECT_EQ(after.At(8, 34, 12), "UTILITY MENU") << after.Dump();
  EXPECT_EQ(after.File("ACTIVE.LBL"), "old\r\n");
}

TEST(MailingLabels, MenusAndTheirAnswers) {
  Labels menu({Simple("C1")}, "client");
  // The 3 is refused and the menu stays, so its texts and the cursor are checked after a wrong
  // answer.
  menu.Keys("3\r");  // not an option: asked again
  EXPECT_EQ(menu.At(7, 31, 18), "MAILING LABEL MENU") << menu.Dump();
  EXPECT_EQ(menu.At(10, 26, 24), "0 - Exit to Utility Menu");
  EXPECT_EQ(menu.At(11, 26, 24), "1 - Print Mailing Labels");
  EXPECT_EQ(menu.At(12, 26, 27), "2 - Make Mailing Label File");
  EXPECT_EQ(menu.At(15, 30, 9), "Command: ");
  EXPECT_EQ(menu.con.At(8, 24).ch, 220);
  EXPECT_EQ(menu.con.At(8, 54).ch, 220);
  EXPECT_EQ(menu.con.At(14, 24).ch, 223);
  EXPECT_EQ(menu.con.At(13, 54).ch, 222);
  EXPECT_EQ(menu.con.Row(), 15);
  EXPECT_EQ(menu.con.Col(), 39);

  Labels select({Simple("C1")}, "client");
  // The 5 lies just beyond the last option and is refused in the same way. The lower-case title in
  // the system file is shown as Clients.
  select.Keys("2\r5\r");
  EXPECT_EQ(select.At(7, 26, 27), "SELECT MAILING LABEL OPTION") << select.Dump();
  EXPECT_EQ(select.At(10, 28, 25), "0 - Exit To Previous Menu");
  EXPECT_EQ(select.At(11, 28, 15), "1 - All Clients");
  EXPECT_EQ(select.At(12, 28, 18), "2 - Active Clients");
  EXPECT_EQ(select.At(13, 28, 20), "3 - Inactive Clients");
  EXPECT_EQ(select.At(14, 28, 20), "4 - Past Due Clients");
  EXPECT_EQ(select.At(17, 32, 22), "Option (ESC to EXIT): ");
  EXPECT_EQ(select.con.At(8, 26).ch, 220);
  EXPECT_EQ(select.con.At(16, 54).ch, 223);
  EXPECT_EQ(select.con.Row(), 17);
  EXPECT_EQ(select.con.Col(), 54);

  // 0 and Escape leave each menu for the one above.
  for (const std::string& leave : {std::string("0\r"), kEsc}) {
    Labels back({Simple("C1")});
    // The first answer leaves the selection for the mailing label menu, and the second leaves that
    // one for the utility menu.
    back.Keys("2\r" + leave + leave);
    EXPECT_EQ(back.At(8, 34, 12), "UTILITY MENU") << back.Dump();
  }
}

// Printing: the label file is picked by name.
TEST(MailingLabels, PrintsSixLinesALabel) {
  Labels h({Simple("C1")});
  // Eight lines make two labels. Printing works from the file's lines alone, so their contents
  // need not resemble customers.
  const std::string file = "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\n";
  h.dir.Write("DATA/MINE.LBL", file);
  // The keys choose printing, name the file without its extension, decline the test mask and
  // answer the align prompt with x.
  h.Keys("1\rmine\rn\rx");
  // Each group of four lines is followed by two empty ones, which makes the six lines from one
  // label to the next.
  EXPECT_EQ(h.printer.Bytes(), "A\r\nB\r\nC\r\nD\r\n\r\n\r\nE\r\nF\r\nG\r\nH\r\n\r\n\r\n");
  EXPECT_EQ(h.At(7, CentreColumn("MAILING LABEL MENU"), 18), "MAILING LABEL MENU");
}

// The progress message is on the terminal before the labels go to the
// printer, however long the printer takes.
TEST(MailingLabels, ProgressMessageIsShownBeforeThePrinterIsWritten) {
  Labels h({Simple("C1")});
  h.dir.Write("DATA/MINE.LBL", "A\r\nB\r\nC\r\nD\r\n");
  // The printer notes row 7 at its first write. The screen after the run would not do as evidence,
  // because the menu has replaced the message by then.
  test::WatchingPrinter printer(h.terminal);
  Context ctx(h.con, printer, h.fs, h.clock, h.launcher, UtilityTraits());
  // Keys would run the harness's own context, so the script is typed here in full, with the
  // leading 2 of the utility menu.
  h.terminal.Type("2\r1\rmine\rn\rx");
  EXPECT_THROW(RunUtility(ctx), ScriptExhausted);
  EXPECT_EQ(printer.Bytes(), "A\r\nB\r\nC\r\nD\r\n\r\n\r\n");
  const std::string progress = "Printing Mailing Labels ... Please Wait";
  // The row is compared from its first column, so the expected text gets the blanks before the
  // centred message.
  const std::string expected =
      std::string(static_cast<size_t>(CentreColumn(progress) - 1), ' ') + progress;
  // An assertion, because the next line reads the value, and there is none if nothing was ever
  // written.
  ASSERT_TRUE(printer.shownAtFirstWrite);
  EXPECT_EQ(printer.shownAtFirstWrite->substr(0, expected.size()), expected);
}

TEST(MailingLabels, APartialLastLabelPrintsTheLinesItHas) {
  Labels h({Simple("C1")});
  // The file ends two lines into its second label, and its last line is cut off without a line
  // end.
  h.dir.Write("DATA/ODD.LBL", "A\r\nB\r\nC\r\nD\r\nE\r\nF");  // no line end after F
  h.Keys("1\rodd\rn\rx");
  // F is given its line end, and four empty lines follow: two for the missing lines and two for
  // the gap. The paper still moves by six lines.
  EXPECT_EQ(h.printer.Bytes(), "A\r\nB\r\nC\r\nD\r\n\r\n\r\nE\r\nF\r\n\r\n\r\n\r\n\r\n");
}

TEST(MailingLabels, TestMasksUntilTheLabelsSitRight) {
  Labels h({Simple("C1")});
  h.dir.Write("DATA/MINE.LBL", "A\r\nB\r\nC\r\nD\r\n");
  h.Keys("1\rmine\ry\rx");  // one mask
  {
    const std::string q = "Do you want to print a test mask (Y or N): ";
    // After a mask the question returns with N as its default, so a plain Enter goes on to the
    // labels.
    EXPECT_EQ(h.At(7, CentreColumn(q), static_cast<int>(q.size())), q) << h.Dump();
    EXPECT_EQ(h.At(7, CentreColumn(q) + static_cast<int>(q.size()), 1), "N");
  }
  const std::string mask = std::string(30, 'X') + "\r\n";
  // A mask takes up the same six lines as a label, four of 30 X's and two empty ones, so printing
  // it keeps the sheet in step.
  const std::string maskPrint = mask + mask + mask + mask + "\r\n\r\n";
  EXPECT_EQ(h.printer.Bytes(), maskPrint);

  Labels full({Simple("C1")});
  full.dir.Write("DATA/MINE.LBL", "A\r\nB\r\nC\r\nD\r\n");
  full.Keys(
      "1\rmine\rq\ry\rx"
      "y\r" +
      std::string(keys::kDown) + "\rn\rx");
  // Two masks, one for each y, come before the labels, and the labels are printed once. The answer
  // q adds nothing to the paper.
  EXPECT_EQ(full.printer.Bytes(), maskPrint + maskPrint + "A\r\nB\r\nC\r\nD\r\n\r\n\r\n");
}

TEST(MailingLabels, AlignScreenAndItsEscape) {
  Labels h({Simple("C1")});
  h.dir.Write("DATA/MINE.LBL", "A\r\nB\r\nC\r\nD\r\n");
  h.Keys("1\rmine\rn\r");
  const std::string align = "Align labels and hit key when READY ... ";
  EXPECT_EQ(h.At(7, CentreColumn(align), static_cast<int>(align.size())), align) << h.Dump();
  // The cursor stands visible just behind the text, where the key is awaited.
  EXPECT_EQ(h.con.Col(), CentreColumn(align) + static_cast<int>(align.size()));
  EXPECT_TRUE(h.con.CursorVisible());

  // Escape there goes back to the file name; nothing is printed.
  Labels esc({Simple("C1")});
  esc.dir.Write("DATA/MINE.LBL", "A\r\nB\r\nC\r\nD\r\n");
  // The mask was asked for but not yet sent, so Escape at the align prompt must leave the printer
  // without a single byte.
  esc.Keys("1\rmine\ry\r" + kEsc);
  EXPECT_EQ(esc.At(7, 5, 42), "Name of Label File (ENTER for Directory): ") << esc.Dump();
  EXPECT_EQ(esc.printer.Bytes(), "");
  // Escape at the question goes back to the mailing label menu.
  Labels q({Simple("C1")});
  q.dir.Write("DATA/MINE.LBL", "A\r\n");
  // One step earlier, at the mask question, Escape leads to the mailing label menu and not to the
  // file name.
  q.Keys("1\rmine\r" + kEsc);
  EXPECT_EQ(q.At(7, 31, 18), "MAILING LABEL MENU") << q.Dump();
}

// A file system whose whole-file writes fail, as in a full or read-only
// data directory.
struct RefusingFiles : FileSystem {
  using FileSystem::FileSystem;
  // The failure is reported without touching the disk, so an old label file is still there to
  // compare.
  bool ReplaceWhole(std::string_view, std::string_view) override { return false; }
};

TEST(MailingLabels, AnUnwritableLabelFileIsReported) {
  Labels h({Simple("C1")});
  h.dir.Write("DATA/CUSTOMER.LBL", "old\r\n");
  RefusingFiles files(h.dir.Path());
  Context ctx(h.con, h.printer, files, h.clock, h.launcher, UtilityTraits());
  // The whole path from the utility menu: mailing labels, make a file, all customers and the two
  // offered bounds. The script ends at the error message, which waits for a key.
  h.terminal.Type("2\r2\r1\r\r\r");
  EXPECT_THROW(RunUtility(ctx), ScriptExhausted);
  const std::string message = "DATA\\CUSTOMER.LBL could not be written.  Key to CONTINUE ...";
  EXPECT_EQ(h.At(7, CentreColumn(message), static_cast<int>(message.size())), message) << h.Dump();
  EXPECT_EQ(h.File("CUSTOMER.LBL"), "old\r\n");
}

// A printer that takes nothing, as one switched off or a command that
// cannot be started.
struct DeadPrinter : Printer {
  // Both the bytes and the end of the run are refused, so the failure cannot be missed at either
  // point.
  bool Write(std::string_view) override { return false; }
  bool EndRun() override { return false; }
};

TEST(MailingLabels, ThePrintersReasonStandsUnderTheMessage) {
  // Adds a reason to the refusing printer, which gives none of its own; the plain one serves the
  // test of the message itself.
  struct Explaining : DeadPrinter {
    std::string FailureReason() const override { return "/dev/usb/lp0: Permission denied"; }
  };
  Labels h({Simple("C1")});
  h.dir.Write("DATA/MINE.LBL", "A\r\nB\r\nC\r\nD\r\n");
  Explaining printer;
  Context ctx(h.con, printer, h.fs, h.clock, h.launcher, UtilityTraits());
  h.terminal.Type("2\r1\rmine\rn\rx");
  EXPECT_THROW(RunUtility(ctx), ScriptExhausted);
  const std::string reason = "/dev/usb/lp0: Permission denied";
  // The reason is centred by its own length on row 8, directly below the general message on row 7.
  EXPECT_EQ(h.At(8, CentreColumn(reason), static_cast<int>(reason.size())), reason) << h.Dump();
}

TEST(MailingLabels, APrinterThatTakesNothingIsReported) {
  Labels h({Simple("C1")});
  h.dir.Write("DATA/MINE.LBL", "A\r\nB\r\nC\r\nD\r\n");
  DeadPrinter printer;
  Context ctx(h.con, printer, h.fs, h.clock, h.launcher, UtilityTraits());
  // The keys run out while the message waits for its key, so the refused print run is still
  // explained on the screen when the checks begin.
  h.terminal.Type("2\r1\rmine\rn\rx");
  EXPECT_THROW(RunUtility(ctx), ScriptExhausted);
  const std::string message = "The printer did not take all the lines.  Key to CONTINUE ...";
  EXPECT_EQ(h.At(7, CentreColumn(message), static_cast<int>(message.size())), message) << h.Dump();
}

}  // namespace
}  // namespace relk
