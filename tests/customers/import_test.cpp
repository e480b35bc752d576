/*
 * Checks the import of customers from a delimited text file at two levels. The ImportModel tests
 * call PlanCustomerImport on text in memory and look at the plan: an error that refuses the whole
 * file, refusals row by row, notes, and the accepted records in ID order, which
 * WithImportedCustomers then merges with those on file. The CusMaintImport tests type menu choice
 * 5, a file name and an answer, and check the preview on the screen and CUSTOMER.MAS after it.
 * Without a Y the file must stay as it was.
 */
#include "customers/import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/traits.h"
#include "tests/customers/customers_fixture.h"
#include "utility/export_format.h"

namespace relk {
namespace {

using test::Cus;
using test::CusMaint;
using test::File;
using test::kEnter;
using test::kEsc;
using test::Named;

// The model against the settings of a sample installation.
struct ImportModel : ::testing::Test {
  test::Harness h{CustomerMaintTraits()};
  void SetUp() override { h.UseSettings(test::SampleSystemRecord()); }
  // The records on file are built in memory from onFile, so no CUSTOMER.MAS has to exist; left
  // out, the list is empty.
  CustomerImport Plan(const std::string& csv, const std::vector<Cus>& onFile = {}) {
    return PlanCustomerImport(h.ctx, csv, RecordSet(kCustomerRecordLength, File(onFile)));
  }
};

TEST_F(ImportModel, RowsRefusedAsTheCustomerScreenRefusesThem) {
  const std::string header = "Customer ID,Name,State,Tax Exempt,Active,Late Charge Rate\r\n";
  // Columns in messages count characters, not bytes: the euro sign is character 9 of its line but
  // byte 10, as the accented e before it takes two bytes in UTF-8. A row that spans two lines goes
  // by its first. Of two rows with one key the later is refused and names the earlier.
  struct Case {
    const char* rows;
    const char* refused;
  } cases[] = {
      {"A1,Abcdefghij Abcdefghij Abcdefghij,,,,", "line 2: Name is 32 characters, at most 30"},
      {"ABCDEFGHIJKLM,Long ID,,,,", "line 2: Customer ID is 13 characters, at most 12"},
      {",Nobody,,,,", "line 2: the Customer ID is empty"},
      {"A2,Anne,,Q,,", "line 2: Tax Exempt is \"Q\": Y or N"},
      {"A3,Anne,,,X,", "line 2: Active is \"X\": A (active) or I (inactive)"},
      {"A4,Anne,,,,abc", "line 2: Late Charge Rate \"abc\" is not a number"},
      {"A4,Anne,,,,-.01",
       "line 2: Late Charge Rate \"-.01\" is negative: it must be from 0 to below 10 (.015 = "
       "1.5%)"},
      {"A4,Anne,,,,--.01", "line 2: Late Charge Rate \"--.01\" is not a number"},
      {"A4,Anne,,,,12",
       "line 2: The Late Charge Rate is a fraction below 10 (.015 = 1.5%), not 12"},
      {"A5,Anne,,,,1.2.3", "line 2: Late Charge Rate \"1.2.3\" is not a number"},
      {"ONFILE,Anne,,,,", "line 2: Customer ID ONFILE is already on file (ONFILE, Old Name)"},
      // The clash named as the file holds it.
      {"on file,Anne,,,,", "line 2: Customer ID ON FILE is already on file (ONFILE, Old Name)"},
      {"A6,Anne,,,,\r\nB1,Bob,,,,\r\na 6,Again,,,,", "line 4: Customer ID A 6 is on line 2 too"},
      {"A7,\"Two\r\nLines\",,,,", "line 2: Name holds a line end or another control character"},
      {"A8,Anne", "line 2: 2 fields, the header line names 6"},
      {"A8,Anne,,,,,extra", "line 2: 7 fields, the header line names 6"},
      // A graphic form code page 437 gives a control byte: a CR in the record.
      {"A9,Note \xE2\x99\xAA,,,,", "line 2: Name holds a line end or another control character"},
      {"A9,Caf\xC3\xA9 \xE2\x82\xAC,,,,",
       "line 2, column 9: the character U+20AC is not in code page 437"},
  };
  for (const Case& c : cases) {
    CustomerImport plan = Plan(header + c.rows + "\r\n", {Named("ONFILE", "Old Name")});
    ASSERT_TRUE(plan.error.empty()) << c.rows << ": " << plan.error;
    // Exactly one refusal: in the case with A6 twice, the first A6 and B1 must pass.
    ASSERT_EQ(plan.refused.size(), 1u) << c.rows;
    EXPECT_EQ(plan.refused[0], c.refused);
  }
}

// These faults set error instead of adding to refused, so no row is taken. ID and CUSTID both
// stand for the Customer ID, and a file with both is refused rather than one of them chosen.
TEST_F(ImportModel, FilesRefusedWhole) {
  struct Case {
    const char* csv;
    const char* error;
  } cases[] = {
      {"", "The file is empty: its first line names the columns."},
      {"Name,City\r\nAnne,Here\r\n", "The first line names no Customer ID column."},
      {"ID,City\r\nA,Here\r\n", "The first line names no Name column."},
      {"ID,Name,CUSTID\r\n", "Two columns give the Customer ID: ID and CUSTID."},
      {"ID,Name\r\nA1,\"Open\r\n", "line 2: a quote is out of place or not closed"},
      {"ID,Name\r\nA1,Ann\"e\"\r\n", "line 2: a quote is out of place or not closed"},
  };
  for (const Case& c : cases) EXPECT_EQ(Plan(c.csv).error, c.error) << c.csv;
}

TEST_F(ImportModel, ColumnsInAnyOrderCaseAndPunctuationWithDefaults) {
  // Semicolons, a byte-order mark, quotes with doubled quotes and
  // separators inside, a quoted line end in a column that is ignored, the
  // export's and the screen's names mixed.
  const std::string csv =
      "\xEF\xBB\xBF"
      "zip-code;NOTES;name;CUSTOMER_ID;tele;STATE;late charge rate;BALANCE\n"
      "12345;\"two\nlines\";\"O\"\"Hara; Sons\";b2;555;ny;.15;10.00\n"
      "\n"
      "54321;;Caf\xC3\xA9;a1;;;;\n";
  // Headings match whatever their case, hyphens or underscores, as zip-code and CUSTOMER_ID show.
  // NOTES fits no field and is reported as unknown; BALANCE is known but listed apart as an
  // amount.
  CustomerImport plan = Plan(csv);
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  EXPECT_EQ(plan.encoding, CsvEncoding::kUtf8);
  EXPECT_EQ(plan.separator, ';');
  EXPECT_EQ(plan.unknownColumns, std::vector<std::string>{"NOTES"});
  EXPECT_EQ(plan.amountColumns, std::vector<std::string>{"BALANCE"});
  // The streamed text is evaluated only when the check fails, so refused[0] is not read from an
  // empty list.
  EXPECT_TRUE(plan.refused.empty()) << plan.refused[0];
  ASSERT_EQ(plan.accepted.size(), 2u);
  const CustomerRecord& a = plan.accepted[0];  // in ID order
  EXPECT_EQ(a.TID, "A1          ");
  EXPECT_EQ(a.NAME, "Caf\x82");  // code page 437
  // The file has no Tax Exempt or Active column and this row's rate is empty, so these three are
  // the defaults.
  EXPECT_EQ(a.EXEMPT, "N");
  EXPECT_EQ(a.ACTIVE, "A");
  EXPECT_EQ(a.LATECHG, 0);
  EXPECT_EQ(a.BALANCE, 0);  // amounts are opening balances
  const CustomerRecord& b = plan.accepted[1];
  EXPECT_EQ(b.TID, "B2          ");
  EXPECT_EQ(b.NAME, "O\"Hara; Sons");
  // Given as ny: the state is put in capitals, as the ID b2 is.
  EXPECT_EQ(b.STATE, "NY");
  EXPECT_EQ(b.ZIP, "12345");
  EXPECT_DOUBLE_EQ(b.LATECHG, .15);
  // A rate of .15 means 15%; the row is still accepted, with a note.
  EXPECT_EQ(plan.notes, std::vector<std::string>{"line 2: a Late Charge of 15% a Month"});

  // Not UTF-8: code page 437 as it stands; the lines of a row that spans
  // two are counted.
  plan = Plan("ID,Name,Other\r\nX1,Caf\x82,\"a\r\nb\"\r\nX2,\x82\x82\x82" + std::string(28, 'x') +
              ",\r\n");
  // A byte 0x82 straight after a plain letter is not valid UTF-8, which settles the encoding.
  EXPECT_EQ(plan.encoding, CsvEncoding::kCp437);
  ASSERT_EQ(plan.accepted.size(), 1u);
  EXPECT_EQ(plan.accepted[0].NAME, "Caf\x82");
  EXPECT_EQ(plan.refused, std::vector<std::string>{"line 4: Name is 31 characters, at most 30"});
}

TEST_F(ImportModel, AddedInTheirPlacesAsTheAddPutsThem) {
  const std::vector<Cus> onFile = {Named("B"), Named("D")};
  // A belongs before B, C between B and D, and E after D, so the front, the middle and the end are
  // all covered.
  CustomerImport plan = Plan("ID,Name\nE,e\nA,a\nC,c\n", onFile);
  RecordSet all =
      WithImportedCustomers(RecordSet(kCustomerRecordLength, File(onFile)), plan.accepted);
  std::vector<std::string> ids;
  for (int n = 1; n <= all.Count(); ++n)
    ids.push_back(CusMaint::Trim(std::string(all.Get(n).substr(0, 12))));
  EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  // The stored B moves from place 1 to place 2 with its bytes unchanged.
  EXPECT_EQ(all.Get(2), Named("B").Bytes());
  EXPECT_EQ(all.Get(1), EncodeCustomer(plan.accepted[0]));
}

// The flows on the screen: the menu line, the preview, the question and
// CUSTOMER.MAS after it.
const std::string kImport = "5" + kEnter;

// Steps through the file one 302-byte record at a time and puts a blank after each ID, the last
// one too.
std::string Ids(const std::string& master) {
  std::string ids;
  for (size_t at = 0; at < master.size(); at += 302)
    ids += CusMaint::Trim(master.substr(at, 12)) + " ";
  return ids;
}

TEST(CusMaintImport, MenuLineAndAnAddAnsweredYes) {
  CusMaint h;
  h.PutMaster({Named("B")});
  h.dir.Write("NEW.CSV", "ID,Name,City\r\nc,Carl,Rome\r\nA,Anne,Oslo\r\nB,Bob,Here\r\n");
  h.RunTo("");
  EXPECT_EQ(h.At(15, 22, 32), "5 - Import Customers from a File");
  h.RunTo(kImport + "new.csv" + kEnter);
  EXPECT_EQ(h.At(1, 32, 16), "IMPORT CUSTOMERS");
  EXPECT_EQ(h.At(3, 3, 57), "new.csv: 3 rows, read as plain ASCII, separated by commas");
  // Only the first 52 characters of the row are compared; 2 to add and 1 refused make up the 3
  // rows read.
  EXPECT_EQ(h.At(4, 3, 52), "2 customers to add, 1 refused; DATA\\CUSTOMER.MAS hol");
  EXPECT_EQ(h.At(7, 3, 42), "  line 4: Customer ID B is already on file");
  EXPECT_EQ(h.At(22, 3, 30), "Add These Customers (Y or N): ");
  // The prompt takes 30 columns from column 3, so the default answer stands at column 33.
  EXPECT_EQ(h.At(22, 33, 1), "N");
  // Each RunTo starts the program anew, so the whole script is typed again, now with Y. One stored
  // and two added make 3.
  h.RunTo(kImport + "new.csv" + kEnter + "Y" + kEnter);
  EXPECT_TRUE(h.Shows("2 customers added to DATA\\CUSTOMER.MAS; it holds 3 now."));
  Cus a = Named("A", "Anne"), c = Named("C", "Carl");
  a.city = "Oslo";
  c.city = "Rome";
  EXPECT_EQ(h.Master(), File({a, Named("B"), c}));
}

TEST(CusMaintImport, NoByDefaultAndEscapeLeaveTheFile) {
  // Enter takes the default N, and a small n is accepted as well. All three answers lead back to
  // the menu with no message between.
  for (const std::string& answer : {kEnter, kEsc, "n" + kEnter}) {
    CusMaint h;
    h.PutMaster({Named("B")});
    h.dir.Write("NEW.CSV", "ID,Name\r\nA,Anne\r\n");
    h.RunTo(kImport + "NEW.CSV" + kEnter + answer);
    EXPECT_EQ(h.At(15, 22, 32), "5 - Import Customers from a File");  // the menu again
    EXPECT_EQ(h.Master(), File({Named("B")}));
  }
}

TEST(CusMaintImport, RefusedRowsAScreenAtATime) {
  CusMaint h;
  h.PutMaster({});
  std::string csv = "ID,Name\r\n";
  for (int i = 0; i < 30; ++i) csv += "X" + std::to_string(i) + "," + std::string(31, 'n') + "\r\n";
  csv += "OK,Fine\r\n";
  h.dir.Write("NEW.CSV", csv);
  h.RunTo(kImport + "NEW.CSV" + kEnter);
  EXPECT_EQ(h.At(6, 3, 8), "Refused:");
  EXPECT_EQ(h.At(7, 3, 43), "  line 2: Name is 31 characters, at most 30");
  EXPECT_EQ(h.At(20, 3, 44), "  line 15: Name is 31 characters, at most 30");
  EXPECT_EQ(h.At(22, 3, 19), "Key to CONTINUE ...");
  h.RunTo(kImport + "NEW.CSV" + kEnter + " ");
  EXPECT_EQ(h.At(3, 3, 44), "  line 16: Name is 31 characters, at most 30");
  EXPECT_EQ(h.At(18, 3, 44), "  line 31: Name is 31 characters, at most 30");
  EXPECT_EQ(h.At(19, 3, 10), std::string(10, ' '));
  EXPECT_EQ(h.At(22, 3, 30), "Add These Customers (Y or N): ");
  // The blank turns the page; only then does Y answer the question.
  h.RunTo(kImport + "NEW.CSV" + kEnter + " Y" + kEnter);
  EXPECT_EQ(Ids(h.Master()), "OK ");
}

TEST(CusMaintImport, ALineTooLongForARowGoesOnOverTheNextRows) {
  CusMaint h;
  h.PutMaster({});
  h.dir.Write("NEW.CSV",
              "ID,Name,CHARGES,BALANCE,PASTDUE,YTD,CKDATE,CKNO,LASTAMT,PAYMENTS\r\n"
              "A,Anne,1,2,3,4,,,,\r\n");
  // The eight amount columns do not fit on one row, so the text breaks after a comma and goes on
  // indented by four blanks. Their values do not keep the customer from being offered.
  h.RunTo(kImport + "NEW.CSV" + kEnter);
  EXPECT_EQ(h.Trim(h.Row(5)),
            "  Amounts not taken (opening balances set them): CHARGES, BALANCE, PASTDUE,")
      << h.Dump();
  EXPECT_EQ(h.Trim(h.Row(6)), "    YTD, CKDATE, CKNO, LASTAMT, PAYMENTS");
  EXPECT_EQ(h.At(22, 3, 30), "Add These Customers (Y or N): ");
}

TEST(CusMaintImport, TheLimitHoldsForTheWholeFileBeforeAnythingIsWritten) {
  CusMaint h;
  std::vector<Cus> many;
  // With 32765 on file two more would fit, but three make 32768. The import is then refused as a
  // whole, not cut down to what fits.
  for (int i = 0; i < kMaxRecords - 2; ++i) {
    char id[13];
    std::snprintf(id, sizeof id, "K%05d", i);
    many.push_back(Named(id, "n"));
  }
  h.PutMaster(many);
  h.dir.Write("NEW.CSV", "ID,Name\r\nA,a\r\nB,b\r\nC,c\r\n");
  h.RunTo(kImport + "NEW.CSV" + kEnter);
  EXPECT_TRUE(h.Shows("That makes 32768 customers, more than the 32767 a file holds: nothing can"));
  EXPECT_EQ(h.At(22, 3, 38), "Nothing is added.  Key to CONTINUE ...");
  h.RunTo(kImport + "NEW.CSV" + kEnter + " ");
  EXPECT_EQ(h.Master(), File(many));
}

TEST(CusMaintImport, AFileThatIsNotThereIsTold) {
  CusMaint h;
  h.PutMaster({});
  h.RunTo(kImport + "GONE.CSV" + kEnter);
  EXPECT_TRUE(h.Shows("GONE.CSV cannot be read:"));
  EXPECT_EQ(h.Master(), "");
}

// The comma-delimited export with its headings put before it as a first
// line reads back into the same records.
TEST(CusMaintImport, TheExportReadsBack) {
  // The quotes and comma in this name and the semicolon in the reference put the quoting and the
  // choice of separator to the test.
  Cus a = Named("AB 1", "O\"Neil, \"Pat\"");
  a.addr1 = "1 Main St";
  a.addr2 = "Suite 5";
  a.city = "Springfield";
  a.state = "IL";
  a.zip = "62701";
  a.tele = "(217) 555-0100";
  a.exempt = "Y";
  a.active = "I";
  a.contact = "Pat";
  a.reference = "Ref; with semicolon";
  a.latechg = .015;
  // 0x82 here is not valid UTF-8, so the name comes back only if the file is read as code page
  // 437.
  Cus b = Named("ZED", "Caf\x82 \x9B");  // code page 437 bytes
  b.latechg = 1.25;
  const std::vector<Cus> records = {a, Named("B2"), b};
  std::vector<std::string> headings = CustomerHeadings("CUS");
  std::string header;
  for (const std::string& hd : headings) header += (header.empty() ? "" : ",") + hd;
  ExportWriter w(ExportFormat::kCommaDelimited, headings, 3);
  for (const Cus& c : records) w.Add(CustomerRow(DecodeCustomer(c.Bytes())));
  CusMaint h;
  h.dir.Write("CUSTOMER.EX1", header + "\r\n" + w.Finish());
  h.RunTo(kImport + "CUSTOMER.EX1" + kEnter);
  EXPECT_TRUE(h.Shows("3 customers to add, 0 refused"));
  h.RunTo(kImport + "CUSTOMER.EX1" + kEnter + "Y" + kEnter);
  // Whole records can match because their amounts are all zero, as the import leaves them. No
  // CUSTOMER.MAS was put in place, so the import has to create it.
  EXPECT_EQ(h.Master(), File({a, Named("B2"), b}));
}

}  // namespace
}  // namespace relk
