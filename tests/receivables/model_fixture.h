// A small receivables installation for the accounting model: data files in
// DATA\, customers (one exempt, one inactive, one with a blank in its ID),
// transaction categories (taxable, untaxable, payment, credits, a
// placeholder, a deleted one), a summary table; and readers that take the
// amounts straight from the bytes at the offsets of the file layouts, so the
// identities are recomputed without the code under test.
#pragma once

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/codec.h"
#include "common/customer_file.h"
#include "common/numbers.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "tests/support/harness.h"
#include "tests/support/record_bytes.h"

namespace relk::test {

inline constexpr double kTaxRate = 0.0625;
inline constexpr const char* kPrefix = "DATA\\";

// Raw field readers.
inline double RawDouble(std::string_view b, size_t offset) {
  double v;
  std::memcpy(&v, b.data() + offset, 8);
  return v;
}
inline float RawSingle(std::string_view b, size_t offset) {
  float v;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}
inline int16_t RawInt(std::string_view b, size_t offset) {
  int16_t v;
  std::memcpy(&v, b.data() + offset, 2);
  return v;
}
inline void PutRaw(std::string& b, size_t offset, double v) {
  std::memcpy(b.data() + offset, &v, 8);
}
inline void PutRaw(std::string& b, size_t offset, float v) {
  std::memcpy(b.data() + offset, &v, 4);
}
inline void PutRaw(std::string& b, size_t offset, int16_t v) {
  std::memcpy(b.data() + offset, &v, 2);
}
inline long long Cents(double v) {
  return std::llround(RoundToCents(v) * 100);
}

// A customer's amounts as stored (CUSTOMER.MAS offsets).
struct RawCustomer {
  std::string tid;
  double charges, balance, pastDue, ytd, lastAmt, payments;
  std::string ckDate, ckNo;
  double Owed() const { return pastDue + balance + charges; }
};
inline RawCustomer ReadCustomerBytes(std::string_view b) {
  return {TrimBlanks(b.substr(0, 12)),
          RawDouble(b, 161),
          RawDouble(b, 169),
          RawDouble(b, 177),
          RawDouble(b, 185),
          RawDouble(b, 208),
          RawDouble(b, 240),
          std::string(b.substr(193, 8)),
          std::string(b.substr(201, 7))};
}

// A category's running totals (TRANS.CAT offsets).
struct RawCategory {
  float used;
  double total, quantity;
};
inline RawCategory ReadCategoryBytes(std::string_view b) {
  return {RawSingle(b, 55), RawDouble(b, 59), RawDouble(b, 67)};
}

// A transaction's fields (117-byte layout).
struct RawTransaction {
  std::string tid;
  int16_t transId;
  double total, tax, quantity;
  float summary, category;
  char posted, billed, deleted;
};
inline RawTransaction ReadTransactionBytes(std::string_view b) {
  return {TrimBlanks(b.substr(0, 12)),
          RawInt(b, 20),
          RawDouble(b, 82),
          RawDouble(b, 90),
          RawDouble(b, 102),
          RawSingle(b, 98),
          RawSingle(b, 110),
          b[114],
          b[115],
          b[116]};
}

// A temporary installation with its data folder DATA\, and readers of the
// data files that take their figures from the bytes at the layouts' offsets.
struct ModelFolder {
  TempDir dir;
  FileSystem fs{dir.Path()};

  ModelFolder() { std::filesystem::create_directories(dir.Path() / "DATA"); }

  std::string File(std::string_view name) const { return dir.Read("DATA/" + std::string(name)); }
  void Write(std::string_view name, std::string_view bytes) const {
    dir.Write("DATA/" + std::string(name), bytes);
  }
  bool Has(std::string_view name) const { return dir.Has("DATA/" + std::string(name)); }

  std::vector<RawCustomer> Customers() const {
    std::string b = File("CUSTOMER.MAS");
    std::vector<RawCustomer> out;
    for (size_t o = 0; o + 302 <= b.size(); o += 302)
      out.push_back(ReadCustomerBytes(b.substr(o, 302)));
    return out;
  }
  std::vector<RawTransaction> Transactions(std::string_view name) const {
    std::string b = File(name);
    std::vector<RawTransaction> out;
    for (size_t o = 0; o + 117 <= b.size(); o += 117)
      out.push_back(ReadTransactionBytes(b.substr(o, 117)));
    return out;
  }
};

struct ModelHarness : ModelFolder {
  ModelHarness() {
    WriteCustomers();
    WriteCategories();
    WriteSummary();
  }

  static std::string Name(std::string_view name) {
    return std::string(kPrefix) + std::string(name);
  }

