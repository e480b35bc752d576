/*
 * Goes through the stream once, byte by byte, and writes into the page under construction; endLine
 * resets the state of a line, and endPage moves the finished lines into the layout. Empty pages
 * are stored as they come, so one between two pages of text survives, and the resize at the end
 * drops those after the last text.
 */
#include "tools/pdf/print_stream.h"

namespace relk::pdf {

PrintLayout LayOut(std::string_view stream) {
  PrintLayout layout;
  std::vector<std::string> lines(1);
  size_t kept = 0;   // pages up to the last one with text
  bool cut = false;  // the current line has been cut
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
        break;
      case '\n':
        endLine();
        if (static_cast<int>(lines.size()) == kLinesPerPage) {
          endPage();
        } else {
          lines.emplace_back();
        }
        break;
      case '\f':
        endLine();
        endPage();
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
          // A blank leaves the earlier character standing: "abc", CR, two blanks and "X" give
          // "abX".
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
  }
  endLine();
  endPage();
  layout.pages.resize(kept);
  for (PrintedPage& page : layout.pages) {
    for (std::string& line : page.lines) {
      // On a line of blanks the search gives npos, and npos + 1 wraps to 0, so everything is
      // erased.
      line.erase(line.find_last_not_of(' ') + 1);
    }
  }
  return layout;
}

}  // namespace relk::pdf
