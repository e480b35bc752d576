// Posting, reversal and opening balances stopped or failing at every host
// step of their commit: after the next program's recovery the files they
// touch are all as before or all as after, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "common/commit.h"
#include "receivables/opening_balances.h"
#include "receivables/posting.h"
#include "receivables/reversal.h"
#include "tests/receivables/model_fixture.h"
#include "tests/support/faulty_filesystem.h"

namespace relk::test {
namespace {

using Files = std::map<std::string, std::string>;
// A file absent from this list is not compared, so anything new that these three actions write has
// to be added here.
const char* const kTouched[] = {"DEC.TRN", "CUSTOMER.MAS", "TRANS.CAT", "SUMMARY.CAT",
                                "POSTING.LOG"};

// A file that does not exist gets a marker instead of empty text, so creating or deleting an empty
// file still shows as a difference.
Files Snapshot(const ModelHarness& h) {
  Files f;
  for (const char* name : kTouched)
    f[name] = h.dir.Has(std::string("DATA/") + name) ? h.File(name) : "<missing>";
  return f;
}

// Lays out the installation: DEC.TRN with a posted charge (record 1) and
// unposted transactions.
void Lay(ModelHarness& h) {
  TransactionRecord pay = Txn(3, "A100", -45, 0, 1, 4, 45, "PAYMENT");
  h.Write("DEC.TRN", Bytes({Txn(1, "A100", 90, 5.63, 9, 1, 2, "SERVICE CALL", "011"),
                            Txn(2, "B200", 19.99, 0, 10, 2, 19.99), pay,
                            Txn(4, "D400", -7.5, 0, 23, 5, 7.5)}));
  // The entry carries the first 117 bytes of DEC.TRN, which are record 1, so the log matches the
  // file byte for byte.
  h.Write("POSTING.LOG", EncodePostingLogEntry({"DEC.TRN", 1, h.File("DEC.TRN").substr(0, 117)}));
}

using Action = std::function<bool(FileSystem&)>;

// The action takes its file system as an argument, so the same work runs once undisturbed and then
// once per fault and step: 12 steps would give 36 faulted runs. Each run lays out a fresh harness,
// because a stopped run leaves its files changed.
void ExpectAllOldOrAllNew(const std::function<Action(ModelHarness&)>& prepare) {
  // The steps of an undisturbed run, and the files after it.
  Files oldFiles, newFiles;
  int steps = 0;
  {
    ModelHarness h;
    Lay(h);
    Action act = prepare(h);
    oldFiles = Snapshot(h);
    // Step 0 with no fault disturbs nothing and only counts the steps.
    FaultyFileSystem counting(h.dir.Path(), 0, Fault::kNone);
    ASSERT_TRUE(act(counting));
    steps = counting.Steps();
    newFiles = Snapshot(h);
  }
  // Too few steps, or an action that changes nothing, would let the loop below pass without
  // testing anything.
  ASSERT_GT(steps, 5);
  ASSERT_NE(oldFiles, newFiles);
  int sawOld = 0, sawNew = 0;
  for (Fault fault : {Fault::kFail, Fault::kKill, Fault::kKillHalfWritten}) {
    for (int k = 1; k <= steps; ++k) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at step " +
                   std::to_string(k));
      ModelHarness h;
      Lay(h);
      Action act = prepare(h);
      FaultyFileSystem faulty(h.dir.Path(), k, fault);
      // Stays empty when the run is killed, since the exception leaves before a result is
      // assigned.
      std::optional<bool> ok;
      try {
        ok = act(faulty);
      } catch (const Killed&) {
      }
      if (fault == Fault::kFail) {
        ASSERT_TRUE(ok.has_value());
        EXPECT_FALSE(*ok);
      }
      // Recovery runs on a new file system without faults, as the next program start would.
      FileSystem next(h.dir.Path());
      RecoveryResult rec = RecoverInterruptedCommit(next, h.dir.Path() / "DATA");
      ASSERT_NE(rec.outcome, RecoveryOutcome::kFailed) << rec.error;
      Files after = Snapshot(h);
      EXPECT_TRUE(after == oldFiles || after == newFiles);
      (after == newFiles ? sawNew : sawOld)++;
    }
  }
  // Both outcomes must turn up, or the faults never fell on both sides of the point where the
  // commit takes hold.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

TEST(CommitFaults, PostingIsAllOrNothing) {
  ExpectAllOldOrAllNew([](ModelHarness& h) -> Action {
    // Planning uses the undisturbed file system, so only the steps of RunPosting are counted and
    // faulted. The shared pointer keeps the plan alive after this lambda returns.
    auto plan =
        std::make_shared<PlanResult>(PlanPosting(h.fs, kPrefix, ModelHarness::Name("DEC.TRN")));
    EXPECT_TRUE(plan->ok) << plan->error;
    return [plan](FileSystem& fs) { return RunPosting(fs, plan->plan, 'A').ok; };
  });
}

TEST(CommitFaults, ReversalIsAllOrNothing) {
  ExpectAllOldOrAllNew([](ModelHarness&) -> Action {
    return [](FileSystem& fs) {
      return ReverseTransaction(fs, kPrefix, ModelHarness::Name("DEC.TRN"), 1, "891231", 'A')
                 .status == ReversalStatus::kOk;
    };
  });
}

TEST(CommitFaults, OpeningBalancesAreAllOrNothing) {
  ExpectAllOldOrAllNew([](ModelHarness& h) -> Action {
    // Written before the old snapshot is taken, so these zero balances are the state a stopped
    // save must return to.
    std::string bytes = EncodeCustomer(ModelHarness::Customer("A100", "N", "A", 0, 0, 0)) +
                        EncodeCustomer(ModelHarness::Customer("B200", "Y", "A", 0, 0, 0));
    h.Write("CUSTOMER.MAS", bytes);
    return [](FileSystem& fs) {
      return SaveOpeningBalances(fs, kPrefix,
                                 {{"A100", 10, 20, 30, 0, "", ""}, {"B200", 0, -5, 0, 0, "", ""}},
                                 "891231")
          .ok;
    };
  });
}

}  // namespace
}  // namespace relk::test
