// An update of several files, whole or not at all: stopped or failed at each
// system step, and finished or taken back by the next program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "catmaint/traits.h"
#include "common/codec.h"
#include "common/commit.h"
#include "common/data_lock.h"
#include "common/hash.h"
#include "main/traits.h"
#include "tests/support/faulty_filesystem.h"
#include "tests/support/harness.h"

namespace relk {
namespace {

namespace fs = std::filesystem;
using test::Fault;
using test::FaultyFileSystem;
using test::Killed;
using Files = std::map<std::string, std::string>;  // "I/name" or "D/name" -> bytes

std::string ReadHost(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteHost(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An installation whose RELK.SYS folder and data folder are apart; the data
// folder's name has a blank, a line end and a control byte in it.
struct Installation {
  test::TempDir inst;
  test::TempDir other;
  fs::path data = other.Path() / "da ta\n\x01";

  Installation() { fs::create_directories(data); }
  std::string DataName(const std::string& name) const { return data.string() + "/" + name; }

  // Every entry of both folders.
  Files Snapshot() const {
    Files out;
    for (auto [tag, dir] : {std::pair{"I/", inst.Path()}, std::pair{"D/", data}}) {
      for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        out[tag + name] = e.is_regular_file() ? ReadHost(e.path()) : "<folder>";
      }
    }
    return out;
  }
  void Lay(const Files& files) const {
    for (const auto& [name, bytes] : files) {
      fs::path p = (name[0] == 'I' ? inst.Path() : data) / name.substr(2);
      WriteHost(p, bytes);
    }
  }
};

const Files kOld = {
    {"I/RELK.SYS", std::string(386, 'o')},
    {"D/CUSTOMER.MAS", std::string(302 * 3, 'c')},
    {"D/TRANS.CAT", "old categories"},
    {"D/OLD.TRN", "old transactions"},
};
const Files kNew = {
    {"I/RELK.SYS", std::string(386, 'n')},
    {"D/CUSTOMER.MAS", std::string(302 * 4, 'C')},
    {"D/TRANS.CAT", ""},  // an empty content is a content too
    {"D/NEW.TRN", "new transactions"},
};

// The posting-and-billing step: a new file, two replaced, one removed, the
// system file in the other folder.
CommitResult RunUpdate(FileSystem& files, const Installation& in) {
  Commit c(files);
  c.Replace("RELK.SYS", "not this");
  c.Replace(in.DataName("customer.mas"), kNew.at("D/CUSTOMER.MAS"));  // found whatever its case
  c.Replace(in.DataName("TRANS.CAT"), "");
  c.Replace(in.DataName("NEW.TRN"), kNew.at("D/NEW.TRN"));
  c.Remove(in.DataName("OLD.TRN"));
  c.Remove(in.DataName("GONE.TRN"));             // not there: counts as removed
  c.Replace("RELK.SYS", kNew.at("I/RELK.SYS"));  // the later content wins
  EXPECT_FALSE(c.Empty());
  return c.Run(in.data);
}

std::string Describe(const Files& f) {
  std::string s;
  for (const auto& [name, bytes] : f) s += name + " (" + std::to_string(bytes.size()) + ")\n";
  return s;
}

// What the next program does once it holds the data folder: the update
// finished or taken back, then the notes and temporary files of ended
// programs (an update cut short before its journal) removed from both
// folders (AfterLockHousekeeping).
RecoveryResult NextProgram(const Installation& in) {
  FileSystem next(in.inst.Path());
  RecoveryResult r = RecoverInterruptedCommit(next, in.data);
  if (r.outcome == RecoveryOutcome::kFailed) return r;
  for (const fs::path& dir : {in.data, in.inst.Path()})
    if (!CommitNotesIn(next, dir).pending) next.RemoveStaleTemporaries(dir);
  return r;
}

TEST(Commit, ReplacesCreatesAndRemovesTogether) {
  Installation in;
  in.Lay(kOld);
  FileSystem files(in.inst.Path());
  CommitResult r = RunUpdate(files, in);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(in.Snapshot(), kNew) << Describe(in.Snapshot());
  EXPECT_EQ(RecoverInterruptedCommit(files, in.data).outcome, RecoveryOutcome::kNone);

  Commit nothing(files);
  EXPECT_TRUE(nothing.Empty());
  EXPECT_TRUE(nothing.Run(in.data));
  EXPECT_EQ(in.Snapshot(), kNew);
}

TEST(Commit, RefusedWhileAnInterruptedUpdateWaits) {
  Installation in;
  in.Lay(kOld);
  WriteHost(in.data / "RELK.JNL", "RELK-JOURNAL 1\n");
  FileSystem files(in.inst.Path());
  CommitResult r = RunUpdate(files, in);
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.pending);
  EXPECT_NE(r.error.find("interrupted update"), std::string::npos) << r.error;
  Files expected = kOld;
  expected["D/RELK.JNL"] = "RELK-JOURNAL 1\n";
  EXPECT_EQ(in.Snapshot(), expected);
}

TEST(CommitTemporaryName, Pattern) {
  EXPECT_TRUE(IsCommitTemporaryName(".relk-commit-123-4.tmp"));
  EXPECT_TRUE(IsCommitTemporaryName(".relk-commit-1-18446744073709551615.tmp"));
  for (const char* name : {"", ".relk-commit-.tmp", ".relk-commit-12.tmp", ".relk-commit--4.tmp",
                           ".relk-commit-12-.tmp", ".relk-commit-1x-4.tmp", ".relk-commit-1-4.tmpx",
                           ".relk-12-4.tmp", "CUSTOMER.MAS", "relk-commit-1-2.tmp"})
    EXPECT_FALSE(IsCommitTemporaryName(name)) << name;
}

// The update's steps: the look for a journal, 4 files, the note beside
// RELK.SYS and the journal written, 2 folders synced, the journal renamed
// into place (the step after which the update counts as made), the data
// folder synced, 4 renames and 2 removals, 2 folders synced, the note and
// the journal removed.
constexpr int kJournalInPlace = 1 + 4 + 1 + 1 + 2 + 1;
constexpr int kUpdateSteps = kJournalInPlace + 1 + 6 + 2 + 1 + 1 + 1;

// How many host steps the update takes.
int StepsOfUpdate() {
  Installation in;
  in.Lay(kOld);
  FaultyFileSystem counting(in.inst.Path(), 0, Fault::kNone);
  EXPECT_TRUE(RunUpdate(counting, in));
  return counting.Steps();
}

// After a failure or a stop at any step and the recovery of the next
// program, every file is all old or all new, byte for byte.
TEST(Commit, FailedOrStoppedAtEachStepIsAllOldOrAllNew) {
  const int steps = StepsOfUpdate();
  ASSERT_EQ(steps, kUpdateSteps);
  int sawOld = 0, sawNew = 0;
  for (Fault fault : {Fault::kFail, Fault::kKill, Fault::kKillHalfWritten}) {
    for (int k = 1; k <= steps; ++k) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at step " +
                   std::to_string(k));
      Installation in;
      in.Lay(kOld);
      FaultyFileSystem faulty(in.inst.Path(), k, fault);
      std::optional<CommitResult> result;
      try {
        result = RunUpdate(faulty, in);
      } catch (const Killed&) {
      }
      if (fault == Fault::kFail) {
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(*result);
        EXPECT_NE(result->error.find("step " + std::to_string(k)), std::string::npos)
            << result->error;
        // Before the journal is in place a failure takes everything back.
        if (!result->pending) {
          EXPECT_EQ(in.Snapshot(), kOld) << Describe(in.Snapshot());
        }
      } else {
        EXPECT_FALSE(result.has_value());
      }

      RecoveryResult rec = NextProgram(in);
      ASSERT_NE(rec.outcome, RecoveryOutcome::kFailed) << rec.error;
      Files after = in.Snapshot();
      if (rec.outcome == RecoveryOutcome::kFinished) {
        EXPECT_EQ(after, kNew) << Describe(after);
      } else {
        EXPECT_TRUE(after == kOld || after == kNew) << Describe(after);
      }
      (after == kNew ? sawNew : sawOld)++;
      EXPECT_EQ(NextProgram(in).outcome, RecoveryOutcome::kNone);
      EXPECT_EQ(in.Snapshot(), after);
    }
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

// With an empty data path the data files, RELK.SYS and the journal share
// the installation folder.
TEST(Commit, OneFolderForEverything) {
  const std::map<std::string, std::string> before = {{"RELK.SYS", "old system"},
                                                     {"TRANS.CAT", "old categories"}};
  const std::map<std::string, std::string> after = {{"RELK.SYS", "new system"},
                                                    {"SUMMARY.CAT", "new summary"}};
  auto update = [&](FileSystem& files) {
    Commit c(files);
    c.Replace("RELK.SYS", after.at("RELK.SYS"));
    c.Replace("SUMMARY.CAT", after.at("SUMMARY.CAT"));
    c.Remove("TRANS.CAT");
    return c.Run(DataFolderOf(files, ""));
  };
  auto contents = [](const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
      out[e.path().filename().string()] = ReadHost(e.path());
    return out;
  };
  int steps = 0;
  {
    test::TempDir dir;
    for (const auto& [name, bytes] : before) WriteHost(dir.Path() / name, bytes);
    FaultyFileSystem counting(dir.Path(), 0, Fault::kNone);
    ASSERT_TRUE(update(counting));
    steps = counting.Steps();
    EXPECT_EQ(contents(dir.Path()), after);
  }
  for (Fault fault : {Fault::kFail, Fault::kKill}) {
    for (int k = 1; k <= steps; ++k) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at step " +
                   std::to_string(k));
      test::TempDir dir;
      for (const auto& [name, bytes] : before) WriteHost(dir.Path() / name, bytes);
      FaultyFileSystem faulty(dir.Path(), k, fault);
      try {
        EXPECT_FALSE(update(faulty));
      } catch (const Killed&) {
      }
      FileSystem next(dir.Path());
      RecoveryResult r = RecoverInterruptedCommit(next, DataFolderOf(next, ""));
      ASSERT_NE(r.outcome, RecoveryOutcome::kFailed) << r.error;
      next.RemoveStaleTemporaries(dir.Path());
      auto now = contents(dir.Path());
      EXPECT_TRUE(now == before || now == after) << now.size();
    }
  }
}

