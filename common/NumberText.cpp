/*
 * Works on numbers held as digit strings, so no digit is lost to floating point. ReadNumber splits
 * a trimmed text into a sign, whole digits without leading zeros, and fraction digits. The two
 * formatters either round or drop the fraction, using Increment when rounding up, and then
 * ZeroFill pads the result to the requested width. LeadingNumber, IsAllDigits and GroupThousands
 * are independent helpers.
 */
#include "common/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zivozo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one to a string of decimal digits.
std::string Increment(std::string digits) {
  // Carries from the right: 199 becomes 200, 999 becomes 1000 through the prepended 1, and an
  // empty string becomes 1.
  int i = static_cast<int>(digits.size()) - 1;
  while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
    digits[static_cast<size_t>(i)] = '0';
    --i;
  }
  if (i < 0) return "1" + digits;
  ++digits[static_cast<size_t>(i)];
  return digits;
}

std::string ZeroFill(bool negative, const std::string& whole, int digits) {
  // The width is at least one digit, so an empty whole part, which stands for zero, still prints
  // 0.
  const std::size_t width =
      std::max<std::size_t>(static_cast<std::size_t>(digits), std::max<std::size_t>(whole.size(), 1));
  // -0 is written without its sign.
  const bool sign = negative && whole.find_first_not_of('0') != std::string::npos;
  std::string out;
  out.reserve(width + 1);
  if (sign) out += '-';
  // Padding goes after the sign and before the digits: negative 42 with 5 digits gives -00042.
  out.append(width - whole.size(), '0');
  out += whole;
  return out;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  // An empty or all-blank text gives an empty view; tabs are not trimmed.
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(' ');
  return text.substr(b, e - b + 1);
}

std::optional<DecimalText> ReadNumber(std::string_view text) {
  text = TrimBlanks(text);
  DecimalText out;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    out.negative = text[i] == '-';
    ++i;
  }
  bool anyDigit = false;
  bool point = false;
  std::string whole;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (IsDigit(c)) {
      anyDigit = true;
      (point ? out.fraction : whole).push_back(c);
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Digits on either side of the point suffice: .5 and 5. both read, but a lone sign or point does
  // not.
  if (!anyDigit) return std::nullopt;
  size_t nz = whole.find_first_not_of('0');
  // Leading zeros are dropped, so 007 keeps 7 and 000 keeps the empty string that stands for zero.
  out.whole = nz == std::string::npos ? std::string() : whole.substr(nz);
  return out;
}

std::string FormatZeroFilled(std::string_view text, int digits) {
  auto n = ReadNumber(text);
  if (!n) return std::string(text);
  std::string whole = n->whole;
  // Only the first fraction digit decides, and it applies to the magnitude, so rounding is half
  // away from zero: -2.5 with 3 digits gives -003, and 0.7 with 1 digit gives 1.
  if (!n->fraction.empty() && n->fraction[0] >= '5') whole = Increment(whole.empty() ? "0" : whole);
  return ZeroFill(n->negative, whole, digits);
}

std::string FormatTruncatedZeroFilled(std::string_view text, int digits) {
  auto n = ReadNumber(text);
  if (!n) return std::string(text);
  return ZeroFill(n->negative, n->whole, digits);
}

double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  // Stops at the first non-digit, so a decimal point ends the number: 12.9 gives 12.
  for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

bool IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

std::string GroupThousands(std::int64_t value) {
  bool negative = value < 0;
  // Writing -(value + 1) + 1ULL avoids negating the smallest int64 directly, which would overflow;
  // INT64_MIN yields 9223372036854775808.
  std::string digits = std::to_string(negative ? -(value + 1) + 1ULL : static_cast<unsigned long long>(value));
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // A comma goes before every third digit counted from the right: 1234567 gives 1,234,567, and 0
    // gives 0.
    if (count && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return negative ? "-" + out : out;
}

}  // namespace zivozo
