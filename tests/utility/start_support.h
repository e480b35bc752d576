// RELKUTL3 under test: the harness with the utility traits, a way to run
// the program to its end, and files laid out by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system_file.h"
#include "tests/support/harness.h"
#include "utility/start.h"
#include "utility/traits.h"

namespace relk::test {

struct Utility : Harness {
  explicit Utility(std::vector<bool> launches = {})
      : Harness(UtilityTraits(), std::move(launches)) {}

  void WriteSystemFile(const SystemRecord& r) { dir.Write("RELK.SYS", EncodeSystemRecord(r)); }

  // Runs RELKUTL3 from its start until it ends; a flow that runs out of
  // keys fails the test.
  ProgramExit Run() {
    try {
      RunUtility(ctx);
    } catch (const ProgramExit& e) {
      return e;
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the key script ran out at\n" << Dump();
      return {-1, ""};
    }
    ADD_FAILURE() << "RELKUTL3 returned without ending";
    return {-1, ""};
  }
  // Runs until the script is used up (the flow stops at a prompt).
  void RunToPrompt() { EXPECT_THROW(RunUtility(ctx), ScriptExhausted) << Dump(); }
};

}  // namespace relk::test
