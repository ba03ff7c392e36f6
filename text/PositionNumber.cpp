#include "text/PositionNumber.h"

#include <charconv>
#include <string>

#include "common/NumberText.h"

namespace zivozo {

std::optional<double> PositionNumber(std::string_view text) {
  auto decimal = ReadNumber(text);
  if (!decimal) return std::nullopt;
  // Rebuilt from the digits ReadNumber accepted, so "+5", "5." and ".5" all parse.
  std::string plain;
  if (decimal->negative) plain += '-';
  plain += decimal->whole.empty() ? "0" : decimal->whole;
  plain += '.';
  plain += decimal->fraction.empty() ? "0" : decimal->fraction;
  double value = 0;
  std::from_chars(plain.data(), plain.data() + plain.size(), value);
  return value;
}

}  // namespace zivozo
