/*
 * Trims, changes case, strips and pads text for record fields, each function returning a new
 * string and leaving its argument as it was. Only the space character counts as a blank, so tabs
 * and line ends stay.
 */
#include "common/codec.h"

namespace relk {

std::string TrimBlanks(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  // Empty or all-blank text must leave here, since substr throws when its start is npos.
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

}  // namespace relk
