// A small installation for the billing model: RELK.SYS in the installation
// folder, data files in DATA\, customers with a balance, a credit balance,
// nothing at all, an inactive one and one past due; categories with
// automatic billing due, not due and refused for each reason; a posting log
// over two transaction files and unposted transactions in the period file.
// Readers of the billing files take their figures from the bytes at the
// layouts' offsets and columns, so the identities are recomputed without the
// code under test.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/commit.h"
#include "common/system_file.h"
#include "receivables/billing.h"
#include "receivables/billing_history.h"
#include "receivables/posting_log.h"
#include "tests/receivables/model_fixture.h"
#include "tests/support/installation_files.h"

namespace relk::test {

inline constexpr double kBillingTaxRate = 0.05;

struct BillingHarness : ModelFolder {
  BillingHarness() {
    WriteSystem(100);
    WriteCustomers();
    WriteCategories();
    SummaryTable s = DefaultSummaryTable();
    EXPECT_TRUE(SaveSummaryTable(fs, "DATA\\SUMMARY.CAT", s));
  }

  void WriteSystem(double lastStatement) const {
    SystemRecord r = SystemRecord::NewFile();
    r.COMPANY = "ACME SUPPLY";
    r.DATAPATH = "DATA\\";
    r.TAXRATE = kBillingTaxRate;
    r.LASTSTMT = lastStatement;
    r.MINPAYFACTOR = 0.1;
    r.MINPAYAMOUNT = 10;
    dir.Write("RELK.SYS", EncodeSystemRecord(r));
  }

  static CustomerRecord Customer(std::string tid, std::string active, double pastDue,
                                 double balance, double lateCharge = 0) {
    CustomerRecord c = ModelHarness::Customer(tid, "N", active, pastDue, balance, 0);
    c.LATECHG = lateCharge;
    return c;
  }
  // A100 owes 100 from the last statement; B200 has a credit balance;
  // C300 owes nothing; D400 is inactive; E500 is past due.
  void WriteCustomers() const {
    std::string bytes;
    bytes += EncodeCustomer(Customer("A100", "A", 0, 100, 0.015));
    bytes += EncodeCustomer(Customer("B200", "A", 0, -25));
    bytes += EncodeCustomer(Customer("C300", "A", 0, 0));
    bytes += EncodeCustomer(Customer("D400", "I", 0, 0));
    bytes += EncodeCustomer(Customer("E500", "A", 50, 30, 0.02));
    Write("CUSTOMER.MAS", bytes);
  }

  static TransCatRecord Auto(std::string title, double factor, std::string taxable,
                             std::string sumno, std::string billTo, int16_t day) {
    TransCatRecord c = ModelHarness::Category(title, factor, taxable, sumno);
    c.AUTOBILL = "Y";
    c.BILLTO = billTo;
    c.AUTODATE = day;
    return c;
  }
  // 1 SERVICE (taxable, 9), 2 PAYMENT (1), 3 RENT (every billing, A100),
  // 4 STORAGE (day 15, E500, taxable), 5 to the inactive D400, 6 to a
  // missing customer, 7 with no customer, 8 into summary category 1,
  // 9 a placeholder with automatic billing, 10 deleted with automatic billing.
  void WriteCategories() const {
    std::string bytes;
    bytes += EncodeTransCat(ModelHarness::Category("SERVICE", 45, "Y", "9"));
    bytes += EncodeTransCat(ModelHarness::Category("PAYMENT", 1, "N", "1"));
    bytes += EncodeTransCat(Auto("RENT", 100, "N", "10", "A100", 0));
    bytes += EncodeTransCat(Auto("STORAGE", 10, "Y", "11", "E500", 15));
    bytes += EncodeTransCat(Auto("DUES", 5, "N", "12", "D400", 0));
    bytes += EncodeTransCat(Auto("LOCKER", 5, "N", "12", "Z999", 0));
    bytes += EncodeTransCat(Auto("PARKING", 5, "N", "12", "", 0));
    bytes += EncodeTransCat(Auto("REFUND", 5, "N", "1", "A100", 0));
    TransCatRecord placeholder = TransCatRecord::Placeholder();
    placeholder.AUTOBILL = "Y";
    placeholder.BILLTO = "A100";
    bytes += EncodeTransCat(placeholder);
    TransCatRecord deleted = Auto("GONE", 5, "N", "12", "A100", 0);
    deleted.ACTIVE = "D";
    bytes += EncodeTransCat(deleted);
    Write("TRANS.CAT", bytes);
  }

