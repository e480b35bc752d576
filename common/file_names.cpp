/*
 * Decides whether a text can serve as a file name or a part of one, without changing it.
 */
#include "common/file_names.h"

#include <algorithm>

namespace relk {

bool IsSafeNamePart(std::string_view part) {
  if (part.empty()) return false;
  return std::none_of(part.begin(), part.end(), [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127 || std::string_view("\\/:.*?\"<>|").find(c) != std::string_view::npos;
  });
}

bool IsPlainNamePart(std::string_view part) {
  if (part.empty()) return false;
  return std::all_of(part.begin(), part.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// Only the first dot divides the name: "A.TXT" passes, "A.B.C" fails on the dot left in "B.C", and
// "A." fails on its empty second part.
bool IsSafeBareFileName(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return IsSafeNamePart(name);
  return IsSafeNamePart(name.substr(0, dot)) && IsSafeNamePart(name.substr(dot + 1));
}

}  // namespace relk
