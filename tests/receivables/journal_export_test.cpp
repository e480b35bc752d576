// The journal export: the file's name, the accounts, each kind of entry and
// its balance, the period with what was owed before it, a write that fails;
// hledger itself reading the demo installation's journal (it must pass its
// checks and give each customer's balance as CUSTOMER.MAS's owed); and the
// menu line "J - Export a Journal" through its questions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/summary_file.h"
#include "receivables/billing_history.h"
#include "receivables/history.h"
#include "receivables/journal_export.h"
#include "receivables/posting.h"
#include "receivables/posting_log.h"
#include "tests/receivables/model_fixture.h"
#include "tests/receivables/receivables_fixture.h"
#include "tools/demo/demo_data.h"

// Checks the journal text in two ways: by parsing it back into entries with amounts in whole
// cents, and by letting the hledger program read it. The history from LoadPostedHistory goes with
// the summary table and a period into BuildJournal or WriteJournal; the menu test gets there
// through typed keys and compares the file with a journal built directly. JournalTest uses a small
// folder with amounts worked out by hand, while the hledger and menu tests generate the demo
// installation. hledger has to be on the PATH, otherwise its test fails and is not skipped.
extern char** environ;

namespace relk::test {
namespace {

// ---- hledger as a subprocess ------------------------------------------------

struct Run {
  int status = -1;
  std::string out, err;
};

// Runs hledger with the arguments, its output and errors into files of the
// folder. Fails the test with a clear message when hledger is not there.
Run Hledger(const std::filesystem::path& folder, std::vector<std::string> args) {
  // The program's name goes first, as argv[0]. This has to come before the loop below, which keeps
  // pointers into the strings of args: a later insert could move them and leave the pointers
  // dangling.
  args.insert(args.begin(), "hledger");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = (folder / "hledger.out").string();
  const std::string err = (folder / "hledger.err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Input from /dev/null gives hledger an end of file at once, so it cannot wait for a terminal.
  // The two output files are truncated because the next run in the same folder uses them again.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, which is why started and not errno goes to
  // strerror below.
  const int started = posix_spawnp(&pid, "hledger", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Run r;
  if (started != 0) {
    ADD_FAILURE() << "hledger cannot be started (" << std::strerror(started)
                  << "): install it (Debian package hledger; scripts/install-deps.sh does)";
    return r;
  }
  int status = 0;
  // A signal to the test can interrupt the wait with EINTR while hledger is still running, so the
  // loop waits again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A normal exit gives hledger's own status. An end by a signal gives 128 plus its number, as a
  // shell reports it: signal 9 becomes 137.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  auto read = [](const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  r.out = read(out);
  r.err = read(err);
  return r;
}

// "account","balance" lines of hledger's CSV balance report, by account.
std::map<std::string, long long> BalancesOf(const std::string& csv) {
  std::map<std::string, long long> out;
  std::istringstream in(csv);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 5 || line[0] != '"') continue;
    // The line "A","26.50" has 11 characters and its separator at 2. The account is the one
    // character from 1, and the amount the 11 - 2 - 4 = 5 characters from 5, which leaves out the
    // closing quote.
    const size_t mid = line.find("\",\"");
    if (mid == std::string::npos) continue;
    const std::string account = line.substr(1, mid - 1);
    const std::string amount = line.substr(mid + 3, line.size() - mid - 4);
    if (account == "account" || account == "total") continue;
    // An empty amount counts as zero. The cents are rounded and not cut off, since a decimal
    // amount times 100 can come out just below the whole number.
    out[account] = std::llround(std::stod(amount.empty() ? "0" : amount) * 100);
  }
  return out;
}

// ---- The text ----------------------------------------------------------------

// The entries of a journal: each a header line and its postings' amounts.
struct Entry {
  std::string header;
  std::vector<std::pair<std::string, long long>> postings;
  long long Sum() const {
    long long s = 0;
    for (const auto& p : postings) s += p.second;
    return s;
  }
};
// A line that starts with a digit opens an entry, and one with four blanks adds a posting to the
// latest entry. Other lines are passed over, so a transaction that the journal holds just as a
// comment is not counted here.
std::vector<Entry> EntriesOf(const std::string& text) {
  std::vector<Entry> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
      out.push_back({line, {}});
    } else if (line.starts_with("    ") && !out.empty()) {
      // Account names contain single blanks, as in income:service charges, so the name ends at the
      // first pair of blanks. The amount is what follows the last blank of the line.
      const size_t end = line.find("  ", 4);
      const std::string account = line.substr(4, end - 4);
      out.back().postings.emplace_back(
          account, std::llround(std::stod(line.substr(line.find_last_of(' ') + 1)) * 100));
    }
  }
  return out;
}

