// The text console: an 80 x 25 grid of cells owned by the program, the
// current colours, the cursor, and a terminal face that shows the grid and
// delivers keys. Everything above the platform layer draws through Console.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace relk {

constexpr int kRows = 25;
constexpr int kCols = 80;

// One character cell: a code page 437 byte and a PC text attribute
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

using Grid = std::array<std::array<Cell, kCols>, kRows>;

// A key as the programs see it: one character, or two characters for keys
// without a character code (code 0 followed by the PC scan code).
using Key = std::string;

namespace keys {
// The first byte of the keys with a character code.
inline constexpr char kEnterChar = 13;
inline constexpr char kEscapeChar = 27;
inline constexpr char kBackspaceChar = 8;
inline const Key kEnter = "\r";
inline const Key kEscape = "\x1b";
inline const Key kBackspace = "\b";
inline Key Extended(uint8_t scan) {
  return Key{'\0', static_cast<char>(scan)};
}
inline const Key kUp = Extended(72);
inline const Key kDown = Extended(80);
inline const Key kLeft = Extended(75);
inline const Key kRight = Extended(77);
inline const Key kHome = Extended(71);
inline const Key kEnd = Extended(79);
inline const Key kPgUp = Extended(73);
inline const Key kPgDn = Extended(81);
inline const Key kInsert = Extended(82);
inline const Key kDelete = Extended(83);
inline Key F(int n) {
  return Extended(static_cast<uint8_t>(58 + n));
}  // F1..F10
// Input that is no PC key at all (non-ASCII text and the like): accepted by
// "any key" waits, ignored by the field editors.
inline const Key kOther = Extended(0);
}  // namespace keys

// What is shown to the user: the snapshot a terminal face presents.
struct Frame {
  const Grid& cells;
  int row;  // 1-based cursor position
  int col;
  bool cursorVisible;
  int border;  // 0..15
};

// The face of the console: a real terminal or an in-memory test screen.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Show the frame; only changed cells need to be written.
  virtual void Present(const Frame& frame) = 0;
  // Block until a key arrives. The frame has been presented just before.
  virtual Key ReadKey() = 0;
  virtual void Bell() = 0;
  // Called during long work between key waits; the face decides whether to
  // show the frame now (at most every 50 ms).
  virtual void Tick(const Frame& frame) { (void)frame; }
};

// The console operations the screens use. Rows 1..25, columns 1..80.
class Console {
 public:
  explicit Console(Terminal& terminal);

  // 80 x 25 text mode: clears the screen in the current colours, cursor home.
  void TextMode();
  // Sets foreground (0..31, 16..31 blink) and background (0..15, low three
  // bits reach the cell). Returns false and changes nothing when out of range.
  bool Color(int fg, int bg);
  bool Color(int fg, int bg, int border);
  void Cls();
  // Returns false and leaves the cursor when outside the screen.
  bool Locate(int row, int col);
  void ShowCursor(bool visible = true);
  // Output of code page 437 bytes at the cursor in the current colours, no
  // line break at the end. The cursor moves right; past column 80 it goes on
  // at column 1 of the next row; nothing is written past row 25 column 80.
  void Print(std::string_view bytes);
  void PrintAt(int row, int col, std::string_view bytes);
  void Bell();
  // Presents the frame and waits for one key.
  Key ReadKey();
  // Lets the terminal face refresh during long work.
  void Tick();
  // Presents the frame now: before long work, so that what the screen says
  // (a progress message) is seen while the work runs.
  void Refresh();

  int Row() const { return row_; }
  int Col() const { return col_; }
  bool CursorVisible() const { return cursorVisible_; }
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  int Border() const { return border_; }
  uint8_t Attribute() const;
  const Cell& At(int row, int col) const { return cells_[row - 1][col - 1]; }
  // The characters of a run of cells, as code page 437 bytes.
  std::string Text(int row, int col, int length) const;
  std::string RowText(int row) const { return Text(row, 1, kCols); }
  Frame Snapshot() const { return Frame{cells_, row_, col_, cursorVisible_, border_}; }

 private:
  Terminal& terminal_;
  Grid cells_{};
  int row_ = 1;
  int col_ = 1;
  bool cursorVisible_ = false;
  int fg_ = 7;
  int bg_ = 0;
  int border_ = 0;
};

}  // namespace relk
