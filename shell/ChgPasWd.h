#pragma once
// The password change: new user name and password, written to IdPass3.ini for
// the next start of the program. Opened modally from the main menu.
#include <filesystem>

#include "shell/PassLogIn.h"

namespace zivozo {

class ChgPasWd : public CredentialForm {
  Q_OBJECT
 public:
  ChgPasWd(const std::filesystem::path& appDir, MessageBoxes& boxes, QWidget* parent = nullptr);

 protected:
  // Saves the two fields when both are filled, reports it and closes; a file
  // that cannot be written is reported and the window stays open.
  void CmdOK_Click() override;

 private:
  std::filesystem::path appDir_;
};

}  // namespace zivozo