TEST(JournalName, CleanedAndCheckedAsABillingName) {
  ModelFolder h;
  h.Write("OLD.JOURNAL", "x");
  // The expected name is the cleaned one: blanks out, upper case, cut at the first dot. A name
  // that is too long or unsafe comes back cleaned and not empty, and an existing file sets exists
  // but leaves the check at kOk.
  struct Case {
    std::string typed;
    JournalNameCheck check;
    std::string name;
    bool exists;
  } cases[] = {
      {"year90", JournalNameCheck::kOk, "YEAR90", false},
      {" ye ar.txt", JournalNameCheck::kOk, "YEAR", false},
      {"old", JournalNameCheck::kOk, "OLD", true},
      {"NINECHARS", JournalNameCheck::kTooLong, "NINECHARS", false},
      {"A*B", JournalNameCheck::kUnsafe, "A*B", false},
      {"..\\X", JournalNameCheck::kEmpty, "", false},  // nothing before the dot
      {"  ", JournalNameCheck::kEmpty, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    JournalName n = CheckJournalName(h.fs, kPrefix, c.typed);
    EXPECT_EQ(n.check, c.check);
    EXPECT_EQ(n.name, c.name);
    EXPECT_EQ(n.exists, c.exists);
    if (c.check == JournalNameCheck::kOk) {
      EXPECT_EQ(n.file, "DATA\\" + c.name + ".JOURNAL");
    }
  }
  EXPECT_EQ(JournalNameProblem(CheckJournalName(h.fs, kPrefix, "A/B")),
            "That Name Cannot Be Used for a File");
}

TEST(JournalAccounts, NamesMadeSafeAndOneAccountPerSummaryCategory) {
  // In hledger a colon separates the levels of an account, a semicolon starts a comment and two
  // blanks end the name, so a part taken from free text may contain none of them.
  struct Case {
    std::string text, part;
  } parts[] = {
      {"TAXABLE   SALES ", "TAXABLE SALES"},
      {"RENT: HALL", "RENT- HALL"},
      {"A;B", "A,B"},
      {"CAF\x82", "CAF\xC3\xA9"},  // code page 437 to UTF-8
      {"TAB\tAND\nLINE", "TAB AND LINE"},
      {std::string("\0\0", 2), ""},
  };
  for (const Case& c : parts) EXPECT_EQ(AccountPart(c.text), c.part) << c.text;
  EXPECT_EQ(ReceivableAccount("B 200"), "assets:receivable:B200");

  // The table counts from 0 and the accounts from 1: t[8] is category 9 and becomes a[9].
  // Categories 9 and 10 differ just in letter case and would fall into one account, so both get
  // their number at the end.
  SummaryTable t = DefaultSummaryTable();
  t[8].SUMNAME = PadTo("REPAIRS", 20);    // 9
  t[9].SUMNAME = PadTo("Repairs", 20);    // 10: the same account (lower case)
  t[10].SUMNAME = PadTo("  LABOUR", 20);  // 11: not defined (starts with a blank)
  t[11].SUMNAME = PadTo("PARTS  SOLD", 20);
  t[12].SUMNAME = PadTo("HIRE:TOOLS", 20);  // 12
  const auto a = SummaryAccounts(t);
  EXPECT_EQ(a[1], "assets:cash");
  EXPECT_EQ(a[6], "income:applied credits");
  EXPECT_EQ(a[7], "income:summary category 7");
  EXPECT_EQ(a[9], "income:repairs 9");
  EXPECT_EQ(a[10], "income:repairs 10");
  EXPECT_EQ(a[11], "income:summary category 11");
  EXPECT_EQ(a[12], "income:parts sold");
  EXPECT_EQ(a[13], "income:hire-tools");
  EXPECT_EQ(a[21], "liabilities:sales tax");
  EXPECT_EQ(a[22], "income:service charges");
  EXPECT_EQ(a[23], "income:credits");
  EXPECT_EQ(a[2], "");
}

TEST(JournalDates, FourDigitYearsFromTheStoredTwo) {
  const std::pair<std::string, std::string> cases[] = {
      {"900131", "1990-01-31"}, {"800101", "1980-01-01"}, {"791231", "2079-12-31"},
      {"000229", "2000-02-29"}, {"250101", "2025-01-01"},
  };
  // Years 80 to 99 belong to the 1900s and 00 to 79 to the 2000s, so 800101 is 1980 and 791231 is
  // 2079.
  for (const auto& [stored, iso] : cases) EXPECT_EQ(IsoDate(*DayNumber(stored)), iso) << stored;
}

TransactionRecord Txn(std::string tid, std::string date, int summaryNo, double total,
                      double tax = 0, std::string descr = "ITEM") {
  TransactionRecord t;
  t.TID = tid;
  t.TDATE = date;
  t.DESCR = descr;
  t.TOTAL = total;
  t.SALESTAX = tax;
  t.SUMMARYNO = static_cast<float>(summaryNo);
  t.QUANTITY = 1;
  t.POSTED = "0";
  t.BILLED = "1";
  t.DELETED = "1";
  return t;
}

// A100 with an opening balance and a transaction of each kind in the open
// log; B 200 without an opening balance (it starts from CUSTOMER.MAS).
struct JournalTest : ::testing::Test {
  ModelFolder h;
  static std::string Customers(double a100Balance) {
    // B 200 owes 30.00 with its payment already taken off. Without an opening balance it starts
    // from 30.00 + 20.00 = 50.00, and record 8 of the log brings it back to 30.00. Without
    // PAYMENTS that payment would be taken off twice.
    CustomerRecord b = ModelHarness::Customer("B 200", "N", "A", 0, 30, 0);
    b.PAYMENTS = 20;  // 50.00 before the log's payment
    return EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, a100Balance, 1.5)) +
           EncodeCustomer(b);
  }
  void SetUp() override {
    // A100: 80.00 + 106.25 - 50.00 - 10.00 + 5.00 - 106.25 + 1.50 = 26.50.
    h.Write("CUSTOMER.MAS", Customers(25));
    h.Write("OPENING.HST", EncodeOpening({"A100", "891220", 30, 50}));
    SummaryTable t = DefaultSummaryTable();
    t[8].SUMNAME = PadTo("REPAIRS", 20);
    std::string summary;
    for (const SummaryCatRecord& r : t) summary += EncodeSummaryCat(r);
    h.Write("SUMMARY.CAT", summary);
    // The position gives the record number, which the tests expect in texts such as JAN90.TRN#1,
    // so a new line belongs at the end. Record 6 has category 3, and its 99.00 must not reach a
    // balance.
    const TransactionRecord log[] = {
        Txn("A100", "900105  ", 9, 100, 6.25, "REPAIR \x82T\xC9"),  // 1
        Txn("A100", "900110  ", 1, -50, 0, "PAYMENT"),              // 2
        Txn("A100", "900112  ", 23, -10, 0, "CREDIT"),              // 3
        Txn("A100", "900115  ", 21, 5, 0, "TAX"),                   // 4
        Txn("A100", "900120  ", 9, -100, -6.25, "REVERSAL"),        // 5
        Txn("A100", "900125  ", 3, 99, 0, "NOT COUNTED"),           // 6
        Txn("A100", "900205  ", 22, 1.5, 0, "LATE"),                // 7
        Txn("B 200", "900206  ", 1, -20, 0, "PAYMENT"),             // 8
    };
    std::string bytes;
    int n = 0;
    for (const TransactionRecord& t : log)
      bytes += EncodePostingLogEntry({"JAN90.TRN", ++n, EncodeTransaction(t)});
    h.Write("POSTING.LOG", bytes);
  }
  Journal Build(std::string from, std::string to) {
    PostedHistory hist = LoadPostedHistory(h.fs, kPrefix);
    EXPECT_TRUE(hist.ok) << (hist.errors.empty() ? "" : hist.errors[0]);
    return BuildJournal(hist, LoadSummaryTable(h.fs, "DATA\\SUMMARY.CAT"), from, to, kPrefix);
  }
};

