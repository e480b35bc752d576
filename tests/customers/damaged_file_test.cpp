/*
 * Starts the customer program on a CUSTOMER.MAS that is damaged, too long, out of order,
 * unreadable or missing, and checks the message and that nothing is written without consent. The
 * file is examined at start, before the menu, so most key scripts begin with the key that
 * dismisses a message or the answer to a question. Several faults are run more than once, on fresh
 * installations: RunTo stops at the message to read it, and RunToRelk goes to the end to compare
 * the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/customers/customers_fixture.h"

namespace relk {
namespace {

using test::Cus;
using test::CusMaint;
using test::File;
using test::kEnter;
using test::kEsc;
using test::Named;

TEST(CusMaintDamagedFile, APartialRecordIsRefusedAndTheFileKept) {
  // Two records of 302 bytes and 100 bytes more make the 704 in the message.
  const std::string bytes = File({Named("A1"), Named("B2")}) + std::string(100, 'x');
  CusMaint h;
  h.PutData("CUSTOMER.MAS", bytes);
  h.RunTo("");
  EXPECT_TRUE(h.Shows("DATA\\CUSTOMER.MAS is 704 bytes long, which is not")) << h.Dump();
  EXPECT_TRUE(h.Shows("a whole number of 302-byte records: the last record is damaged."));
  EXPECT_TRUE(h.Shows("Key to CONTINUE ..."));
  // Every function says so again and writes nothing.
  for (std::string option : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(option);
    CusMaint f;
    f.PutData("CUSTOMER.MAS", bytes);
    f.RunTo(" " + option + kEnter);
    EXPECT_TRUE(f.Shows("DATA\\CUSTOMER.MAS is 704 bytes long, which is not"));
    CusMaint done;
    done.PutData("CUSTOMER.MAS", bytes);
    // The first blank dismisses the message at start, the second the one the option gives; the
    // last Enter leaves the menu.
    done.RunToRelk(" " + option + kEnter + " " + kEnter);
    EXPECT_EQ(done.Master(), bytes);
  }
}

TEST(CusMaintDamagedFile, MoreThan32767RecordsIsRefused) {
  std::string bytes;
  Cus c;
  // C00000 to C32767 are 32768 records, in ID order and with no ID twice, so the count alone is at
  // fault.
  for (int i = 0; i < 32768; ++i) {
    char id[13];
    std::snprintf(id, sizeof id, "C%05d", i);
    c.id = id;
    bytes += c.Bytes();
  }
  CusMaint h;
  h.PutData("CUSTOMER.MAS", bytes);
  h.RunTo(" 1" + kEnter);  // said at start, and again for the add
  EXPECT_TRUE(h.Shows("DATA\\CUSTOMER.MAS holds more than 32767 records,")) << h.Dump();
  EXPECT_EQ(h.Master(), bytes);
}

TEST(CusMaintDamagedFile, AFileOutOfOrderIsOfferedToBePutInOrder) {
  // B 2 after M1 is the first step down, so the message names record 2 and not the later A1.
  const std::vector<Cus> shuffled = {Named("M1"), Named("B 2"), Named("Z9"), Named("A1")};
  CusMaint h;
  h.PutMaster(shuffled);
  h.RunTo("");
  EXPECT_TRUE(h.Shows("DATA\\CUSTOMER.MAS is not in ID order: record 2 has a lower ID"))
      << h.Dump();
  EXPECT_TRUE(h.Shows("than the one before. Look-ups by ID and the ID ranges of the"));
  EXPECT_EQ(h.At(22, 3, 64), "Put the file in ID order now, keeping every customer (Y or N): N");

  CusMaint yes;
  yes.PutMaster(shuffled);
  // After the sort one more message waits for a key, which the blank answers; with N, below, the
  // menu follows at once.
  yes.RunToRelk("Y" + kEnter + " " + kEnter);
  EXPECT_EQ(yes.Master(), File({Named("A1"), Named("B 2"), Named("M1"), Named("Z9")}));

  CusMaint no;
  no.PutMaster(shuffled);
  no.RunToRelk(kEnter + kEnter);
  EXPECT_EQ(no.Master(), File(shuffled));
}

TEST(CusMaintDamagedFile, RecordsWithOneKeyAreListedAndLeft) {
  // Blanks do not count, so AB 12 and AB12 are one key. Equal neighbours are not out of order, so
  // there is a notice but no question.
  const std::vector<Cus> twins = {Named("A1"), Named("AB 12", "First"), Named("AB12", "Second"),
                                  Named("C3")};
  CusMaint h;
  h.PutMaster(twins);
  h.RunTo("");
  EXPECT_TRUE(h.Shows("These customers share one ID (blanks not counted). They are kept"))
      << h.Dump();
  EXPECT_TRUE(h.Shows("  AB 12: records 2 3"));
  EXPECT_TRUE(h.Shows("Key to CONTINUE ..."));
  CusMaint done;
  done.PutMaster(twins);
  done.RunToRelk(" " + kEnter);
  EXPECT_EQ(done.Master(), File(twins));

  // Out of order as well: putting it in order keeps both.
  CusMaint both;
  // Sorting keeps equal keys in the order they stood in: AB12 was ahead of AB 12 and stays ahead.
  both.PutMaster({Named("AB12", "Second"), Named("A1"), Named("AB 12", "First")});
  both.RunToRelk("Y" + kEnter + " " + kEnter);
  EXPECT_EQ(both.Master(), File({Named("A1"), Named("AB12", "Second"), Named("AB 12", "First")}));
}

TEST(CusMaintDamagedFile, AnEntryThatCannotBeReadIsNeverReplaced) {
  // A folder or a link where CUSTOMER.MAS should be: not missing, so no add
  // creates a file over it, and no change goes through the link.
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    std::function<void(const test::TempDir&)> make;
    // Tells after the run whether the entry, and for a link its target, is still as make left it.
    std::function<bool(const test::TempDir&)> intact;
    const char* reason;
  } cases[] = {
      {"folder",
       [](const test::TempDir& d) { fs::create_directories(d.Path() / "DATA/CUSTOMER.MAS/keep"); },
       [](const test::TempDir& d) { return fs::is_directory(d.Path() / "DATA/CUSTOMER.MAS/keep"); },
       "DATA\\CUSTOMER.MAS is not a regular file"},
      {"link out of the folder",
       [](const test::TempDir& d) {
         // The target is a sound file of one record, so the link itself must be the reason for the
         // refusal.
         d.Write("ELSEWHERE/CUSTOMER.MAS", File({Named("A1")}));
         fs::create_directories(d.Path() / "DATA");
         fs::create_symlink(d.Path() / "ELSEWHERE/CUSTOMER.MAS", d.Path() / "DATA/CUSTOMER.MAS");
       },
       [](const test::TempDir& d) {
         return fs::is_symlink(d.Path() / "DATA/CUSTOMER.MAS") &&
                d.Read("ELSEWHERE/CUSTOMER.MAS") == File({Named("A1")});
       },
       "DATA\\CUSTOMER.MAS is a link: the data folder must hold the files themselves"},
      {"dangling link",
       [](const test::TempDir& d) {
         fs::create_directories(d.Path() / "DATA");
         // A check that follows links would call this file missing, and creating it would write
         // GONE.MAS, which intact looks for.
         fs::create_symlink(d.Path() / "GONE.MAS", d.Path() / "DATA/CUSTOMER.MAS");
       },
       [](const test::TempDir& d) {
         return fs::is_symlink(d.Path() / "DATA/CUSTOMER.MAS") && !d.Has("GONE.MAS");
       },
       "DATA\\CUSTOMER.MAS is a link: the data folder must hold the files themselves"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CusMaint h;
    // The entry must be in place before the run, since the file is examined at start.
    c.make(h.dir);
    h.RunTo("");
    EXPECT_TRUE(h.Shows("DATA\\CUSTOMER.MAS cannot be read:")) << h.Dump();
    EXPECT_TRUE(h.Shows(c.reason)) << h.Dump();
    // Add, change and delete: each says so and writes nothing.
    for (std::string option : {"1", "2", "4"}) {
      SCOPED_TRACE(option);
      CusMaint run;
      c.make(run.dir);
      run.RunToRelk(" " + option + kEnter + " " + kEnter);
      EXPECT_TRUE(c.intact(run.dir));
    }
  }
}

// Change, list and delete must not create a file when there is none, and there is no notice at
// start to dismiss.
TEST(CusMaintDamagedFile, AMissingFileIsAnEmptyList) {
  for (std::string option : {"2", "3", "4"}) {
    SCOPED_TRACE(option);
    CusMaint h;
    h.RunToRelk(option + kEnter + (option == "3" ? kEsc : kEsc) + kEnter);
    EXPECT_FALSE(h.HasData("CUSTOMER.MAS"));
  }
}

}  // namespace
}  // namespace relk
