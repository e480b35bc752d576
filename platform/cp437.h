// Code page 437 and Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace relk {

// The Unicode code point of each code page 437 byte (0..255). Bytes below
// 32 map to their graphic forms as shown by the PC text screen.
char32_t Cp437ToUnicode(uint8_t byte);
// The code page 437 byte of a code point, or -1 when it has none.
int UnicodeToCp437(char32_t cp);
// Appends the UTF-8 bytes of a code point of the Basic Multilingual Plane
// (every code point code page 437 has).
void AppendUtf8(std::string& out, char32_t cp);
// Code page 437 text as UTF-8: each byte as its glyph (byte 0 as a blank).
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace relk
