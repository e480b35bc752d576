#include "common/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace relk {

double RoundToCents(double x) {
  double s = (x > 0) - (x < 0);
  double a = std::fabs(x);
  double i = std::floor(a);
  double c = (a - i) * 100;
  double r = c - std::floor(c) + 1e-14;
  c = std::floor(c);
  if (r >= 0.5) c = c + 1;
  return (c / 100 + i) * s;
}

double RoundHalfEven(double x) {
  return std::nearbyint(x);
}

std::optional<int16_t> RealToInt(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  double r = RoundHalfEven(x);
  if (r < -32768 || r > 32767) return std::nullopt;
  return static_cast<int16_t>(r);
}

std::string HashMask(int n) {
  return std::string(static_cast<size_t>(n > 0 ? n : 0), '#');
}

namespace {

// The exact decimal expansion of |value| rounded to d decimals, halves away
// from zero: integer digits and fraction digits.
void RoundedDigits(double value, int d, std::string& intDigits, std::string& fracDigits) {
  if constexpr (std::numeric_limits<long double>::digits >= 64) {
    // |value| x 10^d is exact in a long double of 64 digits or more when d
    // is at most 4 (5^4 needs 10 bits beside the 53 of a double), so its
    // fraction tells exactly whether the rounding goes up.
    static constexpr long double kPowers[5] = {1, 10, 100, 1000, 10000};
    const double a = std::fabs(value);
    if (d >= 0 && d <= 4 && a < 1e14) {
      const long double x = static_cast<long double>(a) * kPowers[d];
      const long double whole = std::floor(x);
      auto n = static_cast<uint64_t>(whole);
      if (x - whole >= 0.5L) ++n;
      const auto scale = static_cast<uint64_t>(kPowers[d]);
      const uint64_t ip = n / scale;
      uint64_t fp = n % scale;
      intDigits = ip == 0 ? std::string() : std::to_string(ip);
      fracDigits.assign(static_cast<size_t>(d), '0');
      for (int k = d - 1; k >= 0; --k, fp /= 10)
        fracDigits[static_cast<size_t>(k)] = static_cast<char>('0' + fp % 10);
      return;
    }
  }
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.60f", std::fabs(value));
  std::string s(buf);
  size_t dot = s.find('.');
  std::string ip = s.substr(0, dot);
  std::string fp = s.substr(dot + 1);
  bool up = fp[static_cast<size_t>(d)] >= '5';
  std::string digits = ip + fp.substr(0, static_cast<size_t>(d));
  if (up) {
    int k = static_cast<int>(digits.size()) - 1;
    while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
    if (k < 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[static_cast<size_t>(k)];
  }
  intDigits = digits.substr(0, digits.size() - static_cast<size_t>(d));
  fracDigits = digits.substr(digits.size() - static_cast<size_t>(d));
  size_t nz = intDigits.find_first_not_of('0');
  intDigits = nz == std::string::npos ? "" : intDigits.substr(nz);
}

}  // namespace

namespace {

// A value that is no number at all (an infinity or a NaN, as a damaged
// record can hold) has no digits to show: its name instead.
std::string NonFiniteName(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string FormatMask(double value, std::string_view mask) {
  // No mask holds such a value: it is shown the way an overflow is.
  if (!std::isfinite(value)) return "%" + NonFiniteName(value);
  size_t point = mask.find('.');
  int n = static_cast<int>(point == std::string_view::npos ? mask.size() : point);
  int d = point == std::string_view::npos ? 0 : static_cast<int>(mask.size() - point - 1);
  std::string ip, fp;
  RoundedDigits(value, d, ip, fp);
  bool zero = ip.empty() && fp.find_first_not_of('0') == std::string::npos;
  bool negative = value < 0 && !zero;
  std::string body;
  if (ip.empty()) {
    // A zero integer part shows one "0", unless a negative value would not
    // fit in a single position: then the sign stands directly before the point.
    if (n >= 1 && !(negative && n == 1)) body = "0";
  } else {
    body = ip;
  }
  if (negative) body = "-" + body;
  if (d > 0) body += "." + fp;
  int intWidth = static_cast<int>(body.size()) - (d > 0 ? d + 1 : 0);
  if (intWidth > n) return "%" + body;
  return std::string(static_cast<size_t>(n - intWidth), ' ') + body;
}

namespace {

// Plain decimal text of |value| from its shortest round-tripping digits.
std::string PlainDigits(double absValue, int maxDigits, bool single) {
  if (absValue == 0) return "0";
  char buf[64];
  int prec = 1;
  for (; prec <= maxDigits; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*e", prec - 1, absValue);
    double back = std::strtod(buf, nullptr);
    if (single ? static_cast<float>(back) == static_cast<float>(absValue) : back == absValue) break;
  }
  if (prec > maxDigits) {
    prec = maxDigits;
    std::snprintf(buf, sizeof buf, "%.*e", prec - 1, absValue);
  }
  std::string s(buf);
  size_t e = s.find('e');
  int exp = std::atoi(s.c_str() + e + 1);
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits.push_back(s[i]);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int nd = static_cast<int>(digits.size());
  if (exp >= maxDigits || exp < -(maxDigits + 1)) {
    // Beyond the digits a value can hold: the exponent form.
    std::string m = digits.substr(0, 1);
    if (nd > 1) m += "." + digits.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "%c%+03d", single ? 'E' : 'D', exp);
    return m + eb;
  }
  if (exp < 0) return "." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  if (exp + 1 >= nd) return digits + std::string(static_cast<size_t>(exp + 1 - nd), '0');
  return digits.substr(0, static_cast<size_t>(exp + 1)) + "." +
         digits.substr(static_cast<size_t>(exp + 1));
}

}  // namespace

std::string NumberText(double value) {
  // "-INF" brings its sign; the others take the blank of a non-negative value.
  if (!std::isfinite(value)) return (value < 0 ? "" : " ") + NonFiniteName(value);
  return (value < 0 ? "-" : " ") + PlainDigits(std::fabs(value), 16, false);
}

std::string NumberTextSingle(float value) {
  if (!std::isfinite(value)) return NumberText(static_cast<double>(value));
  return (value < 0 ? "-" : " ") + PlainDigits(std::fabs(static_cast<double>(value)), 7, true);
}

std::string NumberDigits(double value) {
  std::string t = NumberText(value);
  return t[0] == ' ' ? t.substr(1) : t;
}

double NumericValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string num;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) num.push_back(text[i++]);
  bool point = false, digits = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      num.push_back(c);
      digits = true;
    } else if (c == '.' && !point) {
      num.push_back(c);
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  return std::strtod(num.c_str(), nullptr);
}

