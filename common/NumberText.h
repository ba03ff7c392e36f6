#pragma once
// Reading texts as numbers and writing numbers in fixed forms, exactly in
// decimal (never through floating point, so 14- and 15-digit account numbers
// keep every digit).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zivozo {

// A decimal number read from a text: sign, digits before and after the point.
struct DecimalText {
  bool negative = false;
  std::string whole;     // digits before the point, no leading zeros ("" for 0)
  std::string fraction;  // digits after the point, as written
};

// Reads a text as a decimal number: blanks around it, an optional sign, digits
// with at most one decimal point, at least one digit. Anything else (the
// empty text, "*", letters, inner blanks, an exponent) does not read.
std::optional<DecimalText> ReadNumber(std::string_view text);

// The whole number that a text reads as, rounded half away from zero (as a
// numeric display pattern rounds), written with at least `digits` digits,
// zero-filled on the left ("123", 7 -> "0000123"; a longer number keeps all its
// digits; a negative number keeps its sign before the zeros). A text that does
// not read as a number is returned unchanged.
std::string FormatZeroFilled(std::string_view text, int digits);

// As FormatZeroFilled, but the fraction is dropped, not rounded ("1500.75" -> 1500).
std::string FormatTruncatedZeroFilled(std::string_view text, int digits);

// The number made of the text's leading digits (after leading blanks and an
// optional sign), 0 when there are none: "001500abc" -> 1500.
double LeadingNumber(std::string_view text);

// True when the text is exactly "0".."9"+ after removing nothing: digits only, non-empty.
bool IsAllDigits(std::string_view text);

// Removes leading and trailing ASCII blanks (space only).
std::string_view TrimBlanks(std::string_view text);

// The integer grouped in threes by commas, at least one digit: 4000 -> "4,000".
std::string GroupThousands(std::int64_t value);

}  // namespace zivozo
