#pragma once
// Modal message boxes, behind an interface so that window logic runs in tests
// (answers scripted in advance) and in the command-line converter (printed).
#include <string>
#include <string_view>

namespace zivozo {

enum class MsgIcon { None, Information, Critical, Warning };
enum class MsgButtons { Ok, OkCancel };
enum class MsgAnswer { Ok, Cancel };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows `text` under `title` and waits; closing the box counts as Cancel.
  virtual MsgAnswer Show(std::string_view text, std::string_view title, MsgIcon icon = MsgIcon::None,
                         MsgButtons buttons = MsgButtons::Ok) = 0;
};

}  // namespace zivozo
