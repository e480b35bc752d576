// Records laid out by hand in tests: a value's bytes at an offset, a text
// blank-padded (or cut) to its width.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace relk::test {

template <typename T>
void PutBytes(std::string& rec, size_t offset, T v) {
  std::memcpy(rec.data() + offset, &v, sizeof v);
}
template <typename T>
T GetBytes(const std::string& rec, size_t offset) {
  T v;
  std::memcpy(&v, rec.data() + offset, sizeof v);
  return v;
}
inline void PutText(std::string& rec, size_t offset, size_t width, std::string_view t) {
  for (size_t i = 0; i < width; ++i) rec[offset + i] = i < t.size() ? t[i] : ' ';
}
// A text cut or blank-padded to a width, for comparing screen runs.
inline std::string Pad(const std::string& s, size_t width) {
  std::string r = s.substr(0, width);
  r.resize(width, ' ');
  return r;
}

}  // namespace relk::test
