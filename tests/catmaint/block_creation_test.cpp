/*
 * Drives block creation with scripted keys and checks the screen and the bytes of TRANS.CAT. RunTo
 * leaves the dialogue standing where the keys end, so that prompts and notices can be read.
 * RunToRelk needs keys that go all the way out, which is why its scripts end in kLeave.
 */
#include <gtest/gtest.h>

#include "tests/catmaint/catmaint_fixture.h"

namespace relk {
namespace {

using test::Cat;
using test::CatFile;
using test::CatMaint;
using test::kEnter;
using test::kEsc;
using test::PlaceholderBytes;

const std::string kBlock = "2" + kEnter + "4" + kEnter;  // transaction menu, block creation
const std::string kLeave = kEsc + kEnter;

std::string Placeholders(int k) {
  std::string s;
  for (int i = 0; i < k; ++i) s += PlaceholderBytes();
  return s;
}

TEST(BlockCreation, ScreensForNewAndExistingFile) {
  CatMaint h;
  h.RunTo(kBlock);
  EXPECT_EQ(h.At(7, 12, 56), "This program allows you to create a transaction category");
  EXPECT_EQ(h.At(8, 12, 57), "file if one does not exist or to add to an existing file.");
  EXPECT_EQ(h.At(9, 12, 35), "Do you want to continue (Y or N): N");

  CatMaint fresh;
  fresh.RunTo(kBlock + "y" + kEnter);
  EXPECT_EQ(fresh.At(7, 17, 46), "How many Transaction Categories do you want to");
  EXPECT_EQ(fresh.At(8, 17, 37), "have in the file being created:   100");
  // The text fills columns 17 to 53, so the offered 100 stands in 51 to 53 and the cursor one
  // column before it. The shorter wording for an existing file moves both six columns left.
  EXPECT_EQ(fresh.con.Col(), 50);

  CatMaint existing;
  existing.PutData("TRANS.CAT", Placeholders(12));
  existing.RunTo(kBlock + "y" + kEnter);
  EXPECT_EQ(existing.At(8, 17, 31), "add to the existing file:   100");
  EXPECT_EQ(existing.con.Col(), 44);
}

TEST(BlockCreation, BlocksWritten) {
  // The first record holds real data, so the cases that start from this file also show that
  // existing categories keep their bytes when a block is added.
  std::string twelve = CatFile({Cat{.title = "FIRST", .used = 3, .total = 1.5}}) + Placeholders(11);
  struct Case {
    const char* name;
    std::optional<std::string> start;
    std::string keys;                 // after "Y" at the first question
    std::optional<std::string> want;  // nullopt: no file
  };
  const Case cases[] = {
      {"50 on a missing file", std::nullopt, "50" + kEnter, Placeholders(50)},
      {"5 after 12", twelve, "5" + kEnter, twelve + Placeholders(5)},
      {"Enter accepts 100", std::nullopt, kEnter, Placeholders(100)},
      {"0 asks again", std::nullopt, "0" + kEnter + "3" + kEnter, Placeholders(3)},
      {"Escape at the count", twelve, kEsc, twelve},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatMaint h;
    if (c.start) h.PutData("TRANS.CAT", *c.start);
    h.RunToRelk(kBlock + "Y" + kEnter + c.keys + kLeave);
    ASSERT_EQ(h.HasData("TRANS.CAT"), c.want.has_value());
    if (c.want) {
      EXPECT_EQ(h.Data("TRANS.CAT"), *c.want);
    }
  }
  CatMaint fifty;
  fifty.RunToRelk(kBlock + "y" + kEnter + "50" + kEnter + kLeave);
  // Fifty records of 201 bytes. The literal size checks the record length apart from the fixture,
  // which supplies the expected bytes above.
  EXPECT_EQ(fifty.Data("TRANS.CAT").size(), 10050u);
}

TEST(BlockCreation, NoAnswerLeavesTheFileAlone) {
  // A bare Enter takes the offered N, and a letter that is neither Y nor N must not create the
  // file either.
  for (const std::string& answer : {kEnter, "n" + kEnter, kEsc, "x" + kEnter}) {
    CatMaint h;
    h.RunToRelk(kBlock + answer + kLeave);
    EXPECT_FALSE(h.HasData("TRANS.CAT"));
  }
}

TEST(BlockCreation, BlockPastTheHighestNumberIsRefused) {
  // 32 760 categories on file: 8 more would pass 32 767, 7 fit.
  const std::string start = Placeholders(32760);
  CatMaint h;
  h.PutData("TRANS.CAT", start);
  h.RunTo(kBlock + "y" + kEnter + "8" + kEnter);
  EXPECT_EQ(TrimBlanks(h.Notice()),
            "No more than 7 can be added (last number 32767) ... key to CONTINUE");
  EXPECT_EQ(h.Data("TRANS.CAT").size(), start.size());

  CatMaint fits;
  fits.PutData("TRANS.CAT", start);
  // The blank answers the notice about 8; the count is then asked again and 7 is taken, filling
  // the file to exactly 32767 records.
  fits.RunToRelk(kBlock + "y" + kEnter + "8" + kEnter + " " + "7" + kEnter + kLeave);
  EXPECT_EQ(fits.Data("TRANS.CAT").size(), 32767u * 201u);

  CatMaint full;
  full.PutData("TRANS.CAT", Placeholders(32767));
  // No count is typed: a full file is reported straight after the Y.
  full.RunTo(kBlock + "y" + kEnter);
  EXPECT_EQ(TrimBlanks(full.Notice()), "TRANS.CAT is full (32767 categories) ... key to CONTINUE");
}

}  // namespace
}  // namespace relk
