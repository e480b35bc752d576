// A program under test: an in-memory 80 x 25 screen with a scripted
// keyboard, a printer that keeps its bytes, a temporary installation folder,
// a fixed date, and a hand-over that records what it was asked to start.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"
#include "tests/doubles/doubles.h"
#include "tests/doubles/memory_terminal.h"

namespace relk::test {

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  // Writes or reads a file below the folder (host names).
  void Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const;
  bool Has(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct Harness {
  explicit Harness(ProgramTraits traits, std::vector<bool> launchResults = {});

  TempDir dir;
  MemoryTerminal terminal;
  Console con{terminal};
  MemoryPrinter printer;
  FileSystem fs{dir.Path()};
  FixedClock clock{Date{1989, 12, 24}};
  FakeLauncher launcher;
  Context ctx;

  // Settings as LoadSystemFile would leave them for a record (colours too).
  void UseSettings(const SystemRecord& r);

  // Screen reading: the text of a row (80 characters), a run of cells.
  std::string Row(int row) const { return con.RowText(row); }
  std::string At(int row, int col, int length) const { return con.Text(row, col, length); }
  // Foreground and background of a cell.
  int Fg(int row, int col) const { return con.At(row, col).attr & 0x0F; }
  int Bg(int row, int col) const { return (con.At(row, col).attr >> 4) & 0x07; }
  bool Blinks(int row, int col) const { return (con.At(row, col).attr & 0x80) != 0; }
  // The whole screen as 25 lines, for failure messages.
  std::string Dump() const;
};

// A record with a demo company, for tests that only need some settings.
SystemRecord SampleSystemRecord();

}  // namespace relk::test