std::string TodayText(const Date& today, char formatCode) {
  char buf[16];
  int yy = ((today.year % 100) + 100) % 100;
  if (formatCode == 'A')
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", today.month % 100, today.day % 100, yy);
  else
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", today.day % 100, today.month % 100, yy);
  return buf;
}

std::string DateText(std::string_view yymmdd, char formatCode) {
  size_t b = yymmdd.find_first_not_of(' ');
  size_t e = yymmdd.find_last_not_of(' ');
  std::string t = b == std::string_view::npos ? "" : std::string(yymmdd.substr(b, e - b + 1));
  auto part = [&](size_t pos) { return pos < t.size() ? t.substr(pos, 2) : std::string(); };
  std::string yy = part(0), mm = part(2), dd = part(4);
  return formatCode == 'A' ? mm + "/" + dd + "/" + yy : dd + "/" + mm + "/" + yy;
}

std::string AmountText(double value, std::string_view mask) {
  std::string name;
  if (std::isfinite(value)) {
    std::string text = FormatMask(value, mask);
    if (text.size() <= kWidestAmount) return text;
    // Too many digits for any place on the screens: the overflow mark and
    // the number in its exponent form, as a damaged record can hold.
    name = "%" + NumberDigits(value);
  } else {
    name = std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
  }
  if (name.size() < mask.size()) name.insert(0, mask.size() - name.size(), ' ');
  return name;
}

}  // namespace relk
