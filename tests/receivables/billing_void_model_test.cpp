// Keep and void: the void of the last billing puts every file back as it
// was before the billing, removes the billing's files, says so in the
// history, and is offered only while nothing has changed since.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "receivables/billing.h"
#include "receivables/billing_backup.h"
#include "receivables/billing_history.h"
#include "receivables/posting_log.h"
#include "receivables/statements.h"
#include "tests/receivables/billing_fixture.h"
#include "tests/support/faulty_filesystem.h"

namespace relk::test {
namespace {

// Runs one billing through PlanBilling and RunBilling, the step that most void tests here start
// from. Those tests then call CheckVoid, which only answers whether the last billing can be
// voided, and VoidLastBilling, which does it, and compare the whole tree of files with a copy
// taken earlier. The fault test repeats the void with a failure at each counted step, and the last
// test reads the statement file back by number. A failed assertion in this helper ends only the
// helper, so the calling test goes on and reports further failures of its own.
void Bill(BillingHarness& h, const BillingRequest& request) {
  BillingPlanResult p = PlanBilling(h.fs, kPrefix, request);
  ASSERT_TRUE(p.ok) << p.error;
  BillingResult r = RunBilling(h.fs, p.plan);
  ASSERT_TRUE(r.ok) << r.error;
}

// The files as they were, the history aside (the void adds its line).
std::map<std::string, std::string> WithoutHistory(std::map<std::string, std::string> t) {
  // Tree keys carry the folder with a forward slash. Erasing a key that is absent does nothing, so
  // trees from before any history exist compare as well.
  t.erase("DATA/BILLING.HST");
  return t;
}

TEST(BillingVoid, RestoresEverythingAndBillingAgainWorks) {
  BillingHarness h;
  h.WritePeriod();
  h.WriteHistory({"260515"});
  // Taken after the older history is written and before the billing, so it is exactly the state
  // the void has to bring back.
  const auto before = h.Tree();
  Bill(h, h.Request("260616"));

  VoidOffer offer = CheckVoid(h.fs, kPrefix);
  ASSERT_TRUE(offer.offered) << offer.reason;
  EXPECT_EQ(offer.name, "JUNE26");
  EXPECT_EQ(offer.date, "260616");
  // The third argument is the day of the void, a day after the billing. It comes back below as the
  // written date of the new history entry.
  VoidResult v = VoidLastBilling(h.fs, kPrefix, "260617");
  ASSERT_TRUE(v.ok) << v.error;

  // The history has to be left out on both sides because it grows: the void adds to it and does
  // not take the billing's own entry away.
  EXPECT_EQ(WithoutHistory(h.Tree()), WithoutHistory(before));
  for (std::string ext : {"REG", "BSM", "STM", "PST"}) EXPECT_FALSE(h.Has("JUNE26." + ext)) << ext;
  EXPECT_FALSE(std::filesystem::exists(h.dir.Path() / "DATA" / "JUNE26.BAK"));

  HistoryRead hist = ReadBillingHistory(h.fs, kPrefix);
  // Three entries: the older billing of 260515, the billing of 260616, which stays on record, and
  // the void. The assertion also guards the index 2 used below.
  ASSERT_EQ(hist.history.entries.size(), 3u);
  EXPECT_EQ(hist.history.entries[2].kind, HistoryKind::kVoided);
  EXPECT_EQ(hist.history.entries[2].name, "JUNE26");
  EXPECT_EQ(hist.history.entries[2].written, "260617");
  // The last billing is the one before again.
  ASSERT_TRUE(hist.history.LastBilling());
  // LastBilling has to pass over both the void entry and the billing it cancelled, although both
  // are newer.
  EXPECT_EQ(hist.history.LastBilling()->date, "260515");
  EXPECT_FALSE(CheckVoid(h.fs, kPrefix).offered);  // that one has no kept files

  // The same billing again, under the same name.
  ASSERT_EQ(CheckBillingName(h.fs, kPrefix, "JUNE26").check, NameCheck::kOk);
  Bill(h, h.Request("260616"));
  EXPECT_TRUE(h.Has("JUNE26.REG"));
  // Read from the raw bytes, without the decoder. The first billing numbered its three statements
  // 101 to 103 and the void went back to 100, so billing again ends at 103; without the step back
  // it would be 106.
  EXPECT_EQ(RawDouble(h.dir.Read("RELK.SYS"), 175), 103);
}

TEST(BillingVoid, NotOfferedOnceAnythingChanged) {
  struct Case {
    const char* what;
    std::function<void(BillingHarness&)> change;
  };
  // Each case makes one change after the billing, and each alone must be enough to withdraw the
  // offer.
  const Case cases[] = {
      {"a posting since",
       [](BillingHarness& h) {
         // The flags "011" set POSTED to "0", the mark of a posted transaction, and leave BILLED
         // and DELETED at "1".
         TransactionRecord t = Txn(1, "A100", 5, 0, 9, 1, 1, "SERVICE", "011");
         h.Write("POSTING.LOG", EncodePostingLogEntry({"JUNE.TRN", 8, EncodeTransaction(t)}));
       }},
      {"an entry appended to the period file",
       [](BillingHarness& h) {
         // The existing records stay byte for byte and only the length grows, so a check of the
         // old records alone would not notice this change.
         h.Write("JUNE.TRN", h.File("JUNE.TRN") + EncodeTransaction(Txn(8, "A100", 5, 0, 9, 1, 1)));
       }},
      {"a customer changed", [](BillingHarness& h) { h.WriteCustomers(); }},
      {"the billing's register gone",
       [](BillingHarness& h) { std::filesystem::remove(h.dir.Path() / "DATA" / "JUNE26.REG"); }},
  };
  for (const Case& c : cases) {
    BillingHarness h;
    h.WritePeriod();
    Bill(h, h.Request("260616"));
    c.change(h);
    // Taken after the change, so the comparison below shows that the refused void wrote nothing.
    const auto now = h.Tree();
    VoidOffer offer = CheckVoid(h.fs, kPrefix);
    EXPECT_FALSE(offer.offered) << c.what;
    EXPECT_FALSE(offer.reason.empty()) << c.what;
    // Called in spite of the refused offer: VoidLastBilling must refuse by itself and not rely on
    // the caller having asked CheckVoid first.
    VoidResult v = VoidLastBilling(h.fs, kPrefix, "260617");
    EXPECT_FALSE(v.ok) << c.what;
    EXPECT_EQ(h.Tree(), now) << c.what;
  }
  // With no billing run at all there is nothing to void.
  BillingHarness none;
  EXPECT_FALSE(CheckVoid(none.fs, kPrefix).offered);
}

TEST(BillingVoid, SystemSettingsChangedSinceAreKeptOnlyTheStatementNumberGoesBack) {
  BillingHarness h;
  h.WritePeriod();
  Bill(h, h.Request("260616"));
  std::string sys = h.dir.Read("RELK.SYS");
  // Decoding and encoding the current record changes COMPANY alone; LASTSTMT keeps the value the
  // billing gave it.
  SystemRecord r = DecodeSystemRecord(sys);
  r.COMPANY = "ACME SUPPLY AND SONS";
  h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
  ASSERT_TRUE(VoidLastBilling(h.fs, kPrefix, "260617").ok);
  SystemRecord after = DecodeSystemRecord(h.dir.Read("RELK.SYS"));
  EXPECT_EQ(TrimBlanks(after.COMPANY), "ACME SUPPLY AND SONS");
  // Back from 103 to 100, the number before the three statements, while the new company name above
  // survives. Restoring the whole earlier record would lose that name.
  EXPECT_EQ(after.LASTSTMT, 100);
}

TEST(BillingVoid, AllOldOrAllNewAtEveryStep) {
  std::map<std::string, std::string> billed, voided;
  int steps = 0;
  {
    BillingHarness h;
    h.WritePeriod();
    Bill(h, h.Request("260616"));
    billed = h.Tree();
    // Step 0 with kNone never fails; this run only counts the steps, which sets the range of the
    // loop below.
    FaultyFileSystem counting(h.dir.Path(), 0, Fault::kNone);
    ASSERT_TRUE(VoidLastBilling(counting, kPrefix, "260617").ok);
    steps = counting.Steps();
    voided = h.Tree();
  }
  for (Fault fault : {Fault::kFail, Fault::kKill}) {
    for (int at = 1; at <= steps; ++at) {
      // A fresh installation for each fault, billed with the same dates, so that step numbers and
      // resulting bytes match those of the counting run.
      BillingHarness h;
      h.WritePeriod();
      Bill(h, h.Request("260616"));
      FaultyFileSystem faulty(h.dir.Path(), at, fault);
      try {
        (void)VoidLastBilling(faulty, kPrefix, "260617");
      } catch (const Killed&) {
      }
      // Recovery runs on the ordinary file system, as the next program would, and also after a
      // plain failure where nothing was killed.
      RecoveryResult rec = RecoverInterruptedCommit(h.fs, h.dir.Path() / "DATA");
      ASSERT_NE(rec.outcome, RecoveryOutcome::kFailed) << rec.error;
      auto tree = h.Tree();
      EXPECT_TRUE(tree == billed || tree == voided)
          << "fault " << static_cast<int>(fault) << " at step " << at;
    }
  }
}

// The data folder may sit on a shared drive: whoever can write a kept list
// there must not make the void reach a file beyond it. A line naming
// anything but a bare name is refused, naming the line, with nothing done.
TEST(BillingVoid, AKeptListNamingAFileBeyondTheDataFolderIsRefused) {
  struct Case {
    const char* what;
    std::string line;  // put in as line 2; "<OUT>" stands for the outside file
  };
  const Case cases[] = {
      {"up and out", "MADE ../outside/x <HASH>"},
      {"up and out, DOS separators", "MADE ..\\outside\\x <HASH>"},
      {"an absolute path", "KEPT <OUT> <HASH>"},
      {"a drive", "MADE C:x <HASH>"},
      {"a folder inside", "MADE JUNE26.BAK/x <HASH>"},
      {"no kept line", "GONE CUSTOMER.MAS <HASH>"},
      {"the system file, as made by the billing", "MADE RELK.SYS <HASH>"},
  };
  const std::string precious = "a file of someone else";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BillingHarness h;
    h.WritePeriod();
    Bill(h, h.Request("260616"));
    h.dir.Write("outside/x", precious);
    const std::string out = (h.dir.Path() / "outside" / "x").string();
    std::string line = c.line;
    line.replace(line.find("<HASH>"), 6, ContentHash(precious));
    if (size_t at = line.find("<OUT>"); at != std::string::npos) line.replace(at, 5, out);
    std::string list = h.File("JUNE26.BAK/KEPT.LST");
    list.insert(list.find('\n') + 1, line + "\r\n");
    h.Write("JUNE26.BAK/KEPT.LST", list);
    const auto now = h.Tree();

    VoidOffer offer = CheckVoid(h.fs, kPrefix);
    EXPECT_FALSE(offer.offered);
    EXPECT_EQ(offer.reason, "Line 2 of DATA\\JUNE26.BAK\\KEPT.LST Cannot Be Used: " + line);
    EXPECT_FALSE(CheckVoid(h.fs, kPrefix, VoidCheck::kStamps).offered);
    VoidResult v = VoidLastBilling(h.fs, kPrefix, "260617");
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.error, offer.reason);
    EXPECT_EQ(h.Tree(), now);
  }
}

