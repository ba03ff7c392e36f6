/*
 * The password change window, built on the shared credential form; it checks that both fields are
 * filled and saves them through SaveLoginCredentials.
 */
#include "shell/ChgPasWd.h"

#include <QLineEdit>

#include "common/Failure.h"
#include "platform/MessageBoxes.h"

namespace zivozo {

ChgPasWd::ChgPasWd(const std::filesystem::path& appDir, MessageBoxes& boxes, QWidget* parent)
    : CredentialForm({"ChgPasWd", "更改密碼", "新使用者名稱 :", "新使用者密碼 :", kChangeTitle}, boxes, parent),
      appDir_(appDir) {}

void ChgPasWd::CmdOK_Click() {
  if (TxtInUserId()->text().isEmpty()) {
    boxes_.Show(kNameMissingText, messageTitle_);
    TxtInUserId()->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (TxtPassWd()->text().isEmpty()) {
    boxes_.Show(kPasswordMissingText, messageTitle_);
    TxtPassWd()->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The failure text is kept and reported only after the busy pointer's scope has ended, so the
  // message box does not appear under a busy pointer.
  std::string failed;
  {
    BusyPointer busy;
    try {
      SaveLoginCredentials(appDir_, TxtInUserId()->text().toStdString(), TxtPassWd()->text().toStdString());
    } catch (const Failure& failure) {
      failed = failure.description();
    }
  }
  if (!failed.empty()) {
    boxes_.Show("新名稱密碼未能儲存，原有的名稱密碼不變 !\n" + failed, messageTitle_);
    return;
  }
  boxes_.Show(kCredentialsSavedText, messageTitle_);
  // Reached only after a successful save; a failed save returns earlier and leaves the window
  // open.
  accept();
}

}  // namespace zivozo
