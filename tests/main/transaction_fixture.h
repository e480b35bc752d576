// An installation for the transaction reports: data files in DATA\, two
// customers, ten categories, a summary category file, and helpers to write
// transaction files and type answers.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/customer_file.h"
#include "common/summary_file.h"
#include "common/transaction_file.h"
#include "common/transcat_file.h"
#include "main/traits.h"
#include "tests/support/harness.h"

namespace relk::test {

struct Txn {
  int id;
  std::string tid;
  std::string date;
  std::string descr;
  std::string comment;
  double total;
  double tax;
  float summary;
  double quantity;
  float category;
  std::string flags;  // POSTED, BILLED, DELETED
};

inline TransactionRecord Record(const Txn& t) {
  TransactionRecord r;
  r.TID = t.tid;
  r.TDATE = t.date;
  r.TRANSID = static_cast<int16_t>(t.id);
  r.DESCR = t.descr;
  r.COMMENT = t.comment;
  r.TOTAL = t.total;
  r.SALESTAX = t.tax;
  r.SUMMARYNO = t.summary;
  r.QUANTITY = t.quantity;
  r.TRANSCAT = t.category;
  r.POSTED = t.flags.substr(0, 1);
  r.BILLED = t.flags.substr(1, 1);
  r.DELETED = t.flags.substr(2, 1);
  return r;
}

inline std::string Records(const std::vector<Txn>& txns) {
  std::string bytes;
  for (const Txn& t : txns) bytes += EncodeTransaction(Record(t));
  return bytes;
}

// The i-th plain transaction: customer B100, category 1, charge of i dollars
// in summary category 7 (not deleted).
inline Txn Plain(int i) {
  return {i, "B100", "891201", "ITEM " + std::to_string(i), "", static_cast<double>(i), 0, 7,
          1, 1,      "111"};
}

struct ReportHarness : Harness {
  ReportHarness() : Harness(RelkTraits()) {
    SystemRecord r = SampleSystemRecord();
    r.DISPLAY = "M";
    r.DATAPATH = "DATA\\";
    UseSettings(r);
    std::filesystem::create_directories(dir.Path() / "DATA");
    Customers({"B100", "C200"});
    dir.Write("DATA/TRANS.CAT", std::string(10 * kTransCatRecordLength, ' '));
    SummaryTable s = DefaultSummaryTable();
    s[6].SUMNAME = PadTo("MERCHANDISE", 20);
    s[21].SUMNAME = PadTo("SERVICE CHARGES", 20);
    SaveSummaryTable(fs, "DATA\\SUMMARY.CAT", s);
  }

  void Customers(std::initializer_list<std::string> ids) {
    std::string bytes;
    for (const std::string& id : ids) {
      CustomerRecord c;
      c.TID = id;
      c.NAME = "NAME OF " + id;
      c.ACTIVE = "A";
      bytes += EncodeCustomer(c);
    }
    dir.Write("DATA/CUSTOMER.MAS", bytes);
  }

  void Transactions(const std::string& name, const std::vector<Txn>& txns) {
    dir.Write("DATA/" + name, Records(txns));
  }

  // Each answer is typed and ended with Enter.
  void Answer(std::initializer_list<std::string_view> answers) {
    for (std::string_view a : answers) {
      terminal.Type(a);
      terminal.Press(keys::kEnter);
    }
  }
  void Key(const Key& k = "x") { terminal.Press(k); }

  // The printed lines (split at CR LF) of the pages (split at form feeds).
  std::string Printed() const { return printer.Bytes(); }
};

// A keyboard that runs an action just before it hands out key number at
// (counted from 1): files can change while a flow waits for the user.
struct HookTerminal : MemoryTerminal {
  Key ReadKey() override {
    if (++read == at && action) action();
    return MemoryTerminal::ReadKey();
  }
  int at = 0;
  std::function<void()> action;
  int read = 0;
};

// A second program on the harness's files and printer, typed at through a
// HookTerminal.
struct Hooked {
  explicit Hooked(Harness& h) : ctx(con, h.printer, h.fs, h.clock, h.launcher, RelkTraits()) {
    ctx.settings = h.ctx.settings;
    ctx.colours = h.ctx.colours;
  }
  void Answer(std::initializer_list<std::string_view> answers) {
    for (std::string_view a : answers) {
      terminal.Type(a);
      terminal.Press(keys::kEnter);
    }
  }
  HookTerminal terminal;
  Console con{terminal};
  Context ctx;
};

}  // namespace relk::test
