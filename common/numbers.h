// Money rounding, numeric masks, the plain number text, reading a number
// from text, converting reals to integers, and today's date as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace relk {

// Rounds to cents, halves away from zero, with a margin of 1e-14 on the
// fraction of the cents (so 0.285 gives 0.29 and 2.675 gives 2.67).
double RoundToCents(double x);

// Rounds to the nearest integer, halves to even (14.5 -> 14, 25.5 -> 26).
double RoundHalfEven(double x);
// Real to 16-bit integer, halves to even; nullopt outside -32768..32767.
std::optional<int16_t> RealToInt(double x);

// Formats a value with a mask of "#" and at most one ".": right-aligned,
// rounded to the mask's decimals (halves away from zero), "-" before the
// first digit, "%" in front when the integer part does not fit.
std::string FormatMask(double value, std::string_view mask);
// A mask of n "#".
std::string HashMask(int n);

// The plain number text of a double (at most 16 significant digits): a
// blank or "-", then the shortest digits, no leading 0 before the point, no
// trailing zeros. 5 -> " 5", 0.06 -> " .06", -12.5 -> "-12.5".
std::string NumberText(double value);
// The same for a 4-byte single (at most 7 significant digits).
std::string NumberTextSingle(float value);
// Number text without the leading blank of a non-negative value.
std::string NumberDigits(double value);

// An amount with a mask; an amount that is not a number or is infinite is
// shown by name ("NaN", "Infinity", "-Infinity"), one whose masked text
// would be longer than kWidestAmount as "%" and its exponent form
// ("%1D+300"); both right-aligned.
inline constexpr size_t kWidestAmount = 16;  // the room of a figure on the customer screen
std::string AmountText(double value, std::string_view mask);

// Numeric value of a text: leading blanks skipped, an optional sign, digits
// and one point up to the first other character; no digits gives 0.
double NumericValue(std::string_view text);

// Today's date: "A" gives MM/DD/YY, any other code DD/MM/YY.
std::string TodayText(const Date& today, char formatCode);
// A stored YYMMDD date shown in the configured format ("A" MM/DD/YY, else
// DD/MM/YY); the text is trimmed of blanks first.
std::string DateText(std::string_view yymmdd, char formatCode);

}  // namespace relk
