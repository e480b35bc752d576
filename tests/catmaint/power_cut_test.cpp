// The reordering of TRANS.CAT after a deletion (TRANS.### written whole,
// then renamed over TRANS.CAT) with the power cut at each of its steps:
// after the next start TRANS.CAT is all old or all new, and no TRANS.###
// is left.
#include <gtest/gtest.h>

#include "tests/catmaint/catmaint_fixture.h"
#include "tests/support/power_cut_runs.h"

namespace relk::test {
namespace {

// Five categories; the third marked deleted when asked.
std::vector<Cat> Categories(bool thirdMarked) {
  std::vector<Cat> cats;
  for (int i = 1; i <= 5; ++i)
    cats.push_back(Cat{.title = "CATEGORY " + std::to_string(i), .sumno = std::to_string(i)});
  if (thirdMarked) cats[2].active = "D";
  return cats;
}

TEST(CatMaintPowerCut, ReorderingIsAllOldOrAllNew) {
  PowerCutRuns<CatMaint> r;
  r.lay = [](CatMaint& h) {
    h.PutData("SUMMARY.CAT", SummaryFile(DefaultSummaryNames()));
    h.PutData("TRANS.CAT", CatFile(Categories(false)));
  };
  // The deletion's mark is written in place before the reordering starts.
  r.between = [](CatMaint& h) { h.PutData("TRANS.CAT", CatFile(Categories(true))); };
  // The transaction menu, delete category 3, leave: the file is reordered.
  const std::string keys = "2" + kEnter + "3" + kEnter + " " + "3" + kEnter + "y" + kEnter + "0" +
                           kEnter + kEsc + kEnter;
  r.change = [&](CatMaint& h, FileSystem& fs) { RunProgramOn(h, RunCatMaint, fs, keys); };
  r.restart = [](CatMaint& h, FileSystem& fs) { RunProgramOn(h, RunCatMaint, fs, " "); };
  ExpectPowerCutsLeaveAllOldOrAllNew(r);
}

}  // namespace
}  // namespace relk::test