  static CustomerRecord Customer(std::string tid, std::string exempt, std::string active,
                                 double pastDue, double balance, double charges) {
    CustomerRecord c;
    c.TID = tid;
    c.NAME = "NAME OF " + tid;
    c.EXEMPT = exempt;
    c.ACTIVE = active;
    c.PASTDUE = pastDue;
    c.BALANCE = balance;
    c.CHARGES = charges;
    return c;
  }
  // In ascending order of ID (blanks removed).
  void WriteCustomers() {
    std::string bytes;
    bytes += EncodeCustomer(Customer("A100", "N", "A", 30, 20, 15));
    bytes += EncodeCustomer(Customer("B200", "Y", "A", 0, 100, 0));   // exempt
    bytes += EncodeCustomer(Customer("C300", "N", "I", 0, 0, 0));     // inactive
    bytes += EncodeCustomer(Customer("D4 00", "N", "A", 0, -10, 0));  // a blank in the ID
    dir.Write("DATA/CUSTOMER.MAS", bytes);
  }

  static TransCatRecord Category(std::string title, double factor, std::string taxable,
                                 std::string sumno, std::string active = "A") {
    TransCatRecord c;
    c.TITLE = title;
    c.FACTOR = factor;
    c.TAXABLE = taxable;
    c.AUTOBILL = "N";
    c.SUMNO = sumno;
    c.ACTIVE = active;
    c.BILLED = "1";
    return c;
  }
  // 1 SERVICE CALL (taxable, 9), 2 PARTS (taxable, 10, the adjustment's
  // " 10" form), 3 LABOUR (untaxable, 11), 4 PAYMENT (1), 5 CREDIT (23),
  // 6 a placeholder, 7 deleted, 8 LATE FEE (taxable, 22), 9 APPLIED (6).
  void WriteCategories() {
    std::string bytes;
    bytes += EncodeTransCat(Category("SERVICE CALL", 45, "Y", "9"));
    bytes += EncodeTransCat(Category("PARTS", 1, "Y", "10"));
    bytes += EncodeTransCat(Category("LABOUR", 30, "N", "11"));
    bytes += EncodeTransCat(Category("PAYMENT", 1, "N", "1"));
    bytes += EncodeTransCat(Category("CREDIT", 1, "N", "23"));
    bytes += EncodeTransCat(TransCatRecord::Placeholder());
    bytes += EncodeTransCat(Category("OLD", 1, "N", "12", "D"));
    bytes += EncodeTransCat(Category("LATE FEE", 5, "Y", "22"));
    bytes += EncodeTransCat(Category("APPLIED", 1, "N", "6"));
    dir.Write("DATA/TRANS.CAT", bytes);
  }
  void WriteSummary() {
    SummaryTable s = DefaultSummaryTable();
    s[8].SUMNAME = PadTo("SERVICE", 20);
    s[9].SUMNAME = PadTo("PARTS", 20);
    s[10].SUMNAME = PadTo("LABOUR", 20);
    s[0].SUMAMOUNT = -500;  // earlier postings
    s[8].SUMAMOUNT = 700;
    EXPECT_TRUE(SaveSummaryTable(fs, "DATA\\SUMMARY.CAT", s));
  }

  std::vector<RawCategory> Categories() const {
    std::string b = File("TRANS.CAT");
    std::vector<RawCategory> out;
    for (size_t o = 0; o + 201 <= b.size(); o += 201)
      out.push_back(ReadCategoryBytes(b.substr(o, 201)));
    return out;
  }
  // SUMAMOUNT of summary categories 1 to 23 (entry 0 is category 1).
  std::vector<double> SummaryAmounts() const {
    std::string b = File("SUMMARY.CAT");
    std::vector<double> out;
    for (size_t i = 0; i < 23; ++i) out.push_back(RawDouble(b, 29 * i + 20));
    return out;
  }
  std::string SummaryStatus() const {
    std::string b = File("SUMMARY.CAT");
    std::string out;
    for (size_t i = 0; i < 23; ++i) out += b[29 * i + 28];
    return out;
  }
};

// A transaction record from its values (TRANSID = n).
inline TransactionRecord Txn(int n, std::string tid, double total, double tax, float summary,
                             float category, double quantity = 1, std::string descr = "ITEM",
                             std::string flags = "111", std::string date = "891215") {
  TransactionRecord t;
  t.TID = PadTo(tid, 12);
  t.TDATE = PadTo(date, 8);
  t.TRANSID = static_cast<int16_t>(n);
  t.DESCR = PadTo(descr, 30);
  t.COMMENT = PadTo("", 30);
  t.TOTAL = total;
  t.SALESTAX = tax;
  t.SUMMARYNO = summary;
  t.QUANTITY = quantity;
  t.TRANSCAT = category;
  t.POSTED = flags.substr(0, 1);
  t.BILLED = flags.substr(1, 1);
  t.DELETED = flags.substr(2, 1);
  return t;
}

inline std::string Bytes(const std::vector<TransactionRecord>& ts) {
  std::string out;
  for (const TransactionRecord& t : ts) out += EncodeTransaction(t);
  return out;
}

}  // namespace relk::test
