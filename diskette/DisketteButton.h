#pragma once
// The make-diskette button of the conversion windows.
#include "diskette/Diskette.h"
#include "platform/WindowServices.h"

class QWidget;

namespace zivozo {

class DriveList;

// Runs the make-diskette action for the medium chosen in `drives`; where it
// ends for want of a medium or of a valid account, the focus goes to the drive
// list or to the account box.
void MakeDisketteFromWindow(const DisketteSource& source, DriveList& drives, QWidget& accountBox,
                            const WindowServices& services);

}  // namespace zivozo