TEST_F(JournalTest, EachKindOfEntryBalancesAgainstItsAccount) {
  const Journal j = Build("891201", "901231");
  EXPECT_TRUE(j.differences.empty()) << DifferenceText(j.differences[0]);
  // The eight log records make 7 transactions and 1 not counted. With one opening and one amount
  // brought forward that is 1 + 1 + 7 = 9 entries.
  EXPECT_EQ(j.openings, 1);
  EXPECT_EQ(j.transactions, 7);
  EXPECT_EQ(j.notCounted, 1);
  EXPECT_EQ(j.broughtForward, 1);  // B 200's amount from CUSTOMER.MAS
  EXPECT_EQ(j.entries, 9);
  const std::vector<Entry> entries = EntriesOf(j.text);
  ASSERT_EQ(entries.size(), 9u) << j.text;
  // The receivable account takes total and tax together, and the other accounts the opposite sign:
  // record 1 is 106.25 against 100.00 income and 6.25 tax, and record 5 is the same with the signs
  // turned. Record 4 has the sales tax as its category, so a single posting stands against it.
  struct Want {
    std::string header;
    std::vector<std::pair<std::string, long long>> postings;
  } want[] = {
      {"1989-12-01 Balance Brought Forward  ; what was owed before 1989-12-01 and the amounts "
       "older than the history",
       {{"assets:receivable:B200", 5000}, {"equity:opening balances", -5000}}},
      {"1989-12-20 Opening Balance  ; OPENING.HST, past due 30.00",
       {{"assets:receivable:A100", 8000}, {"equity:opening balances", -8000}}},
      {"1990-01-05 (JAN90.TRN#1) REPAIR \xC3\xA9T\xE2\x95\x94  ; POSTING.LOG",
       {{"assets:receivable:A100", 10625},
        {"income:repairs", -10000},
        {"liabilities:sales tax", -625}}},
      {"1990-01-10 (JAN90.TRN#2) PAYMENT  ; POSTING.LOG",
       {{"assets:receivable:A100", -5000}, {"assets:cash", 5000}}},
      {"1990-01-12 (JAN90.TRN#3) CREDIT  ; POSTING.LOG",
       {{"assets:receivable:A100", -1000}, {"income:credits", 1000}}},
      {"1990-01-15 (JAN90.TRN#4) TAX  ; POSTING.LOG",
       {{"assets:receivable:A100", 500}, {"liabilities:sales tax", -500}}},
      {"1990-01-20 (JAN90.TRN#5) REVERSAL  ; POSTING.LOG",
       {{"assets:receivable:A100", -10625},
        {"income:repairs", 10000},
        {"liabilities:sales tax", 625}}},
      {"1990-02-05 (JAN90.TRN#7) LATE  ; POSTING.LOG",
       {{"assets:receivable:A100", 150}, {"income:service charges", -150}}},
      {"1990-02-06 (JAN90.TRN#8) PAYMENT  ; POSTING.LOG",
       {{"assets:receivable:B200", -2000}, {"assets:cash", 2000}}},
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].header, want[i].header);
    EXPECT_EQ(entries[i].postings, want[i].postings);
    EXPECT_EQ(entries[i].Sum(), 0);
  }
  EXPECT_NE(j.text.find("; 1990-01-25 (JAN90.TRN#6) NOT COUNTED  ; POSTING.LOG: summary category "
                        "3, which changes no customer's owed\n"),
            std::string::npos);
  // Accounts in a column, amounts right-aligned after it.
  EXPECT_NE(j.text.find("\n    " + PadTo("assets:receivable:A100", 40) + "      106.25\n"),
            std::string::npos)
      << j.text;
}

