// The aged receivables through the receivables menu: the date and output
// questions, the screen a screen at a time, the printed pages and the CSV
// file with its question before an existing one is replaced.
#include <gtest/gtest.h>

#include "receivables/aged_screen.h"
#include "receivables/history.h"
#include "tests/receivables/receivables_fixture.h"

namespace relk {
namespace {

using test::Answer;
using test::Cust;
using test::kEnter;
using test::kEsc;
using test::Receivables;

// One encoded opening balance; the records are joined end to end to make OPENING.HST.
std::string Opening(const std::string& id, const std::string& date, double pastDue,
                    double balance) {
  return EncodeOpening({id, date, pastDue, balance});
}

// ACME owes 150.00: 100.00 past due at its opening balance of 11/01/89 and
// 50.00 of that date; BAKER has a credit of 25.00 from 12/20/89; the others
// owe nothing. Today is 12/24/89.
struct Aged : Receivables {
  Aged() {
    PutData("CUSTOMER.MAS",
            test::FileOf(std::vector<Cust>{
                {.id = "ACME", .name = "Acme Hardware", .balance = 50, .pastdue = 100},
                {.id = "BAKER", .name = "Baker Farms", .balance = -25},
                {.id = "DUNN", .name = "Dunn & Sons"},
            }));
    // The opening amounts agree with those in the customer file. DUNN has no record here and owes
    // nothing, so the lists below must leave it out and count 2 customers.
    PutData("OPENING.HST", Opening("ACME", "891101", 100, 50) + Opening("BAKER", "891220", 0, -25));
  }
};

// From 11/01 to 12/24 is 53 days, so the 50.00 falls in 31-60; the 100.00 already past due on that
// date goes one column older, to 61-90.
const std::string kAcme =
    "ACME         Acme Hardware         0.00     50.00    100.00      0.00    150.00";
// The credit is 4 days old and stays negative in CURRENT instead of being set against another
// column.
const std::string kBaker =
    "BAKER        Baker Farms         -25.00      0.00      0.00      0.00    -25.00";
// The credit lowers the total: -25 + 50 + 100 = 125. Screen and printer tests share these lines,
// so both outputs must keep the same 79 columns.
const std::string kTotal =
    "TOTAL                            -25.00     50.00    100.00      0.00    125.00";
const std::string kHeading =
    "CUSTOMER     NAME               CURRENT     31-60     61-90   OVER 90     TOTAL";

TEST(AgedScreen, TheQuestionsThenAScreenAtATime) {
  Aged h;
  // Each call gives all the keys from the menu onwards again, so every step can be read without
  // knowing where the one before it stopped.
  h.RunTo("A" + kEnter);
  EXPECT_EQ(h.At(2, 32, 16), "AGED RECEIVABLES");
  EXPECT_EQ(h.At(6, 5, 20), "As of Date: 12/24/89");
  // A date that is not one is refused and asked again.
  h.RunTo("a" + kEnter + Answer("13/40/89"));
  EXPECT_EQ(TrimBlanks(h.Notice()), "Not a Valid Date ... key to CONTINUE") << h.Dump();
  // The blank answers the notice, after which the date is asked again. S already stands in the
  // output question as its default.
  h.RunTo("a" + kEnter + Answer("13/40/89") + " " + Answer("12/24/89"));
  EXPECT_EQ(h.At(8, 5, 48), "Output to Printer, Screen or File (P, S or F): S");

  // The first Enter sends the menu choice, the second keeps today's date as offered.
  h.RunTo("a" + kEnter + kEnter + Answer("s"));
  EXPECT_EQ(h.At(2, 24, 31), "AGED RECEIVABLES AS OF 12/24/89") << h.Dump();
  EXPECT_EQ(h.At(4, 1, 79), kHeading);
  EXPECT_EQ(h.At(6, 1, 79), kAcme);
  EXPECT_EQ(h.At(7, 1, 79), kBaker);
  EXPECT_EQ(h.At(8, 1, 79), std::string(79, ' '));
  EXPECT_EQ(h.At(9, 1, 79), kTotal);
  EXPECT_EQ(h.At(10, 1, 11), "2 Customers");
  EXPECT_EQ(h.At(25, 1, 19), "Key to CONTINUE ...");
  h.RunTo("a" + kEnter + kEnter + Answer("s") + " ");
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");

  // As of a date before BAKER's credit only ACME is there, its amounts 30
  // days younger.
  h.RunTo("a" + kEnter + Answer("11/25/89") + Answer("S"));
  // On 11/25 the opening balance is 24 days old, so 50.00 is current and 100.00 is in 31-60.
  // BAKER's record of 12/20 lies after the date asked for and does not count.
  EXPECT_EQ(h.At(6, 1, 79),
            "ACME         Acme Hardware        50.00    100.00      0.00      0.00    150.00");
  EXPECT_EQ(h.At(9, 1, 10), "1 Customer");
}

TEST(AgedScreen, ALongListGoesAScreenAtATime) {
  Receivables h;
  std::vector<Cust> customers;
  std::string opening;
  for (int i = 0; i < 25; ++i) {
    const std::string id = "C" + std::to_string(100 + i);
    customers.push_back({.id = id, .balance = 1});
    opening += Opening(id, "891201", 0, 1);
  }
  h.PutData("CUSTOMER.MAS", test::FileOf(customers));
  h.PutData("OPENING.HST", opening);
  h.RunTo("A" + kEnter + kEnter + Answer("S"));
  // Customers fill rows 6 to 23, 18 to a screen: C100 to C117. The other 7 start again at row 6
  // and end at row 12 with C124, followed by a blank row and the totals.
  EXPECT_EQ(h.At(23, 1, 4), "C117");
  EXPECT_EQ(h.At(25, 1, 19), "Key to CONTINUE ...");
  h.RunTo("A" + kEnter + kEnter + Answer("S") + " ");
  EXPECT_EQ(h.At(6, 1, 4), "C118") << h.Dump();
  EXPECT_EQ(h.At(12, 1, 4), "C124");
  EXPECT_EQ(h.At(14, 1, 5), "TOTAL");
  EXPECT_EQ(h.At(15, 1, 12), "25 Customers");
  // Escape at a pause ends the list.
  h.RunTo("A" + kEnter + kEnter + Answer("S") + kEsc);
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
}

TEST(AgedScreen, PrintedWithPageHeadings) {
  Aged h;
  h.RunTo("A" + kEnter + kEnter + Answer("P"));
  EXPECT_EQ(h.At(7, 10, 40), "Align Paper and press key when ready ...");
  // Nothing may reach the printer before the key is pressed, since the paper is still being
  // aligned.
  EXPECT_TRUE(h.printer.Bytes().empty());
  h.RunTo("A" + kEnter + kEnter + Answer("P") + " ");
  const std::string page =
      "\r\n"
      "                       AGED RECEIVABLES AS OF 12/24/89\r\n"
      "    12/24/89                 Harbor Supply Company              Page  1\r\n"
      "\r\n"
      "\r\n" +
      kHeading + "\r\n\r\n" + kAcme + "\r\n" + kBaker + "\r\n\r\n" + kTotal +
      "\r\n2 Customers\r\n\f";
  EXPECT_EQ(h.printer.Bytes(), page);
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
}

// Calls AgedPrintBytes on a list built by hand, without menu or data files. Amounts are in cents,
// and the totals have to be added up here because the function is handed them ready made.
TEST(AgedScreen, PagesOfFiftySixLinesWithTheTotalsKeptTogether) {
  AgedReceivables r;
  r.ok = true;
  r.asOf = "891224";
  for (int i = 0; i < 60; ++i) {
    Ageing a;
    a.cents[kAgeCurrent] = 100;
    r.lines.push_back({"C" + std::to_string(100 + i), "", a});
    r.totals.cents[kAgeCurrent] += 100;
  }
  const std::string bytes =
      AgedPrintBytes(r, "Harbor Supply Company", "12/24/89", "12/24/89", "CUSTOMER", "Customer");
  std::vector<std::string> pages;
  // Splits at the form feeds; this relies on every page, the last one included, ending with one.
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\f', at);
    pages.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(pages.size(), 2u);
  auto lines = [](const std::string& p) {
    std::vector<std::string> out;
    for (size_t at = 0; at < p.size();) {
      const size_t end = p.find("\r\n", at);
      out.push_back(p.substr(at, end - at));
      at = end + 2;
    }
    return out;
  };
  const std::vector<std::string> first = lines(pages[0]), second = lines(pages[1]);
  // 49 customers fill the first page, C100 to C148. The remaining 11 go on the second after its
  // own 7 heading lines, so C149 is at index 7 there and the count of customers is the very last
  // line.
  ASSERT_EQ(first.size(), 56u);  // 7 heading lines and 49 customers
  EXPECT_EQ(first[55].substr(0, 4), "C148");
  EXPECT_NE(second[2].find("Page  2"), std::string::npos);
  EXPECT_EQ(second[7].substr(0, 4), "C149");
  EXPECT_EQ(second.back(), "60 Customers");
}

// The file is named after the as-of date, 891224. It holds a heading and one line for each
// customer listed, without the total line of the screen and the printed page.
TEST(AgedScreen, TheFileAndTheQuestionBeforeReplacingIt) {
  Aged h;
  h.RunTo("A" + kEnter + kEnter + Answer("F"));
  const std::string csv =
      "ID,Name,Current,31-60,61-90,Over 90,Total\r\n"
      "\"ACME\",\"Acme Hardware\",0.00,50.00,100.00,0.00,150.00\r\n"
      "\"BAKER\",\"Baker Farms\",-25.00,0.00,0.00,0.00,-25.00\r\n";
  EXPECT_EQ(h.Data("AGED891224.CSV"), csv);
  EXPECT_EQ(TrimBlanks(h.Notice()), "AGED891224.CSV Written: 2 Customers ... key to CONTINUE");

  // Asked before an existing file is replaced: N (the default) keeps it.
  h.PutData("AGED891224.CSV", "kept");
  h.RunTo("A" + kEnter + kEnter + Answer("F"));
  EXPECT_EQ(h.At(10, 5, 45), "AGED891224.CSV Exists. Replace It (Y or N): N") << h.Dump();
  // Enter alone takes the default N, goes back to the menu and leaves the old contents.
  h.RunTo("A" + kEnter + kEnter + Answer("F") + kEnter);
  EXPECT_EQ(h.Data("AGED891224.CSV"), "kept");
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
  h.RunTo("A" + kEnter + kEnter + Answer("F") + Answer("Y"));
  EXPECT_EQ(h.Data("AGED891224.CSV"), csv);
}

// The file output is chosen so that a missing CSV proves something: the damaged history must stop
// the run before the file is made, not leave an empty or partial one.
TEST(AgedScreen, AHistoryThatCannotBeReadIsToldAndNothingWritten) {
  Aged h;
  h.PutData("OPENING.HST", "short");
  h.RunTo("A" + kEnter + kEnter + Answer("F"));
  EXPECT_TRUE(h.OnScreen("DATA\\OPENING.HST is damaged")) << h.Dump();
  EXPECT_FALSE(h.HasData("AGED891224.CSV"));
}

}  // namespace
}  // namespace relk
