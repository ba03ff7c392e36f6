#include "excel/OdsWorkbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Failure.h"
#include "excel/IsoDates.h"
#include "excel/SheetCells.h"
#include "excel/WorkbookLimits.h"

namespace zivozo {
namespace limits = workbook_limits;
namespace {

constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kDrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view kManifestNs = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
// LibreOffice's own extension, which marks a formula's error value.
constexpr std::string_view kCalcExtNs = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

constexpr std::string_view kSpreadsheetMimeType = "application/vnd.oasis.opendocument.spreadsheet";

bool Is(const XmlName& name, std::string_view ns, std::string_view local) {
  return name.local == local && name.ns == ns;
}

// A repetition count ("table:number-rows-repeated"): 1 when it is missing or
// no positive number.
std::uint64_t RepeatCount(const char** attributes, std::string_view local) {
  auto text = Attribute(attributes, kTableNs, local);
  std::uint64_t count = 0;
  if (!text || std::from_chars(text->data(), text->data() + text->size(), count).ec != std::errc() || count == 0)
    return 1;
  return count;
}

// Finds which entries META-INF/manifest.xml marks as encrypted.
class ManifestHandler : public XmlHandler {
 public:
  bool contentEncrypted = false;

  void Start(const XmlName& name, const char** attributes) override {
    if (Is(name, kManifestNs, "file-entry")) {
      auto path = Attribute(attributes, kManifestNs, "full-path");
      inContent_ = path && *path == "content.xml";
    } else if (Is(name, kManifestNs, "encryption-data") && inContent_) {
      contentEncrypted = true;
    }
  }
  void End(const XmlName& name) override {
    if (Is(name, kManifestNs, "file-entry")) inContent_ = false;
  }

 private:
  bool inContent_ = false;
};

// Ends the streaming of content.xml once the sheet asked for has been read.
struct SheetComplete {};

// One cell's value as it is made from the cell's attributes and paragraphs,
// before it is repeated over the columns and rows the cell stands for.
struct PendingCell {
  enum Kind { None, Number, Boolean, Text, Error } kind = None;
  double number = 0;
  bool isDate = false;
  std::uint32_t text = 0;  // Text, Error: the number SheetCells::KeepText gave it
  std::int64_t column = 0;
};

// Streams content.xml: the names of the sheets (the tables directly inside
// <office:spreadsheet>) and their cells. Opening reads them all in one pass
// and keeps the cells of as many sheets as the bounds on one sheet allow
// together; a sheet not kept (too large, or one that fails) is read again on
// its own when it is loaded, and only then refused.
class ContentHandler : public XmlHandler {
 public:
  // Without `target`, the names and the sheets kept; with it, the cells of
  // that sheet alone.
  ContentHandler(const std::string& fileName, std::optional<std::size_t> target)
      : fileName_(fileName), target_(target), text_(fileName, limits::kMaxCellTextChars) {}

  std::vector<std::string> names;
  std::vector<std::shared_ptr<const Worksheet>> kept;  // by sheet index; null for a sheet not kept
  std::unique_ptr<Worksheet> loaded;                   // the sheet `target`
  bool sawSpreadsheet = false;

  void Start(const XmlName& name, const char** attributes) override {
    ++depth_;
    if (spreadsheetDepth_ < 0) {
      if (Is(name, kOfficeNs, "spreadsheet")) {
        spreadsheetDepth_ = depth_;
        sawSpreadsheet = true;
      }
    } else if (tableDepth_ < 0) {
      if (depth_ == spreadsheetDepth_ + 1 && Is(name, kTableNs, "table")) StartTable(attributes);
    } else if (!sheet_ || skipDepth_ >= 0) {
      // a sheet not read, or inside a part of a cell that is not its text
    } else if (cellDepth_ >= 0) {
      Work([&] { CellContent(name, attributes); });
    } else if (rowDepth_ >= 0) {
      if (depth_ == rowDepth_ + 1 && (Is(name, kTableNs, "table-cell") || Is(name, kTableNs, "covered-table-cell"))) {
        cellDepth_ = depth_;
        Work([&] { StartCell(attributes); });
      }
    } else if (Is(name, kTableNs, "table-row")) {
      rowDepth_ = depth_;
      rowRepeat_ = RepeatCount(attributes, "number-rows-repeated");
      column_ = 1;
      rowCells_.clear();
    }
  }

