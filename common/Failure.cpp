/*
 * Builds the failure type, keeping its number and description beside the standard what() text.
 */
#include "common/Failure.h"

#include <utility>

namespace zivozo {

Failure::Failure(int number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description)) {}

}  // namespace zivozo
