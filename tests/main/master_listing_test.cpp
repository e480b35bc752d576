/*
 * Runs MasterListing with scripted keys and compares what it prints or draws with text laid out by
 * hand. A Listing holds the terminal, printer, directory and report context; Store writes the
 * customer file and sets the count and ID limits that the report takes from the context, so it has
 * to run before the report, as does queuing the keys. Screen tests often leave out the key for a
 * pause: the report then stops with ScriptExhausted and the screen can be examined as it stood.
 * BuildAddressBlock is also tested directly, because its line-breaking limits are easier to reach
 * one record at a time.
 */
#include <gtest/gtest.h>

#include "common/customer_file.h"
#include "main/master_listing.h"
#include "main/traits.h"
#include "tests/support/harness.h"
#include "tests/support/print_lines.h"

namespace relk {
namespace {

using test::Cols;
using test::Harness;
using test::Lines;

// Leaves CONTACT, REFERENCE and the amounts at the record's defaults, so a plain customer prints
// 0.00 amounts and neither optional line. With both address lines filled, its block is five lines
// and a blank one; page and row arithmetic in the tests depends on those six.
CustomerRecord Customer(std::string id, std::string name) {
  CustomerRecord c;
  c.TID = std::move(id);
  c.NAME = std::move(name);
  c.ADDR1 = "12 Elm St";
  c.ADDR2 = "Suite 4";
  c.CITY = "Springfield";
  c.STATE = "IL";
  c.ZIP = "62701";
  c.TELE = "(217) 555-0101";
  c.EXEMPT = "N";
  c.ACTIVE = "A";
  c.CKDATE = "12/01/89";
  c.CKNO = "1234";
  return c;
}

// DATAPATH has to name the directory that Store writes to, since the report builds the file's path
// from it. The date in rc is the one expected in the headers.
struct Listing : Harness {
  Listing() : Harness(RelkTraits()) {
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = "DATA\\";
    UseSettings(r);
    rc.today = "12/24/89";
  }
  // Takes the first and last IDs from the ends of the list, not by comparing them, so callers must
  // pass customers in ID order. An empty list leaves both IDs untouched, and the caller then has
  // to set them.
  void Store(const std::vector<CustomerRecord>& cs) {
    std::string bytes;
    for (const CustomerRecord& c : cs) bytes += EncodeCustomer(c);
    dir.Write("DATA/CUSTOMER.MAS", bytes);
    rc.customerCount = static_cast<int>(cs.size());
    if (!cs.empty()) {
      // IDs in the context are padded to 12 characters, the same width in which the listing prints
      // them.
      rc.firstId = PadTo(cs.front().TID, 12);
      rc.lastId = PadTo(cs.back().TID, 12);
    }
  }
  // Destination, both ID prompts kept, and the paper aligned.
  void ToPrinter() { terminal.Type("P\r\r\rx"); }
  ReportContext rc;
};

// The text of the seven header lines, counting the blank ones. A one-digit page number gets an
// extra blank so that it ends in the same column as a two-digit one: "Page  1" beside "Page 10".
std::string PrinterHeader(int page) {
  return Lines(
      {"", Cols({{29, "CUSTOMER MASTER LISTING"}}),
       Cols({{5, "12/24/89"}, {30, "Harbor Supply Company"}, {65, "Page "}}) +
           (page < 10 ? " " : "") + std::to_string(page),
       "", "",
       Cols({{1, "CUSTOMER"}, {15, "NAME/ADDRESS"}, {46, "ACCOUNT STATUS"}, {65, "LAST PAYMENT"}}),
       ""});
}

TEST(MasterListing, PrinterBytesOfAwkwardCustomers) {
  Listing h;
  CustomerRecord a = Customer("A100", "Acme Tools");
  a.CHARGES = 10.5;
  a.BALANCE = 100;
  // The expected Total is past due plus present balance plus current charges: 25.25 + 100.00 +
  // 10.50 = 135.75. The 75.00 of payments is shown above it but not subtracted.
  a.PASTDUE = 25.25;
  a.YTD = 1234.5;
  a.LASTAMT = 50;
  a.PAYMENTS = 75;

  // Empty ADDR2, inactive, exempt, CKNO "0", negative amounts, a contact
  // and a reference, an ID with a blank inside.
  CustomerRecord b = Customer("B 200", "Baker & Sons");
  b.ADDR1 = "9 Oak Ave";
  b.ADDR2 = "";
  b.CITY = "Peoria";
  b.ZIP = "61602";
  b.TELE = "(309) 555-0199";
  b.EXEMPT = "Y";
  b.ACTIVE = "I";
  b.CHARGES = -12.5;
  // Negative amounts go into the total with their sign: -40.00 + 0.00 - 12.50 = -52.50.
  b.PASTDUE = -40;
  b.CKDATE = "";
  // A check number of "0" prints like the empty one of the third customer: the label with nothing
  // after it.
  b.CKNO = "0";
  b.CONTACT = "Jo Ray";
  // The leading blanks are there to be dropped: the listing shows "Reference: PO 77".
  b.REFERENCE = "  PO 77";

  // A city of 20 and a state of 10: the state and zip go to line 5 and the
  // phone stays on the contact line; a blank CKNO; an amount too wide for
  // its mask pushes the next item along.
  CustomerRecord c = Customer("C300", "Coastal Freight Lines");
  c.ADDR1 = "1 Pier Rd";
  c.ADDR2 = "Dock 3";
  c.CITY = "Fort Lauderdale Bch.";
  c.STATE = "Washington";
  c.ZIP = "98101";
  c.TELE = "(206) 555-0000";
  c.CKDATE = "11/30/89";
  c.CKNO = "";
  // The ten characters of -123456.78 overflow the mask and get a "%" in front. Those eleven fill
  // columns 56 to 66, so "Dt:" starts in column 67 instead of 66.
  c.BALANCE = -123456.78;
  // With six address lines the phone takes the sixth, so the contact moves beside it to column 46
  // and is spelled "Contact:". The second customer's phone sits higher, and there "contact:"
  // stands at column 15 on a line of its own.
  c.CONTACT = "Al Smith";
  h.Store({a, b, c});
  h.ToPrinter();
  MasterListing(h.ctx, h.rc);

  std::string expected = PrinterHeader(1);
  expected += Lines({
      Cols({{1, "A100        "},
            {15, "Acme Tools                    "},
            {46, "Past Due:    25.25"},
            {66, "Am:     50.00"}}),
      Cols({{15, "12 Elm St"}, {46, "Pres Bal:   100.00"}, {66, "Dt:  12/01/89"}}),
      Cols({{15, "Suite 4"}, {46, "Curr Chg:    10.50"}, {66, "Ck:      1234"}}),
      Cols({{15, "Springfield, IL  62701"}, {46, "Payments:    75.00"}, {66, "YTD:  1234.50"}}),
      Cols({{15, "(217) 555-0101"}, {46, "Total   :   135.75"}}),
      "",
      Cols({{1, "B 200       "},
            {15, "Baker & Sons                  "},
            {46, "Past Due:   -40.00"},
            {66, "Am:      0.00"}}),
      Cols({{5, "INACTIVE"}, {15, "9 Oak Ave"}, {46, "Pres Bal:     0.00"}, {66, "Dt:          "}}),
      Cols({{7, "EXEMPT"}, {15, "Peoria, IL  61602"}, {46, "Curr Chg:   -12.50"}, {66, "Ck:  "}}),
      Cols({{15, "(309) 555-0199"}, {46, "Payments:     0.00"}, {66, "YTD:     0.00"}}),
      Cols({{46, "Total   :   -52.50"}}),
      Cols({{15, "contact: Jo Ray"}}),
      Cols({{15, "Reference: PO 77"}}),
      "",
      Cols({{1, "C300        "},
            {15, "Coastal Freight Lines         "},
            {46, "Past Due:     0.00"},
            {66, "Am:      0.00"}}),
      Cols({{15, "1 Pier Rd"}, {46, "Pres Bal: %-123456.78Dt:  11/30/89"}}),
      Cols({{15, "Dock 3"}, {46, "Curr Chg:     0.00"}, {66, "Ck:  "}}),
      Cols({{15, "Fort Lauderdale Bch."}, {46, "Payments:     0.00"}, {66, "YTD:     0.00"}}),
      Cols({{15, "Washington  98101"}, {46, "Total   : %-123456.78"}}),
      Cols({{15, "(206) 555-0000"}, {46, "Contact: Al Smith"}}),
      "",
  });
  // The last page is closed by a form feed with a line end, after the blank line that ends the
  // last block.
  expected += "\f\r\n";
  EXPECT_EQ(h.printer.Bytes(), expected);
  EXPECT_EQ(h.At(7, 27, 26), "Printing DATA\\CUSTOMER.MAS");
  // Keys left over would mean that the report skipped one of its prompts; too few would have
  // thrown ScriptExhausted.
  EXPECT_TRUE(h.terminal.ScriptDone());
}

// Checks that empty address lines are closed up and that city, state and zip are split over
// further lines when they get too long. The phone follows directly after whatever lines remain.
TEST(MasterListing, AddressBlockCompaction) {
  struct Case {
    const char* name;
    std::string addr1, addr2, city, state, zip;
    std::vector<std::string> lines;  // address lines 1 to 6 after compaction
  };
  const std::string tele = "(217) 555-0101";
  // Two sums are held against a limit of 27. City plus state leaves out the ", " between them: 25
  // + 2 = 27 stays together, 20 + 8 = 28 splits. The joined city line plus the zip leaves out the
  // two blanks between them: 13 + 4 + 10 = 27 stays together, 14 + 4 + 10 = 28 moves the zip down.
  // With everything empty the separators still print, which gives a comma and three blanks.
  const Case cases[] = {
      {"all present",
       "1 A St",
       "Apt 2",
       "Alton",
       "IL",
       "62002",
       {"1 A St", "Apt 2", "Alton, IL  62002", tele, "", ""}},
      {"empty ADDR2",
       "1 A St",
       "",
       "Alton",
       "IL",
       "62002",
       {"1 A St", "Alton, IL  62002", tele, "", "", ""}},
      {"no address at all", "", "", "", "", "", {",   ", tele, "", "", "", ""}},
      {"city and state of 27 fit",
       "1 A St",
       "",
       std::string(25, 'C'),
       "IL",
       "62002",
       {"1 A St", std::string(25, 'C') + ", IL", "62002", tele, "", ""}},
      {"city and state of 28 split",
       "1 A St",
       "",
       std::string(20, 'C'),
       std::string(8, 'S'),
       "1",
       {"1 A St", std::string(20, 'C'), std::string(8, 'S') + "  1", tele, "", ""}},
      {"zip fits up to 27",
       "1 A St",
       "",
       std::string(13, 'C'),
       "IL",
       std::string(10, '9'),
       {"1 A St", std::string(13, 'C') + ", IL  " + std::string(10, '9'), tele, "", "", ""}},
      {"zip at 28 on its own line",
       "1 A St",
       "",
       std::string(14, 'C'),
       "IL",
       std::string(10, '9'),
       {"1 A St", std::string(14, 'C') + ", IL", std::string(10, '9'), tele, "", ""}},
  };
  for (const Case& c : cases) {
    CustomerRecord r = Customer("X", "Name");
    r.ADDR1 = c.addr1;
    r.ADDR2 = c.addr2;
    r.CITY = c.city;
    r.STATE = c.state;
    r.ZIP = c.zip;
    // The round trip through the encoded form gives the block fields as they come back from a
    // stored record, not as they were typed here.
    AddressBlock a = BuildAddressBlock(DecodeCustomer(EncodeCustomer(r)));
    EXPECT_EQ(a[0], PadTo("Name", 30)) << c.name;
    // Element 0 is the name, so address line i is element i + 1; the message counts from one and
    // therefore says i + 2.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(a[i + 1], c.lines[i]) << c.name << " line " << i + 2;
  }
  // Lengths of line 4 and the zip adding up to 28: the zip gets line 5.
  CustomerRecord r = Customer("X", "Name");
  // Both default address lines stay in place, which puts the city in element 3. Its 10 + 2 + 10 =
  // 22 characters and the 6 of the zip make 28, one over the limit.
  r.CITY = std::string(10, 'C');
  r.STATE = std::string(10, 'S');  // line 4: 22 characters
  r.ZIP = "123456";
  AddressBlock a = BuildAddressBlock(DecodeCustomer(EncodeCustomer(r)));
  EXPECT_EQ(a[3], std::string(10, 'C') + ", " + std::string(10, 'S'));
  EXPECT_EQ(a[4], "123456");
  EXPECT_EQ(a[5], "(217) 555-0101");
}

TEST(MasterListing, EightCustomersToAPrintedPage) {
  Listing h;
  std::vector<CustomerRecord> cs;
  // Nine customers are one more than a page holds, so the ninth must cause the page break.
  for (int i = 1; i <= 9; ++i) cs.push_back(Customer("K" + std::to_string(i), "Name"));
  h.Store(cs);
  h.ToPrinter();
  MasterListing(h.ctx, h.rc);
  const std::string& out = h.printer.Bytes();
  const size_t ff = out.find('\f');
  ASSERT_NE(ff, std::string::npos);
  std::string page1 = out.substr(0, ff);
  EXPECT_EQ(page1.find(PrinterHeader(1)), 0u);
  EXPECT_NE(page1.find("K8 "), std::string::npos);
  EXPECT_EQ(page1.find("K9 "), std::string::npos);
  // The form feed before a customer is followed by a line end.
  EXPECT_EQ(out.substr(ff, 3 + PrinterHeader(2).size()), "\f\r\n" + PrinterHeader(2));
  EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n");
  // One form feed falls between the pages and one closes the report.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 2);
  // 7 header lines and 8 blocks of 6 on page 1.
  EXPECT_EQ(std::count(page1.begin(), page1.end(), '\n'), 7 + 48);
}

TEST(MasterListing, ScreenPagesOfThreeAndEscapeAtThePause) {
  Listing h;
  std::vector<CustomerRecord> cs;
  for (int i = 1; i <= 4; ++i) cs.push_back(Customer("K" + std::to_string(i), "Name"));
  h.Store(cs);
  h.terminal.Type("S\r\r\r");
  // The script ends after the second ID prompt, so the exception comes from the first read at the
  // pause, with screen 1 still complete.
  EXPECT_THROW(MasterListing(h.ctx, h.rc), ScriptExhausted);  // at the first pause
  EXPECT_EQ(h.At(1, 29, 23), "CUSTOMER MASTER LISTING");
  EXPECT_EQ(h.Fg(1, 29), h.ctx.colours.heading);
  EXPECT_EQ(h.At(2, 5, 8), "12/24/89");
  EXPECT_EQ(h.At(2, 30, 21), "Harbor Supply Company");
  EXPECT_EQ(h.At(2, 63, 9), "Screen  1");
  EXPECT_EQ(h.At(4, 1, 8), "CUSTOMER");
  EXPECT_EQ(h.At(4, 65, 12), "LAST PAYMENT");
  EXPECT_EQ(h.At(6, 1, 2), "K1");
  EXPECT_EQ(h.Fg(6, 1), h.ctx.colours.text);
  // The header takes rows 1 to 5 and each block six rows, so K1, K2 and K3 start on rows 6, 12 and
  // 18. The total is on a block's fifth line, here 6 + 4 = 10.
  EXPECT_EQ(h.At(10, 46, 18), "Total   :     0.00");
  EXPECT_EQ(h.At(12, 1, 2), "K2");
  EXPECT_EQ(h.At(18, 1, 2), "K3");
  EXPECT_EQ(h.At(22, 15, 14), "(217) 555-0101");
  EXPECT_EQ(h.At(25, 1, 19), "Key to CONTINUE ...");
  EXPECT_EQ(h.Fg(25, 1), h.ctx.colours.heading);
}

TEST(MasterListing, ScreenSecondPageAndClosingPause) {
  Listing h;
  std::vector<CustomerRecord> cs;
  for (int i = 1; i <= 4; ++i) cs.push_back(Customer("K" + std::to_string(i), "Name"));
  h.Store(cs);
  h.terminal.Type("S\r\r\rx");  // both IDs kept, a key at the first pause
  EXPECT_THROW(MasterListing(h.ctx, h.rc), ScriptExhausted);  // at the closing pause
  EXPECT_EQ(h.At(2, 63, 9), "Screen  2");
  EXPECT_EQ(h.At(6, 1, 2), "K4");
  // K2 stood on this row of the first screen; a blank row shows that the screen was cleared before
  // the second.
  EXPECT_EQ(h.Row(12), std::string(80, ' '));
  EXPECT_EQ(h.At(25, 1, 19), "Key to CONTINUE ...");

  Listing g;
  g.Store(cs);
  g.terminal.Type("S\r\r\r");
  g.terminal.Press(keys::kEscape);  // Escape at the page pause ends the report
  // The call returns normally although no key is left, so Escape at the page pause also skips the
  // closing pause.
  MasterListing(g.ctx, g.rc);
  EXPECT_TRUE(g.terminal.ScriptDone());
}

TEST(MasterListing, IdRangeNarrowsAndAnEmptyRangeHasNoEnding) {
  Listing h;
  std::vector<CustomerRecord> cs;
  for (int i = 1; i <= 5; ++i) cs.push_back(Customer("K" + std::to_string(i), "Name"));
  h.Store(cs);
  // The IDs are typed in small letters and must still match K2 and K3.
  h.terminal.Type("P\rk2\rk3\rx");
  MasterListing(h.ctx, h.rc);
  const std::string& out = h.printer.Bytes();
  EXPECT_EQ(out.find("K1 "), std::string::npos);
  EXPECT_NE(out.find("K2 "), std::string::npos);
  EXPECT_NE(out.find("K3 "), std::string::npos);
  EXPECT_EQ(out.find("K4 "), std::string::npos);

  Listing g;
  g.Store(cs);
  g.terminal.Type("P\rk4\rk2\rx");  // start above end: nothing listed
  MasterListing(g.ctx, g.rc);
  // Not even a header or a closing form feed is printed, although the paper alignment key was
  // still asked for and used up.
  EXPECT_EQ(g.printer.Bytes(), "");
  EXPECT_TRUE(g.terminal.ScriptDone());
}

TEST(MasterListing, MissingFileAndEscapes) {
  Listing h;
  h.rc.customerCount = 0;
  // One key is enough: it answers the message, and the report returns without asking for a
  // destination.
  h.terminal.Type("x");
  MasterListing(h.ctx, h.rc);
  const std::string msg = "Cannot Find Customer File ... Key to CONTINUE";
  EXPECT_EQ(h.At(7, 18, static_cast<int>(msg.size())), msg);
  EXPECT_TRUE(h.terminal.ScriptDone());

  // Escape at the destination, at either ID prompt, at the paper alignment.
  for (std::string_view keysBefore : {"", "P\r", "P\r\r", "P\r\r\r"}) {
    // Each case gets its own Listing, since script, printer and context carry over from one run to
    // the next. The prefixes reach one prompt further each time.
    Listing g;
    g.Store({Customer("A1", "Name")});
    g.terminal.Type(keysBefore);
    g.terminal.Press(keys::kEscape);
    MasterListing(g.ctx, g.rc);
    EXPECT_EQ(g.printer.Bytes(), "") << keysBefore;
    EXPECT_TRUE(g.terminal.ScriptDone()) << keysBefore;
  }
}

TEST(MasterListing, EmptyFileListsNothing) {
  Listing h;
  h.Store({});
  // Store sets no IDs for an empty list, so the limits are given here as full-width blanks.
  h.rc.firstId = std::string(12, ' ');
  h.rc.lastId = std::string(12, ' ');
  h.ToPrinter();
  MasterListing(h.ctx, h.rc);
  EXPECT_EQ(h.printer.Bytes(), "");
}

}  // namespace
}  // namespace relk

