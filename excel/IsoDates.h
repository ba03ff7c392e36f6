#pragma once
// Dates, times and durations written in ISO 8601 form, as the XML workbook
// formats store them ("2011-05-03", "2011-05-03T15:30:00", "PT15H30M00S").
#include <optional>
#include <string>
#include <string_view>

namespace zivozo {

struct IsoDateTime {
  int year = 0;
  unsigned month = 0, day = 0;
  double dayFraction = 0;  // the time of day, as a part of the day
};

// A date "YYYY-MM-DD", or a date and time "YYYY-MM-DDTHH:MM[:SS[.fff]]" with
// an optional zone ("Z", "+08:00") that is left aside: the wall-clock time is
// what the cell shows. Nothing when the text is no such date, or the date does
// not exist.
std::optional<IsoDateTime> ParseIsoDateTime(std::string_view text);

// The serial day number of the date in the 1900 date system, its time as the
// fraction; nothing for a date before 1899-12-31 (day 0), which that system
// cannot count.
std::optional<double> DateSerial1900(const IsoDateTime& date);

// The date in the short form Y/M/D (1899/12/30).
std::string ShortDateText(const IsoDateTime& date);

// An ISO 8601 duration of days, hours, minutes and seconds ("PT15H30M00S",
// "P1DT2H", "-PT0.5S") in days; nothing when the text is no such duration
// (years and months have no fixed length and are refused).
std::optional<double> IsoDurationDays(std::string_view text);

}  // namespace zivozo
