// A program under test from its start: a temporary installation whose
// RELK.SYS names the data folder DATA\ (made empty), the program's own run
// function and traits, and runs that stop where the key script ends.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/system_file.h"
#include "tests/support/harness.h"

namespace relk::test {

// Enter and Escape as typed into a key script.
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";

struct ProgramHarness : Harness {
  using Program = void (*)(Context&);

  // Writes the system record (its data path set to DATA\) as RELK.SYS.
  ProgramHarness(ProgramTraits traits, Program program, std::vector<bool> launches,
                 SystemRecord system);

  // Runs the program until it ends (the exit is returned) or the key script
  // runs out at a prompt (nullopt; the screen stays as it is then).
  std::optional<ProgramExit> Run();
  // Runs with the keys and expects the program to end by handing back to RELK.
  void RunToRelk(const std::string& keys);
  // Runs with the keys and expects them to be used up at a prompt.
  void RunTo(const std::string& keys);

  // Files of the data folder.
  std::string Data(const std::string& name) const { return dir.Read("DATA/" + name); }
  void PutData(const std::string& name, const std::string& bytes) const {
    dir.Write("DATA/" + name, bytes);
  }
  bool HasData(const std::string& name) const { return dir.Has("DATA/" + name); }

  // The text of row 1 where a notice stands (trailing blanks removed).
  std::string Notice() const;
  // Is the text anywhere on the screen?
  bool OnScreen(const std::string& text) const;

 private:
  Program program_;
};

// Checks of what every program does at its start and end, for a program's
// harness P made from its launch results.

// The hand-back to RELK refused: the prompt with a bell; a key tries again;
// refused twice, the program ends with no program started.
template <typename P>
void ExpectAFailedHandBackPromptsOnceAndRetries() {
  const std::string prompt = "Insert The Disk Containing RELK.EXE and Hit Key to CONTINUE";
  P h({false});
  h.RunTo(kEnter);
  EXPECT_EQ(h.At(7, 10, 59), prompt);
  EXPECT_EQ(h.terminal.Bells(), 1);

  P retried({false, true});
  retried.RunToRelk(kEnter + " ");
  EXPECT_EQ(retried.launcher.Started(), (std::vector<std::string>{"RELK", "RELK"}));

  P failed({false, false});
  failed.terminal.Type(kEnter + " ");
  std::optional<ProgramExit> e = failed.Run();
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->handedOverTo, "");
  EXPECT_EQ(failed.launcher.Started().size(), 2u);
}

// The data folder (empty) held by another program: a key ends the program
// with no program started and nothing written.
void ExpectALockedDataFolderTurnsTheProgramAway(ProgramHarness& h);

// The sample record shown in a display mode ("C" colour, "M" monochrome).
SystemRecord SampleSystemRecord(const std::string& display);

}  // namespace relk::test
