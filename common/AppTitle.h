#pragma once

namespace zivozo {

// The program's own name, shown as the title of message boxes that have no
// fixed title of their own.
inline constexpr const char* kAppTitle = "託收票據系統";

}  // namespace zivozo
