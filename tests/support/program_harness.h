// A program under test from its start: a temporary installation whose
// RELK.SYS names the data folder DATA\ (made empty), the program's own run
// function and traits, and runs that stop where the key script ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/system_file.h"
#include "tests/support/harness.h"

namespace relk::test {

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

// The sample record shown in a display mode ("C" colour, "M" monochrome).
SystemRecord SampleSystemRecord(const std::string& display);

}  // namespace relk::test
