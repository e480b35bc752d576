#include <gtest/gtest.h>

#include "tests/catmaint/catmaint_fixture.h"

namespace relk {
namespace {

using test::Cat;
using test::CatFile;
using test::CatMaint;
using test::DefaultSummaryNames;
using test::kEnter;
using test::kEsc;
using test::SummaryFile;

const std::string kDelete = "2" + kEnter + "3" + kEnter;  // transaction menu, delete
const std::string kLeave = kEsc + kEnter;                 // transaction menu to RELK

std::vector<Cat> FiveCategories() {
  std::vector<Cat> cats;
  for (int i = 1; i <= 5; ++i)
    cats.push_back(Cat{.title = "CATEGORY " + std::to_string(i),
                       .factor = static_cast<double>(i),
                       .sumno = std::to_string(i),
                       .used = static_cast<float>(10 * i),
                       .autodate = static_cast<int16_t>(i == 5 ? 40 : i)});
  return cats;
}

struct Deletion : CatMaint {
  explicit Deletion(const std::vector<Cat>& cats = FiveCategories(),
                    std::vector<bool> launches = {})
      : CatMaint(std::move(launches)) {
    PutData("SUMMARY.CAT", SummaryFile(DefaultSummaryNames()));
    PutData("TRANS.CAT", CatFile(cats));
  }
};

// The keys that delete category n from the number prompt.
std::string DeleteNumber(int n) {
  return std::to_string(n) + kEnter + "y" + kEnter;
}

TEST(Deletion, NoteScreenAndPrompt) {
  Deletion h;
  h.RunTo(kDelete);
  const int c = 14;
  EXPECT_EQ(h.At(7, c, 49), "Note that deletion of a transaction category will");
  EXPECT_EQ(h.At(8, c, 51), "cause the transaction list to be reordered and some");
  EXPECT_EQ(h.At(9, c, 51), "transaction reference numbers may therefore change.");
  EXPECT_EQ(h.Row(10), std::string(80, ' '));
  EXPECT_EQ(h.At(11, c, 42), "ESC to QUIT, any other key to CONTINUE ...");

  Deletion prompt;
  prompt.RunTo(kDelete + " " + "3" + kEnter);
  EXPECT_EQ(prompt.At(2, 26, 27), "DELETE TRANSACTION CATEGORY");
  EXPECT_EQ(prompt.At(5, 30, 10), "CATEGORY 3");
  EXPECT_EQ(prompt.At(14, 18, 51), "Delete this Record (Y or N): N" + std::string(21, ' '));
  EXPECT_EQ(prompt.con.Col(), 47);
}

TEST(Deletion, DeletingCategoryThreeOfFiveAndLeaving) {
  // Marked in place first.
  Deletion marked;
  marked.RunTo(kDelete + " " + DeleteNumber(3));
  std::vector<Cat> mark = FiveCategories();
  mark[2].active = "D";
  EXPECT_EQ(marked.Data("TRANS.CAT"), CatFile(mark));
  EXPECT_EQ(marked.At(14, 18, 43), "Transaction Category to Delete (0 = EXIT): ");

  // A stale TRANS.### does not add records to the rebuilt file.
  Deletion h;
  h.PutData("TRANS.###", CatFile({Cat{.title = "STALE"}}));
  std::string withReserved = CatFile(FiveCategories());
  withReserved[4 * 201 + 150] = 'x';  // reserved bytes come out blank
  h.PutData("TRANS.CAT", withReserved);
  h.RunToRelk(kDelete + " " + DeleteNumber(3) + "0" + kEnter + kLeave);
  std::vector<Cat> want = FiveCategories();
  want.erase(want.begin() + 2);
  std::string bytes = h.Data("TRANS.CAT");
  EXPECT_EQ(bytes.size(), 804u);
  EXPECT_EQ(bytes, CatFile(want));  // old 4 and 5 are now 3 and 4, AUTODATE 40 as stored
  EXPECT_FALSE(h.HasData("TRANS.###"));
  EXPECT_EQ(h.launcher.Started(), std::vector<std::string>{"RELK"});
}

TEST(Deletion, Cases) {
  struct Case {
    const char* name;
    std::vector<Cat> start;
    std::string keys;       // after the note screen, ending at the number prompt
    std::vector<int> left;  // 1-based numbers of the start records left after leaving
  };
  std::vector<Cat> active = FiveCategories();
  active[1].quantity = 0.5;
  active[3].total = -2.0;
  const Case cases[] = {
      {"the last one", FiveCategories(), DeleteNumber(5), {1, 2, 3, 4}},
      {"every one",
       FiveCategories(),
       DeleteNumber(1) + DeleteNumber(2) + DeleteNumber(3) + DeleteNumber(4) + DeleteNumber(5),
       {}},
      {"used but no amounts", FiveCategories(), DeleteNumber(1), {2, 3, 4, 5}},
      {"N keeps it", FiveCategories(), "2" + kEnter + "n" + kEnter, {1, 2, 3, 4, 5}},
      {"Escape keeps it", FiveCategories(), "2" + kEnter + kEsc, {1, 2, 3, 4, 5}},
      {"active data is refused", active, "2" + kEnter + " " + "4" + kEnter + " ", {1, 2, 3, 4, 5}},
      {"out of range asks again",
       FiveCategories(),
       "6" + kEnter + " " + DeleteNumber(2),
       {1, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deletion h(c.start);
    h.RunToRelk(kDelete + " " + c.keys + kEnter + kLeave);
    std::vector<Cat> want;
    for (int n : c.left) want.push_back(c.start[static_cast<size_t>(n) - 1]);
    EXPECT_EQ(h.Data("TRANS.CAT"), CatFile(want));
  }

  Deletion refused(active);
  refused.RunTo(kDelete + " " + "2" + kEnter);
  EXPECT_EQ(TrimBlanks(refused.Notice()),
            "CANNOT DELETE A CATEGORY WITH ACTIVE DATA ... Key to CONTINUE");
  Deletion range;
  range.RunTo(kDelete + " " + "9" + kEnter);
  EXPECT_EQ(TrimBlanks(range.Notice()), "RECORD NOT ON FILE ... Key to CONTINUE");

  // Escape at the note goes back to the menu.
  Deletion esc;
  esc.RunToRelk(kDelete + kEsc + kLeave);
  EXPECT_EQ(esc.Data("TRANS.CAT"), CatFile(FiveCategories()));
}

TEST(Deletion, NewCategoriesAreNumberedAfterMarkedOnes) {
  // After deleting 2, a category added in the same run is number 6 and ends
  // up as 5 after the reordering. It carries the billing day of the
  // category last loaded (2).
  const std::string keys = kDelete + " " + DeleteNumber(2) + kEnter + "1" + kEnter;
  Deletion shown;
  shown.RunTo(keys);
  EXPECT_EQ(shown.At(4, 32, 17), "Adding Category 6");

  Deletion h;
  h.RunToRelk(keys + "NEW" + kEnter + kEnter + kEnter + kEnter + "2" + kEnter + kEnter + kEsc +
              kLeave);
  std::vector<Cat> want = FiveCategories();
  want.erase(want.begin() + 1);
  want.push_back(Cat{.title = "NEW", .sumno = "2", .autodate = 2});
  EXPECT_EQ(h.Data("TRANS.CAT"), CatFile(want));
}

TEST(Deletion, ReorderingFailureKeepsTransCat) {
  // TRANS.### cannot be written (a folder of that name stands in the way):
  // the failure is shown and TRANS.CAT keeps every record, marks included.
  const std::string keys = kDelete + " " + DeleteNumber(3) + "0" + kEnter + kLeave;
  std::vector<Cat> mark = FiveCategories();
  mark[2].active = "D";
  Deletion h;
  std::filesystem::create_directories(h.dir.Path() / "DATA" / "TRANS.###" / "x");
  h.RunTo(keys);  // waits at the failure message
  EXPECT_EQ(h.At(7, 22, 36), "Reordering Transaction Category File");
  EXPECT_NE(h.Row(9).find("TRANS.CAT could not be reordered"), std::string::npos) << h.Dump();
  EXPECT_EQ(h.Data("TRANS.CAT"), CatFile(mark));

  Deletion left;
  std::filesystem::create_directories(left.dir.Path() / "DATA" / "TRANS.###" / "x");
  left.RunToRelk(keys + " ");
  EXPECT_EQ(left.Data("TRANS.CAT"), CatFile(mark));
}

}  // namespace
}  // namespace relk
