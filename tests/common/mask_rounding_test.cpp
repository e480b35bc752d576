// Mask formatting rounds the exact value of a double to the mask's
// decimals, halves away from zero, whichever way the digits are worked out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "common/numbers.h"

namespace relk {
namespace {

// The rounded digits taken from the exact decimal expansion of |v|.
std::string ExactRounded(double v, int d) {
  // Eighty decimals write the test values out in full: 0.001, the smallest thousandth, has its
  // lowest bit at 2^-62 or above and so needs at most 62.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.80f", std::fabs(v));
  std::string s(buf);
  const size_t dot = s.find('.');
  std::string digits = s.substr(0, dot) + s.substr(dot + 1, static_cast<size_t>(d));
  // As the expansion is exact, the first dropped digit settles the rounding: 0.125 to two decimals
  // keeps 012, drops a 5 and gives 0.13.
  if (s[dot + 1 + static_cast<size_t>(d)] >= '5') {
    // The carry runs left through nines and may add a digit: 9.996 to two decimals goes from 999
    // to 000, then to 1000, read as 10.00.
    int k = static_cast<int>(digits.size()) - 1;
    while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
    if (k < 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[static_cast<size_t>(k)];
  }
  std::string ip = digits.substr(0, digits.size() - static_cast<size_t>(d));
  ip.erase(0, std::min(ip.find_first_not_of('0'), ip.size() - 1));
  return d == 0 ? ip : ip + "." + digits.substr(digits.size() - static_cast<size_t>(d));
}

TEST(MaskRounding, MatchesTheExactDecimalExpansion) {
  std::mt19937_64 random(1989);
  // Eighths give true ties, such as .125 at two decimals and .5 at none.
  std::uniform_int_distribution<int64_t> thousandths(-100'000'000'000, 100'000'000'000);
  std::uniform_real_distribution<double> real(-1e6, 1e6);
  const char* masks[] = {"####", "######.#", "######.##", "##########.###", "##########.####"};
  for (int i = 0; i < 4000; ++i) {
    const double values[] = {static_cast<double>(thousandths(random)) / 1000,
                             static_cast<double>(thousandths(random)) / 8, real(random)};
    for (double v : values) {
      for (int d = 0; d <= 4; ++d) {
        std::string text = FormatMask(v, masks[d]);
        // The expected digits come from |v|, so the minus and the % of an overflow are skipped
        // along with the blanks.
        size_t first = text.find_first_not_of(" -%");
        ASSERT_EQ(text.substr(first), ExactRounded(v, d)) << v << " " << masks[d];
      }
    }
  }
}

// The stored double decides: 2.5 is exact and goes to 3, while 0.285 is held slightly below the
// half and stays 0.28.
TEST(MaskRounding, HalvesGoAwayFromZeroOnlyWhenExact) {
  struct Case {
    double value;
    const char* mask;
    const char* text;
  } cases[] = {
      {0.125, "#.##", "0.13"},
      {-0.125, "##.##", "-0.13"},
      {2.5, "#", "3"},
      {-2.5, "##", "-3"},
      {0.285, "#.##", "0.28"},
      {1.015, "#.##", "1.01"},
      {2.675, "#.##", "2.67"},
      {99999.995, "#####.##", "99999.99"},
      {0.99995, "#.####", "1.0000"},
      {-0.004, "#.##", "0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMask(c.value, c.mask), c.text) << c.value;
}

}  // namespace
}  // namespace relk
