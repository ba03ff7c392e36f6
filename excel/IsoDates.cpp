/*
 * Parses ISO 8601 date-times and durations and converts dates to serial numbers of the 1900 date
 * system. ParseIsoDateTime accepts a calendar date, an optional time and an optional zone that is
 * checked for form but ignored. DateSerial1900 adds the day count to the fraction of the day.
 * IsoDurationDays reads only day, hour, minute and second parts into a number of days.
 */
#include "excel/IsoDates.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace zivozo {
namespace {

// Reads exactly `width` digits at the front of `text`.
bool TakeDigits(std::string_view& text, std::size_t width, unsigned& value) {
  // Fails without consuming anything when fewer than width characters remain or one is not a
  // digit; value may then hold a partial number.
  if (text.size() < width) return false;
  value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  text.remove_prefix(width);
  return true;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// A decimal number without sign at the front of `text` ("15", "0.5").
bool TakeNumber(std::string_view& text, double& value) {
  std::size_t n = 0;
  while (n < text.size() && ((text[n] >= '0' && text[n] <= '9') || text[n] == '.')) ++n;
  if (n == 0) return false;
  // The whole run of digits and dots must parse: "1.2.3" fails because parsing stops at the second
  // dot.
  auto [end, ec] = std::from_chars(text.data(), text.data() + n, value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + n) return false;
  text.remove_prefix(n);
  return true;
}

}  // namespace

std::optional<IsoDateTime> ParseIsoDateTime(std::string_view text) {
  IsoDateTime date;
  unsigned year = 0;
  if (!TakeDigits(text, 4, year) || !TakeChar(text, '-') || !TakeDigits(text, 2, date.month) ||
      !TakeChar(text, '-') || !TakeDigits(text, 2, date.day))
    return std::nullopt;
  date.year = static_cast<int>(year);
  using namespace std::chrono;
  // Rejects dates the calendar lacks, such as 2023-02-29 or month 13.
  if (!year_month_day(std::chrono::year(date.year), std::chrono::month(date.month), std::chrono::day(date.day)).ok())
    return std::nullopt;
  if (TakeChar(text, 'T')) {
    unsigned hour = 0, minute = 0, second = 0;
    if (!TakeDigits(text, 2, hour) || !TakeChar(text, ':') || !TakeDigits(text, 2, minute)) return std::nullopt;
    double seconds = 0;
    if (TakeChar(text, ':')) {
      if (!TakeDigits(text, 2, second)) return std::nullopt;
      seconds = second;
      if (TakeChar(text, '.')) {
        double scale = 0.1;
        std::size_t n = 0;
        // Each fraction digit adds its value times a scale shrinking tenfold: ".25" gives 0.2 +
        // 0.05.
        for (; n < text.size() && text[n] >= '0' && text[n] <= '9'; ++n, scale /= 10) seconds += (text[n] - '0') * scale;
        if (n == 0) return std::nullopt;
        text.remove_prefix(n);
      }
    }
    // Hour 24 and second 60 pass; "24:00" gives a day fraction of exactly 1.
    if (hour > 24 || minute > 59 || seconds >= 61) return std::nullopt;
    date.dayFraction = (hour * 3600.0 + minute * 60.0 + seconds) / 86400.0;
  }
  // A zone designator, left aside.
  if (TakeChar(text, 'Z')) return text.empty() ? std::optional(date) : std::nullopt;
  // An offset +hh:mm or -hh:mm is checked for form only; it does not shift the date.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    text.remove_prefix(1);
    unsigned hours = 0, minutes = 0;
    if (!TakeDigits(text, 2, hours) || !TakeChar(text, ':') || !TakeDigits(text, 2, minutes)) return std::nullopt;
  }
  if (!text.empty()) return std::nullopt;
  return date;
}

std::optional<double> DateSerial1900(const IsoDateTime& date) {
  using namespace std::chrono;
  sys_days day{year_month_day(std::chrono::year(date.year), std::chrono::month(date.month), std::chrono::day(date.day))};
  // The 1900 date system counts 1900-02-29, a day that year had none: the days
  // from 1900-03-01 on are counted from 1899-12-30, those before from 1899-12-31.
  constexpr sys_days kMarch1900 = sys_days(1900y / 3 / 1);
  // For example, 1900-03-01 is 61 days after 1899-12-30 and 1900-01-01 is 1 day after 1899-12-31;
  // 1900-02-28 gives 59, so 60 is never produced.
  auto serial = day >= kMarch1900 ? (day - sys_days(1899y / 12 / 30)).count() : (day - sys_days(1899y / 12 / 31)).count();
  if (serial < 0) return std::nullopt;
  return static_cast<double>(serial) + date.dayFraction;
}

std::string ShortDateText(const IsoDateTime& date) {
  return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" + std::to_string(date.day);
}

std::optional<double> IsoDurationDays(std::string_view text) {
  bool negative = TakeChar(text, '-');
  if (!TakeChar(text, 'P') || text.empty()) return std::nullopt;
  double days = 0;
  bool inTime = false, any = false;
  while (!text.empty()) {
    if (TakeChar(text, 'T')) {
      if (inTime) return std::nullopt;
      inTime = true;
      continue;
    }
    double value = 0;
    // Each number must be followed by its unit letter; a trailing number without one fails.
    if (!TakeNumber(text, value) || text.empty()) return std::nullopt;
    char unit = text.front();
    text.remove_prefix(1);
    // D counts only before T, and H, M and S only after it, so years, months and weeks are
    // refused: "P1DT12H" gives 1.5.
    if (!inTime && unit == 'D') {
      days += value;
    } else if (inTime && unit == 'H') {
      days += value / 24;
    } else if (inTime && unit == 'M') {
      days += value / 1440;
    } else if (inTime && unit == 'S') {
      days += value / 86400;
    } else {
      return std::nullopt;
    }
    any = true;
  }
  // "PT" alone has no part and is refused.
  if (!any || !std::isfinite(days)) return std::nullopt;
  return negative ? -days : days;
}

}  // namespace zivozo
