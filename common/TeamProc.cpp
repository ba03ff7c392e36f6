/*
 * Pure text routines over UTF-8 strings, using code page 950 only where byte counts matter.
 * AnsiMid and LenMbcs convert through cp950. VerifyCollectorAccount, ReplaceAll and NormalizeDate
 * count and index characters with the local UTF-8 helpers. NormalizeDate zero-fills its parts, and
 * IsRealRocDate then checks its seven-digit form. Bad arguments and overflows are thrown as
 * Failure, and no state is kept between calls.
 */
#include "common/TeamProc.h"

#include <cmath>

#include "common/Cp950.h"
#include "common/Failure.h"
#include "common/NumberText.h"

namespace zivozo {
namespace {

// Whole number nearest to x, halves to the even neighbour.
double RoundHalfEven(double x) { return std::nearbyint(x); }

// The UTF-8 characters of a text, each as its own view.
std::size_t CharLength(std::string_view s) {
  // Counts lead bytes only: a continuation byte has the form 10xxxxxx, so "台1" (three bytes plus
  // one) counts 2.
  std::size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

// index1 is 1-based. The view runs from the character's lead byte through its continuation bytes.
// Index 0, or an index past the last character, gives the empty view, because n reaches 1 before
// the first comparison.
std::string_view CharAt(std::string_view s, std::size_t index1) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (++n == index1) {
      std::size_t j = i + 1;
      while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
      return s.substr(i, j - i);
    }
  }
  return {};
}

// The digit value of a one-character text, or -1.
int DigitOf(std::string_view ch) { return (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9') ? ch[0] - '0' : -1; }

// Zero-fills a numeric part to at least `width` digits; leaves other texts unchanged.
std::string NumericPart(std::string_view part, int width) {
  return ReadNumber(part) ? FormatZeroFilled(part, width) : std::string(part);
}

}  // namespace

std::string_view MidBytes(std::string_view bytes, double start, double length) {
  double s = RoundHalfEven(start);
  double n = RoundHalfEven(length);
  // Written as negated comparisons so that a NaN start or length also throws. nearbyint rounds
  // halves to even under the default rounding mode, so a start of 2.5 becomes 2.
  if (!(s >= 1) || !(n >= 0)) {
    throw Failure(fail::InvalidArgument, "位置或長度不正確（起始位置需大於 0、長度不得為負數）");
  }
  if (s > static_cast<double>(bytes.size())) return {};
  auto from = static_cast<std::size_t>(s) - 1;
  std::size_t rest = bytes.size() - from;
  // The length is compared as a double before any cast. For example, 10 bytes with start 8 and
  // length 5 gives from 7, rest 3, take 3.
  std::size_t take = n >= static_cast<double>(rest) ? rest : static_cast<std::size_t>(n);
  return bytes.substr(from, take);
}

std::string AnsiMid(std::string_view text, double start, double length) {
  std::string bytes = cp950::Encode(text);
  return cp950::Decode(MidBytes(bytes, start, length));
}

std::int16_t VerifyCollectorAccount(std::string_view account) {
  // The length is counted in characters, not bytes, so a multi-byte character counts once.
  if (CharLength(account) != 11) return kAccountWrongLength;
  std::int16_t code = kAccountValid;
  // An inner blank only sets code 3; the digit checks still run, and a non-digit (0) or a control
  // mismatch (4) replaces it.
  if (TrimBlanks(account).find(' ') != std::string_view::npos) code = kAccountInnerBlank;

  int d[12] = {};
  auto need = [&](int i) {
    d[i] = DigitOf(CharAt(account, static_cast<std::size_t>(i)));
    return d[i] >= 0;
  };
  std::string_view c4 = CharAt(account, 4), c5 = CharAt(account, 5);
  bool tenRule = (c4 == "1" || c4 == "6") && c5 == "3";
  int control = 0;
  // Characters 1-5 are not digit-checked under this rule. Example: "00013123456" gives
  // 7·1+9·2+7·3+3·4+1·5 = 63, and 63 mod 10 = 3. That is not the last digit 6, so the result is 4.
  if (tenRule) {
    for (int i = 6; i <= 11; ++i) {
      if (!need(i)) return kAccountNonDigit;
    }
    control = (7 * d[6] + 9 * d[7] + 7 * d[8] + 3 * d[9] + 1 * d[10]) % 10;
  } else {
    // Index 0 is padding so weights line up with 1-based positions. Character 11 is read as a
    // digit but not weighted. A sum of 57 gives r = 2 and a control digit of 9.
    static constexpr int kWeights[11] = {0, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 1; i <= 11; ++i) {
      if (!need(i)) return kAccountNonDigit;
      if (i <= 10) sum += kWeights[i] * d[i];
    }
    int r = sum % 11;
    control = r <= 1 ? r : 11 - r;
  }
  if (control != d[11]) code = kAccountBadControl;
  return code;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  constexpr std::size_t kMaxChars = 32767;
  // An empty needle would match at pos forever without advancing.
  if (find.empty()) throw Failure(fail::InvalidArgument, "要取代的文字不得為空白");
  if (CharLength(text) > kMaxChars) throw Failure(fail::Overflow, "文字超過 32767 個字元");
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    // This is a byte search, but a valid UTF-8 needle can only match valid UTF-8 text at character
    // boundaries.
    std::size_t hit = text.find(find, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(replacement);
    // Resuming after the match means matches never overlap and inserted text is never rescanned:
    // "aaa" with "aa" replaced by "X" gives "Xa".
    pos = hit + find.size();
  }
  out.append(text.substr(pos));
  // Checked again because a longer replacement can push the result past the limit.
  if (CharLength(out) > kMaxChars) throw Failure(fail::Overflow, "文字超過 32767 個字元");
  return out;
}

std::string NormalizeDate(std::string_view date) {
  if (TrimBlanks(date).find(' ') != std::string_view::npos) return std::string(date);

  // '/' wins over '.' when both appear, so "2011/05.03" finds only one '/' and throws.
  char sep = date.find('/') != std::string_view::npos ? '/' : date.find('.') != std::string_view::npos ? '.' : 0;
  if (!sep) {
    std::size_t n = cp950::ByteLength(date);
    // With no separator, a number shorter than 7 bytes is zero-filled ("991231" gives "0991231");
    // anything else is returned unchanged.
    if (n < 7 && ReadNumber(date)) return FormatZeroFilled(date, 7);
    return std::string(date);
  }
  std::size_t p1 = date.find(sep);
  std::size_t p2 = date.find(sep, p1 + 1);
  if (p2 == std::string_view::npos) {
    throw Failure(fail::InvalidArgument, "日期「" + std::string(date) + "」缺少第二個分隔符號");
  }
  std::string_view yearPart = date.substr(0, p1);
  // Month and day are zero-filled only when numeric, otherwise kept as found; they are not
  // range-checked here.
  std::string month = NumericPart(date.substr(p1 + 1, p2 - p1 - 1), 2);
  std::string day = NumericPart(date.substr(p2 + 1), 2);

  std::string year;
  switch (CharLength(yearPart)) {
    case 4: {
      auto number = ReadNumber(yearPart);
      if (!number) throw Failure(fail::TypeMismatch, "日期「" + std::string(date) + "」的年份不是數字");
      double gregorian = std::stod(std::string(TrimBlanks(yearPart)));
      // A four-character year is Gregorian: "2011" gives 2011 − 1911 = 100, so "100".
      year = FormatZeroFilled(std::to_string(static_cast<long long>(std::llround(gregorian)) - 1911), 3);
      break;
    }
    case 3:
    case 2:
      // A two- or three-character year is already Republic-era: "99" gives "099".
      year = NumericPart(yearPart, 3);
      break;
    default:
      return std::string(date);
  }
  return year + month + day;
}

bool IsRealRocDate(std::string_view date) {
  // Only seven ASCII digits pass, so a normalized date can be checked directly.
  if (date.size() != 7 || !IsAllDigits(date)) return false;
  auto number = [&](std::size_t from, std::size_t count) {
    int n = 0;
    for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (date[i] - '0');
    return n;
  };
  const int year = number(0, 3) + 1911, month = number(3, 2), day = number(5, 2);
  // Republic year 000 maps to 1911 and is rejected.
  if (year < 1912 || month < 1 || month > 12 || day < 1) return false;
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // "1130229" gives 113 + 1911 = 2024, a leap year, so it is true; "1120229" (2023) is false.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::size_t LenMbcs(std::string_view text) { return cp950::ByteLength(text); }

}  // namespace zivozo