  // The period: a payment of 40 by A100 posted from MAY.TRN and a charge to
  // B200 posted from JUNE.TRN (both in the posting log); in JUNE.TRN an
  // unposted service call for A100 (posted by the billing) and a deleted one.
  void WritePeriod() {
    std::vector<TransactionRecord> may = {Txn(1, "A100", -40, 0, 1, 2, 40, "PAYMENT", "011")};
    std::vector<TransactionRecord> june = {
        Txn(1, "B200", 10, 0.5, 9, 1, 1, "SERVICE", "011"),
        Txn(2, "A100", 45, 2.25, 9, 1, 1, "SERVICE", "111"),
        Txn(3, "A100", 99, 0, 9, 1, 1, "SERVICE", "110"),
    };
    Write("MAY.TRN", Bytes(may));
    Write("JUNE.TRN", Bytes(june));
    std::string log;
    log += EncodePostingLogEntry({"MAY.TRN", 1, EncodeTransaction(may[0])});
    log += EncodePostingLogEntry({"JUNE.TRN", 1, EncodeTransaction(june[0])});
    Write("POSTING.LOG", log);
    // What the posting of these two did to the customers.
    std::string c = File("CUSTOMER.MAS");
    CustomerRecord a = DecodeCustomer(c.substr(0, 302));
    a.PAYMENTS = 40;
    a.BALANCE = 60;
    a.LASTAMT = 40;
    CustomerRecord b = DecodeCustomer(c.substr(302, 302));
    b.CHARGES = 10.5;
    b.YTD = 10.5;
    c.replace(0, 302, EncodeCustomer(a));
    c.replace(302, 302, EncodeCustomer(b));
    Write("CUSTOMER.MAS", c);
  }

  void WriteHistory(const std::vector<std::string>& billedDates) const {
    std::string bytes;
    int n = 0;
    for (const std::string& d : billedDates) {
      HistoryEntry e;
      e.date = d;
      e.name = "OLD" + std::to_string(++n);
      e.written = d;
      bytes += FormatHistoryLine(e) + "\r\n";
    }
    Write("BILLING.HST", bytes);
  }

  BillingRequest Request(std::string date, std::string name = "JUNE26",
                         std::string period = "JUNE.TRN") const {
    BillingRequest r;
    r.date = date;
    r.periodFile = std::string(kPrefix) + period;
    r.name = name;
    r.today = date;
    return r;
  }

  // Every regular file below the installation folder, by relative path;
  // the temporary files of a commit that never reached its journal (left for
  // the start-up clean-up) aside.
  std::map<std::string, std::string> Tree() const { return InstallationFiles(dir); }
};

// ---- Readers of the billing files, from the bytes ------------------------------

// A number in fixed columns from..to (counted from 1) of a register line.
inline double Column(std::string_view line, size_t from, size_t to) {
  if (line.size() < from) return 0;
  std::string slice(line.substr(from - 1, to - from + 1));
  return std::strtod(slice.c_str(), nullptr);
}

struct RegisterRow {
  std::string text;
  int number;
  std::string tid;
  double previous, payments, charges, billed;
};
inline std::vector<RegisterRow> ReadRegister(std::string_view bytes) {
  std::vector<RegisterRow> rows;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find("\r\n", pos);
    EXPECT_NE(end, std::string_view::npos) << "every line ends with CR LF";
    if (end == std::string_view::npos) break;
    std::string line(bytes.substr(pos, end - pos));
    rows.push_back({line, std::atoi(line.substr(0, 6).c_str()), TrimBlanks(line.substr(20, 12)),
                    Column(line, 35, 44), Column(line, 46, 55), Column(line, 57, 66),
                    Column(line, 68, 77)});
    pos = end + 2;
  }
  return rows;
}

// The 23 totals of a .BSM or RELK.SUM (zeros for a missing or short file).
inline std::vector<double> ReadSummaryRecord(std::string_view bytes) {
  std::vector<double> out(23, 0);
  if (bytes.size() < 184) return out;
  for (size_t i = 0; i < 23; ++i) out[i] = RawDouble(bytes, 8 * i);
  return out;
}

// The transactions of a .PST (131-byte entries: name, record, 117 bytes).
struct ClosedEntry {
  std::string file;
  int record;
  std::string bytes;
  RawTransaction t;
};
inline std::vector<ClosedEntry> ReadClosedLog(std::string_view bytes) {
  std::vector<ClosedEntry> out;
  for (size_t o = 0; o + 131 <= bytes.size(); o += 131) {
    std::string rec(bytes.substr(o + 14, 117));
    out.push_back(
        {TrimBlanks(bytes.substr(o, 12)), RawInt(bytes, o + 12), rec, ReadTransactionBytes(rec)});
  }
  return out;
}

// The summary rule, written out again: TOTAL to its SUMMARYNO, SALESTAX to
// 21, and the income side off 2 to 5.
inline void AddRule(const RawTransaction& t, std::vector<double>& totals) {
  const int n = static_cast<int>(std::lround(t.summary));
  if (n < 1 || n > 23) return;
  totals[n - 1] += t.total;
  if (t.tax != 0) {
    totals[20] += t.tax;
    totals[3] -= t.tax;
  }
  if (n >= 7 && n <= 20) totals[t.tax != 0 ? 1 : 2] -= t.total;
  if (n == 21) totals[3] -= t.total;
  if (n == 22) totals[4] -= t.total;
}

}  // namespace relk::test
