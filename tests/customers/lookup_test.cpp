/*
 * Drives the customer list of the maintenance program with scripted keys and reads the resulting
 * text and colours back from the console; the last two tests call the list view and the search
 * directly. A screen test lays a customer master, opens the list from the menu and stops where its
 * keys run out. Customers start on row 4, and background 3 marks the chosen line, so the choice is
 * found by its colour.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "common/customer_list.h"
#include "customers/lookup.h"
#include "tests/customers/customers_fixture.h"

namespace relk {
namespace {

using test::Cus;
using test::CusMaint;
using test::File;
using test::kEnter;
using test::kEsc;
using test::Named;

const std::string kLookUp = "3" + kEnter;

std::vector<Cus> Many(int count) {
  std::vector<Cus> cs;
  for (int i = 1; i <= count; ++i) {
    // Room for the 12 characters of an ID and the terminating zero. The padding to three digits
    // keeps IDs four characters long up to 999, so the tests can read four columns, and C019 is
    // record 19.
    char id[13];
    std::snprintf(id, sizeof id, "C%03d", i);
    Cus c = Named(id, "Name " + std::to_string(i));
    c.city = "City " + std::to_string(i);
    cs.push_back(c);
  }
  return cs;
}

TEST(CusMaintLookUp, OneCustomerALine) {
  Cus a = Named("AB 12", "Harbor Supply");
  a.city = "Springfield";
  // TOTAL adds these three: 10 + 20.5 + 1.25 = 31.75 on row 4.
  a.pastdue = 10;
  a.balance = 20.5;
  a.charges = 1.25;
  a.active = "I";
  a.exempt = "Y";
  Cus b = Named("B2", "Bay Traders");
  CusMaint h;
  h.PutMaster({a, b});
  h.RunTo(kLookUp);
  // Trim keeps the leading blanks, so 31 of them are skipped to reach the title in column 32.
  EXPECT_EQ(CusMaint::Trim(h.Row(1)).substr(31), "LOOK UP CUSTOMERS");
  EXPECT_EQ(CusMaint::Trim(h.Row(2)),
            " CUSTOMER     NAME                           CITY                    TOTAL I X");
  EXPECT_EQ(CusMaint::Trim(h.Row(4)),
            " AB 12        Harbor Supply                  Springfield             31.75 I X");
  EXPECT_EQ(CusMaint::Trim(h.Row(5)),
            " B2           Bay Traders                                             0.00");
  EXPECT_EQ(h.Bg(4, 2), 3);  // the chosen line
  EXPECT_EQ(h.Bg(5, 2), 1);
  EXPECT_EQ(h.At(23, 2, 8), "Search: ");
}

TEST(CusMaintLookUp, PagesAndArrowsMoveTheChoice) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string firstLine;  // ID on row 4
    std::string chosen;     // ID of the highlighted line
  };
  // A page holds 18 lines. From C001 the first PgDn goes to C019 and the second to C037, but the
  // top stops at C023 (40 - 18 + 1), which keeps the last page full.
  const Case cases[] = {
      {"first page", {}, "C001", "C001"},
      {"down", {keys::kDown, keys::kDown}, "C001", "C003"},
      {"page down", {keys::kPgDn}, "C019", "C019"},
      {"page down twice", {keys::kPgDn, keys::kPgDn}, "C023", "C037"},
      {"page down and up", {keys::kPgDn, keys::kPgUp}, "C001", "C001"},
      {"end", {keys::kEnd}, "C023", "C040"},
      {"up at the top", {keys::kUp}, "C001", "C001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CusMaint h;
    h.PutMaster(Many(40));
    h.terminal.Type(kLookUp);
    for (const Key& k : c.keys) h.terminal.Press(k);
    h.RunTo("");
    EXPECT_EQ(h.At(4, 2, 4), c.firstLine);
    // Screen rows count from 1, so 0 stands for "no highlight found".
    int chosen = 0;
    for (int row = 4; row < 4 + kListRows; ++row)
      if (h.Bg(row, 2) == 3) chosen = row;
    ASSERT_NE(chosen, 0);
    EXPECT_EQ(h.At(chosen, 2, 4), c.chosen);
  }
}

TEST(CusMaintLookUp, TypingSearchesIdPrefixThenName) {
  std::vector<Cus> cs = {Named("AB 12", "Zephyr Mills"), Named("BAKER", "North Abbey Farm"),
                         Named("C3", "Baker Brothers")};
  struct Case {
    const char* typed;
    std::string chosen;
  };
  // "ab1" matches "AB 12" because blanks in the ID do not count. "bak" fits both the ID BAKER and
  // the name Baker Brothers, and the ID wins. "brot" and "abbey" match inside a name.
  const Case cases[] = {{"ab1", "AB 12"}, {"bak", "BAKER"}, {"brot", "C3"}, {"abbey", "BAKER"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CusMaint h;
    h.PutMaster(cs);
    h.RunTo(kLookUp + c.typed);
    int chosen = 0;
    for (int row = 4; row < 7; ++row)
      if (h.Bg(row, 2) == 3) chosen = row;
    ASSERT_NE(chosen, 0);
    EXPECT_EQ(CusMaint::Trim(h.At(chosen, 2, 12)), c.chosen);
    EXPECT_EQ(h.At(23, 10, static_cast<int>(std::string(c.typed).size())), c.typed);
  }
}

TEST(CusMaintLookUp, ASearchThatFindsNothingIsToldAndKeepsTheHighlight) {
  std::vector<Cus> cs = {Named("AB 12", "Zephyr Mills"), Named("BAKER", "North Abbey Farm"),
                         Named("C3", "Baker Brothers")};
  struct Case {
    const char* name;
    std::vector<Key> moves;
    std::string typed;   // the last character finds nothing
    std::string notice;  // row 1
    int chosenRow;       // the highlight, before and after
    std::string search;  // what the search line keeps
  };
  // "bak" moves the highlight from row 4 to row 5; the "q" is then named in the notice but dropped
  // from the search line.
  const Case cases[] = {
      {"moved to a line", {keys::kDown}, "q", "No Customer Matches q ... key to CONTINUE", 5, ""},
      {"after a match", {}, "bakq", "No Customer Matches bakq ... key to CONTINUE", 5, "bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CusMaint h;
    h.PutMaster(cs);
    // Starts again from the menu and replays the whole script: the first run ends on the notice,
    // the second adds a blank to dismiss it.
    auto run = [&](const std::string& keys) {
      h.terminal.Type(kLookUp);
      for (const Key& k : c.moves) h.terminal.Press(k);
      h.RunTo(keys);
    };
    run(c.typed);
    EXPECT_EQ(TrimBlanks(h.Notice()), c.notice) << h.Dump();
    EXPECT_EQ(h.Bg(c.chosenRow, 2), 3);
    run(c.typed + " ");
    EXPECT_EQ(TrimBlanks(h.Row(1)), "LOOK UP CUSTOMERS");
    // Checked in both directions, so a second highlighted row fails too.
    for (int row = 4; row < 7; ++row) EXPECT_EQ(h.Bg(row, 2) == 3, row == c.chosenRow) << row;
    EXPECT_EQ(TrimBlanks(h.Row(23)), TrimBlanks("Search: " + c.search));
  }
}

TEST(CusMaintLookUp, EnterOpensChangeAndTheListComesBack) {
  CusMaint h;
  h.PutMaster(Many(3));
  h.terminal.Type(kLookUp);
  h.terminal.Press(keys::kDown);
  h.RunTo(kEnter);
  EXPECT_EQ(h.At(5, 34, 4), "C002");
  EXPECT_EQ(h.At(19, 16, 27), "Line to Change (0 = DONE): ");

  CusMaint saved;
  saved.PutMaster(Many(3));
  saved.terminal.Type(kLookUp);
  saved.terminal.Press(keys::kDown);
  saved.RunToRelk(kEnter + "5" + kEnter + "Rome" + kEnter + kEnter + kEsc + kEnter);
  std::vector<Cus> expected = Many(3);
  expected[1].city = "Rome";
  EXPECT_EQ(saved.Master(), File(expected));
}

TEST(CusMaintLookUp, TheKeyLineSaysEnterChangesTheCustomer) {
  // The list is the common one RELKARM3 shows too; here Enter changes.
  CusMaint h;
  h.PutMaster(Many(2));
  h.RunTo(kLookUp);
  EXPECT_EQ(CusMaint::Trim(h.Row(25)),
            "       PgUp PgDn arrows: move   type: search   ENTER: change   ESC: exit");
}

// The view without a screen.
TEST(CustomerList, ViewKeepsTheChoiceOnThePage) {
  ListView v(40);
  v.PageDown();
  EXPECT_EQ(v.top, 19);
  EXPECT_EQ(v.selected, 19);
  v.PageDown();
  EXPECT_EQ(v.top, 23);  // the last page is full
  EXPECT_EQ(v.selected, 37);
  v.End();
  EXPECT_EQ(v.selected, 40);
  v.Down();
  EXPECT_EQ(v.selected, 40);
  v.Home();
  EXPECT_EQ(v.top, 1);
  // Without customers the choice is 0, which is no record number, and moving must leave it there.
  ListView empty(0);
  empty.PageDown();
  empty.Down();
  EXPECT_EQ(empty.selected, 0);
}

TEST(CustomerList, SearchFindsNothingInAnEmptyTextOrWithoutAMatch) {
  RecordSet s(302, File({Named("A1", "Acme")}));
  // Results are record numbers from 1, so 0 means not found. An empty text is a prefix of any ID
  // and would otherwise pick the first customer.
  EXPECT_EQ(SearchCustomers(s, ""), 0);
  EXPECT_EQ(SearchCustomers(s, "zz"), 0);
  EXPECT_EQ(SearchCustomers(s, "CM"), 1);   // a part of the name
  EXPECT_EQ(SearchCustomers(s, "a 1"), 1);  // the ID without blanks
}

}  // namespace
}  // namespace relk