TEST_F(JournalTest, APeriodStartsFromWhatWasOwedBeforeItAndEndsAtItsLastDay) {
  // The period opens after record 2 and closes before record 7. Records 1 and 2 go with the
  // opening balance into A100's first entry; 3, 4 and 5 have entries of their own, and 6 has none
  // although its date is inside.
  const Journal j = Build("900111", "900131");
  const std::vector<Entry> entries = EntriesOf(j.text);
  std::map<std::string, long long> balance;
  for (const Entry& e : entries)
    for (const auto& [account, cents] : e.postings) balance[account] += cents;
  // A100 before: 80.00 + 106.25 - 50.00; B 200: 50.00. February left out.
  ASSERT_EQ(entries.size(), 2u + 3u) << j.text;
  EXPECT_EQ(entries[0].postings[0],
            (std::pair<std::string, long long>{"assets:receivable:A100", 13625}));
  EXPECT_EQ(entries[1].postings[0],
            (std::pair<std::string, long long>{"assets:receivable:B200", 5000}));
  // 136.25 - 10.00 + 5.00 - 106.25 = 25.00, which is the full history's 26.50 less the late charge
  // of February.
  EXPECT_EQ(balance["assets:receivable:A100"], 13625 - 1000 + 500 - 10625);
  EXPECT_EQ(balance["assets:receivable:B200"], 5000);
  EXPECT_EQ(balance["equity:opening balances"], -18625);
}

