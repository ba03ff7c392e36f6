/*
 * Stands in for the file dialogs in tests. Each SetNextFile or SetNextFolder queues one answer,
 * and the matching call takes the answers in the order they were queued; a call with none left
 * acts as Cancel. OpenFile also records its filter and initial folder for the test to check.
 */
#pragma once
// File dialogs answered from a script, for tests.
#include <deque>

#include "platform/FileDialog.h"

namespace zivozo {

class ScriptedFileDialog : public FileDialog {
 public:
  // The next OpenFile returns this file; an empty optional stands for Cancel.
  void SetNextFile(std::optional<ChosenFile> file) { files_.push_back(std::move(file)); }
  void SetNextFolder(std::optional<std::filesystem::path> folder) { folders_.push_back(std::move(folder)); }

  std::optional<ChosenFile> OpenFile(std::string_view, std::string_view filter,
                                     const std::filesystem::path& initialFolder) override {
    lastFilter = std::string(filter);
    lastInitialFolder = initialFolder;
    if (files_.empty()) return std::nullopt;
    auto next = files_.front();
    files_.pop_front();
    return next;
  }
  std::optional<std::filesystem::path> ChooseFolder(std::string_view, const std::filesystem::path&) override {
    if (folders_.empty()) return std::nullopt;
    auto next = folders_.front();
    folders_.pop_front();
    return next;
  }

  // Hold the arguments of the latest OpenFile only; ChooseFolder leaves them unchanged.
  std::string lastFilter;
  std::filesystem::path lastInitialFolder;

 private:
  std::deque<std::optional<ChosenFile>> files_;
  std::deque<std::optional<std::filesystem::path>> folders_;
};

}  // namespace zivozo
