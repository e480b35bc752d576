// The state of one running program: its console, printer, files, clock and
// hand-over, its settings and flags, and the values in which the three
// programs' shared screens differ.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "common/colours.h"
#include "common/system_file.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/filesystem.h"
#include "platform/launcher.h"
#include "platform/printer.h"

namespace relk {

// Where the shared editors and screens differ between the programs. Each
// program fills it in once, in its own folder (main/traits.h, ...).
struct ProgramTraits {
  std::string name;                  // module name: RELK, RELKTCM3, RELKUTL3
  bool entryTrims;                   // free entry removes leading and trailing blanks
  int wholeMaxDigits;                // EditWhole: digits taken (0: up to the width)
  bool wholeFinishesWithCallerMask;  // EditWhole: finishing mask (else "#" x width)
  int decimalIntDigits;              // EditDecimal: integer digits before the point
  int decimalTypingWidth;            // EditDecimal: width once typing begins
  std::string decimalFinishMask;     // EditDecimal: finishing mask ("" = the caller's)
  bool noticeBlinks;                 // ShowNotice in text colour + 16
  std::string pickerNotFound;        // PickDataFile's message for a missing file
  bool pickerBlanksPromptRow;        // PickDataFile blanks the prompt row first
  bool pickerRefusesWithNotice;      // PickDataFile: a refused name as a row-1 notice
};

// The conventions of category maintenance, which customer maintenance and
// the receivables program follow too. They differ in the name and in how the
// file picker refuses a name: a row-1 notice in the receivables and customer
// programs, whose every refusal that asks again is one.
inline ProgramTraits MaintenanceTraits(std::string name, bool pickerRefusesWithNotice) {
  return ProgramTraits{
      .name = std::move(name),
      .entryTrims = true,
      .wholeMaxDigits = 0,
      .wholeFinishesWithCallerMask = false,
      .decimalIntDigits = 6,
      .decimalTypingWidth = 9,
      .decimalFinishMask = "######.##",
      .noticeBlinks = true,
      .pickerNotFound = "File Not Found!  Key to CONTINUE ...",
      .pickerBlanksPromptRow = false,
      .pickerRefusesWithNotice = pickerRefusesWithNotice,
  };
}

// Thrown to end the running program: after a hand-over that succeeded (in
// tests; a real hand-over replaces the process) or where a screen ends the
// program. The program's entry catches it.
struct ProgramExit {
  int status = 0;
  std::string handedOverTo;  // module started, empty when the program just ends
};

struct Context {
  Context(Console& console, Printer& printer, FileSystem& files, const Clock& clock,
          Launcher& launcher, ProgramTraits traits)
      : con(console),
        printer(printer),
        fs(files),
        clock(clock),
        launcher(launcher),
        traits(std::move(traits)) {}
  virtual ~Context() = default;

  Console& con;
  Printer& printer;
  FileSystem& fs;
  const Clock& clock;
  Launcher& launcher;
  ProgramTraits traits;

  // Every program starts with text 15 on background 0 and the monochrome set.
  ColourScheme colours = ColourScheme::Monochrome();
  SystemSettings settings;
  bool escape = false;  // the user pressed Escape
};

}  // namespace relk
