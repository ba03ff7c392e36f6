#pragma once
// Message boxes that answer from a script and remember what they showed, for
// tests of window logic.
#include <deque>
#include <string>
#include <vector>

#include "platform/MessageBoxes.h"

namespace zivozo {

class ScriptedMessageBoxes : public MessageBoxes {
 public:
  struct Shown {
    std::string text;
    std::string title;
    MsgIcon icon;
    MsgButtons buttons;
  };

  // The answer to give to the next box; boxes without a scripted answer get OK.
  void SetNextAnswer(MsgAnswer answer) { answers_.push_back(answer); }

  MsgAnswer Show(std::string_view text, std::string_view title, MsgIcon icon, MsgButtons buttons) override {
    shown.push_back({std::string(text), std::string(title), icon, buttons});
    if (answers_.empty()) return MsgAnswer::Ok;
    MsgAnswer a = answers_.front();
    answers_.pop_front();
    return a;
  }

  std::vector<Shown> shown;

 private:
  std::deque<MsgAnswer> answers_;
};

}  // namespace zivozo