  void End(const XmlName&) override {
    if (depth_ == skipDepth_) {
      skipDepth_ = -1;
    } else if (depth_ == paragraphDepth_) {
      paragraphDepth_ = -1;
    } else if (depth_ == cellDepth_) {
      cellDepth_ = -1;
      Work([&] { EndCell(); });
    } else if (depth_ == rowDepth_) {
      rowDepth_ = -1;
      Work([&] { EndRow(); });
    } else if (depth_ == tableDepth_) {
      EndTable();
    } else if (depth_ == spreadsheetDepth_) {
      spreadsheetDepth_ = -1;
    }
    --depth_;
  }

  void Text(std::string_view text) override {
    if (paragraphDepth_ >= 0 && skipDepth_ < 0) Work([&] { text_.Append(text); });
  }

 private:
  // Does the work on the cells of the sheet being read. While opening, a
  // failure drops the sheet (it is read again, and refused, when loaded).
  template <typename Action>
  void Work(Action&& action) {
    if (!sheet_) return;
    if (target_) {
      action();
      return;
    }
    try {
      action();
    } catch (const Failure&) {
      sheet_.reset();
    }
  }

  void StartTable(const char** attributes) {
    tableDepth_ = depth_;
    auto name = Attribute(attributes, kTableNs, "name");
    names.push_back(name ? std::string(*name) : "Sheet" + std::to_string(names.size() + 1));
    std::size_t index = names.size() - 1;
    row_ = 1;
    if (!target_) {
      sheet_ = std::make_unique<SheetCells>(fileName_, names.back(), limits::kMaxCellsPerSheet - keptCells_,
                                            limits::kMaxTextBytes - keptTextBytes_);
    } else if (*target_ == index) {
      sheet_ = std::make_unique<SheetCells>(fileName_, names.back());
    }
  }

  void EndTable() {
    tableDepth_ = -1;
    if (target_) {
      if (sheet_) {
        loaded = sheet_->Finish();
        throw SheetComplete{};
      }
      return;
    }
    kept.emplace_back();
    if (sheet_) {
      keptCells_ += sheet_->CellCount();
      keptTextBytes_ += sheet_->TextBoundBytes();
      kept.back() = sheet_->Finish();
    }
    sheet_.reset();
  }

  [[noreturn]] void Damaged(const std::string& detail) const {
    ThrowUnreadable(fileName_, "工作表「" + sheet_->sheetName() + "」第" + std::to_string(row_) + "列第" +
                                   std::to_string(column_) + "欄：" + detail);
  }

  void StartCell(const char** attributes) {
    columnRepeat_ = RepeatCount(attributes, "number-columns-repeated");
    cell_ = PendingCell{};
    gather_ = false;
    paragraphs_ = 0;
    text_.Clear();
    auto valueType = Attribute(attributes, kOfficeNs, "value-type");
    auto extendedType = Attribute(attributes, kCalcExtNs, "value-type");
    auto stringValue = Attribute(attributes, kOfficeNs, "string-value");
    std::string_view type = valueType ? *valueType : std::string_view();
    if (extendedType && *extendedType == "error") {
      // The error's text ("#N/A") stands in the paragraphs.
      cell_.kind = PendingCell::Error;
      gather_ = true;
      errorText_ = stringValue.value_or("");
    } else if (type == "float" || type == "percentage" || type == "currency") {
      auto value = Attribute(attributes, kOfficeNs, "value");
      double number = 0;
      auto [end, ec] = value ? std::from_chars(value->data(), value->data() + value->size(), number)
                             : std::from_chars_result{nullptr, std::errc::invalid_argument};
      if (ec != std::errc() || end != value->data() + value->size() || !std::isfinite(number))
        Damaged("數值 " + std::string(value.value_or("")) + " 無效");
      cell_.kind = PendingCell::Number;
      cell_.number = number;
      // A 1 or 0 that the sheet shows as TRUE or FALSE (a formula such as
      // =TRUE(), as a converted workbook holds its booleans) is a boolean.
      gather_ = number == 0 || number == 1;
    } else if (type == "date") {
      auto value = Attribute(attributes, kOfficeNs, "date-value");
      auto date = value ? ParseIsoDateTime(*value) : std::nullopt;
      if (!date) Damaged("日期 " + std::string(value.value_or("")) + " 無效");
      if (auto serial = DateSerial1900(*date)) {
        cell_.kind = PendingCell::Number;
        cell_.number = *serial;
        cell_.isDate = true;
      } else {
        text_.Append(ShortDateText(*date));  // before the first day the 1900 date system counts
        cell_.kind = PendingCell::Text;
      }
    } else if (type == "time") {
      auto value = Attribute(attributes, kOfficeNs, "time-value");
      auto days = value ? IsoDurationDays(*value) : std::nullopt;
      if (!days) Damaged("時間 " + std::string(value.value_or("")) + " 無效");
      cell_.kind = PendingCell::Number;
      cell_.number = *days;
      cell_.isDate = true;
    } else if (type == "boolean") {
      auto value = Attribute(attributes, kOfficeNs, "boolean-value");
      cell_.kind = PendingCell::Boolean;
      cell_.number = value && (*value == "true" || *value == "1") ? 1 : 0;
    } else if (stringValue) {
      cell_.kind = PendingCell::Text;
      text_.Append(*stringValue);
    } else {
      // A string, or a cell without a type: the text of its paragraphs.
      cell_.kind = PendingCell::Text;
      gather_ = true;
    }
  }

