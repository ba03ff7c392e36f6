#include "excel/WorkbookOpening.h"

#include "common/AppPaths.h"
#include "common/FileIo.h"
#include "excel/Workbook.h"
#include "platform/BusyIndicator.h"
#include "platform/MessageBoxes.h"

namespace zivozo {

std::optional<OpenedWorkbook> OpenWorkbookWhileBusy(QWidget* window, const WorkbookOpener& open,
                                                    const std::string& path, MessageBoxes& boxes,
                                                    std::string_view title) {
  // A large workbook takes a while to open: the window shows that it is busy
  // and repaints meanwhile, and takes no input until the sheets are listed.
  OpenedWorkbook opened;
  try {
    RunWhileBusy(window, "開啟活頁簿中，請稍候…", [&] {
      opened.workbook = open(PathFromUtf8(path));
      opened.sheetNames = opened.workbook->SheetNames();
    });
  } catch (...) {
    const Failure f = CurrentFailure();
    boxes.Show(std::to_string(f.number()) + f.description(), title);
    return std::nullopt;
  }
  return opened;
}

}  // namespace zivozo