TEST_F(JournalTest, CustomersWhoseHistoryDiffersAreNamedInTheHeading) {
  // Puts CUSTOMER.MAS 5.00 below the history: 20.00 + 1.50 = 21.50 against 26.50. The journal is
  // built all the same.
  h.Write("CUSTOMER.MAS", Customers(20));
  const Journal j = Build("891201", "901231");
  ASSERT_EQ(j.differences.size(), 1u);
  EXPECT_NE(j.text.find(";   A100: history 26.50, CUSTOMER.MAS 21.50\n"), std::string::npos)
      << j.text.substr(0, 400);
}

TEST_F(JournalTest, AFailedWriteSaysSoAndLeavesWhatWasThere) {
  PostedHistory hist = LoadPostedHistory(h.fs, kPrefix);
  const SummaryTable t = LoadSummaryTable(h.fs, "DATA\\SUMMARY.CAT");
  // A folder under the journal's own name makes the write fail, whatever rights the test runs
  // with.
  std::filesystem::create_directories(h.dir.Path() / "DATA" / "DIR.JOURNAL");
  JournalWrite w = WriteJournal(h.fs, "DATA\\DIR.JOURNAL", hist, t, "891201", "901231", kPrefix);
  EXPECT_FALSE(w.ok);
  EXPECT_NE(w.error.find("DIR.JOURNAL"), std::string::npos) << w.error;
  EXPECT_TRUE(std::filesystem::is_directory(h.dir.Path() / "DATA" / "DIR.JOURNAL"));

  h.Write("OLD.JOURNAL", "old");
  w = WriteJournal(h.fs, "DATA\\OLD.JOURNAL", hist, t, "891201", "901231", kPrefix);
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_EQ(h.File("OLD.JOURNAL"), BuildJournal(hist, t, "891201", "901231", kPrefix).text);
}

// ---- hledger on the demo installation ---------------------------------------

