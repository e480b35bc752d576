/*
 * Runs a whole program against a prepared installation and turns the way it stops into a value. A
 * program ends by throwing ProgramExit, or is cut off when the scripted keys run out, which leaves
 * the screen as it stood. The tests type keys first, then run, then inspect the exit or the
 * screen.
 */
#include "tests/support/program_harness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace relk::test {

ProgramHarness::ProgramHarness(ProgramTraits traits, Program program, std::vector<bool> launches,
                               SystemRecord system)
    : Harness(std::move(traits), std::move(launches)), program_(program) {
  // Replaces whatever path the caller's record had, so it matches the folder created below.
  system.DATAPATH = "DATA\\";
  dir.Write("RELK.SYS", EncodeSystemRecord(system));
  std::filesystem::create_directories(dir.Path() / "DATA");
}

std::optional<ProgramExit> ProgramHarness::Run() {
  try {
    program_(ctx);
    ADD_FAILURE() << ctx.traits.name << " returned without ending";
  } catch (const ProgramExit& e) {
    return e;
  } catch (const ScriptExhausted&) {
  }
  // No value means the keys ran out, or that the program returned, which has already been recorded
  // as a failure.
  return std::nullopt;
}

void ProgramHarness::RunToRelk(const std::string& keys) {
  terminal.Type(keys);
  std::optional<ProgramExit> e = Run();
  ASSERT_TRUE(e.has_value()) << Dump();
  EXPECT_EQ(e->handedOverTo, "RELK");
}

void ProgramHarness::RunTo(const std::string& keys) {
  terminal.Type(keys);
  std::optional<ProgramExit> e = Run();
  ASSERT_FALSE(e.has_value()) << "ended early\n" << Dump();
}

std::string ProgramHarness::Notice() const {
  std::string s = Row(1);
  // On a blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the notice is empty.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

bool ProgramHarness::OnScreen(const std::string& text) const {
  for (int r = 1; r <= kRows; ++r)
    if (Row(r).find(text) != std::string::npos) return true;
  return false;
}

void ExpectALockedDataFolderTurnsTheProgramAway(ProgramHarness& h) {
  // The lock is held until this function returns, so it covers the whole run.
  std::optional<DirectoryLock> other = DirectoryLock::Acquire(h.dir.Path() / "DATA");
  ASSERT_TRUE(other.has_value());
  h.terminal.Type(" ");
  std::optional<ProgramExit> e = h.Run();
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->handedOverTo, "");
  EXPECT_TRUE(h.launcher.Started().empty());
  EXPECT_TRUE(std::filesystem::is_empty(h.dir.Path() / "DATA"));
}

SystemRecord SampleSystemRecord(const std::string& display) {
  SystemRecord r = SampleSystemRecord();
  r.DISPLAY = display;
  return r;
}

}  // namespace relk::test
