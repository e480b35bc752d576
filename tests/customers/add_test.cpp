/*
 * Drives the add function of customer maintenance with scripted keys and compares the screen and
 * the bytes of CUSTOMER.MAS with what is expected. A fixture puts a master file in place, runs the
 * program over a key script until the keys run out or it goes back to RELK, and then gives access
 * to screen and file. The later tests build the program's context by hand around a file system
 * that fails on writes or syncs, and they cover changing and deleting a customer as well. There
 * the exception for an exhausted script is the expected end, because the program is still waiting
 * for a key.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/customers/customers_fixture.h"

namespace relk {
namespace {

using test::AddKeys;
using test::Cus;
using test::CusMaint;
using test::File;
using test::kEnter;
using test::kEsc;
using test::LineKeys;
using test::Named;

// Choice 1 of the menu opens the add screen; the scripts for adding start with it.
const std::string kAdd = "1" + kEnter;
// From the first line of the next new customer back to RELK.
const std::string kLeave = kEsc + kEnter;
// Character 176 marks the free positions of an entry field, here the whole 12 of a Customer ID.
// The cast is needed because 176 does not fit a signed char.
const std::string kFree(12, static_cast<char>(176));

// Line n of the form is on row 4 + n with its label at column 18, and the field follows the label
// directly. The columns checked further down come from that: the ID label has 16 characters, so
// its field starts at column 34.
TEST(CusMaintAdd, ScreenGeometry) {
  CusMaint h;
  h.PutMaster({});
  h.RunTo(kAdd);
  EXPECT_EQ(h.At(2, 34, 12), "ADD CUSTOMER");
  EXPECT_EQ(h.con.At(3, 16).ch, 220);
  EXPECT_EQ(h.con.At(3, 64).ch, 220);
  EXPECT_EQ(h.con.At(18, 16).ch, 223);
  EXPECT_EQ(h.con.At(10, 16).ch, 221);
  EXPECT_EQ(h.con.At(10, 64).ch, 222);
  struct Label {
    const char* text;
    int width;
  };
  const Label labels[] = {
      {"1. Customer ID: ", 12},     {"2. Name: ", 30},      {"3. Address 1: ", 27},
      {"4. Address 2: ", 27},       {"5. City: ", 25},      {"6. State: ", 15},
      {"7. ZIP Code: ", 10},        {"8. Telephone: ", 14}, {"9. Tax Exempt (Y or N): ", 1},
      {"10. Active (A or I): ", 1}, {"11. Contact: ", 15},  {"12. Reference: ", 30},
      {"13. Late Charge Rate: ", 7}};
  for (int i = 0; i < 13; ++i) {
    const std::string l = labels[i].text;
    EXPECT_EQ(h.At(5 + i, 18, static_cast<int>(l.size())), l) << i + 1;
    EXPECT_EQ(h.Fg(5 + i, 18), 14);
    // The longest line is the Reference: 18 + 15 for the label + 30 for the field is 63, just left
    // of the box side at column 64.
    EXPECT_LT(18 + static_cast<int>(l.size()) + labels[i].width, 64);  // inside the box
  }
  EXPECT_EQ(h.At(5, 34, 12), kFree);  // the ID, free, cursor on it
  EXPECT_EQ(h.con.Row(), 5);
  EXPECT_EQ(h.con.Col(), 34);
  EXPECT_EQ(h.At(4, 30, 19), "0 Customers on File");
  // Defaults shown, and the account figures with the listing's captions.
  EXPECT_EQ(h.At(13, 42, 1), "N");
  EXPECT_EQ(h.At(14, 39, 1), "A");
  EXPECT_EQ(h.At(17, 40, 7), "0.00000");
  EXPECT_EQ(h.At(20, 33, 14), "ACCOUNT STATUS");
  EXPECT_EQ(h.At(21, 3, 18), "Curr Chg:     0.00");
  EXPECT_EQ(h.At(21, 29, 18), "Pres Bal:     0.00");
  EXPECT_EQ(h.At(21, 55, 18), "Past Due:     0.00");
  EXPECT_EQ(h.At(22, 3, 18), "Payments:     0.00");
  EXPECT_EQ(h.At(22, 29, 13), "YTD:     0.00");
  EXPECT_EQ(h.At(22, 55, 18), "Total   :     0.00");
  EXPECT_EQ(h.At(23, 34, 12), "LAST PAYMENT");
  EXPECT_EQ(h.At(24, 3, 5), "Dt:  ");
  EXPECT_EQ(h.At(24, 29, 5), "Ck:  ");
  EXPECT_EQ(h.At(24, 55, 13), "Am:      0.00");
}

// Each field gets a value of its own, and Tax Exempt and Active are the opposite of the defaults N
// and A. A field that was lost or stored in the wrong place would therefore change the bytes.
Cus FullCustomer() {
  Cus c = Named("M 100", "Harbor Supply");
  c.addr1 = "12 Dock Road";
  c.addr2 = "Suite 4";
  c.city = "Springfield";
  c.state = "IL";
  c.zip = "62701";
  c.tele = "(217) 555-0199";
  c.exempt = "Y";
  c.active = "I";
  c.contact = "Pat Doe";
  c.reference = "Net 30";
  c.latechg = 0.015;
  return c;
}

TEST(CusMaintAdd, EachNewCustomerGoesToItsPlaceInIdOrder) {
  // Into an empty file, at the front, in the middle and at the end; the
  // expected bytes are built field by field.
  const Cus m = FullCustomer(), a = Named("A1"), q = Named("Q 20"), z = Named("Z9"),
            k = Named("K20");
  struct Case {
    const char* name;
    std::vector<Cus> before;
    std::vector<Cus> after;
  };
  const Case cases[] = {
      {"empty file", {}, {m}},
      {"front", {q, z}, {m, q, z}},
      {"middle", {a, z}, {a, m, z}},
      {"end", {a, k}, {a, k, m}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CusMaint h;
    h.PutMaster(c.before);
    // The rate is passed as typed text and must agree with the 0.015 in the expected record. It is
    // below a tenth, so no question comes up that would swallow the keys behind it.
    h.RunToRelk(kAdd + AddKeys(m, "0.015") + kLeave);
    EXPECT_EQ(h.Master(), File(c.after));
  }
}

TEST(CusMaintAdd, AMissingFileIsCreatedOnTheFirstSaveAfterSayingSo) {
  CusMaint h;
  // No master file is put in place, and the run stops at the notice. Nothing may exist on disk
  // yet, because the file is made by the save and not by opening the screen.
  h.RunTo(kAdd);
  EXPECT_EQ(CusMaint::Trim(h.Row(1)).substr(h.Row(1).find_first_not_of(' ')),
            "DATA\\CUSTOMER.MAS not found: saving creates it ... key to CONTINUE");
  EXPECT_FALSE(h.HasData("CUSTOMER.MAS"));

  CusMaint saved;
  // The blank answers the notice about the missing file; without it the first key of the ID would
  // be used up there.
  saved.RunToRelk(kAdd + " " + AddKeys(Named("A1")) + kLeave);
  EXPECT_EQ(saved.Master(), File({Named("A1")}));
}

TEST(CusMaintAdd, TheScreenStartsAgainEmptyAfterASave) {
  CusMaint h;
  h.PutMaster({});
  h.RunTo(kAdd + AddKeys(Named("B2")));
  EXPECT_EQ(h.At(4, 31, 18), "1 Customer on File");
  EXPECT_EQ(h.At(5, 34, 12), kFree);
  EXPECT_EQ(h.At(6, 27, 12), std::string(12, ' '));  // the name is gone

  // An empty answer at line 1 returns to the menu.
  CusMaint twice;
  twice.PutMaster({});
  // The second ID sorts before the first, so the save has to insert it in front of a record added
  // in the same run. The last Enter, on an empty ID, goes back to the menu, where the default
  // command is 0.
  twice.RunTo(kAdd + AddKeys(Named("B2")) + AddKeys(Named("A1")) + kEnter);
  EXPECT_EQ(twice.At(18, 22, 10), "Command: 0");
  EXPECT_EQ(twice.Master(), File({Named("A1"), Named("B2")}));
}

TEST(CusMaintAdd, IdsAreStoredInCapitalsLeftJustified) {
  // A leading blank typed is removed by the editor, as in RELKTCM3.
  CusMaint h;
  h.PutMaster({});
  // The leading blank goes and the inner one stays, so the ID is stored as \"AB 12\". The state is
  // changed to capitals too, but the name is stored as typed.
  Cus typed = Named(" ab 12");
  typed.state = "il";
  h.RunToRelk(kAdd + AddKeys(typed) + kLeave);
  Cus stored = typed;
  stored.id = "AB 12";
  stored.state = "IL";
  EXPECT_EQ(h.Master(), File({stored}));
}

TEST(CusMaintAdd, RefusedIdsGetANoticeAndAreAskedAgain) {
  struct Case {
    const char* name;
    std::string keys;  // after the menu answer
    std::string notice;
  };
  const Case cases[] = {
      {"key of a stored ID", "ab12" + kEnter,
       "Customer ID AB 12 is already on file ... key to CONTINUE"},
      {"emptied on the line prompt", LineKeys(Named("C3")) + "1" + kEnter + "\b" + kEnter,
       "A Customer ID cannot be empty ... key to CONTINUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CusMaint h;
    h.PutMaster({Named("AB 12")});
    h.RunTo(kAdd + c.keys);
    const std::string row = CusMaint::Trim(h.Row(1));
    const size_t first = row.find_first_not_of(' ');
    EXPECT_EQ(row.substr(first), c.notice);
    // The trimmed row keeps its leading blanks, so the offset of the first character plus 1 is its
    // screen column.
    EXPECT_TRUE(h.Blinks(1, static_cast<int>(first) + 1));

    CusMaint again;
    again.PutMaster({Named("AB 12")});
    again.RunTo(kAdd + c.keys + " ");  // the notice goes; line 1 is asked again
    EXPECT_EQ(again.Row(1), std::string(80, ' '));
    EXPECT_EQ(again.con.Row(), 5);
    EXPECT_EQ(again.con.Col(), 34);
    EXPECT_EQ(again.Master(), File({Named("AB 12")}));
  }
}

TEST(CusMaintAdd, EscapeAtTheLinePromptWritesNothing) {
  CusMaint h;
  h.PutMaster({Named("A1")});
  // LineKeys fills in the lines and stops at the line prompt, while AddKeys goes on to save.
  // Escape at the prompt drops B2, and the Enter after it takes the 0 of the menu.
  h.RunToRelk(kAdd + LineKeys(Named("B2")) + kEsc + kEnter);
  EXPECT_EQ(h.Master(), File({Named("A1")}));
}

TEST(CusMaintAdd, EscapeInALineEndsTheFirstPassWithTheDefaults) {
  // Escape at the city: the later lines keep their defaults; a line changed
  // from the prompt is taken; 0 saves.
  CusMaint h;
  h.PutMaster({});
  // The bare Enter after Road leaves Address 2 empty, and Escape comes at the city. Then 12 picks
  // the Reference, Ref fills it, and the next Enter takes the 0 of the line prompt and saves.
  h.RunToRelk(kAdd + "N1" + kEnter + "Name" + kEnter + "Road" + kEnter + kEnter + kEsc + "12" +
              kEnter + "Ref" + kEnter + kEnter + kLeave);
  Cus c = Named("N1", "Name");
  c.addr1 = "Road";
  c.reference = "Ref";
  EXPECT_EQ(h.Master(), File({c}));
}

TEST(CusMaintAdd, TheLateChargeRateIsAFractionShownWithFiveDecimals) {
  CusMaint h;
  h.PutMaster({});
  h.RunTo(kAdd + LineKeys(Named("R1"), "0.0125"));
  // The typed 0.0125 is shown again with five decimals. The two blanks behind it show that no
  // free-field marks stay once the line is done.
  EXPECT_EQ(h.At(17, 40, 9), "0.01250  ");
  EXPECT_EQ(h.At(19, 16, 27), "Line to Change (0 = DONE): ");

  // 10 and more is refused, also when the five decimals round it up to 10.
  for (std::string rate : {"12", "9.999996"}) {
    SCOPED_TRACE(rate);
    CusMaint big;
    big.PutMaster({});
    big.RunTo(kAdd + LineKeys(Named("R1"), rate));
    EXPECT_TRUE(big.Shows("The Late Charge Rate is a fraction below 10 ... key to CONTINUE"));
  }
}

TEST(CusMaintAdd, ALateChargeRateAboveATenthIsConfirmedAsAMonthlyPercentage) {
  {
    CusMaint h;
    h.PutMaster({});
    h.RunTo(kAdd);
    EXPECT_EQ(h.At(17, 66, 11), ".015 = 1.5%");  // beside line 13, right of the box
  }
  struct Case {
    std::string typed;
    std::string percent;  // "" when no question is asked
  };
  // The question comes only above a tenth, so .1 itself passes and .10001 is asked about. The
  // percentage is the rate times 100 without trailing zeros: .125 gives 12.5 and 1.5 gives 150.
  const Case cases[] = {{".15", "15"},  {".125", "12.5"}, {"1.5", "150"}, {".10001", "10.001"},
                        {"9.5", "950"}, {".1", ""},       {".015", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string keys = kAdd + LineKeys(Named("R1"), c.typed);
    CusMaint h;
    h.PutMaster({});
    h.RunTo(keys);
    if (c.percent.empty()) {
      EXPECT_EQ(h.At(19, 16, 27), "Line to Change (0 = DONE): ") << h.Dump();
      continue;
    }
    const std::string question = "A Late Charge of " + c.percent + "% a Month. Use It (Y or N): ";
    // One character more than the question is compared, to include the default answer N behind it.
    EXPECT_EQ(h.At(19, 16, static_cast<int>(question.size()) + 1), question + "N") << h.Dump();
    // "N" (the default) or Escape: the rate is asked again, the prompt row
    // blank, nothing stored.
    for (const std::string& no : {kEnter, kEsc}) {
      CusMaint again;
      again.PutMaster({});
      again.RunTo(keys + no);
      EXPECT_EQ(again.Row(19), std::string(80, ' '));
      EXPECT_EQ(again.con.Row(), 17);
      EXPECT_EQ(again.Master(), "");
    }
    // "Y" takes it.
    CusMaint yes;
    yes.PutMaster({});
    // Y and Enter accept the rate, the next Enter takes the 0 of the line prompt and saves, and
    // the rest leaves the program.
    yes.RunToRelk(keys + "Y" + kEnter + kEnter + kLeave);
    Cus expected = Named("R1");
    expected.latechg = std::stod(c.typed);
    EXPECT_EQ(yes.Master(), File({expected}));
  }
}

TEST(CusMaintAdd, FieldsShowTheirWidthBeforeTheFirstKey) {
  // The line prompt is two characters wide: its default 0 and one free position.
  const std::string marks2 = "0" + std::string(1, static_cast<char>(176));
  // The line prompt, and a line being changed after the first pass.
  CusMaint h;
  h.PutMaster({});
  h.RunTo(kAdd + LineKeys(Named("R1")));
  EXPECT_EQ(h.At(19, 43, 2), marks2) << h.Dump();
  // Each run starts again at the menu with its full key script. Since none of them saves, R1 is
  // not on file and can be typed again.
  h.RunTo(kAdd + LineKeys(Named("R1")) + "5" + kEnter);
  EXPECT_EQ(h.At(9, 27, 25), std::string(25, static_cast<char>(176)));
  h.RunTo(kAdd + LineKeys(Named("R1")) + "2" + kEnter);
  // A line that already has a value shows it followed by marks up to the field width: 10
  // characters and 20 marks make the 30 of the name.
  EXPECT_EQ(h.At(6, 27, 30), "Name of R1" + std::string(20, static_cast<char>(176)));
}

TEST(CusMaintAdd, TheFullFileRefusesAnotherCustomerBeforeWriting) {
  CusMaint h;
  std::string bytes;
  Cus c;
  for (int i = 0; i < 32767; ++i) {
    char id[13];
    // The zeros in front keep the IDs in ascending order as text, from C00000 to C32766, as the
    // file requires.
    std::snprintf(id, sizeof id, "C%05d", i);
    c.id = id;
    bytes += c.Bytes();
  }
  h.PutData("CUSTOMER.MAS", bytes);
  // No customer is typed: the refusal comes on opening the screen, so nobody fills in a form that
  // could not be saved.
  h.RunTo(kAdd);
  EXPECT_TRUE(h.Shows("DATA\\CUSTOMER.MAS holds 32767 customers,")) << h.Dump();
  EXPECT_TRUE(h.Shows("the most it can hold: no more can be added."));
  h.terminal.Type(" ");
  EXPECT_EQ(h.Master(), bytes);
}

}  // namespace
}  // namespace relk

namespace relk {
namespace {

// A file system whose whole-file rewrites fail, as on a full disk.
class FullDisk : public FileSystem {
 public:
  using FileSystem::FileSystem;
  // The rewrite is refused before any byte is written, so the old file stays whole. The error
  // number is set before Fail so that the message on the screen can name the cause.
  bool ReplaceWhole(std::string_view name, std::string_view) override {
    errno = ENOSPC;
    Fail(std::string(name));
    return false;
  }
  // Records changed in place go through this call and not through the rewrite, so it has to fail
  // too.
  bool WriteAt(std::string_view name, uint64_t, std::string_view) override {
    errno = ENOSPC;
    Fail(std::string(name));
    return false;
  }
};

TEST(CusMaintAdd, AFailedSaveIsSaidAndTheCustomerKeptOnTheScreen) {
  test::CusMaint setup;
  setup.PutMaster({test::Named("A1")});
  FullDisk disk(setup.dir.Path());
  // The context is put together by hand to use the failing disk in place of the fixture's own file
  // system. Console, printer, clock and launcher still belong to the fixture, so its screen and
  // file checks keep working.
  Context ctx(setup.con, setup.printer, disk, setup.clock, setup.launcher, CustomerMaintTraits());
  setup.terminal.Type("1\r" + test::AddKeys(test::Named("B2")));
  EXPECT_THROW(RunCustomerMaint(ctx), ScriptExhausted);
  EXPECT_TRUE(setup.Shows("DATA\\CUSTOMER.MAS: No space left on device. Nothing was changed."))
      << setup.Dump();

  // After a key the customer is still on the screen, at the line prompt.
  test::CusMaint again;
  again.PutMaster({test::Named("A1")});
  FullDisk disk2(again.dir.Path());
  Context ctx2(again.con, again.printer, disk2, again.clock, again.launcher, CustomerMaintTraits());
  // The blank at the end answers the failure message. What was typed must survive that, so that
  // the save can be tried again or given up.
  again.terminal.Type("1\r" + test::AddKeys(test::Named("B2")) + " ");
  EXPECT_THROW(RunCustomerMaint(ctx2), ScriptExhausted);
  EXPECT_EQ(again.At(5, 34, 2), "B2");
  EXPECT_EQ(again.At(19, 16, 27), "Line to Change (0 = DONE): ");
  EXPECT_EQ(again.Master(), test::File({test::Named("A1")}));
}

TEST(CusMaintAdd, AFailedChangeOrDeletionIsSaidAndTheFileKept) {
  struct Case {
    const char* name;
    std::string keys;
    const char* message;
  };
  const Case cases[] = {
      {"change", "2\rA1\r5\rRome\r\r",
       "DATA\\CUSTOMER.MAS: No space left on device. The change may not be saved."},
      {"delete", "4\rA1\rY\r", "DATA\\CUSTOMER.MAS: No space left on device. Nothing was changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CusMaint h;
    h.PutMaster({test::Named("A1")});
    FullDisk disk(h.dir.Path());
    Context ctx(h.con, h.printer, disk, h.clock, h.launcher, CustomerMaintTraits());
    h.terminal.Type(c.keys);
    EXPECT_THROW(RunCustomerMaint(ctx), ScriptExhausted);
    EXPECT_TRUE(h.Shows(c.message)) << h.Dump();
    EXPECT_EQ(h.Master(), test::File({test::Named("A1")}));
  }
}

// A file system whose syncs of files or of folders fail with EIO.
class FailingSyncs : public FileSystem {
 public:
  FailingSyncs(std::filesystem::path root, bool folders)
      : FileSystem(std::move(root)), folders_(folders) {}

 protected:
  int SyncDescriptor(int fd) const override {
    struct stat st {};
    // Syncs of the other kind are passed on to the real one. With folders_ true only a descriptor
    // that is a folder fails, and with false everything else does.
    if ((::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) != folders_)
      return FileSystem::SyncDescriptor(fd);
    errno = EIO;
    return -1;
  }

 private:
  bool folders_;
};

// When the folder sync fails, the new file is already in place, so the tests expect B2 to be
// there, or A1 to be gone, despite the error message. The change case fails on the file sync
// instead.
TEST(CusMaintAdd, AFailedSyncIsSaidWithWhatBecameOfTheFile) {
  // Broken at a blank to fit the screen.
  const std::vector<std::string> changed = {
      "DATA\\CUSTOMER.MAS: Input/output error. The file is saved, but a power cut may", "undo it."};
  const struct {
    const char* name;
    std::string keys;
    bool folders;
    std::vector<std::string> message;
    std::string after;
  } cases[] = {
      {"add", "1\r" + test::AddKeys(test::Named("B2")), true, changed,
       test::File({test::Named("A1"), test::Named("B2")})},
      {"delete", "4\rA1\rY\r", true, changed, ""},
      {"change",
       "2\rA1\r5\rRome\r\r",
       false,
       {"DATA\\CUSTOMER.MAS: Input/output error. The change may not be saved."},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::CusMaint h;
    h.PutMaster({test::Named("A1")});
    FailingSyncs disk(h.dir.Path(), c.folders);
    Context ctx(h.con, h.printer, disk, h.clock, h.launcher, CustomerMaintTraits());
    h.terminal.Type(c.keys);
    EXPECT_THROW(RunCustomerMaint(ctx), ScriptExhausted);
    for (const std::string& line : c.message) EXPECT_TRUE(h.Shows(line)) << line << h.Dump();
    // After an in-place write whose sync failed, the message leaves open whether the change was
    // saved, so the content is compared only in the folder cases. The empty text in the change
    // case is not used.
    if (c.folders) {
      EXPECT_EQ(h.Master(), c.after);
    }
  }
}

}  // namespace
}  // namespace relk
