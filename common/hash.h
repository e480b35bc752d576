// The 64-bit FNV-1a hash: the check of a journal and the fingerprint of a
// file's content. Not a protection against a deliberate forgery, only
// against damage and mix-ups.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace relk {

inline uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The hash as 16 lower-case hex digits.
inline std::string Fnv1aHex(std::string_view bytes) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(Fnv1a(bytes)));
  return buf;
}

}  // namespace relk
