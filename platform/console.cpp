/*
 * Keeps the screen as a grid of cells in memory and hands it to the terminal on request. Colour
 * and cursor calls just change state, which Print and Cls then use to write cells. Nothing drawn
 * reaches the terminal until ReadKey, Refresh or Tick passes it a snapshot.
 */
#include "platform/console.h"

namespace relk {

Console::Console(Terminal& terminal) : terminal_(terminal) {}

uint8_t Console::Attribute() const {
  // Foreground 31 on background 1 gives 15 | 16 = 0x1F, and the blink bit makes it 0x9F.
  uint8_t attr = static_cast<uint8_t>((fg_ & 15) | ((bg_ & 7) << 4));
  if (fg_ >= 16) attr |= 0x80;
  return attr;
}

void Console::TextMode() {
  Cls();
}

bool Console::Color(int fg, int bg) {
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) return false;
  fg_ = fg;
  bg_ = bg;
  return true;
}

bool Console::Color(int fg, int bg, int border) {
  // Tested before the colours are set, so a refused border leaves them unchanged too.
  if (border < 0 || border > 15) return false;
  if (!Color(fg, bg)) return false;
  border_ = border;
  return true;
}

void Console::Cls() {
  Cell blank{' ', Attribute()};
  for (auto& line : cells_) line.fill(blank);
  row_ = 1;
  col_ = 1;
}

bool Console::Locate(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return false;
  row_ = row;
  col_ = col;
  return true;
}

void Console::ShowCursor(bool visible) {
  cursorVisible_ = visible;
}

void Console::Print(std::string_view bytes) {
  const uint8_t attr = Attribute();
  for (char c : bytes) {
    if (row_ > kRows) break;
    cells_[row_ - 1][col_ - 1] = Cell{static_cast<uint8_t>(c), attr};
    if (col_ < kCols) {
      ++col_;
    } else if (row_ < kRows) {
      col_ = 1;
      ++row_;
    } else {
      break;  // the last cell of the screen: the cursor stays there
    }
  }
}

void Console::PrintAt(int row, int col, std::string_view bytes) {
  if (Locate(row, col)) Print(bytes);
}

void Console::Bell() {
  terminal_.Bell();
}

Key Console::ReadKey() {
  terminal_.Present(Snapshot());
  return terminal_.ReadKey();
}

void Console::Tick() {
  terminal_.Tick(Snapshot());
}

void Console::Refresh() {
  terminal_.Present(Snapshot());
}

std::string Console::Text(int row, int col, int length) const {
  std::string out;
  // The run stops at column 80 and does not wrap. At checks no bounds, so row and col must be on
  // the screen.
  for (int c = col; c < col + length && c <= kCols; ++c)
    out.push_back(static_cast<char>(At(row, c).ch));
  return out;
}

}  // namespace relk
