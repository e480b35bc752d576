// Code page 437 and Unicode.
#pragma once

#include <cstdint>

namespace relk {

// The Unicode code point of each code page 437 byte (0..255). Bytes below
// 32 map to their graphic forms as shown by the PC text screen.
char32_t Cp437ToUnicode(uint8_t byte);
// The code page 437 byte of a code point, or -1 when it has none.
int UnicodeToCp437(char32_t cp);

}  // namespace relk