// The billing's name in the history names the keep folder: one that climbs
// out of the data folder is refused the same way.
TEST(BillingVoid, ABillingNameThatIsNoFileNameIsRefused) {
  BillingHarness h;
  h.WritePeriod();
  HistoryEntry e;
  e.date = "260616";
  e.name = "..\\OUT";
  e.written = "260616";
  h.Write("BILLING.HST", FormatHistoryLine(e) + "\r\n");
  // A keep folder beside the data folder, as such a name would find it.
  h.dir.Write("OUT.BAK/CUSTOMER.MAS", "a file of someone else");
  h.dir.Write("OUT.BAK/KEPT.LST",
              "KEPT CUSTOMER.MAS " + ContentHash(h.File("CUSTOMER.MAS")) + "\r\n");
  const auto now = h.Tree();
  VoidOffer offer = CheckVoid(h.fs, kPrefix);
  EXPECT_FALSE(offer.offered);
  EXPECT_EQ(offer.reason, "The Billing Name ..\\OUT in BILLING.HST Cannot Be Used for a File");
  EXPECT_FALSE(VoidLastBilling(h.fs, kPrefix, "260617").ok);
  EXPECT_EQ(h.Tree(), now);
}

// Counts what is read, by name.
class ReadCountingFileSystem : public FileSystem {
 public:
  using FileSystem::FileSystem;
  std::optional<std::string> ReadAll(std::string_view name) const override {
    read_.push_back(BareFileName(name));
    return FileSystem::ReadAll(name);
  }
  std::optional<std::string> ReadAt(std::string_view name, uint64_t offset,
                                    size_t n) const override {
    read_.push_back(BareFileName(name));
    return FileSystem::ReadAt(name, offset, n);
  }
  std::vector<std::string> Read() const { return read_; }

