// A change run with the power cut at each of its steps in turn, and the
// next start after it: the files of the installation must then be all as
// before the change or all as after it, byte for byte.
//
// Each run: a fresh installation; the change on a PowerCutFileSystem cut at
// step k (k = 1 .. all steps + 1, the last one a cut just after the change
// returned, which must leave all of the change); the disk as the power cut
// leaves it (every change not synced
// lost, then, run by run, a seeded random part of them kept); the next
// start's housekeeping, itself followed by a power cut of the same kind;
// the next start again; the files compared.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "common/commit.h"
#include "common/context.h"
#include "common/data_lock.h"
#include "tests/support/harness.h"
#include "tests/support/installation_files.h"
#include "tests/support/power_cut_filesystem.h"

namespace relk::test {

using InstallationTree = std::map<std::string, std::string>;

template <typename H>
struct PowerCutRuns {
  // Lays out the installation (after H's own constructor).
  std::function<void(H&)> lay = [](H&) {};
  // The change, on the file system given.
  std::function<void(H&, FileSystem&)> change;
  // What the next program does first, on the file system given.
  std::function<void(H&, FileSystem&)> restart;
  // The files compared.
  std::function<InstallationTree(const H&)> files = [](const H& h) {
    return InstallationFiles(h.dir);
  };
  // When set, a state between the two that is also whole: it is laid out
  // (after lay) for the comparison (a program that makes two changes one
  // after the other).
  std::function<void(H&)> between;
  // How many runs keep a random part of what was not synced, per step.
  int seeds = 2;
};

// The names of the files that differ between two trees, for messages.
inline std::string Differing(const InstallationTree& a, const InstallationTree& b) {
  std::string out;
  auto add = [&](const std::string& name) { out += (out.empty() ? "" : ", ") + name; };
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) add(name);
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) add(name);
  return out;
}

// Runs what the test does around the change (laying out the files, the
// last start) with a model watching that is never cut: its syncs cost
// nothing then.
template <typename H, typename F>
void Quietly(H& h, const F& what) {
  PowerCutFileSystem watch(h.dir.Path(), 0);
  what(h);
}

// Runs the change with a power cut at every step; each run's files must be
// all old or all new, and both must be seen.
template <typename H>
void ExpectPowerCutsLeaveAllOldOrAllNew(const PowerCutRuns<H>& r) {
  InstallationTree before, after;
  int steps = 0;
  {
    H h;
    r.lay(h);
    before = r.files(h);
    PowerCutFileSystem counting(h.dir.Path(), 0);
    r.change(h, counting);
    steps = counting.Steps();
    FileSystem plain(h.dir.Path());
    r.restart(h, plain);
    after = r.files(h);
  }
  InstallationTree middle;
  if (r.between) {
    H h;
    r.lay(h);
    r.between(h);
    middle = r.files(h);
  }
  ASSERT_GT(steps, 0) << "the change took no step the model sees";
  ASSERT_NE(before, after) << "the change changed nothing";
  int sawOld = 0, sawNew = 0;
  for (int seed = 0; seed <= r.seeds; ++seed) {
    const CutMode mode = seed == 0 ? CutMode::kDropPending : CutMode::kKeepSomePending;
    for (int k = 1; k <= steps + 1; ++k) {
      SCOPED_TRACE("power cut at step " + std::to_string(k) + " of " + std::to_string(steps) +
                   (seed == 0 ? ", nothing unsynced kept"
                              : ", unsynced changes kept by seed " + std::to_string(seed)));
      H h;
      Quietly(h, r.lay);
      {
        PowerCutFileSystem cut(h.dir.Path(), k);
        try {
          r.change(h, cut);
        } catch (const Killed&) {
        }
        cut.PowerCut(mode, static_cast<uint32_t>(seed));
      }
      {
        PowerCutFileSystem next(h.dir.Path(), 0);
        r.restart(h, next);
        next.PowerCut(mode, static_cast<uint32_t>(seed + 1000));
      }
      Quietly(h, [&](H& i) {
        FileSystem again(i.dir.Path());
        r.restart(i, again);
      });
      const InstallationTree now = r.files(h);
      const bool isOld = now == before, isNew = now == after;
      EXPECT_TRUE(isOld || isNew || (r.between && now == middle))
          << "neither all old nor all new: differs from the old in " << Differing(now, before)
          << "; from the new in " << Differing(now, after);
      // A change that has returned is on the disk: the cut after it loses
      // nothing of it.
      if (k == steps + 1) {
        EXPECT_TRUE(isNew) << "the finished change is lost";
      }
      if (isOld) ++sawOld;
      if (isNew) ++sawNew;
      if (::testing::Test::HasFailure()) return;  // one run's message is enough
    }
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

// The next start of a receivables model installation (data folder DATA
// below the root): what the programs' housekeeping after the lock does to
// the files of a change.
inline void RestartOnDataFolder(const TempDir& dir, FileSystem& fs) {
  const std::filesystem::path data = dir.Path() / "DATA";
  RecoveryResult rec = RecoverInterruptedCommit(fs, data);
  EXPECT_NE(rec.outcome, RecoveryOutcome::kFailed) << rec.error;
  fs.RemoveStaleTemporariesBelow(data);
  fs.RemoveStaleTemporaries(dir.Path());
}

// A program run from its start on the harness's installation but on the
// file system given, with the keys typed, until it ends or waits for a key.
// Killed goes on to the caller.
template <typename H>
void RunProgramOn(H& h, void (*program)(Context&), FileSystem& fs, const std::string& keys) {
  MemoryTerminal terminal;
  Console con(terminal);
  terminal.Type(keys);
  Context ctx(con, h.printer, fs, h.clock, h.launcher, h.ctx.traits);
  try {
    program(ctx);
  } catch (const ProgramExit&) {
  } catch (const ScriptExhausted&) {
  }
}

}  // namespace relk::test
