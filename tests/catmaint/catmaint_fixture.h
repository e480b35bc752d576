// RELKTCM3 under test: a temporary installation whose RELK.SYS names the
// data folder DATA\, byte builders for the expected records, and a run that
// stops where the key script ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "catmaint/start.h"
#include "catmaint/traits.h"
#include "tests/support/program_harness.h"
#include "tests/support/record_bytes.h"

namespace relk::test {

struct CatMaint : ProgramHarness {
  explicit CatMaint(std::vector<bool> launches = {}, std::string display = "C")
      : ProgramHarness(CatMaintTraits(), RunCatMaint, std::move(launches),
                       SampleSystemRecord(display)) {}
};

// One TRANS.CAT record, laid out byte by byte.
struct Cat {
  std::string title = "";
  double factor = 1.0;
  std::string taxable = "N";
  std::string autobill = "N";
  std::string billto = "";
  std::string sumno = "7";
  float used = 0;
  double total = 0;
  double quantity = 0;
  std::string active = "A";
  std::string billed = "1";
  int16_t autodate = 0;

  std::string Bytes() const {
    std::string r(201, ' ');
    PutText(r, 0, 30, title);
    PutBytes(r, 30, factor);
    PutText(r, 38, 1, taxable);
    PutText(r, 39, 1, autobill);
    PutText(r, 40, 12, billto);
    PutText(r, 52, 3, sumno);
    PutBytes(r, 55, used);
    PutBytes(r, 59, total);
    PutBytes(r, 67, quantity);
    PutText(r, 75, 1, active);
    PutText(r, 76, 1, billed);
    PutBytes(r, 77, autodate);
    return r;
  }
};

inline std::string CatFile(const std::vector<Cat>& cats) {
  std::string s;
  for (const Cat& c : cats) s += c.Bytes();
  return s;
}

inline std::string PlaceholderBytes() {
  Cat p;
  p.title = "*";
  p.taxable = "Y";
  return p.Bytes();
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

inline std::vector<std::string> DefaultSummaryNames() {
  std::vector<std::string> names(23);
  const char* predefined[] = {"PAYMENTS",  "TAXABLE SALES",   "TAX EXEMPT SALES",
                              "SALES TAX", "SERVICE CHARGES", "APPLIED CREDITS"};
  for (int i = 0; i < 6; ++i) names[i] = predefined[i];
  return names;
}

inline std::string SummaryFile(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += SumBytes(n);
  return s;
}

// One CUSTOMER.MAS record with an ID and an activity flag.
inline std::string CustomerBytes(const std::string& id, const std::string& active) {
  std::string r(302, ' ');
  PutText(r, 0, 12, id);
  PutText(r, 12, 30, "Customer " + id);
  for (size_t off : {161, 169, 177, 185, 208, 216, 240}) PutBytes(r, off, 0.0);
  PutText(r, 224, 1, active);
  return r;
}

}  // namespace relk::test
