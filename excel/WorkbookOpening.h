#pragma once
// Opening a chosen workbook from a window: off the user-interface thread,
// with any failure shown as a numbered message.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace zivozo {

class MessageBoxes;
class Workbook;

// How a chosen workbook is opened (OpenWorkbook; tests stand in for it). It
// runs on a worker thread.
using WorkbookOpener = std::function<std::unique_ptr<Workbook>(const std::filesystem::path&)>;

struct OpenedWorkbook {
  std::unique_ptr<Workbook> workbook;
  std::vector<std::string> sheetNames;  // in workbook order
};

// Opens the workbook at `path` (UTF-8) with `open` and lists its worksheets
// on a worker thread, while `window` shows that it is busy and repaints. Any
// failure at all, lack of memory too, is shown by `boxes` under `title` as
// its number followed by its description, and gives nothing.
std::optional<OpenedWorkbook> OpenWorkbookWhileBusy(QWidget* window, const WorkbookOpener& open,
                                                    const std::string& path, MessageBoxes& boxes,
                                                    std::string_view title);

}  // namespace zivozo
