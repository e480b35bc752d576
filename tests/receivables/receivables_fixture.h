// RELKARM3 under test: a temporary installation whose RELK.SYS names the
// data folder DATA\ (sales tax 6 %), byte builders for the records it reads
// and writes, laid out field by field, and a run that stops where the key
// script ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "receivables/start.h"
#include "receivables/traits.h"
#include "tests/support/program_harness.h"
#include "tests/support/record_bytes.h"

namespace relk::test {

// A typed answer and the Enter that ends it.
inline std::string Answer(const std::string& typed) {
  return typed + kEnter;
}

// One TRANS.CAT record.
struct Cat {
  std::string title = "";
  double factor = 1.0;
  std::string taxable = "N";
  std::string sumno = "7";
  float used = 0;
  double total = 0;
  double quantity = 0;
  std::string active = "A";

  std::string Bytes() const {
    std::string r(201, ' ');
    PutText(r, 0, 30, title);
    PutBytes(r, 30, factor);
    PutText(r, 38, 1, taxable);
    PutText(r, 39, 1, "N");
    PutText(r, 40, 12, "");
    PutText(r, 52, 3, sumno);
    PutBytes(r, 55, used);
    PutBytes(r, 59, total);
    PutBytes(r, 67, quantity);
    PutText(r, 75, 1, active);
    PutText(r, 76, 1, "1");
    PutBytes(r, 77, int16_t{0});
    return r;
  }
};

// One CUSTOMER.MAS record.
struct Cust {
  std::string id = "";
  std::string name = "";
  std::string exempt = "N";
  double charges = 0;
  double balance = 0;
  double pastdue = 0;
  double ytd = 0;
  std::string ckdate = "";
  std::string ckno = "";
  double lastamt = 0;
  std::string active = "A";
  double payments = 0;

  std::string Bytes() const {
    std::string r(302, ' ');
    PutText(r, 0, 12, id);
    PutText(r, 12, 30, name.empty() ? "Customer " + id : name);
    PutText(r, 160, 1, exempt);
    PutBytes(r, 161, charges);
    PutBytes(r, 169, balance);
    PutBytes(r, 177, pastdue);
    PutBytes(r, 185, ytd);
    PutText(r, 193, 8, ckdate);
    PutText(r, 201, 7, ckno);
    PutBytes(r, 208, lastamt);
    PutBytes(r, 216, 0.0);
    PutText(r, 224, 1, active);
    PutBytes(r, 240, payments);
    return r;
  }
};

// The amounts of a customer record as stored.
struct CustAmounts {
  double charges, balance, pastdue, ytd, lastamt, payments;
  std::string ckdate, ckno;
  double Owed() const { return pastdue + balance + charges; }
};
inline CustAmounts AmountsOf(const std::string& rec) {
  return {GetBytes<double>(rec, 161), GetBytes<double>(rec, 169), GetBytes<double>(rec, 177),
          GetBytes<double>(rec, 185), GetBytes<double>(rec, 208), GetBytes<double>(rec, 240),
          rec.substr(193, 8),         rec.substr(201, 7)};
}

// One transaction record.
struct Trn {
  std::string tid = "";
  std::string tdate = "891224";
  int16_t transid = 1;
  std::string descr = "";
  std::string comment = "";
  double total = 0;
  double salestax = 0;
  float summaryno = 7;
  double quantity = 1;
  float transcat = 0;
  std::string posted = "1";
  std::string billed = "1";
  std::string deleted = "1";