void ExpectHledgerAgrees(FileSystem& fs, const std::filesystem::path& folder, const char* when) {
  SCOPED_TRACE(when);
  PostedHistory hist = LoadPostedHistory(fs, "");
  ASSERT_TRUE(hist.ok) << hist.errors[0];
  // The period runs from the first posted date to the end of 1999, past the demo's dates, so that
  // the final balances can be compared with what is owed now.
  const JournalWrite w = WriteJournal(fs, "DEMO.JOURNAL", hist, LoadSummaryTable(fs, "SUMMARY.CAT"),
                                      FirstPostedDate(hist), "991231", "");
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_TRUE(w.journal.differences.empty());
  EXPECT_GT(w.journal.transactions, 300);
  const std::string file = (folder / "DEMO.JOURNAL").string();

  // Its own checks, the declared accounts and the date order included.
  Run check = Hledger(folder, {"-f", file, "check", "accounts", "ordereddates"});
  EXPECT_EQ(check.status, 0) << check.err << check.out;
  // Every account and the commodity declared: the strict check passes too.
  Run strict = Hledger(folder, {"-f", file, "check", "--strict"});
  EXPECT_EQ(strict.status, 0) << strict.err << strict.out;

  // -E keeps accounts with a zero balance in the report, and --flat gives each account its full
  // name on its own line, as BalancesOf needs it.
  Run balance =
      Hledger(folder, {"-f", file, "balance", "assets:receivable", "--flat", "-E", "-O", "csv"});
  ASSERT_EQ(balance.status, 0) << balance.err;
  std::map<std::string, long long> got = BalancesOf(balance.out);
  ASSERT_FALSE(got.empty()) << balance.out;
  int customers = 0;
  for (const auto& [id, owed] : hist.owed) {
    ++customers;
    auto it = got.find(ReceivableAccount(id));
    // An account missing from the report counts as zero, so a customer who owes something but has
    // no account still fails.
    EXPECT_EQ(it == got.end() ? 0 : it->second, Cents(owed)) << id;
  }
  EXPECT_EQ(customers, demo::kDefaultCustomers);
  // The other direction: a balance under an ID that is no customer's fails. The parent account is
  // tested first because it is shorter than the prefix, and substr would throw on it.
  for (const auto& [account, cents] : got)
    EXPECT_TRUE(account == "assets:receivable" ||
                hist.owed.count(account.substr(std::string("assets:receivable:").size())))
        << account;
}

TEST(JournalHledger, TheDemoInstallationPassesItsChecksAndEachBalanceIsWhatIsOwed) {
  TempDir dir;
  FileSystem fs{dir.Path()};
  std::string error;
  ASSERT_TRUE(demo::WriteDemoInstallation(fs, demo::DemoOptions{}, &error)) << error;
  ExpectHledgerAgrees(fs, dir.Path(), "as written: opening balances and two billings");

  // March posted: the open log too.
  PlanResult planned = PlanPosting(fs, "", "MAR90.TRN");
  ASSERT_TRUE(planned.ok) << planned.error;
  // Items with questions are posted as well, whatever the plan chose for them; refused ones stay
  // out.
  for (PlanItem& item : planned.plan.items) item.post = item.refusal == Refusal::kNone;
  ASSERT_TRUE(RunPosting(fs, planned.plan, 'A').ok);
  ASSERT_GT(ReadPostingLog(fs, "").Count(), 0);
  ExpectHledgerAgrees(fs, dir.Path(), "March posted");
}

// ---- The menu line ----------------------------------------------------------

struct JournalScreen : Receivables {
  // Writes the demo installation into the DATA folder that the screens read. EXPECT is used
  // because a failed ASSERT returns from its function, which gtest does not allow in a
  // constructor.
  JournalScreen() {
    FileSystem data{dir.Path() / "DATA"};
    std::string error;
    EXPECT_TRUE(demo::WriteDemoInstallation(data, demo::DemoOptions{}, &error)) << error;
  }
  // The Enter after the name takes the From date offered. For a name whose file exists these keys
  // would meet the replace question first, so they suit a new name.
  static std::string Export(const std::string& name, const std::string& to = "12/31/90") {
    return "J" + kEnter + Answer(name) + kEnter + Answer(to);
  }
};

