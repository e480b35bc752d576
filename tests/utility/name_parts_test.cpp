// The ID title names the label and export files and the ID abbreviation
// heads an export column: the maintenance screen takes letters and digits
// only, and a title read from a damaged RELK.SYS never names a file outside
// the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/customer_file.h"
#include "common/screen.h"
#include "tests/utility/start_support.h"

namespace relk {
namespace {

namespace fs = std::filesystem;
using test::Utility;

const std::string kNotice = "Only letters and digits can be used here.  Key to CONTINUE ...";

TEST(IdTitleAndAbbreviation, OnlyLettersAndDigitsAreTakenAtLines23And24) {
  SystemRecord damaged = test::SampleSystemRecord();
  damaged.IDTITLE = "..\\ZZ";
  const struct {
    const char* line;
    std::string typed;  // keys of the refused answer
    bool fromDamaged;   // the stored title is the damaged one
  } cases[] = {
      {"23", "\\TMP\\ZZ\r", false}, {"23", "SUB/ZZ\r", false},
      {"23", "A.B\r", false},       {"23", "MY CUST\r", false},
      {"23", "C:ZZ\r", false},      {"23", "\r", true},  // the damaged title offered as the default
      {"24", "..\\\r", false},      {"24", "C:\r", false},
      {"24", "A-B\r", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + ": " + c.typed);
    // Page 1 left at once; on page 2 the line and the refused answer: the
    // notice waits for a key.
    const std::string refused = "1\r0\r" + std::string(c.line) + "\r" + c.typed;
    Utility h;
    h.WriteSystemFile(c.fromDamaged ? damaged : test::SampleSystemRecord());
    h.terminal.Type(refused);
    h.RunToPrompt();
    EXPECT_EQ(h.At(1, CentreColumn(kNotice), static_cast<int>(kNotice.size())), kNotice)
        << h.Dump();
    EXPECT_EQ(h.terminal.Bells(), 1);

    // The key, the line asked again with a good answer, then 0 saves.
    Utility then;
    then.WriteSystemFile(c.fromDamaged ? damaged : test::SampleSystemRecord());
    then.terminal.Type(refused + "xOK1\r0\r");
    then.RunToPrompt();
    EXPECT_EQ(then.At(8, 34, 12), "UTILITY MENU") << then.Dump();
    EXPECT_EQ(then.At(1, 1, 80), std::string(80, ' '));  // the notice is gone
    SystemRecord saved = DecodeSystemRecord(then.dir.Read("RELK.SYS"));
    EXPECT_EQ(std::string(c.line) == "23" ? saved.IDTITLE : saved.IDABBREV,
              std::string(c.line) == "23" ? "OK1     " : "OK1");
  }
}

// RELKUTL3 on an installation whose RELK.SYS holds a title that would name
// a file elsewhere. DATA\..\ZZ would be ZZ.LBL beside RELK.SYS.
struct Damaged : Utility {
  explicit Damaged(const std::string& title) {
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = "DATA\\";
    r.IDTITLE = title;
    WriteSystemFile(r);
    CustomerRecord c;
    c.TID = PadTo("A1", 12);
    c.NAME = PadTo("Ann", 30);
    c.ACTIVE = "A";
    dir.Write("DATA/CUSTOMER.MAS", EncodeCustomer(c));
    dir.Write("ZZ.LBL", "someone's");
    dir.Write("ZZ.EX1", "someone's");
  }
  // Every file of the installation, by path below its folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
      out.push_back(fs::relative(e.path(), dir.Path()).string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST(IdTitleAndAbbreviation, ADamagedTitleNamesNoLabelOrExportFile) {
  const std::string message = "The ID title in RELK.SYS cannot be used in a file name";
  for (const std::string title : {"..\\ZZ", "../ZZ", "\\TMP\\ZZ", "C:ZZ", "Z\tZ", "..", "ZZ."}) {
    SCOPED_TRACE(title);
    // Mailing labels, make a file, all customers: refused, back at the
    // mailing label menu.
    Damaged h(title);
    const std::vector<std::string> before = h.Files();
    h.terminal.Type("2\r2\r1\r");
    h.RunToPrompt();
    const std::string labels = message + ".  Key to CONTINUE ...";
    EXPECT_EQ(h.At(7, CentreColumn(labels), static_cast<int>(labels.size())), labels) << h.Dump();
    EXPECT_EQ(h.Files(), before);

    // A key leads back to the mailing label menu, where the other
    // selections, which have names of their own, still work.
    Damaged back(title);
    back.terminal.Type("2\r2\r1\rx");
    back.RunToPrompt();
    EXPECT_EQ(back.At(7, CentreColumn("MAILING LABEL MENU"), 18), "MAILING LABEL MENU")
        << back.Dump();
    Damaged other(title);
    other.terminal.Type("2\r2\r1\rx2\r2\r\r\r");
    other.RunToPrompt();
    EXPECT_TRUE(other.dir.Has("DATA/ACTIVE.LBL")) << other.Dump();

    // Export, customer records: refused with the bell; a key leads back to
    // the export menu.
    Damaged e(title);
    e.terminal.Type("5\r2\r");
    e.RunToPrompt();
    EXPECT_EQ(e.At(9, CentreColumn(message), static_cast<int>(message.size())), message)
        << e.Dump();
    EXPECT_EQ(e.terminal.Bells(), 1);
    Damaged eBack(title);
    eBack.terminal.Type("5\r2\rx");
    eBack.RunToPrompt();
    EXPECT_EQ(eBack.At(7, CentreColumn("EXPORT MENU"), 11), "EXPORT MENU") << eBack.Dump();
    EXPECT_EQ(eBack.Files(), before);
    EXPECT_EQ(eBack.dir.Read("ZZ.LBL"), "someone's");
    EXPECT_EQ(eBack.dir.Read("ZZ.EX1"), "someone's");
  }
}

}  // namespace
}  // namespace relk
