// Field codecs for fixed-length records: texts are code page 437 bytes,
// left-justified and blank-padded to their width; integers 16-bit
// little-endian two's complement; singles and doubles IEEE 754 little-endian.
// Each record's layout names its fields once, as constants of these types.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace relk {

struct TextField {
  size_t offset;
  size_t width;
};
struct DoubleField {
  size_t offset;
  static constexpr size_t width = 8;
};
struct SingleField {
  size_t offset;
  static constexpr size_t width = 4;
};
struct IntField {
  size_t offset;
  static constexpr size_t width = 2;
};

static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

inline std::string Get(std::string_view rec, TextField f) {
  return std::string(rec.substr(f.offset, f.width));
}
inline double Get(std::string_view rec, DoubleField f) {
  double v;
  std::memcpy(&v, rec.data() + f.offset, 8);
  return v;
}
inline float Get(std::string_view rec, SingleField f) {
  float v;
  std::memcpy(&v, rec.data() + f.offset, 4);
  return v;
}
inline int16_t Get(std::string_view rec, IntField f) {
  int16_t v;
  std::memcpy(&v, rec.data() + f.offset, 2);
  return v;
}

// A text is cut to its width or padded with blanks.
inline void Put(std::string& rec, TextField f, std::string_view v) {
  for (size_t i = 0; i < f.width; ++i) rec[f.offset + i] = i < v.size() ? v[i] : ' ';
}
inline void Put(std::string& rec, DoubleField f, double v) {
  std::memcpy(rec.data() + f.offset, &v, 8);
}
inline void Put(std::string& rec, SingleField f, float v) {
  std::memcpy(rec.data() + f.offset, &v, 4);
}
inline void Put(std::string& rec, IntField f, int16_t v) {
  std::memcpy(rec.data() + f.offset, &v, 2);
}
// Reserved areas are written as blanks.
inline void Blank(std::string& rec, TextField f) {
  Put(rec, f, "");
}

// Text helpers shared by the record rules.
std::string TrimBlanks(std::string_view text);
std::string TrimRight(std::string_view text);
// Only the letters a to z change.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// Every blank removed, wherever it stands.
std::string RemoveBlanks(std::string_view text);
// Cut or blank-padded to exactly width characters.
std::string PadTo(std::string_view text, size_t width);
// Right-aligned in width columns with blanks before it (unchanged when
// wider).
std::string RightAligned(std::string_view text, size_t width);
// The text in rows of at most width characters, broken at blanks (a word
// longer than a row is cut); the rows after the first are indented two
// more than the text's own leading blanks.
std::vector<std::string> WrappedAtBlanks(std::string_view text, size_t width);

}  // namespace relk