namespace relk {
namespace {

TEST(MasterListing, ALongBlockAtTheFootOfTheScreenScrollsItUp) {
  // K1 without optional lines, K2 and K3 with both: K3 starts on row 20 and
  // needs 8 rows, so the screen scrolls up by two before the pause.
  Listing h;
  std::vector<CustomerRecord> cs;
  for (int i = 1; i <= 3; ++i) {
    CustomerRecord c = Customer("K" + std::to_string(i), "Name");
    // A contact and a reference add a line each: K1 takes rows 6 to 11, K2 rows 12 to 19, and K3
    // would run from 20 to 27.
    if (i > 1) {
      c.CONTACT = "Con" + std::to_string(i);
      c.REFERENCE = "Ref" + std::to_string(i);
    }
    cs.push_back(c);
  }
  h.Store(cs);
  h.terminal.Type("S\r\r\r");
  EXPECT_THROW(MasterListing(h.ctx, h.rc), ScriptExhausted);  // the closing pause
  // Rows 1 and 2 with the title and date have scrolled off, and the blank row 3 is now at the top.
  EXPECT_EQ(h.Row(1), std::string(80, ' '));
  EXPECT_EQ(h.At(2, 1, 8), "CUSTOMER");  // the column header, two rows up
  EXPECT_EQ(h.Fg(2, 1), h.ctx.colours.heading);
  EXPECT_EQ(h.At(4, 1, 2), "K1");
  EXPECT_EQ(h.At(18, 1, 2), "K3");
  EXPECT_EQ(h.Fg(18, 1), h.ctx.colours.text);
  EXPECT_EQ(h.At(23, 15, 13), "contact: Con3");
  // The reference line would have been on row 26; two rows up it ends just above the pause
  // message.
  EXPECT_EQ(h.At(24, 15, 15), "Reference: Ref3");
  EXPECT_EQ(h.Row(25), "Key to CONTINUE ..." + std::string(61, ' '));
}

}  // namespace
}  // namespace relk
