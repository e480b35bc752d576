#include "tools/pdf/print_stream.h"

namespace relk::pdf {

PrintLayout LayOut(std::string_view stream) {
  PrintLayout layout;
  std::vector<std::string> lines(1);
  size_t kept = 0;   // pages up to the last one with text
  bool cut = false;  // the current line has been cut
  // The page was ended by the line end of its last line: a form feed right
  // after it ends no further page (a full page of a statement is 66 lines
  // each with its CR LF, then the feed).
  bool filled = false;
  int column = 0;
  auto endLine = [&] {
    if (cut) ++layout.cutLines;
    cut = false;
    column = 0;
  };
  auto endPage = [&] {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    layout.pages.push_back(PrintedPage{std::move(lines)});
    lines.assign(1, std::string());
  };
  for (char ch : stream) {
    switch (ch) {
      case '\r':
        column = 0;
        continue;  // the paper does not move
      case '\n':
        endLine();
        if (static_cast<int>(lines.size()) == kLinesPerPage) {
          endPage();
          filled = true;
          continue;
        }
        lines.emplace_back();
        break;
      case '\f':
        endLine();
        if (!filled) endPage();
        break;
      default: {
        if (column >= kColumns) {
          cut = true;
          break;
        }
        std::string& line = lines.back();
        const char byte = ch == '\0' ? ' ' : ch;
        if (static_cast<int>(line.size()) <= column) line.resize(static_cast<size_t>(column), ' ');
        if (static_cast<int>(line.size()) == column) {
          line.push_back(byte);
        } else if (byte != ' ') {
          line[static_cast<size_t>(column)] = byte;
        }
        if (byte != ' ') {
          layout.hasText = true;
          kept = layout.pages.size() + 1;
        }
        ++column;
        break;
      }
    }
    filled = false;
  }
  endLine();
  endPage();
  layout.pages.resize(kept);
  for (PrintedPage& page : layout.pages) {
    for (std::string& line : page.lines) {
      line.erase(line.find_last_not_of(' ') + 1);
    }
  }
  return layout;
}

}  // namespace relk::pdf