  std::string Bytes() const {
    std::string r(117, ' ');
    PutText(r, 0, 12, tid);
    PutText(r, 12, 8, tdate);
    PutBytes(r, 20, transid);
    PutText(r, 22, 30, descr);
    PutText(r, 52, 30, comment);
    PutBytes(r, 82, total);
    PutBytes(r, 90, salestax);
    PutBytes(r, 98, summaryno);
    PutBytes(r, 102, quantity);
    PutBytes(r, 110, transcat);
    PutText(r, 114, 1, posted);
    PutText(r, 115, 1, billed);
    PutText(r, 116, 1, deleted);
    return r;
  }
};

// Transactions on the standard categories: two widgets sold to ACME (25.00
// and 1.50 tax), ACME's payment of 80.00 by check 1234, and labour for ACME
// (40.00, not taxed).
inline Trn AcmeWidgets(int16_t transid = 1) {
  return {.tid = "ACME",
          .transid = transid,
          .descr = "WIDGETS",
          .total = 25,
          .salestax = 1.5,
          .summaryno = 9,
          .quantity = 2,
          .transcat = 1};
}
inline Trn AcmePayment(int16_t transid = 1) {
  return {.tid = "ACME",
          .transid = transid,
          .descr = "PAYMENT",
          .comment = "1234",
          .total = -80,
          .summaryno = 1,
          .transcat = 3};
}
inline Trn AcmeLabour(int16_t transid = 1) {
  return {.tid = "ACME",
          .transid = transid,
          .descr = "LABOUR",
          .total = 40,
          .summaryno = 10,
          .transcat = 2};
}

// One SUMMARY.CAT record.
inline std::string SumBytes(const std::string& name, double amount = 0,
                            const std::string& status = "N") {
  std::string r(29, ' ');
  PutText(r, 0, 20, name);
  PutBytes(r, 20, amount);
  PutText(r, 28, 1, status);
  return r;
}

template <typename T>
std::string FileOf(const std::vector<T>& records) {
  std::string s;
  for (const T& r : records) s += r.Bytes();
  return s;
}

// The summary categories of the installation under test: the six
// predefined names, 9 to 20 named, 7, 8, 21 to 23 left blank (they cannot
// be named in category maintenance).
inline std::string StandardSummary() {
  std::vector<std::string> names(23);
  const char* predefined[] = {"PAYMENTS",  "TAXABLE SALES",   "TAX EXEMPT SALES",
                              "SALES TAX", "SERVICE CHARGES", "APPLIED CREDITS"};
  for (int i = 0; i < 6; ++i) names[i] = predefined[i];
  for (int i = 9; i <= 20; ++i) names[i - 1] = "CHARGES " + std::to_string(i);
  names[18] = "";  // 19: not defined
  std::string s;
  for (const std::string& n : names) s += SumBytes(n);
  return s;
}

// Categories: 1 a taxable sale (factor 12.50, summary 9), 2 an untaxable
// labour charge (factor 40, summary 10), 3 payments (summary 1), 4 a credit
// (summary 23), 5 a placeholder, 6 deleted, 7 one whose summary is 3.
inline std::vector<Cat> StandardCategories() {
  return {
      {.title = "WIDGETS", .factor = 12.5, .taxable = "Y", .sumno = "9"},
      {.title = "LABOUR", .factor = 40, .taxable = "N", .sumno = "10"},
      {.title = "PAYMENT", .factor = 1, .taxable = "N", .sumno = "1"},
      {.title = "CREDIT MEMO", .factor = 1, .taxable = "N", .sumno = "23"},
      {.title = "*", .factor = 1, .taxable = "Y", .sumno = "7"},
      {.title = "OLD FEES", .factor = 1, .taxable = "N", .sumno = "11", .active = "D"},
      {.title = "EXEMPT SALE", .factor = 1, .taxable = "N", .sumno = "3"},
  };
}

// Customers in ID order: ACME (taxable, owes 100 past due + 50), BAKER
// (exempt), CLARK (inactive), DUNN (nothing owed).
inline std::vector<Cust> StandardCustomers() {
  return {
      {.id = "ACME", .name = "Acme Hardware", .balance = 50, .pastdue = 100},
      {.id = "BAKER", .name = "Baker Farms", .exempt = "Y"},
      {.id = "CLARK", .name = "Clark Dental", .active = "I"},
      {.id = "DUNN", .name = "Dunn & Sons"},
  };
}

struct Receivables : ProgramHarness {
  explicit Receivables(std::vector<bool> launches = {}, bool standardFiles = true)
      : ProgramHarness(ReceivablesTraits(), RunReceivables, std::move(launches),
                       SampleSystemRecord("C")) {
    if (standardFiles) {
      PutData("TRANS.CAT", FileOf(StandardCategories()));
      PutData("SUMMARY.CAT", StandardSummary());
      PutData("CUSTOMER.MAS", FileOf(StandardCustomers()));
    }
  }

  // Record n (1-based) of a data file of records of the length.
  std::string Record(const std::string& name, size_t length, int n) const {
    return Data(name).substr(static_cast<size_t>(n - 1) * length, length);
  }
};

}  // namespace relk::test