TEST(JournalScreenFlow, TheMenuLineAsksTheNameAndPeriodAndWritesTheFile) {
  JournalScreen h;
  // Each RunTo gives its keys from the menu on, while the files of h stay as the earlier runs left
  // them.
  h.RunTo("");
  EXPECT_EQ(h.At(18, 19, 20), "J - Export a Journal") << h.Dump();

  h.RunTo("j" + kEnter);
  EXPECT_EQ(h.At(2, 32, 16), "EXPORT A JOURNAL") << h.Dump();
  EXPECT_EQ(h.At(6, 5, 26), "Name of the Journal File: ");
  // Refused names are told and asked again.
  h.RunTo("J" + kEnter + Answer("A*B"));
  EXPECT_NE(h.Notice().find("That Name Cannot Be Used for a File"), std::string::npos)
      << h.Notice();

  // The first posted date and today offered.
  PostedHistory hist = LoadPostedHistory(h.fs, "DATA\\");
  const std::string first = DateText(FirstPostedDate(hist), 'A');
  h.RunTo("J" + kEnter + Answer("year90"));
  EXPECT_EQ(h.At(9, 5, 19), "From Date: " + first) << h.Dump();
  h.RunTo("J" + kEnter + Answer("year90") + kEnter);
  EXPECT_EQ(h.At(11, 5, 17), "To Date: 12/24/89") << h.Dump();
  // A To date before the From date is refused.
  h.RunTo("J" + kEnter + Answer("year90") + kEnter + Answer("01/01/80"));
  EXPECT_NE(h.Notice().find("The To Date Is Before the From Date"), std::string::npos)
      << h.Notice();
  ASSERT_FALSE(h.HasData("YEAR90.JOURNAL"));

  h.RunTo(JournalScreen::Export("year90"));
  ASSERT_TRUE(h.HasData("YEAR90.JOURNAL"));
  const std::string written = h.Data("YEAR90.JOURNAL");
  const size_t entries = EntriesOf(written).size();
  EXPECT_EQ(TrimBlanks(h.Notice()),
            "YEAR90.JOURNAL Written: " + std::to_string(entries) + " Entries ... key to CONTINUE");
  // The typed 12/31/90 arrives as 901231, and the file is the same, byte for byte, as the text
  // built directly for that period.
  EXPECT_EQ(written, BuildJournal(hist, LoadSummaryTable(h.fs, "DATA\\SUMMARY.CAT"),
                                  FirstPostedDate(hist), "901231", "DATA\\")
                         .text);

  // An existing file: replaced only after "Y"; "N" (the default) asks the
  // name again and leaves it as it was.
  h.PutData("YEAR90.JOURNAL", "kept");
  h.RunTo("J" + kEnter + Answer("YEAR90"));
  EXPECT_EQ(h.At(7, 5, 45), "YEAR90.JOURNAL Exists. Replace It (Y or N): N") << h.Dump();
  h.RunTo("J" + kEnter + Answer("YEAR90") + kEnter);
  EXPECT_EQ(h.At(6, 5, 26), "Name of the Journal File: ");
  EXPECT_EQ(h.Data("YEAR90.JOURNAL"), "kept");
  h.RunTo("J" + kEnter + Answer("YEAR90") + kEnter + kEsc);
  EXPECT_EQ(h.Data("YEAR90.JOURNAL"), "kept");
  // Y goes on to the two dates. The last blank answers the notice and leads back to the menu.
  h.RunTo("J" + kEnter + Answer("YEAR90") + Answer("Y") + kEnter + Answer("12/31/90") + " ");
  EXPECT_EQ(h.Data("YEAR90.JOURNAL"), written);
  EXPECT_EQ(h.At(5, 32, 16), "RECEIVABLES MENU");
}

}  // namespace
}  // namespace relk::test