// A program stopped after the journal is in place, then the next program
// stopped or failing at each step of its recovery, then a third one: all new.
TEST(Commit, RecoveryStoppedAtEachStepIsFinishedByTheNext) {
  // Stopped with every rename to do, with some done, with the folders to
  // sync, with only the journal to remove.
  for (int stop : {kJournalInPlace + 2, kJournalInPlace + 4, kUpdateSteps - 2, kUpdateSteps - 1}) {
    for (Fault fault : {Fault::kKill, Fault::kFail}) {
      for (int k = 1;; ++k) {
        SCOPED_TRACE("update stopped at " + std::to_string(stop) + ", recovery fault " +
                     std::to_string(static_cast<int>(fault)) + " at " + std::to_string(k));
        Installation in;
        in.Lay(kOld);
        FaultyFileSystem faulty(in.inst.Path(), stop, Fault::kKill);
        EXPECT_THROW((void)RunUpdate(faulty, in), Killed);
        FaultyFileSystem second(in.inst.Path(), k, fault);
        bool reached = true;
        try {
          RecoveryResult r = RecoverInterruptedCommit(second, in.data);
          reached = second.Steps() >= k;
          EXPECT_EQ(r.outcome, reached ? RecoveryOutcome::kFailed : RecoveryOutcome::kFinished);
          if (reached) {
            EXPECT_NE(r.error.find("step " + std::to_string(k)), std::string::npos) << r.error;
          }
        } catch (const Killed&) {
        }
        // Stopped at the last step, the sync of the journal's removal, the
        // journal is gone already.
        const bool pending = std::filesystem::exists(in.data / std::string(kCommitJournalName));
        FileSystem third(in.inst.Path());
        RecoveryResult r = RecoverInterruptedCommit(third, in.data);
        EXPECT_EQ(r.outcome,
                  reached && pending ? RecoveryOutcome::kFinished : RecoveryOutcome::kNone)
            << r.error;
        EXPECT_EQ(in.Snapshot(), kNew) << Describe(in.Snapshot());
        if (!reached) break;  // the recovery took fewer than k steps
      }
    }
  }
}

