#pragma once
// Reading an extraction-position text as a number.
#include <optional>
#include <string_view>

namespace zivozo {

// The number a position text reads as: a decimal number with blanks around it
// allowed ("2", " 16 ", "1.5"). The empty text, "*", letters and the like give
// nothing. Independent of the process locale.
std::optional<double> PositionNumber(std::string_view text);

}  // namespace zivozo
