#pragma once
// Text, account and date routines shared by both import paths. All are pure
// functions; a failure is thrown as zivozo::Failure for the caller to report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zivozo {

// The `length` code page 950 bytes of `text` that begin at byte `start`
// (1-based), decoded back to UTF-8. Start and length are rounded to whole
// numbers, halves to the even neighbour. Fewer bytes left: the rest; a start
// beyond the last byte: the empty text. A start below 1 or a length below 0
// throws Failure(fail::InvalidArgument). The text is cut first and decoded
// after, so a cut through a two-byte character leaves the converter's
// substitute for the stray byte.
std::string AnsiMid(std::string_view text, double start, double length);

// As AnsiMid, on text that already is code page 950 bytes; returns bytes.
std::string_view MidBytes(std::string_view bytes, double start, double length);

// Verification codes of a collector account.
enum AccountCode : std::int16_t {
  kAccountNonDigit = 0,  // a character the check needs is not a digit
  kAccountValid = 1,
  kAccountWrongLength = 2,  // not exactly 11 characters
  kAccountInnerBlank = 3,   // digits and control digit fine, but the trimmed text holds a blank
  kAccountBadControl = 4,   // the control digit does not match
};

// Checks an 11-character collector account: characters 1-10 the number,
// character 11 its control digit. Where characters 4-5 are "13" or "63", the
// control digit is (7,9,7,3,1)·(d6..d10) mod 10; otherwise it comes from
// (5,4,3,2,7,6,5,4,3,2)·(d1..d10) mod 11 (r, when r is 0 or 1, else 11 − r).
// Never fails: the result is one of the AccountCode values.
std::int16_t VerifyCollectorAccount(std::string_view account);

// Every occurrence of `find` in `text` replaced by `replacement`, scanning left
// to right and never searching the text just inserted again. `find` must not
// be empty. A text beyond 32,767 characters throws Failure(fail::Overflow).
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// The date text as the seven-digit Republic-era date YYYMMDD, or the text
// unchanged when it is not recognised: "2011/5/3" and "2011.05.03" give
// "1000503", "99.12.31" gives "0991231", "991231" gives "0991231". A first
// separator without a second one of its kind throws Failure(fail::InvalidArgument);
// a four-character year that is no number throws Failure(fail::TypeMismatch).
std::string NormalizeDate(std::string_view date);

// Whether the text is a seven-digit Republic-era date YYYMMDD that names a
// real day: year 1 or later, month 1-12, a day the month has (29 February
// only in a leap year of the Gregorian calendar, year + 1911).
bool IsRealRocDate(std::string_view date);

// Number of bytes the text takes in code page 950.
std::size_t LenMbcs(std::string_view text);

}  // namespace zivozo
