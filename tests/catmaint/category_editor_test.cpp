/*
 * Drives the category editor by keystrokes and checks what stands on the screen and what bytes end
 * up in TRANS.CAT. RunTo stops where the keys run out, so that a prompt or notice can be looked
 * at; RunToRelk goes on until the program has been left, so its keys must close each open prompt
 * and menu. Each run starts from its own fixture, which is why a flow is replayed from the
 * beginning to look at a later point. Tables of cases hold the keys, the expected notice and the
 * expected record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/catmaint/catmaint_fixture.h"

namespace relk {
namespace {

using test::Cat;
using test::CatFile;
using test::CatMaint;
using test::CustomerBytes;
using test::DefaultSummaryNames;
using test::kEnter;
using test::kEsc;
using test::Pad;
using test::SummaryFile;

const std::string kAdd = "2" + kEnter + "1" + kEnter;     // transaction menu, add
const std::string kChange = "2" + kEnter + "2" + kEnter;  // transaction menu, change
// From the transaction category menu back to RELK.
const std::string kLeave = kEsc + kEnter;

// An installation with the default summary categories.
struct Editor : CatMaint {
  // Summary numbers are checked against this file, so without it no category could be completed.
  Editor() { PutData("SUMMARY.CAT", SummaryFile(DefaultSummaryNames())); }
  // Joins the records end to end. An empty list gives a file of no bytes, which is a different
  // case from no file.
  void Customers(const std::vector<std::string>& records) {
    std::string s;
    for (const std::string& r : records) s += r;
    PutData("CUSTOMER.MAS", s);
  }
};

TEST(CategoryEditor, ScreenGeometry) {
  Editor h;
  h.RunTo(kAdd);  // at the title of category 1
  EXPECT_EQ(h.At(2, 28, 24), "ADD TRANSACTION CATEGORY");
  // Codes 220, 223, 221 and 222 are the lower, upper, left and right half blocks of the PC
  // character set; together they make the frame in rows 3 to 13, columns 18 to 61.
  EXPECT_EQ(h.con.At(3, 18).ch, 220);
  EXPECT_EQ(h.con.At(3, 61).ch, 220);
  EXPECT_EQ(h.con.At(13, 18).ch, 223);
  EXPECT_EQ(h.con.At(8, 18).ch, 221);
  EXPECT_EQ(h.con.At(8, 61).ch, 222);
  EXPECT_EQ(h.At(4, 32, 17), "Adding Category 1");
  struct Label {
    int row;
    std::string text;
  };
  const Label labels[] = {{5, "1. Title: "},
                          {6, "2. Charge Factor: "},
                          {7, "3. Taxable (Y or N): "},
                          {8, "4. Automatic Billing (Y or N): "},
                          {9, "5. Bill To: "},
                          {10, "   Billing Date (0-27): "},
                          {11, "6. Summary Category Number: "}};
  // Labels start in column 20, and a field follows directly on its label: "1. Title: " has 10
  // characters, so the title is typed from column 30.
  for (const Label& l : labels) {
    EXPECT_EQ(h.At(l.row, 20, static_cast<int>(l.text.size())), l.text);
    EXPECT_EQ(h.Fg(l.row, 20), 14);
  }
  EXPECT_EQ(h.At(16, 3, 27), std::string(27, '-'));
  EXPECT_EQ(h.At(16, 50, 28), std::string(28, '-'));
  EXPECT_EQ(h.Fg(16, 3), 12);
  EXPECT_EQ(h.At(16, 31, 18), "SUMMARY CATEGORIES");
  EXPECT_EQ(h.At(17, 11, 6), "INCOME");
  EXPECT_EQ(h.At(17, 37, 7), "CHARGES");
  EXPECT_EQ(h.At(17, 63, 7), "CHARGES");
  // The first column holds the six income categories; the other two hold seven each, so 13 and 20
  // both stand in row 24. The columns start 26 apart, at 3, 29 and 55.
  EXPECT_EQ(h.At(18, 3, 12), " 1. PAYMENTS");
  EXPECT_EQ(h.At(23, 3, 19), " 6. APPLIED CREDITS");
  EXPECT_EQ(h.At(18, 29, 4), " 7. ");
  EXPECT_EQ(h.At(24, 29, 4), "13. ");
  EXPECT_EQ(h.At(18, 55, 4), "14. ");
  EXPECT_EQ(h.At(24, 55, 4), "20. ");
  EXPECT_EQ(h.At(25, 1, 80), std::string(80, ' '));  // 21 to 23 are not listed
  // The title field: 30 free positions, cursor on the first.
  EXPECT_EQ(h.At(5, 30, 30), std::string(30, static_cast<char>(176)));
  EXPECT_EQ(h.con.Row(), 5);
  EXPECT_EQ(h.con.Col(), 30);
}

TEST(CategoryEditor, AddingToMissingFileWritesRecordsOneAndTwo) {
  Editor h;
  // One pass through the prompts: title, factor left at its default, taxable, automatic billing
  // left at its default, summary number. With no automatic billing, the bill-to and the billing
  // day are not asked.
  const std::string first = "CONSULTING" + kEnter + kEnter + "y" + kEnter + kEnter + "2" + kEnter;
  h.RunTo(kAdd + first);
  EXPECT_EQ(h.At(14, 18, 41), "Line to Change (S = SAVE, ESC = ABORT): S");
  // The prompt is 41 characters long from column 18, so column 58 is its last one: the cursor
  // stands on the offered S, and Enter alone saves.
  EXPECT_EQ(h.con.Col(), 58);
  EXPECT_EQ(h.At(6, 38, 11), "     1.0000");
  EXPECT_EQ(h.At(7, 41, 1), "Y");
  EXPECT_EQ(h.At(11, 48, 3), "  2");   // shown right-aligned, stored as typed
  EXPECT_EQ(h.Data("TRANS.CAT"), "");  // counted (created empty), nothing written yet

  // This pass ends with a typed S, so both ways of saving are covered: Enter on the offered S for
  // the first category and the letter for the second.
  const std::string second =
      "retainer" + kEnter + "2.5" + kEnter + kEnter + kEnter + "3" + kEnter + "S" + kEnter;
  Editor two;
  two.RunTo(kAdd + first + kEnter + second);  // Enter saves; stops at category 3
  EXPECT_EQ(two.At(4, 32, 17), "Adding Category 3");
  // Fields not named keep the defaults of Cat, so each expected record spells out just what was
  // typed. The comparison covers the whole file, byte for byte.
  Cat c1{.title = "CONSULTING", .taxable = "Y", .sumno = "2"};
  Cat c2{.title = "retainer", .factor = 2.5, .sumno = "3"};
  EXPECT_EQ(two.Data("TRANS.CAT"), CatFile({c1, c2}));

  Editor left;
  // Escape at the title of category 3 ends the adding; the file must still hold two records, with
  // no blank third.
  left.RunToRelk(kAdd + first + kEnter + second + kEsc + kLeave);
  EXPECT_EQ(left.Data("TRANS.CAT"), CatFile({c1, c2}));
}

TEST(CategoryEditor, AddLinePromptReEditsAndAbandons) {
  struct Case {
    const char* name;
    std::string keys;  // after the first pass, at the line prompt
    std::optional<Cat> written;
  };
  // Each case begins after this pass, with a category GST, summary number 4, filled in but not yet
  // saved.
  const std::string pass = "GST" + kEnter + kEnter + kEnter + kEnter + "4" + kEnter;
  const Case cases[] = {
      {"re-edit title, factor, taxable and summary",
       "1" + kEnter + "GST 2" + kEnter + "2" + kEnter + "0.5" + kEnter + "3" + kEnter + "Y" +
           kEnter + "6" + kEnter + "05" + kEnter + kEnter,
       Cat{.title = "GST 2", .factor = 0.5, .taxable = "Y", .sumno = "05"}},
      {"escape inside a line only cancels it",
       "1" + kEnter + "XX" + kEsc + "2" + kEnter + "9" + kEsc + kEnter,
       Cat{.title = "GST", .sumno = "4"}},
      {"line 5 without automatic billing", "5" + kEnter + " " + kEnter,
       Cat{.title = "GST", .sumno = "4"}},
      {"unknown answer asks again", "9" + kEnter + kEnter, Cat{.title = "GST", .sumno = "4"}},
      {"escape discards", kEsc, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor h;
    // A saved category leads on to the next add, which takes one more Escape to leave; a discarded
    // one has already returned to the menu.
    h.RunToRelk(kAdd + pass + c.keys + (c.written ? kEsc : "") + kLeave);
    EXPECT_EQ(h.Data("TRANS.CAT"), c.written ? c.written->Bytes() : "");
  }

  Editor notice;
  notice.RunTo(kAdd + pass + "5" + kEnter);
  // The notice is centred: 51 characters leave 29 of the 80 columns free, and half of that,
  // rounded down, is 14.
  EXPECT_EQ(notice.At(1, 14, 51), "AUTOMATIC BILLING IS NOT ACTIVE ... key to CONTINUE");
  EXPECT_TRUE(notice.Blinks(1, 14));
}

TEST(CategoryEditor, SummaryNumberChecks) {
  Editor h;
  const std::string upTo6 = kAdd + "T" + kEnter + kEnter + kEnter + kEnter;
  struct Step {
    std::string keys;
    std::string notice;  // "" when none is expected
  };
  // 0 and 24 lie just outside the range of 1 to 23; 15 is inside it but has no name among the
  // default categories, hence the other notice. The blank that starts a later step answers the
  // notice of the step before.
  const Step steps[] = {
      {"0" + kEnter, "Summary Category Out of Range ... key to CONTINUE"},
      {" 24" + kEnter, "Summary Category Out of Range ... key to CONTINUE"},
      {" 15" + kEnter, "SUMMARY CATEGORY NOT DEFINED!  Key to CONTINUE..."},
  };
  std::string keys = upTo6;
  for (const Step& s : steps) {
    Editor e;
    e.RunTo(keys + s.keys);
    EXPECT_EQ(TrimBlanks(e.Notice()), s.notice) << s.keys;
    // The keys add up, so each step also shows that the refusal before it led back to the same
    // prompt. After the third, " 6" answers the last notice and is accepted.
    keys += s.keys;
  }
  h.RunToRelk(keys + " 6" + kEnter + kEnter + kEsc + kLeave);
  EXPECT_EQ(h.Data("TRANS.CAT"), (Cat{.title = "T", .sumno = "6"}).Bytes());

  // Before SUMMARY.CAT exists no summary number is accepted.
  CatMaint none;
  // A plain CatMaint is used because Editor would put SUMMARY.CAT in place. The check must not
  // create the file either.
  none.RunTo(upTo6 + "1" + kEnter);
  EXPECT_EQ(TrimBlanks(none.Notice()), "SUMMARY CATEGORY NOT DEFINED!  Key to CONTINUE...");
  EXPECT_FALSE(none.HasData("SUMMARY.CAT"));
}

TEST(CategoryEditor, AutomaticBillingAgainstCustomerFile) {
  // Two active customers and one inactive; the first ID has a blank inside, to test that the
  // search passes over it.
  const std::vector<std::string> customers = {
      CustomerBytes("AB 12", "A"), CustomerBytes("CD34", "I"), CustomerBytes("EF56", "A")};
  const std::string upTo4 = kAdd + "AUTO" + kEnter + kEnter + kEnter + "y" + kEnter;
  struct Case {
    const char* name;
    std::string keys;
    std::string notice;
    std::optional<Cat> written;
  };
  // The keys go on from the bill-to prompt. The record takes the ID without its blank, AB12,
  // however it was typed. For an inactive customer the billing day is not asked, so the 5 after
  // the blank is already the summary number. Day 28 is refused without a notice and 27, the
  // highest allowed, is taken.
  const Case cases[] = {
      {"active, ID stored with an inner blank",
       "ab12" + kEnter + "15" + kEnter + "5" + kEnter + kEnter, "",
       Cat{.title = "AUTO", .autobill = "Y", .billto = "AB12", .sumno = "5", .autodate = 15}},
      {"typed with the blank as well", "ab 12" + kEnter + kEnter + "5" + kEnter + kEnter, "",
       Cat{.title = "AUTO", .autobill = "Y", .billto = "AB12", .sumno = "5"}},
      {"inactive: the bill-to stays blank", "cd34" + kEnter + " " + "5" + kEnter + kEnter,
       "Customer is INACTIVE ... key to CONTINUE",
       Cat{.title = "AUTO", .autobill = "Y", .sumno = "5"}},
      {"not found: the category is given up", "zz99" + kEnter + " ",
       "Customer File Not Found ... key to CONTINUE", std::nullopt},
      {"billing day 28 is asked again",
       "EF56" + kEnter + "28" + kEnter + "27" + kEnter + "5" + kEnter + kEnter, "",
       Cat{.title = "AUTO", .autobill = "Y", .billto = "EF56", .sumno = "5", .autodate = 27}},
      {"escape at the billing day gives up", "ef56" + kEnter + kEsc, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor h;
    h.Customers(customers);
    // As in the line prompt cases, the extra Escape is needed just where a category was saved and
    // the next add has begun.
    h.RunToRelk(upTo4 + c.keys + (c.written ? kEsc : "") + kLeave);
    EXPECT_EQ(h.Data("TRANS.CAT"), c.written ? c.written->Bytes() : "");
    if (!c.notice.empty()) {
      // A second run stops right after the ID, at the first Enter of the case, because the full
      // run has long passed the notice by its end.
      Editor n;
      n.Customers(customers);
      n.RunTo(upTo4 + c.keys.substr(0, c.keys.find(kEnter) + 1));
      EXPECT_EQ(TrimBlanks(n.Notice()), c.notice);
      // Both cases with a notice type an ID of four characters, so the first four keys are the ID;
      // the field is 12 wide.
      EXPECT_EQ(n.At(9, 32, 12), Pad(ToUpper(c.keys.substr(0, 4)), 12));  // searched in capitals
    }
  }
}

TEST(CategoryEditor, MissingOrEmptyCustomerFile) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty" : "missing");
    const std::string upTo5 =
        kAdd + "AUTO" + kEnter + kEnter + kEnter + "y" + kEnter + "ab12" + kEnter;
    Editor h;
    // With no records the file exists but is empty; the program must treat both states alike.
    if (empty) h.Customers({});
    h.RunTo(upTo5);
    const int c = 16;
    EXPECT_EQ(h.At(7, c, 49), "A Customer File does not exist.  To use automatic");
    EXPECT_EQ(h.At(8, c, 48), "billing there must be an active customer.  Go to");
    EXPECT_EQ(h.At(9, c, 47), "the Customer Maintenance Menu to add customers.");
    EXPECT_EQ(h.At(10, c, 19), "Key to CONTINUE ...");
    EXPECT_EQ(h.Fg(7, c), 15);

    // A key: back to the transaction category menu, nothing written.
    Editor back;
    if (empty) back.Customers({});
    back.RunTo(upTo5 + " ");
    EXPECT_EQ(back.At(7, 24, 32), "TRANSACTION CATEGORY MAINTENANCE");
    EXPECT_EQ(back.Data("TRANS.CAT"), "");
  }

  // On the line prompt: line 4 keeps AUTOBILL "Y"; line 5 gives the new
  // category up, and the next add offers the same number again.
  Editor h;
  const std::string pass = "T" + kEnter + kEnter + kEnter + kEnter + "4" + kEnter;
  h.RunTo(kAdd + pass + "4" + kEnter + "y" + kEnter + "x" + kEnter + " " + "5" + kEnter + "x" +
          kEnter + " " + "1" + kEnter);
  EXPECT_EQ(h.At(4, 32, 17), "Adding Category 1");
  EXPECT_EQ(h.Data("TRANS.CAT"), "");
}

// A file of three categories for the change flows.
std::vector<Cat> ThreeCategories() {
  // The first is plain, the second is billed automatically, and the third carries figures in used
  // and total, so its title is locked. Its billing day of 30 is outside 0 to 27, and its summary
  // number has blanks on both sides.
  return {Cat{.title = "SALES", .taxable = "Y", .sumno = "2"},
          Cat{.title = "AUTO FEE", .autobill = "Y", .billto = "AB12", .sumno = "5", .autodate = 5},
          Cat{.title = "LATE FEES",
              .sumno = " 5 ",
              .used = 7,
              .total = 5.0,
              .billed = "0",
              .autodate = 30}};
}

TEST(CategoryEditor, ChangingCategoryWithActiveData) {
  Editor h;
  h.PutData("TRANS.CAT", CatFile(ThreeCategories()));
  h.RunTo(kChange + "3" + kEnter + "1" + kEnter);  // at the title notice
  EXPECT_EQ(h.At(2, 26, 27), "CHANGE TRANSACTION CATEGORY");
  EXPECT_EQ(h.At(5, 30, 30), Pad("LATE FEES", 30));
  // The factor takes 11 positions; the 9 blanks after it show that nothing else was left on the
  // line.
  EXPECT_EQ(h.At(6, 38, 20), "     1.0000" + Pad("", 9));
  EXPECT_EQ(h.At(10, 44, 2), " 1");  // a stored 30 reads as 1
  EXPECT_EQ(h.At(11, 48, 3), " 5 ");
  EXPECT_EQ(h.At(15, 18, 35), "Changing Transaction Category No. 3");
  const std::string title = "CANNOT CHANGE THE TITLE IF THERE IS ACTIVE DATA ... KEY TO CONTINUE";
  EXPECT_EQ(h.At(1, 6, 67), title);
  EXPECT_TRUE(h.Blinks(1, 6));
  EXPECT_EQ(h.Fg(1, 6), 15);

  Editor saved;
  saved.PutData("TRANS.CAT", CatFile(ThreeCategories()));
  saved.RunToRelk(kChange + "3" + kEnter + "1" + kEnter + " " + "2" + kEnter + "2.5" + kEnter +
                  kEnter + kEnter + kLeave);
  // Saving also sets billed to "1" and the day from 30 to 1, though neither was edited, while the
  // summary number keeps its blanks.
  std::vector<Cat> want = ThreeCategories();
  want[2].factor = 2.5;
  want[2].billed = "1";
  want[2].autodate = 1;
  EXPECT_EQ(saved.Data("TRANS.CAT"), CatFile(want));
}

TEST(CategoryEditor, ChangeFlows) {
  const std::vector<std::string> customers = {CustomerBytes("AB 12", "A"),
                                              CustomerBytes("CD34", "I")};
  struct Case {
    const char* name;
    std::string keys;  // after the change option, to the number prompt again
    int index;         // the category expected to change
    Cat want;
  };
  std::vector<Cat> cats = ThreeCategories();
  // Switching billing off clears the bill-to but leaves the billing day at 5.
  Cat noBilling = cats[1];
  noBilling.autobill = "N";
  noBilling.billto = "";
  Cat retitled = cats[0];
  retitled.title = "SALES TAXABLE";
  // The category as it is with its default active mark; the run starts from one marked "D", so an
  // unedited save must bring this back.
  Cat deletedBack = cats[0];
  Cat inactive = cats[1];
  const Case cases[] = {
      {"N at line 4 clears the bill-to", "2" + kEnter + "4" + kEnter + "n" + kEnter + kEnter, 1,
       noBilling},
      {"not found at line 4 switches billing off",
       "2" + kEnter + "4" + kEnter + kEnter + "ZZ" + kEnter + " " + kEnter, 1, noBilling},
      {"inactive at line 5 keeps the old bill-to",
       "2" + kEnter + "5" + kEnter + "cd34" + kEnter + " " + kEnter, 1, inactive},
      {"title without active data", "1" + kEnter + "1" + kEnter + "SALES TAXABLE" + kEnter + kEnter,
       0, retitled},
      {"out of range asks again", "4" + kEnter + " " + "1" + kEnter + kEnter, 0, deletedBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor h;
    h.Customers(customers);
    std::vector<Cat> start = ThreeCategories();
    start[0].active = "D";  // a marked record is made live again by saving
    h.PutData("TRANS.CAT", CatFile(start));
    h.RunToRelk(kChange + c.keys + kEnter + kLeave);
    // The expected file starts from the marked one, so in the cases that save category 2 the first
    // must still be marked "D": a save touches one record.
    std::vector<Cat> want = start;
    want[static_cast<size_t>(c.index)] = c.want;
    EXPECT_EQ(h.Data("TRANS.CAT"), CatFile(want));
  }

  Editor notFound;
  notFound.PutData("TRANS.CAT", CatFile(ThreeCategories()));
  notFound.RunTo(kChange + "4" + kEnter);
  EXPECT_EQ(TrimBlanks(notFound.Notice()), "RECORD NOT ON FILE ... key to CONTINUE");

  Editor inactiveLine5;
  inactiveLine5.PutData("TRANS.CAT", CatFile(ThreeCategories()));
  inactiveLine5.RunTo(kChange + "1" + kEnter + "5" + kEnter);
  EXPECT_EQ(TrimBlanks(inactiveLine5.Notice()),
            "AUTOMATIC BILLING IS NOT ACTIVE ... key to CONTINUE");

  // Escape inside line 4 discards the changes made so far.
  Editor esc;
  esc.PutData("TRANS.CAT", CatFile(ThreeCategories()));
  esc.RunToRelk(kChange + "2" + kEnter + "2" + kEnter + "9" + kEnter + "4" + kEnter + kEsc +
                kEnter + kLeave);
  EXPECT_EQ(esc.Data("TRANS.CAT"), CatFile(ThreeCategories()));
}

TEST(CategoryEditor, DamagedNumbersInARecordCanBeEditedAndKept) {
  // A damaged record may hold no number at all in FACTOR or TOTAL: the
  // record is shown and its lines can be edited; Escape keeps what was there.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    // The files are compared as bytes, which also works for a NaN, a value that never equals
    // itself as a number.
    std::vector<Cat> start = {Cat{.title = "DAMAGED", .factor = bad, .sumno = "2"}};
    Editor h;
    h.PutData("TRANS.CAT", CatFile(start));
    h.RunToRelk(kChange + "1" + kEnter + "2" + kEnter + kEsc + "6" + kEnter + kEnter + kEnter +
                "0" + kEnter + kLeave);
    EXPECT_EQ(h.Data("TRANS.CAT"), CatFile(start));

    Editor typed;
    typed.PutData("TRANS.CAT", CatFile(start));
    typed.RunToRelk(kChange + "1" + kEnter + "2" + kEnter + "3" + kEnter + kEnter + "0" + kEnter +
                    kLeave);
    // A number typed over the damaged one replaces it, and no other byte may differ.
    std::vector<Cat> want = start;
    want[0].factor = 3;
    EXPECT_EQ(typed.Data("TRANS.CAT"), CatFile(want));
  }
}

TEST(CategoryEditor, UnusableCategoryFileIsReportedAndLeftAlone) {
  // Every option that counts TRANS.CAT reports a file it cannot use, and
  // writes nothing.
  const std::string damaged = CatFile(ThreeCategories()).substr(0, 500);
  struct Case {
    const char* name;
    std::string option;  // keys from the transaction category menu
    bool noFolder;       // else a TRANS.CAT of 500 bytes
    std::string notice;
  };
  // Delete and block need more keys than the others before they come to count the file. The first
  // case checks the longer wording with the record length, the rest its beginning.
  const Case cases[] = {
      {"add, damaged", "1" + kEnter, false, "TRANS.CAT is damaged (length not a multiple of 201)"},
      {"change, damaged", "2" + kEnter, false, "TRANS.CAT is damaged"},
      {"delete, damaged", "3" + kEnter + " ", false, "TRANS.CAT is damaged"},
      {"block, damaged", "4" + kEnter + "y" + kEnter, false, "TRANS.CAT is damaged"},
      // Without the data folder the program tells so at its start and hands
      // back to RELK before any option.
      {"add, no data folder", "1" + kEnter, true,
       "The data folder DATA\\ (line 8 of the system file) does not exist"},
      {"block, no data folder", "4" + kEnter + "y" + kEnter + "5" + kEnter, true,
       "The data folder DATA\\ (line 8 of the system file) does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor h;
    if (c.noFolder) {
      std::filesystem::remove_all(h.dir.Path() / "DATA");
    } else {
      h.PutData("TRANS.CAT", damaged);
    }
    // The message comes at the start, before any menu, so no keys are sent.
    if (c.noFolder) {
      h.RunTo("");
      EXPECT_TRUE(h.OnScreen(c.notice)) << h.Dump();
    } else {
      h.RunTo("2" + kEnter + c.option);
      // Looks for the text inside the notice, since most cases give just its first words.
      EXPECT_NE(h.Notice().find(c.notice), std::string::npos) << h.Notice();
    }

    Editor left;
    if (c.noFolder) {
      std::filesystem::remove_all(left.dir.Path() / "DATA");
    } else {
      left.PutData("TRANS.CAT", damaged);
    }
    // A blank answers the message. Without the folder that alone ends the program; otherwise the
    // menus still have to be left.
    left.RunToRelk(c.noFolder ? std::string(" ") : "2" + kEnter + c.option + " " + kLeave);
    if (c.noFolder) {
      // The program must not create the missing folder on its way out.
      EXPECT_FALSE(std::filesystem::exists(left.dir.Path() / "DATA"));
    } else {
      EXPECT_EQ(left.Data("TRANS.CAT"), damaged);
    }
  }
}

}  // namespace
}  // namespace relk