// Installs the journal of an update stopped right after the journal was put
// in place, with its temporary files.
std::string StoppedAtTheJournal(const Installation& in) {
  FaultyFileSystem faulty(in.inst.Path(), kJournalInPlace + 1, Fault::kKill);
  EXPECT_THROW((void)RunUpdate(faulty, in), Killed);
  return ReadHost(in.data / "RELK.JNL");
}

// A path as the journal writes it.
std::string JournalPath(const fs::path& p) {
  return std::to_string(p.native().size()) + ":" + p.native();
}

// A journal of the folder with these lines and a check line that checks.
std::string SealedJournal(const fs::path& folder, const std::vector<std::string>& lines) {
  std::string body = "RELK-JOURNAL 2\nF " + JournalPath(folder) + "\n";
  for (const std::string& line : lines) body += line + "\n";
  return body + "END " + std::to_string(lines.size()) + " " + Fnv1aHex(body) + "\n";
}

// The next program's recovery refuses the journal: nothing is touched, the
// message names the journal, and every later program refuses it too.
void ExpectRefused(const Installation& in, const std::string& mentions) {
  const Files before = in.Snapshot();
  for (int run = 0; run < 2; ++run) {
    RecoveryResult r = NextProgram(in);
    EXPECT_EQ(r.outcome, RecoveryOutcome::kFailed);
    EXPECT_NE(r.error.find("RELK.JNL"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(mentions), std::string::npos) << r.error;
    EXPECT_EQ(in.Snapshot(), before) << Describe(in.Snapshot());
  }
}

// A journal damaged after the update stopped: taken back only while none of
// its steps can have been carried out; otherwise kept and refused.
TEST(Commit, DamagedJournalIsTakenBackOnlyWhileNothingWasDone) {
  using Damage = std::function<std::string(const std::string&)>;
  auto checkLine = [](const std::string& j) { return j.rfind("END "); };
  auto firstRename = [](const std::string& j) { return j.find("\nR ") + 1; };
  const Damage checkDigit = [](std::string j) {
    j[j.size() - 2] = j[j.size() - 2] == '0' ? '1' : '0';
    return j;
  };
  const Damage crlf = [](const std::string& j) {
    std::string out;
    for (char c : j) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  const Damage cutInAnEntry = [&](const std::string& j) {
    return j.substr(0, (firstRename(j) + checkLine(j)) / 2);
  };
  const Damage empty = [](const std::string&) { return std::string(); };
  enum Stop { kNothingDone, kFirstRenameDone };
  const struct {
    const char* what;
    Stop stop;
    Damage damage;
    RecoveryOutcome outcome;
    const char* mentions;  // in the refusal
  } cases[] = {
      {"check digit wrong", kNothingDone, checkDigit, RecoveryOutcome::kRolledBack, ""},
      {"count wrong", kNothingDone,
       [&](std::string j) {
         j.replace(checkLine(j), 5, "END 4");
         return j;
       },
       RecoveryOutcome::kRolledBack, ""},
      {"check line missing", kNothingDone,
       [&](const std::string& j) { return j.substr(0, checkLine(j)); },
       RecoveryOutcome::kRolledBack, ""},
      {"cut in the check line", kNothingDone,
       [](const std::string& j) { return j.substr(0, j.size() - 3); }, RecoveryOutcome::kRolledBack,
       ""},
      {"cut in an entry", kNothingDone, cutInAnEntry, RecoveryOutcome::kRolledBack, ""},
      {"more after the check line", kNothingDone,
       [](const std::string& j) { return j + "D 1:/\n"; }, RecoveryOutcome::kRolledBack, ""},
      // What the first rename's temporary file is cannot be told.
      {"a byte of the first temporary's name changed", kNothingDone,
       [&](std::string j) {
         j[j.find(".relk-commit-", firstRename(j)) + 14] ^= 1;
         return j;
       },
       RecoveryOutcome::kFailed, "damaged"},
      {"empty", kNothingDone, empty, RecoveryOutcome::kFailed, "damaged"},
      {"not a journal", kNothingDone,
       [](const std::string&) { return std::string("CUSTOMER.MAS\n"); }, RecoveryOutcome::kFailed,
       "damaged"},
      {"line ends CR LF", kNothingDone, crlf, RecoveryOutcome::kFailed, "damaged"},
      {"of the first format", kNothingDone,
       [](std::string j) { return j.replace(0, 15, "RELK-JOURNAL 1\n"); }, RecoveryOutcome::kFailed,
       "damaged"},
      {"intact", kFirstRenameDone, [](const std::string& j) { return j; },
       RecoveryOutcome::kFinished, ""},
      {"check digit wrong", kFirstRenameDone, checkDigit, RecoveryOutcome::kFailed, "damaged"},
      {"line ends CR LF", kFirstRenameDone, crlf, RecoveryOutcome::kFailed, "damaged"},
      {"cut in an entry", kFirstRenameDone, cutInAnEntry, RecoveryOutcome::kFailed, "damaged"},
      {"cut after the folder line", kFirstRenameDone,
       [&](const std::string& j) { return j.substr(0, firstRename(j)); }, RecoveryOutcome::kFailed,
       "damaged"},
      {"empty", kFirstRenameDone, empty, RecoveryOutcome::kFailed, "damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) +
                 (c.stop == kNothingDone ? ", nothing done" : ", one rename"));
    Installation in;
    in.Lay(kOld);
    // Stopped before the sync after the journal's rename, or before the
    // second rename.
    FaultyFileSystem faulty(in.inst.Path(), kJournalInPlace + (c.stop == kNothingDone ? 1 : 3),
                            Fault::kKill);
    EXPECT_THROW((void)RunUpdate(faulty, in), Killed);
    const std::string journal = ReadHost(in.data / "RELK.JNL");
    ASSERT_EQ(journal.rfind("RELK-JOURNAL 2\n", 0), 0u) << journal;
    WriteHost(in.data / "RELK.JNL", c.damage(journal));
    if (c.outcome == RecoveryOutcome::kFailed) {
      ExpectRefused(in, c.mentions);
      continue;
    }
    EXPECT_EQ(NextProgram(in).outcome, c.outcome);
    EXPECT_EQ(NextProgram(in).outcome, RecoveryOutcome::kNone);
    const Files& expected = c.outcome == RecoveryOutcome::kFinished ? kNew : kOld;
    EXPECT_EQ(in.Snapshot(), expected) << Describe(in.Snapshot());
  }
}

// A complete journal is carried out only where each new content is there
// to be put in place; a journal of a copied installation is not carried out
// in the copy.
TEST(Commit, RecoveryChecksWhatItFinishes) {
  {
    SCOPED_TRACE("a temporary file gone before its rename");
    Installation in;
    in.Lay(kOld);
    FaultyFileSystem faulty(in.inst.Path(), kJournalInPlace + 1, Fault::kKill);
    EXPECT_THROW((void)RunUpdate(faulty, in), Killed);
    for (const auto& e : fs::directory_iterator(in.data))
      if (IsCommitTemporaryName(e.path().filename().string()) &&
          ReadHost(e.path()) == kNew.at("D/NEW.TRN"))
        fs::remove(e.path());
    ExpectRefused(in, (in.data / "NEW.TRN").string());
  }
  {
    SCOPED_TRACE("the installation copied after the first rename");
    Installation in;
    in.Lay(kOld);
    FaultyFileSystem faulty(in.inst.Path(), kJournalInPlace + 3, Fault::kKill);
    EXPECT_THROW((void)RunUpdate(faulty, in), Killed);
    Installation copy;
    const auto whole = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(in.inst.Path(), copy.inst.Path(), whole);
    fs::copy(in.data, copy.data, whole);
    ExpectRefused(copy, "belongs to the data folder " + in.data.string());
    // The original is finished where it is.
    EXPECT_EQ(NextProgram(in).outcome, RecoveryOutcome::kFinished);
    EXPECT_EQ(in.Snapshot(), kNew) << Describe(in.Snapshot());
  }
}

// A journal whose check line checks but which names a file no update
// touches is refused whole: not one of its lines is carried out.
TEST(Commit, JournalNamingAFileNoUpdateTouchesIsRefused) {
  const std::string planted = "planted";
  const struct {
    const char* what;
    std::function<std::string(const Installation&, const fs::path& victim)> line;
    bool sealed;
  } cases[] = {
      {"a removal outside the installation",
       [](const Installation&, const fs::path& v) { return "D " + JournalPath(v / "PRECIOUS"); },
       true},
      {"a planted file renamed over one outside",
       [&](const Installation& in, const fs::path& v) {
         return "R " + JournalPath(in.data / ".relk-commit-1-2.tmp") + " " +
                JournalPath(v / "PRECIOUS") + " " + Fnv1aHex(planted);
       },
       true},
      {"a temporary file in another folder",
       [&](const Installation& in, const fs::path& v) {
         return "R " + JournalPath(v / ".relk-commit-1-2.tmp") + " " +
                JournalPath(in.data / "TRANS.CAT") + " " + Fnv1aHex(planted);
       },
       true},
      {"a temporary file not of the update's pattern",
       [&](const Installation& in, const fs::path&) {
         return "R " + JournalPath(in.data / "CUSTOMER.MAS") + " " +
                JournalPath(in.data / "TRANS.CAT") + " " + Fnv1aHex(kOld.at("D/CUSTOMER.MAS"));
       },
       true},
      {"the journal as a target",
       [&](const Installation& in, const fs::path&) {
         return "R " + JournalPath(in.data / ".relk-commit-1-2.tmp") + " " +
                JournalPath(in.data / "RELK.JNL") + " " + Fnv1aHex(planted);
       },
       true},
      {"a file two folders down",
       [](const Installation& in, const fs::path&) {
         return "D " + JournalPath(in.data / "A" / "B" / "OLD.TRN");
       },
       true},
      {"a path with ..",
       [](const Installation& in, const fs::path&) {
         return "D " + JournalPath(in.data / "A" / ".." / "OLD.TRN");
       },
       true},
      {"the RELK.SYS of another installation",
       [&](const Installation&, const fs::path& v) {
         return "R " + JournalPath(v / ".relk-commit-1-2.tmp") + " " + JournalPath(v / "RELK.SYS") +
                " " + Fnv1aHex(planted);
       },
       true},
      {"a note in another folder",
       [](const Installation&, const fs::path& v) {
         return "N " + JournalPath(v / ".relk-commit-1-3.ref");
       },
       true},
      {"a temporary file in another folder, the journal damaged",
       [&](const Installation& in, const fs::path& v) {
         return "R " + JournalPath(v / ".relk-commit-1-2.tmp") + " " +
                JournalPath(in.data / "TRANS.CAT") + " " + Fnv1aHex(planted);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Installation in;
    in.Lay(kOld);
    const fs::path victim = in.other.Path() / "victim";
    fs::create_directories(victim);
    WriteHost(victim / "PRECIOUS", "someone's");
    WriteHost(victim / ".relk-commit-1-2.tmp", planted);
    WriteHost(in.data / ".relk-commit-1-2.tmp", planted);
    WriteHost(in.data / ".relk-commit-1-4.tmp", planted);
    const std::vector<std::string> lines = {"R " + JournalPath(in.data / ".relk-commit-1-4.tmp") +
                                                " " + JournalPath(in.data / "NEW.TRN") + " " +
                                                Fnv1aHex(planted),
                                            c.line(in, victim)};
    std::string journal = SealedJournal(in.data, lines);
    if (!c.sealed) journal = journal.substr(0, journal.rfind("END "));
    WriteHost(in.data / "RELK.JNL", journal);
    ExpectRefused(in, "line 4");
    EXPECT_EQ(ReadHost(victim / "PRECIOUS"), "someone's");
    EXPECT_EQ(ReadHost(victim / ".relk-commit-1-2.tmp"), planted);
  }
}

TEST(Commit, JournalThatCannotBeCarriedOutIsKept) {
  Installation in;
  in.Lay(kOld);
  const std::string journal = StoppedAtTheJournal(in);
  Files stopped = in.Snapshot();
  // The installation folder is away (a drive not mounted): nothing is done.
  fs::path away = in.inst.Path().string() + "-away";
  fs::rename(in.inst.Path(), away);
  FileSystem next(in.data);
  RecoveryResult r = RecoverInterruptedCommit(next, in.data);
  EXPECT_EQ(r.outcome, RecoveryOutcome::kFailed);
  EXPECT_NE(r.error.find(in.inst.Path().string()), std::string::npos) << r.error;
  fs::rename(away, in.inst.Path());
  EXPECT_EQ(in.Snapshot(), stopped);
  EXPECT_EQ(ReadHost(in.data / "RELK.JNL"), journal);

  // Back in place: the next program finishes the update.
  FileSystem later(in.inst.Path());
  EXPECT_EQ(RecoverInterruptedCommit(later, in.data).outcome, RecoveryOutcome::kFinished);
  EXPECT_EQ(in.Snapshot(), kNew);
}

// A child that updates the files again and again, killed at a random moment:
// after recovery all files are of one update.
TEST(Commit, KilledAtRandomMomentsLeavesOneWholeUpdate) {
  std::mt19937 random(12345);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Installation in;
    in.Lay(kOld);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FileSystem files(in.inst.Path());
      for (unsigned n = 1;; ++n) {
        Commit c(files);
        const std::string g = std::to_string(n);
        c.Replace("RELK.SYS", "generation " + g);
        c.Replace(in.DataName("CUSTOMER.MAS"), "generation " + g);
        c.Replace(in.DataName("TRANS.CAT"), "generation " + g);
        if (n % 2)
          c.Remove(in.DataName("OLD.TRN"));
        else
          c.Replace(in.DataName("OLD.TRN"), "generation " + g);
        if (!c.Run(in.data)) ::_exit(3);
      }
    }
    ::usleep(1000 + random() % 20000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

    RecoveryResult r = NextProgram(in);
    ASSERT_NE(r.outcome, RecoveryOutcome::kFailed) << r.error;
    Files after = in.Snapshot();
    if (after == kOld) continue;
    const std::string g = after["I/RELK.SYS"];
    ASSERT_EQ(g.rfind("generation ", 0), 0u) << Describe(after);
    const unsigned n = static_cast<unsigned>(std::stoul(g.substr(11)));
    Files expected = {{"I/RELK.SYS", g}, {"D/CUSTOMER.MAS", g}, {"D/TRANS.CAT", g}};
    if (n % 2 == 0) expected["D/OLD.TRN"] = g;
    EXPECT_EQ(after, expected) << Describe(after);
  }
}

// The programs: the data folder lock finishes an interrupted update first
// and then loads RELK.SYS as the update left it.
TEST(Commit, LockingTheDataFolderFinishesAnInterruptedUpdate) {
  test::Harness h(CatMaintTraits());
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "DATA\\";
  h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
  fs::create_directories(h.dir.Path() / "DATA");
  h.dir.Write("DATA/TRANS.CAT", "old");
  h.UseSettings(r);

  SystemRecord billed = r;
  billed.LASTSTMT = 1042;
  {
    // Stopped right after the journal is in place: the look, 2 files, the
    // note and the journal written, 2 folders synced, the journal renamed.
    FaultyFileSystem stopping(h.dir.Path(), 1 + 2 + 1 + 1 + 2 + 1 + 1, Fault::kKill);
    Commit c(stopping);
    c.Replace(h.ctx.settings.DataFile("TRANS.CAT"), "new");
    c.Replace(kSystemFileName, EncodeSystemRecord(billed));
    EXPECT_THROW((void)c.Run(DataFolderOf(h.fs, h.ctx.settings.dataPrefix)), Killed);
  }
  ASSERT_TRUE(h.dir.Has("DATA/RELK.JNL"));
  EXPECT_EQ(h.dir.Read("DATA/TRANS.CAT"), "old");

  DirectoryLock lock = LockDataFolder(h.ctx);
  EXPECT_EQ(h.dir.Read("DATA/TRANS.CAT"), "new");
  EXPECT_EQ(h.dir.Read("RELK.SYS"), EncodeSystemRecord(billed));
  EXPECT_FALSE(h.dir.Has("DATA/RELK.JNL"));
  EXPECT_EQ(h.ctx.settings.record.LASTSTMT, 1042);
}

TEST(Commit, UpdateThatCannotBeCompletedEndsTheProgram) {
  test::Harness h(RelkTraits());
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "DATA\\";
  h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
  fs::create_directories(h.dir.Path() / "DATA");
  h.UseSettings(r);
  // A complete journal whose folder is gone (a folder of the data folder).
  const fs::path gone = h.dir.Path() / "DATA" / "GONE";
  const std::string journal = SealedJournal(
      h.dir.Path() / "DATA", {"R " + JournalPath(gone / ".relk-commit-1-2.tmp") + " " +
                              JournalPath(gone / "X.TRN") + " " + Fnv1aHex("x")});
  h.dir.Write("DATA/RELK.JNL", journal);

  h.terminal.Press("x");
  try {
    (void)LockDataFolder(h.ctx);
    FAIL() << "the program went on";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.handedOverTo, "");
  }
  EXPECT_TRUE(h.terminal.ScriptDone());
  const std::string screen = h.Dump();
  EXPECT_NE(screen.find("An interrupted update could not be completed: the folder"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Key to CONTINUE ..."), std::string::npos) << screen;
  EXPECT_EQ(h.dir.Read("DATA/RELK.JNL"), journal);
}

// RELK_DRIVE_C set for as long as it lives.
struct DriveC {
  explicit DriveC(const fs::path& folder) { ::setenv("RELK_DRIVE_C", folder.c_str(), 1); }
  ~DriveC() { ::unsetenv("RELK_DRIVE_C"); }
  DriveC(const DriveC&) = delete;
  DriveC& operator=(const DriveC&) = delete;
};

// One RELK.SYS, two data folders: the data path C:\ACCT\ is a folder of
// RELK_DRIVE_C when that is set, of the installation when not. A billing
// stopped with its journal in place in the first, a program on the second,
// then one on the first again: the billing is finished whole.
TEST(Commit, AnUpdateOfRelkSysIsNotTornByAProgramOnAnotherDataFolder) {
  ::unsetenv("RELK_DRIVE_C");
  test::Harness h(RelkTraits());
  test::TempDir drive;
  SystemRecord r = test::SampleSystemRecord();
  r.DATAPATH = "C:\\ACCT\\";
  r.LASTSTMT = 1000;
  h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
  fs::create_directories(h.dir.Path() / "ACCT");
  fs::create_directories(drive.Path() / "ACCT");
  WriteHost(drive.Path() / "ACCT" / "TRANS.CAT", "old");
  SystemRecord billed = r;
  billed.LASTSTMT = 1042;
  {
    DriveC c(drive.Path());
    h.UseSettings(r);
    DirectoryLock lock = LockDataFolder(h.ctx);
    // Stopped right after the journal is in place: the look, 2 files, the
    // note and the journal written, 2 folders synced, the journal renamed.
    FaultyFileSystem stopping(h.dir.Path(), 1 + 2 + 1 + 1 + 2 + 1 + 1, Fault::kKill);
    Commit c2(stopping);
    c2.Replace(h.ctx.settings.DataFile("TRANS.CAT"), "new");
    c2.Replace(kSystemFileName, EncodeSystemRecord(billed));
    EXPECT_THROW((void)c2.Run(DataFolderOf(stopping, h.ctx.settings.dataPrefix)), Killed);
    ASSERT_TRUE(fs::exists(drive.Path() / "ACCT" / "RELK.JNL"));
  }
  {
    // The other data folder: no journal there; RELK.SYS's new content is
    // kept, and no other update of RELK.SYS is begun meanwhile.
    h.UseSettings(r);
    DirectoryLock lock = LockDataFolder(h.ctx);
    Commit other(h.fs);
    other.Replace(kSystemFileName, EncodeSystemRecord(r));
    CommitResult refused = other.Run(DataFolderOf(h.fs, h.ctx.settings.dataPrefix));
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find((drive.Path() / "ACCT" / "RELK.JNL").string()), std::string::npos)
        << refused.error;
  }
  {
    DriveC c(drive.Path());
    DirectoryLock lock = LockDataFolder(h.ctx);
  }
  EXPECT_EQ(ReadHost(drive.Path() / "ACCT" / "TRANS.CAT"), "new");
  EXPECT_EQ(h.dir.Read("RELK.SYS"), EncodeSystemRecord(billed));
  EXPECT_EQ(h.ctx.settings.record.LASTSTMT, 1042);
  EXPECT_FALSE(fs::exists(drive.Path() / "ACCT" / "RELK.JNL"));
  for (const auto& e : fs::directory_iterator(h.dir.Path()))
    EXPECT_FALSE(IsCommitTemporaryName(e.path().filename().string()) ||
                 IsCommitNoteName(e.path().filename().string()))
        << e.path();
}

// A program that changes RELK.SYS holds its folder as well: while another
// program holds it, the data folder's message and the end.
TEST(Commit, AProgramThatChangesRelkSysHoldsItsFolder) {
  for (bool apart : {true, false}) {
    SCOPED_TRACE(apart ? "data folder apart" : "one folder");
    test::Harness h(RelkTraits());
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = apart ? "DATA\\" : "";
    h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
    fs::create_directories(h.dir.Path() / "DATA");
    h.UseSettings(r);
    auto none = [](std::string_view) { return false; };
    {
      ProgramLocks locks = LockDataAndSystemFolders(h.ctx, none);
      EXPECT_EQ(locks.system.has_value(), apart);
      // A program on another data folder that shares the RELK.SYS.
      if (apart) {
        EXPECT_FALSE(DirectoryLock::Acquire(h.dir.Path()).has_value());
      }
    }
    if (!apart) continue;
    std::optional<DirectoryLock> other = DirectoryLock::Acquire(h.dir.Path());
    ASSERT_TRUE(other.has_value());
    h.terminal.Press("x");
    EXPECT_THROW((void)LockDataAndSystemFolders(h.ctx, none), ProgramExit);
    EXPECT_TRUE(h.terminal.ScriptDone());
    EXPECT_NE(h.Dump().find("Another program of the system is using the data folder."),
              std::string::npos)
        << h.Dump();
  }
}

// A FIFO, a folder or a device as RELK.JNL: nothing waits on it, and the
// program ends with a message that says what to remove.
TEST(Commit, AJournalThatIsNotAFileEndsTheProgram) {
  for (const char* kind : {"FIFO", "folder", "device"}) {
    SCOPED_TRACE(kind);
    test::Harness h(RelkTraits());
    SystemRecord r = test::SampleSystemRecord();
    r.DATAPATH = "DATA\\";
    h.dir.Write("RELK.SYS", EncodeSystemRecord(r));
    fs::create_directories(h.dir.Path() / "DATA");
    h.UseSettings(r);
    const fs::path journal = h.dir.Path() / "DATA" / "RELK.JNL";
    if (std::string(kind) == "FIFO") {
      ASSERT_EQ(::mkfifo(journal.c_str(), 0666), 0);
    } else if (std::string(kind) == "folder") {
      fs::create_directories(journal / "inside");
    } else {
      fs::create_symlink("/dev/zero", journal);
    }
    ::alarm(60);  // a wait on the FIFO ends the test program instead of hanging it
    h.terminal.Press("x");
    EXPECT_THROW((void)LockDataFolder(h.ctx), ProgramExit);
    ::alarm(0);
    const std::string screen = h.Dump();
    // The message is wrapped: compared without blanks.
    std::string joined;
    for (int row = 1; row <= 25; ++row) joined += RemoveBlanks(h.Row(row));
    EXPECT_NE(joined.find(RemoveBlanks(journal.string() + " is not a regular file. Remove it")),
              std::string::npos)
        << screen;
    EXPECT_TRUE(fs::exists(fs::symlink_status(journal)));
  }
}

}  // namespace
}  // namespace relk
