/*
 * Trims, pads, changes case and breaks text into rows, byte by byte. Only the space character
 * counts as a blank, so tabs and NULs are kept. The functions share no state and return new
 * strings.
 */
#include "common/codec.h"

#include <algorithm>

namespace relk {

std::string TrimBlanks(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

std::string TrimRight(std::string_view text) {
  size_t e = text.find_last_not_of(' ');
  return e == std::string_view::npos ? "" : std::string(text.substr(0, e + 1));
}

std::string ToUpper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string ToLower(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string RemoveBlanks(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s.push_back(c);
  return s;
}

std::string PadTo(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string RightAligned(std::string_view text, size_t width) {
  // The min keeps the unsigned subtraction from wrapping when the text is wider than width.
  return std::string(width - std::min(width, text.size()), ' ') + std::string(text);
}

// With width 10, "alpha beta gamma" is cut at the blank at index 10, giving "alpha beta" and then
// "  gamma". The width must be at least 1, or a cut takes nothing off.
std::vector<std::string> WrappedAtBlanks(std::string_view text, size_t width) {
  std::vector<std::string> rows;
  const size_t own = std::min(text.find_first_not_of(' '), text.size());
  const std::string indent(std::min(own + 2, width / 2), ' ');
  std::string rest(text);
  while (rest.size() > width) {
    // The last blank that ends a row of at most width characters, past
    // the indentation; none: the word is cut at the edge.
    size_t cut = rest.rfind(' ', width);
    const size_t lead = std::min(rest.find_first_not_of(' '), rest.size());
    // A cut inside the indentation would put the same indentation back in front of the same text,
    // and the loop would never end.
    if (cut == std::string::npos || cut <= lead) cut = width;
    rows.push_back(TrimRight(rest.substr(0, cut)));
    const size_t next = rest.find_first_not_of(' ', cut);
    // Nothing but blanks is left, so no further row is added.
    if (next == std::string::npos) return rows;
    rest = indent + rest.substr(next);
  }
  rows.push_back(rest);
  return rows;
}

}  // namespace relk
