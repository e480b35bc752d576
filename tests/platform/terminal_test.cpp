// The code page 437 table and the decoding of terminal keys into PC keys.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/terminal_curses.h"

// Last: the curses header defines macros with common names.
#include <curses.h>

namespace relk {
namespace {

// UnicodeToCp437 must undo Cp437ToUnicode exactly, which is possible when no two bytes share a
// code point, so the loop checks both conditions for all 256 bytes, 0 included.
TEST(Cp437, EveryByteHasItsOwnCodePointAndComesBack) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " shares its code point";
    EXPECT_EQ(UnicodeToCp437(cp), b) << "byte " << b;
  }
}

TEST(Cp437, GlyphsAsThePcScreenShowsThem) {
  const struct {
    uint8_t byte;
    char32_t cp;
  } cases[] = {
      {1, 0x263A},   {2, 0x263B},   {3, 0x2665},   {7, 0x2022},   {15, 0x263C},  {16, 0x25BA},
      {20, 0x00B6},  {31, 0x25BC},  {32, 0x0020},  {65, 'A'},     {126, '~'},    {127, 0x2302},
      {128, 0x00C7}, {156, 0x00A3}, {176, 0x2591}, {177, 0x2592}, {178, 0x2593}, {179, 0x2502},
      {186, 0x2551}, {187, 0x2557}, {188, 0x255D}, {196, 0x2500}, {200, 0x255A}, {201, 0x2554},
      {205, 0x2550}, {218, 0x250C}, {219, 0x2588}, {220, 0x2584}, {221, 0x258C}, {222, 0x2590},
      {223, 0x2580}, {225, 0x00DF}, {227, 0x03C0}, {254, 0x25A0}, {255, 0x00A0},
  };
  // A uint8_t streams as a character, so the byte is widened to int to make a failure print its
  // number.
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.cp) << "byte " << int{c.byte};
}

TEST(Cp437, CodePointsOutsideTheCodePageHaveNoByte) {
  // 0x0001 has no byte because byte 1 is the glyph 0x263A, not the control character. The result
  // -1 lies outside 0 to 255, so it can't be mistaken for a byte.
  for (char32_t cp : {char32_t{0x20AC}, char32_t{0x0001}, char32_t{0x00C0}, char32_t{0x1F600}})
    EXPECT_EQ(UnicodeToCp437(cp), -1) << std::hex << static_cast<uint32_t>(cp);
}

// Every glyph takes exactly one cell in a UTF-8 locale, so none is drawn as
// the "?" stand-in.
TEST(Cp437, EveryGlyphIsOneCellWide) {
  // With nullptr, setlocale just reports the current locale. The name is copied because a later
  // setlocale call may overwrite the storage the pointer refers to.
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  // wcwidth answers according to LC_CTYPE, so the locale must be set before the loop. A failed
  // call changes nothing, so the assertion can leave without restoring.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int b = 1; b < 256; ++b)
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(b)))), 1)
        << "byte " << b;
  std::setlocale(LC_CTYPE, saved.c_str());
}

// The flag tells DecodeKey how to read the number: false for a character, true (in Code) for a
// curses key code.
Key Char(uint32_t c) {
  return DecodeKey(RawKey{false, c});
}
Key Code(int code) {
  return DecodeKey(RawKey{true, static_cast<uint32_t>(code)});
}

// Carriage return and line feed both give Enter, and 127 and 8 both give Backspace. Tab and 3 pass
// through as one-byte strings, while 0 and characters beyond ASCII become kOther.
TEST(DecodeKey, CharactersAsThePcKeyboardGivesThem) {
  const struct {
    uint32_t in;
    Key out;
  } cases[] = {
      {'\r', keys::kEnter},
      {'\n', keys::kEnter},
      {27, keys::kEscape},
      {127, keys::kBackspace},
      {8, keys::kBackspace},
      {' ', " "},
      {'7', "7"},
      {'a', "a"},
      {'~', "~"},
      {9, "\t"},
      {3, "\x03"},
      {0, keys::kOther},
      {0xE9, keys::kOther},    // é
      {0x20AC, keys::kOther},  // €
      {0x2554, keys::kOther},  // a box-drawing character pasted in
  };
  for (const auto& c : cases) EXPECT_EQ(Char(c.in), c.out) << "character " << c.in;
}

// F1 to F10 follow 58 + n, so F1 is 59 and F10 is 68; F0 and F11 fall outside that run and give
// kOther.
TEST(DecodeKey, KeysWithoutACharacterCodeAreZeroAndTheScanCode) {
  const struct {
    int code;
    Key out;
  } cases[] = {
      {KEY_ENTER, keys::kEnter},       {KEY_BACKSPACE, keys::kBackspace},
      {KEY_UP, keys::Extended(72)},    {KEY_DOWN, keys::Extended(80)},
      {KEY_LEFT, keys::Extended(75)},  {KEY_RIGHT, keys::Extended(77)},
      {KEY_HOME, keys::Extended(71)},  {KEY_END, keys::Extended(79)},
      {KEY_PPAGE, keys::Extended(73)}, {KEY_NPAGE, keys::Extended(81)},
      {KEY_IC, keys::Extended(82)},    {KEY_DC, keys::Extended(83)},
      {KEY_F(1), keys::Extended(59)},  {KEY_F(2), keys::Extended(60)},
      {KEY_F(10), keys::Extended(68)}, {KEY_F(11), keys::kOther},
      {KEY_F(0), keys::kOther},        {KEY_A1, keys::kHome},
      {KEY_C3, keys::kPgDn},           {KEY_B2, keys::kOther},
      {KEY_SR, keys::kOther},          {KEY_MOUSE, keys::kOther},
      {KEY_RESIZE, keys::kOther},
  };
  for (const auto& c : cases) EXPECT_EQ(Code(c.code), c.out) << "key code " << c.code;
}

}  // namespace
}  // namespace relk
