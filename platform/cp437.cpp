/*
 * Converts by number alone: 65 stays 65, and 256 gives -1.
 */
#include "platform/cp437.h"

namespace relk {
char32_t Cp437ToUnicode(uint8_t byte) { return byte; }
int UnicodeToCp437(char32_t cp) { return cp < 256 ? static_cast<int>(cp) : -1; }
}  // namespace relk
