// A small installation to bill through the screens: the standard customers
// and categories of the receivables tests, a rent charged every billing to
// DUNN (category 8), and a period file JAN.TRN with a payment by ACME and
// labour for BAKER, not yet posted. The keys of a whole billing, and the
// register columns read back from NAME.REG.
#pragma once

#include <string>
#include <vector>

#include "common/codec.h"
#include "common/transcat_file.h"
#include "tests/receivables/receivables_fixture.h"

namespace relk::test {

// A message told on the screen: on the notice row, or, too long for it, on
// a cleared screen from row 7 broken at blanks (rows joined by a blank).
inline bool Told(const Receivables& h, const std::string& message) {
  if (h.Notice().find(message) != std::string::npos) return true;
  std::string joined;
  for (int r = 7; r <= 22; ++r) {
    const std::string row = TrimBlanks(h.Row(r));
    if (row.empty() || row == "Key to CONTINUE ...") continue;
    joined += (joined.empty() ? "" : " ") + row;
  }
  return joined == message;
}

struct Billing : Receivables {
  Billing() {
    TransCatRecord rent;
    rent.TITLE = "RENT";
    rent.FACTOR = 100;
    rent.TAXABLE = "N";
    rent.AUTOBILL = "Y";
    rent.BILLTO = "DUNN";
    rent.SUMNO = "9";
    rent.ACTIVE = "A";
    rent.BILLED = "1";
    rent.AUTODATE = 0;
    PutData("TRANS.CAT", FileOf(StandardCategories()) + EncodeTransCat(rent));
    PutData("JAN.TRN", FileOf(std::vector<Trn>{{.tid = "ACME",
                                                .tdate = "891220",
                                                .transid = 1,
                                                .descr = "PAYMENT",
                                                .comment = "1234",
                                                .total = -80,
                                                .summaryno = 1,
                                                .transcat = 3},
                                               {.tid = "BAKER",
                                                .tdate = "891221",
                                                .transid = 2,
                                                .descr = "LABOUR",
                                                .total = 40,
                                                .summaryno = 10,
                                                .transcat = 2}}));
  }

  // Option 4 up to the plan: the date, the period file, the name, whether
  // statements print.
  static std::string ToPlan(const std::string& date = "12/31/89", const std::string& name = "DEC89",
                            const std::string& print = "Y") {
    return "4" + kEnter + Answer(date) + Answer("JAN") + Answer(name) + Answer(print);
  }
  // A whole billing: "Y" at the plan, a key at the paper alignment, a key
  // at the closing notice; back at the menu.
  static std::string Bill(const std::string& date = "12/31/89", const std::string& name = "DEC89") {
    return ToPlan(date, name) + Answer("Y") + " " + " ";
  }
};

// The four amounts of the register line of the customer (ID from column
// 21), as stored in columns 35-44, 46-55, 57-66 and 68-77.
struct RegisterColumns {
  std::string previous, payments, charges, billed;
  std::string start;  // columns 1-20
  bool found = false;
};
inline RegisterColumns RegisterLineOf(const std::string& reg, const std::string& id) {
  size_t at = 0;
  while (at < reg.size()) {
    size_t end = reg.find("\r\n", at);
    if (end == std::string::npos) end = reg.size();
    const std::string line = reg.substr(at, end - at);
    at = end + 2;
    if (line.size() < 77 || TrimRight(line.substr(20, 12)) != id) continue;
    return {line.substr(34, 10), line.substr(45, 10), line.substr(56, 10),
            line.substr(67, 10), line.substr(0, 20),  true};
  }
  return {};
}

}  // namespace relk::test