  // An element inside a cell: its paragraphs and what they hold.
  void CellContent(const XmlName& name, const char** attributes) {
    if (!gather_) return;
    if (Is(name, kOfficeNs, "annotation") || name.ns == kDrawNs || Is(name, kTextNs, "note")) {
      skipDepth_ = depth_;  // a comment, a shape or a note: not the cell's text
    } else if (paragraphDepth_ < 0) {
      if (depth_ == cellDepth_ + 1 && (Is(name, kTextNs, "p") || Is(name, kTextNs, "h"))) {
        if (paragraphs_++ > 0) text_.Append('\n');
        paragraphDepth_ = depth_;
      }
    } else if (Is(name, kTextNs, "s")) {
      auto count = Attribute(attributes, kTextNs, "c");
      std::uint64_t spaces = 1;
      if (count) std::from_chars(count->data(), count->data() + count->size(), spaces);
      text_.AppendRepeated(' ', spaces);
    } else if (Is(name, kTextNs, "tab")) {
      text_.Append('\t');
    } else if (Is(name, kTextNs, "line-break")) {
      text_.Append('\n');
    }
  }

  void EndCell() {
    std::uint64_t repeat = columnRepeat_;
    std::int64_t first = column_;
    column_ = static_cast<std::int64_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(column_) + repeat, limits::kMaxColumn + 1));
    switch (cell_.kind) {
      case PendingCell::None:
        return;
      case PendingCell::Text:
        if (text_.empty()) return;  // an empty text is no value
        break;
      case PendingCell::Error:
        if (text_.empty()) text_.Append(errorText_.empty() ? "#VALUE!" : errorText_);
        break;
      case PendingCell::Number:
        if (gather_ && (text_.text() == "TRUE" || text_.text() == "FALSE")) cell_.kind = PendingCell::Boolean;
        break;
      case PendingCell::Boolean:
        break;
    }
    if (static_cast<std::uint64_t>(first) + repeat - 1 > limits::kMaxColumn) sheet_->ThrowBeyondSheet();
    if (cell_.kind == PendingCell::Text || cell_.kind == PendingCell::Error)
      cell_.text = sheet_->KeepText(text_.text());
    for (std::uint64_t i = 0; i < repeat; ++i) {
      cell_.column = first + static_cast<std::int64_t>(i);
      rowCells_.push_back(cell_);
    }
  }

