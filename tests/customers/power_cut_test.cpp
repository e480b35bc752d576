// The whole-file rewrites of RELKCUS3 (a customer added, a customer
// deleted) and the save of RELK.SYS, with the power cut at each of their
// steps: after the next start CUSTOMER.MAS and RELK.SYS are each all old or
// all new.
#include <gtest/gtest.h>

#include "common/system_file.h"
#include "tests/customers/customers_fixture.h"
#include "tests/support/power_cut_runs.h"

namespace relk::test {
namespace {

void Lay(CusMaint& h) {
  h.PutMaster({Named("A1"), Named("B2"), Named("C3")});
}

// The next start of RELKCUS3: its housekeeping after the lock, then it
// waits at its menu.
void Restart(CusMaint& h, FileSystem& fs) {
  RunProgramOn(h, RunCustomerMaint, fs, "");
}

TEST(CusMaintPowerCut, AddAndDeleteAreAllOldOrAllNew) {
  struct Case {
    const char* what;
    std::string keys;
  };
  const Case cases[] = {
      {"add", "1" + kEnter + AddKeys(Named("B3")) + kEsc + kEnter},
      {"delete", "4" + kEnter + "B2" + kEnter + "Y" + kEnter + kEsc + kEnter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PowerCutRuns<CusMaint> r;
    r.lay = Lay;
    r.change = [&](CusMaint& h, FileSystem& fs) { RunProgramOn(h, RunCustomerMaint, fs, c.keys); };
    r.restart = Restart;
    ExpectPowerCutsLeaveAllOldOrAllNew(r);
  }
}

TEST(CusMaintPowerCut, SystemFileSaveIsAllOldOrAllNew) {
  PowerCutRuns<CusMaint> r;
  r.change = [](CusMaint& h, FileSystem& fs) {
    Context ctx(h.con, h.printer, fs, h.clock, h.launcher, h.ctx.traits);
    SystemRecord s = SampleSystemRecord("M");
    s.DATAPATH = "DATA\\";
    (void)SaveSystemFile(ctx, s);
  };
  r.restart = Restart;
  ExpectPowerCutsLeaveAllOldOrAllNew(r);
}

}  // namespace
}  // namespace relk::test
