/*
 * Turns the outcome of MakeDiskette into a focus move, so the user lands on the control that needs
 * fixing.
 */
#include "diskette/DisketteButton.h"

#include "platform/DriveList.h"

namespace zivozo {

void MakeDisketteFromWindow(const DisketteSource& source, DriveList& drives, QWidget& accountBox,
                            const WindowServices& services) {
  switch (MakeDiskette(source, drives.currentRoot(), *services.boxes, *services.printer, drives.currentName())) {
    case MakeDisketteOutcome::NoMedium:
      drives.setFocus(Qt::OtherFocusReason);
      break;
    case MakeDisketteOutcome::InvalidAccount:
      accountBox.setFocus(Qt::OtherFocusReason);
      break;
    // These outcomes need no focus change, so the focus stays where it was.
    case MakeDisketteOutcome::Failed:
    case MakeDisketteOutcome::Written:
    case MakeDisketteOutcome::WrittenWithFaults:
      break;
  }
}

}  // namespace zivozo
