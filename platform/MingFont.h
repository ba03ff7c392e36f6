#pragma once
#include <QFont>

namespace zivozo {

// The windows' Traditional Chinese Ming face: 新細明體 where installed (every
// Traditional Chinese Windows has it, and 細明體 beside it), else the nearest
// Ming face of the system ("AR PL UMing TW" on Debian).
inline QFont MingFont(double pointSize = 9) {
  QFont font;
  font.setFamilies({"新細明體", "PMingLiU", "細明體", "MingLiU", "AR PL UMing TW", "AR PL UMing HK"});
  font.setPointSizeF(pointSize);
  return font;
}

}  // namespace zivozo