 private:
  mutable std::vector<std::string> read_;
};

// Sets a file's modification time a second after the billing finished with
// its keep folder, as a later write would.
void WrittenAfterTheBilling(BillingHarness& h, std::string_view name) {
  const auto keep = std::filesystem::last_write_time(h.dir.Path() / "DATA" / "JUNE26.BAK");
  std::filesystem::last_write_time(h.dir.Path() / "DATA" / name, keep + std::chrono::seconds(1));
}

// The menu decides at every redraw whether to offer the void, so it reads
// none of the billing's files (a billing of 32 767 customers writes tens of
// megabytes): their times against the keep folder's tell a later write. A
// change that kept a file's length and time is found by the void, before
// anything is put back.
TEST(BillingVoid, TheMenuDecidesByTimesAndTheVoidByContents) {
  struct Case {
    const char* what;
    std::function<void(BillingHarness&)> change;
    bool menuOffers;
    bool voidGoesAhead;
  };
  const Case cases[] = {
      {"nothing", [](BillingHarness&) {}, true, true},
      {"RELK.SYS written later (its settings are not the billing's)",
       [](BillingHarness& h) {
         std::filesystem::last_write_time(
             h.dir.Path() / "RELK.SYS",
             std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
       },
       true, true},
      {"an entry appended to the period file",
       [](BillingHarness& h) {
         h.Write("JUNE.TRN", h.File("JUNE.TRN") + EncodeTransaction(Txn(8, "A100", 5, 0, 9, 1, 1)));
         WrittenAfterTheBilling(h, "JUNE.TRN");
       },
       false, false},
      {"the same customers written again later",
       [](BillingHarness& h) { WrittenAfterTheBilling(h, "CUSTOMER.MAS"); }, false, true},
      {"the billing's register gone",
       [](BillingHarness& h) { std::filesystem::remove(h.dir.Path() / "DATA" / "JUNE26.REG"); },
       false, false},
      {"a customer changed, length and time kept",
       [](BillingHarness& h) {
         const auto path = h.dir.Path() / "DATA" / "CUSTOMER.MAS";
         const auto time = std::filesystem::last_write_time(path);
         std::string c = h.File("CUSTOMER.MAS");
         c[20] = c[20] == 'X' ? 'Y' : 'X';
         h.Write("CUSTOMER.MAS", c);
         std::filesystem::last_write_time(path, time);
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BillingHarness h;
    h.WritePeriod();
    Bill(h, h.Request("260616"));
    c.change(h);
    const auto now = h.Tree();

    ReadCountingFileSystem counting(h.dir.Path());
    VoidOffer menu = CheckVoid(counting, kPrefix, VoidCheck::kStamps);
    EXPECT_EQ(menu.offered, c.menuOffers) << menu.reason;
    for (const std::string& name : counting.Read())
      EXPECT_TRUE(name == "BILLING.HST" || name == "POSTING.LOG" || name == "KEPT.LST") << name;

    EXPECT_EQ(CheckVoid(h.fs, kPrefix).offered, c.voidGoesAhead);
    VoidResult v = VoidLastBilling(h.fs, kPrefix, "260617");
    EXPECT_EQ(v.ok, c.voidGoesAhead) << v.error;
    if (!c.voidGoesAhead) {
      EXPECT_EQ(h.Tree(), now);
    }
  }
}

TEST(BillingReprint, StatementsOfARangeUnchanged) {
  BillingHarness h;
  h.WritePeriod();
  Bill(h, h.Request("260616"));
  const std::string stm = h.File("JUNE26.STM");
  // One statement per billed customer, each ended by a form feed.
  EXPECT_EQ(std::count(stm.begin(), stm.end(), '\f'), 3);
  ReprintResult all = ReprintStatements(h.fs, "DATA\\JUNE26.STM", 101, 103);
  ASSERT_TRUE(all.ok);
  EXPECT_EQ(all.bytes, stm);
  // Two adjoining ranges, 101 and 102 to 103, must join to the whole file, so no byte is lost or
  // repeated where one statement ends and the next begins.
  ReprintResult first = ReprintStatements(h.fs, "DATA\\JUNE26.STM", 101, 101);
  ReprintResult rest = ReprintStatements(h.fs, "DATA\\JUNE26.STM", 102, 103);
  ASSERT_TRUE(first.ok && rest.ok);
  EXPECT_EQ(first.bytes + rest.bytes, stm);
  EXPECT_NE(first.bytes.find("A100"), std::string::npos);
  EXPECT_EQ(first.bytes.find("B200"), std::string::npos);
  EXPECT_NE(rest.bytes.find("B200"), std::string::npos);
  EXPECT_NE(rest.bytes.find("E500"), std::string::npos);
  // A range without statements gives empty bytes, whereas the missing file below gives an error
  // that names it.
  EXPECT_EQ(ReprintStatements(h.fs, "DATA\\JUNE26.STM", 200, 300).bytes, "");
  ReprintResult missing = ReprintStatements(h.fs, "DATA\\NONE.STM", 1, 2);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("NONE.STM"), std::string::npos);
}

}  // namespace
}  // namespace relk::test