  void EndRow() {
    std::uint64_t repeat = rowRepeat_;
    std::int64_t first = row_;
    row_ = static_cast<std::int64_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(row_) + repeat, limits::kMaxRow + 1));
    if (rowCells_.empty()) return;
    if (static_cast<std::uint64_t>(first) + repeat - 1 > limits::kMaxRow) sheet_->ThrowBeyondSheet();
    sheet_->CheckRoom(rowCells_.size() * repeat);
    for (std::uint64_t i = 0; i < repeat; ++i) {
      std::int64_t row = first + static_cast<std::int64_t>(i);
      for (const PendingCell& c : rowCells_) {
        switch (c.kind) {
          case PendingCell::Number:
            sheet_->AddNumber(row, c.column, c.number, c.isDate);
            break;
          case PendingCell::Boolean:
            sheet_->AddBoolean(row, c.column, c.number != 0);
            break;
          case PendingCell::Text:
            sheet_->AddText(row, c.column, c.text);
            break;
          case PendingCell::Error:
            sheet_->AddError(row, c.column, c.text);
            break;
          case PendingCell::None:
            break;
        }
      }
    }
  }

  std::string fileName_;
  std::optional<std::size_t> target_;
  std::unique_ptr<SheetCells> sheet_;  // the cells of the sheet being read; null while none is
  std::uint64_t keptCells_ = 0, keptTextBytes_ = 0;

  int depth_ = 0;
  int spreadsheetDepth_ = -1, tableDepth_ = -1, rowDepth_ = -1, cellDepth_ = -1, paragraphDepth_ = -1, skipDepth_ = -1;

  std::int64_t row_ = 1, column_ = 1;
  std::uint64_t rowRepeat_ = 1, columnRepeat_ = 1;
  std::vector<PendingCell> rowCells_;  // the cells of the row being read, at most one a column

  PendingCell cell_;
  bool gather_ = false;  // the paragraphs' text is wanted
  int paragraphs_ = 0;
  BoundedText text_;
  std::string errorText_;  // an error's text when its paragraphs give none
};

// A sheet kept since the workbook was opened, handed out again at each load.
class KeptWorksheet : public Worksheet {
 public:
  explicit KeptWorksheet(std::shared_ptr<const Worksheet> sheet) : sheet_(std::move(sheet)) {}
  std::int64_t LastRow() const override { return sheet_->LastRow(); }
  CellValue Cell(std::int64_t row, std::int64_t column) const override { return sheet_->Cell(row, column); }

 private:
  std::shared_ptr<const Worksheet> sheet_;
};

class OdsWorkbook : public Workbook {
 public:
  explicit OdsWorkbook(std::unique_ptr<ZipPackage> zip) : zip_(std::move(zip)) {
    const std::string& fileName = zip_->fileName();
    ManifestHandler manifest;
    ParsePart(*zip_, "META-INF/manifest.xml", manifest);
    if (manifest.contentEncrypted) throw Failure(fail::WorkbookEncrypted, EncryptedWorkbookText(fileName));

    ContentHandler content(fileName, std::nullopt);
    if (!ParsePart(*zip_, "content.xml", content)) ThrowUnreadable(fileName, "缺少 content.xml");
    if (!content.sawSpreadsheet) throw Failure(fail::WorkbookUnreadable, UnknownFormatText(fileName));
    if (content.names.empty()) ThrowUnreadable(fileName, "活頁簿中沒有工作表");
    names_ = std::move(content.names);
    kept_ = std::move(content.kept);
    openingBytes_ = zip_->BytesStreamed();
  }

  std::vector<std::string> SheetNames() const override { return names_; }

  std::unique_ptr<Worksheet> LoadSheet(std::string_view name) const override {
    std::size_t index = FindSheet(names_, name, zip_->fileName());
    if (index < kept_.size() && kept_[index]) return std::make_unique<KeptWorksheet>(kept_[index]);
    zip_->SetBytesStreamed(openingBytes_);
    ContentHandler content(zip_->fileName(), index);
    try {
      ParsePart(*zip_, "content.xml", content);
    } catch (const SheetComplete&) {
    }
    if (!content.loaded) ThrowUnreadable(zip_->fileName(), "缺少工作表「" + names_[index] + "」的內容");
    return std::move(content.loaded);
  }

 private:
  std::unique_ptr<ZipPackage> zip_;
  std::vector<std::string> names_;
  std::vector<std::shared_ptr<const Worksheet>> kept_;
  std::uint64_t openingBytes_ = 0;  // what opening streamed, counted again with each sheet read
};

}  // namespace

bool IsOpenDocumentSpreadsheet(const ZipPackage& zip) {
  if (auto mimetype = zip.ReadSmall("mimetype", 256)) return mimetype->starts_with(kSpreadsheetMimeType);
  return zip.Find("content.xml") && !zip.Find("[Content_Types].xml");
}

std::unique_ptr<Workbook> ReadOdsWorkbook(std::unique_ptr<ZipPackage> zip) {
  return std::make_unique<OdsWorkbook>(std::move(zip));
}

}  // namespace zivozo
