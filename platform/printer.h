// The printer: a byte stream of code page 437 text with CR LF line ends and
// form feeds. Where it goes is the platform's choice (RELK_PRINTER):
//  - a path (file or device): each print run is appended to it;
//  - "|command args": the command (split on blanks, started without a
//    shell) receives each print run on its standard input; its output goes
//    nowhere, the last line of its error output is kept as the reason when
//    the run fails;
//  - unset or empty: appended to LPT1.PRN in the current directory.
// A print run ends when control returns to a menu (EndRun).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace relk {

class Printer {
 public:
  virtual ~Printer() = default;
  // false when the printer cannot take the bytes.
  virtual bool Write(std::string_view bytes) = 0;
  // Ends the current print run (closes the file or the command's input).
  virtual bool EndRun() = 0;
  // Why the printer refused bytes in the current or last run, when that is
  // known: one line of code page 437 text, at most 78 characters ("lp: The
  // printer or class does not exist.", "LPT1.PRN: Permission denied").
  // Empty when nothing failed or no reason is known.
  virtual std::string FailureReason() const { return {}; }
};

// The host printer configured from the environment variable RELK_PRINTER.
std::unique_ptr<Printer> MakeHostPrinter();
// The same for an explicit setting (as RELK_PRINTER would hold it).
std::unique_ptr<Printer> MakePrinterFor(const std::string& setting);

}  // namespace relk
