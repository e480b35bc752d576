// Opening balances read from a CSV file: the model's checks of each row and
// the flow from option 8.
#include "receivables/opening_balances_import.h"

#include <gtest/gtest.h>

#include "customers/import.h"
#include "tests/receivables/receivables_fixture.h"
#include "utility/export_format.h"

namespace relk {
namespace {

using test::AmountsOf;
using test::Answer;
using test::Cust;
using test::kEnter;
using test::kEsc;
using test::Receivables;

const OpeningImportSettings kSettings{
    .idTitleCapitalised = "Customer", .idAbbrev = "CUS", .dateFormat = 'A', .amountDigits = 6};

// Loads the ledgers again on each call, so a plan is made from the harness's files as they stand.
// A failed load is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value.
OpeningImport Plan(Receivables& h, const std::string& csv) {
  LedgersLoad load = LoadLedgers(h.fs, "DATA\\");
  EXPECT_TRUE(load.ok) << load.error;
  return PlanOpeningImport(csv, load.ledgers, kSettings);
}

TEST(OpeningImportModel, RowsRefusedAsTypedOpeningBalancesAre) {
  const std::string header = "ID,Past Due,Balance,YTD,Last Payment,Check Number,Check Date\r\n";
  struct Case {
    const char* rows;
    const char* refused;
  } cases[] = {
      {"NOBODY,1,2,,,,", "line 2: Customer ID NOBODY is not on file"},
      {",1,2,,,,", "line 2: the Customer ID is empty"},
      {"ACME,1,2,,,,",
       "line 2: This account has amounts already: opening balances are for new accounts"},
      {"DUNN,-1,2,,,,", "line 2: The past-due amount cannot be below 0"},
      {"DUNN,1,2,,-5,,", "line 2: The last payment cannot be below 0"},
      {"DUNN,1x,2,,,,", "line 2: Past Due \"1x\" is not an amount"},
      {"DUNN,1234567,2,,,,", "line 2: Past Due \"1234567\" is not an amount"},
      {"DUNN,1,12345678,,,,", "line 2: Balance \"12345678\" is not an amount"},
      {"DUNN,1,2.345,,,,", "line 2: Balance \"2.345\" is not an amount"},
      {"DUNN,1,2,1-2,,,", "line 2: YTD \"1-2\" is not an amount"},
      {"DUNN,1,2,,,12X,", "line 2: Check Number \"12X\" is not digits only"},
      {"DUNN,1,2,,,12345678,", "line 2: The check number is up to 7 digits"},
      {"DUNN,1,2,,,,12/32/89", "line 2: Check Date \"12/32/89\" is not a valid date"},
      {"DUNN,1,2,,,,\r\nd unn,3,4,,,,", "line 3: Customer ID D UNN is on line 2 too"},
      {"DUNN,1,2", "line 2: 3 fields, the header line names 7"},
  };
  Receivables h;
  for (const Case& c : cases) {
    OpeningImport plan = Plan(h, header + c.rows + "\r\n");
    // A bad row must not become an error of the whole file; it belongs in the refused list. The
    // size check that follows also protects the read of the first refusal.
    ASSERT_TRUE(plan.error.empty()) << c.rows << ": " << plan.error;
    ASSERT_EQ(plan.refused.size(), 1u) << c.rows;
    EXPECT_EQ(plan.refused[0], c.refused);
  }
}

TEST(OpeningImportModel, FilesRefusedWholeAndColumnsFoundByName) {
  Receivables h;
  struct Case {
    const char* csv;
    const char* error;
  } cases[] = {
      {"ID,Past Due\r\nDUNN,1\r\n", "The first line names no Balance column."},
      {"Past Due,Balance\r\n", "The first line names no Customer ID column."},
      {"ID,Balance,BALANCE,Past Due\r\n", "Two columns give the Balance: Balance and BALANCE."},
  };
  // Headings match whatever their case, so Balance and BALANCE clash, and the message quotes both
  // as they were written.
  for (const Case& c : cases) EXPECT_EQ(Plan(h, c.csv).error, c.error) << c.csv;

  // Semicolons, bare line feeds, another column order and PAST-DUE for Past Due are all accepted
  // here. The YTD, last payment and check number columns may be left out.
  OpeningImport plan = Plan(h,
                            "balance;NOTE;customer id;PAST-DUE;check date\n"
                            "-5.25;x;dunn;20;12/1/89\n"
                            "10;;BAKER;;\n");
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  EXPECT_EQ(plan.ignoredColumns, std::vector<std::string>{"NOTE"});
  ASSERT_EQ(plan.accepted.size(), 2u);
  // The ID comes back in upper case and padded to 12 characters.
  EXPECT_EQ(plan.accepted[0].tid, "DUNN        ");
  EXPECT_EQ(plan.accepted[0].pastDue, 20);
  EXPECT_EQ(plan.accepted[0].balance, -5.25);
  EXPECT_EQ(plan.accepted[0].lastDate, "12/01/89");
  EXPECT_EQ(plan.names, (std::vector<std::string>{"Dunn & Sons", "Baker Farms"}));
  // Past due and balance are added with their signs, an empty amount counting as 0: 20 - 5.25 + 0
  // + 10 = 24.75.
  EXPECT_DOUBLE_EQ(plan.controlTotal, 24.75);
}

// The second Enter is the empty ID that brings up the CSV question. Its default is N, so Y has to
// be typed; the keys end where the file name is asked for.
const std::string kFromFile = "8" + kEnter + kEnter + Answer("Y");

TEST(ReceivablesOpeningImport, OfferedAtAnEmptyIdSavedInOneCommitWithTheControlList) {
  Receivables h;
  h.dir.Write("OPEN.CSV",
              "ID,Past Due,Balance,YTD,Last Payment,Check Number,Check Date\r\n"
              "DUNN,20,-5.25,300,50,777,12/01/89\r\n"
              "ACME,1,1,,,,\r\n"
              "BAKER,,10,,,,\r\n");
  h.RunTo("8" + kEnter);
  EXPECT_TRUE(h.OnScreen("ENTER with no ID: read them from a CSV file."));
  h.RunTo("8" + kEnter + kEnter);
  EXPECT_TRUE(h.OnScreen("Read Them from a CSV File (Y or N): N")) << h.Dump();
  h.RunTo(kFromFile + Answer("open.csv"));
  EXPECT_EQ(h.At(4, 3, 25), "open.csv: 3 rows, read as");
  EXPECT_EQ(h.At(5, 3, 42), "2 to set, 1 refused   Control Total: 24.75");
  // The refusal, too long for a row, goes on below it.
  EXPECT_EQ(TrimRight(h.Row(8)),
            "    line 3: This account has amounts already: opening balances are for new")
      << h.Dump();
  EXPECT_EQ(TrimRight(h.Row(9)), "      accounts");
  EXPECT_EQ(h.At(23, 3, 38), "Save These Opening Balances (Y or N): ");
  // Kept for two comparisons: the run answered N must leave the whole file as it was, and after
  // the save ACME's record must still equal the first 302 bytes.
  const std::string before = h.Data("CUSTOMER.MAS");
  h.RunTo(kFromFile + Answer("open.csv") + kEnter);  // N, the default
  EXPECT_EQ(h.Data("CUSTOMER.MAS"), before);

  // A run that saves needs one more key, the blank, before Escape.
  h.RunToRelk(kFromFile + Answer("open.csv") + Answer("Y") + " " + kEsc);
  // Records count from 1, so record 4 of 302 bytes starts at byte 906.
  test::CustAmounts d = AmountsOf(h.Record("CUSTOMER.MAS", 302, 4));
  EXPECT_EQ(d.pastdue, 20);
  EXPECT_EQ(d.balance, -5.25);
  EXPECT_EQ(d.ytd, 300);
  EXPECT_EQ(d.lastamt, 50);
  EXPECT_EQ(d.ckno, "777    ");
  EXPECT_EQ(d.ckdate, "12/01/89");
  EXPECT_EQ(AmountsOf(h.Record("CUSTOMER.MAS", 302, 2)).balance, 10);
  EXPECT_EQ(h.Record("CUSTOMER.MAS", 302, 1), before.substr(0, 302));  // ACME refused
  const std::string& list = h.printer.Bytes();
  // Searching backwards from position 0 can only match at the very start, so this tests how the
  // list begins.
  EXPECT_EQ(list.rfind("OPENING BALANCES CONTROL LIST\r\n", 0), 0u) << list;
  EXPECT_NE(list.find("CONTROL TOTAL (2)"), std::string::npos);
  EXPECT_NE(list.find("24.75\r\n"), std::string::npos);
}

// A customer export with its headings as a first line: the customers come
// back through the customer import and their amounts through this one,
// byte for byte.
TEST(ReceivablesOpeningImport, TheExportReadsBackWithItsAmounts) {
  // The first name holds a comma and quotes, which the CSV must quote to keep it one field, and
  // the first ID has a blank inside. The second customer is inactive and has a balance of seven
  // whole digits.
  const std::vector<Cust> original = {
      {.id = "AB 1",
       .name = "Able, \"Al\"",
       .exempt = "Y",
       .balance = -5.25,
       .pastdue = 20,
       .ytd = 300,
       .ckdate = "12/01/89",
       .ckno = "777",
       .lastamt = 50},
      {.id = "ZED", .name = "Zed", .balance = 1234567.89, .active = "I"},
  };
  std::vector<std::string> headings = CustomerHeadings("CUS");
  std::string csv;
  for (const std::string& hd : headings) csv += (csv.empty() ? "" : ",") + hd;
  ExportWriter w(ExportFormat::kCommaDelimited, headings, 2);
  // Each customer is encoded and decoded before it is exported, so the row is built from what a
  // stored record would give.
  for (const Cust& c : original) w.Add(CustomerRow(DecodeCustomer(c.Bytes())));
  csv += "\r\n" + w.Finish();

  Receivables h;
  h.dir.Write("CUSTOMER.EX1", csv);
  h.UseSettings(test::SampleSystemRecord());
  CustomerImport customers = PlanCustomerImport(h.ctx, csv, RecordSet(kCustomerRecordLength));
  ASSERT_EQ(customers.accepted.size(), 2u);
  // The customers have to arrive here without amounts, since the opening import that follows
  // refuses an account that has some.
  h.PutData("CUSTOMER.MAS",
            WithImportedCustomers(RecordSet(kCustomerRecordLength), customers.accepted).Bytes());
  h.RunToRelk(kFromFile + Answer("CUSTOMER.EX1") + Answer("Y") + " " + kEsc);
  EXPECT_EQ(h.Data("CUSTOMER.MAS"), test::FileOf(original));
}

}  // namespace
}  // namespace relk
