/*
 * Gathers one sheet's cells as a reader adds them: each add checks the place and the cell bound,
 * then appends a 16-byte Stored record, and texts go into a TextPool that counts each text's bytes
 * plus kPlace toward its bound. Finish sorts and removes duplicates only when cells arrived out of
 * key order, trims spare capacity, and moves everything into a StoredWorksheet. That worksheet
 * answers Cell by a binary search on the row and column key. FindSheet picks a sheet index by
 * name, trying an exact match before a letter-case-blind one.
 */
#include "excel/SheetCells.h"

#include <algorithm>
#include <cctype>

#include "common/Failure.h"
#include "excel/WorkbookLimits.h"
#include "excel/ZipPackage.h"

namespace zivozo {
namespace limits = workbook_limits;
namespace {

// Grows a buffer by doubling, but never beyond what the bound lets it hold,
// so that the last growth does not double the memory of a refused file.
template <typename Buffer>
void GrowWithin(Buffer& buffer, std::size_t needed, std::size_t most) {
  if (needed <= buffer.capacity()) return;
  // For example, with capacity 1000, needed 1001 and most 1500: max(1001, 2000, 256) is 2000,
  // capped at max(1001, 1500), so 1500 is reserved.
  buffer.reserve(std::min(std::max({needed, buffer.capacity() * 2, std::size_t{256}}), std::max(needed, most)));
}

class StoredWorksheet : public Worksheet {
 public:
  StoredWorksheet(std::shared_ptr<const TextPool> shared, TextPool own, std::vector<SheetCells::Stored> cells,
                  std::int64_t lastRow)
      : shared_(std::move(shared)), own_(std::move(own)), cells_(std::move(cells)), lastRow_(lastRow) {}

  std::int64_t LastRow() const override { return lastRow_; }

  CellValue Cell(std::int64_t row, std::int64_t column) const override {
    using Stored = SheetCells::Stored;
    CellValue value;
    // A place outside the sheet's bounds is answered with an empty value and never searched for.
    if (row < 1 || row > limits::kMaxRow || column < 1 || column > limits::kMaxColumn) return value;
    // The key is built the same way as Stored::Key, so it compares in the order Finish sorted
    // cells_ into; row 2, column 3 gives 0x20003.
    std::uint64_t key = (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(column);
    // lower_bound relies on cells_ being sorted by Key, which Finish ensures before this worksheet
    // is made.
    auto it = std::lower_bound(cells_.begin(), cells_.end(), key,
                               [](const Stored& c, std::uint64_t k) { return c.Key() < k; });
    if (it == cells_.end() || it->Key() != key) return value;
    switch (it->kind) {
      case Stored::Number:
        value.kind = CellValue::Kind::Number;
        value.number = it->number;
        value.isDate = it->isDate;
        break;
      case Stored::Boolean:
        value.kind = CellValue::Kind::Boolean;
        value.number = it->number;
        break;
      case Stored::SharedText:
        value.kind = CellValue::Kind::Text;
        value.text = shared_->Get(it->text);
        break;
      case Stored::OwnText:
        value.kind = CellValue::Kind::Text;
        value.text = own_.Get(it->text);
        break;
      // Error texts come from KeepText, so they live in the sheet's own pool, like OwnText.
      case Stored::Error:
        value.kind = CellValue::Kind::Error;
        value.text = own_.Get(it->text);
        break;
    }
    return value;
  }

 private:
  std::shared_ptr<const TextPool> shared_;
  TextPool own_;
  std::vector<SheetCells::Stored> cells_;
  std::int64_t lastRow_;
};

}  // namespace

std::size_t FindSheet(const std::vector<std::string>& names, std::string_view name, const std::string& fileName) {
  // An exact match wins even when an earlier name matches letter case aside.
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) {
    auto sameIgnoringCase = [&](const std::string& candidate) {
      return candidate.size() == name.size() &&
             std::equal(candidate.begin(), candidate.end(), name.begin(), [](char x, char y) {
               // The cast to unsigned char keeps tolower defined for bytes of multi-byte UTF-8
               // text, whose char value may be negative.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
             });
    };
    it = std::find_if(names.begin(), names.end(), sameIgnoringCase);
  }
  if (it == names.end())
    throw Failure(fail::SheetNotFound, "活頁簿「" + fileName + "」中沒有名為「" + std::string(name) + "」的工作表");
  return static_cast<std::size_t>(it - names.begin());
}

// ---- texts ------------------------------------------------------------------------

TextPool::TextPool(std::string fileName, std::string what, std::uint64_t maxBytes)
    : fileName_(std::move(fileName)), what_(std::move(what)), maxBytes_(maxBytes) {}

std::uint32_t TextPool::Add(std::string_view text) {
  // The bound counts kPlace bytes per text besides its bytes: with a bound of 100 and BoundBytes
  // 90, a 3-byte text needs 90 + 3 + 8 = 101 and throws.
  if (BoundBytes() + text.size() + kPlace > maxBytes_)
    ThrowTooLarge(fileName_, what_ + "的文字合計大於 " + std::to_string(limits::kMaxTextBytes >> 20) + " MiB");
  GrowWithin(bytes_, bytes_.size() + text.size(), maxBytes_);
  // maxBytes_ / kPlace is the most texts the bound could ever admit, so it caps the growth of
  // ends_.
  GrowWithin(ends_, ends_.size() + 1, maxBytes_ / kPlace);
  bytes_ += text;
  // ends_ holds each text's end offset; Get takes the previous end as the start, so the returned
  // index is the text's position in ends_.
  ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  return static_cast<std::uint32_t>(ends_.size() - 1);
}

void TextPool::ShrinkToFit() {
  bytes_.shrink_to_fit();
  ends_.shrink_to_fit();
}

// ---- cells ------------------------------------------------------------------------

SheetCells::SheetCells(std::string fileName, std::string sheetName, std::shared_ptr<const TextPool> shared)
    : fileName_(std::move(fileName)),
      sheetName_(std::move(sheetName)),
      shared_(std::move(shared)),
      own_(fileName_, "工作表「" + sheetName_ + "」", limits::kMaxTextBytes),
      maxCells_(limits::kMaxCellsPerSheet) {}

SheetCells::SheetCells(std::string fileName, std::string sheetName, std::uint64_t maxCells, std::uint64_t maxTextBytes)
    : fileName_(std::move(fileName)),
      sheetName_(std::move(sheetName)),
      own_(fileName_, "工作表「" + sheetName_ + "」", maxTextBytes),
      maxCells_(maxCells) {}

void SheetCells::ThrowBeyondSheet() const {
  ThrowTooLarge(fileName_, "工作表「" + sheetName_ + "」有儲存格超出 " + std::to_string(limits::kMaxRow) + " 列 × " +
                               std::to_string(limits::kMaxColumn) + " 欄的範圍");
}

void SheetCells::CheckRoom(std::uint64_t count) const {
  // Testing count alone first keeps cells_.size() + count from wrapping around for a huge repeated
  // row.
  if (count > maxCells_ || cells_.size() + count > maxCells_)
    ThrowTooLarge(fileName_, "工作表「" + sheetName_ + "」有值的儲存格多於 " +
                                 std::to_string(limits::kMaxCellsPerSheet) + " 個");
}

SheetCells::Stored& SheetCells::Add(std::int64_t row, std::int64_t column, Stored::Kind kind, bool nonEmpty) {
  if (row < 1 || row > limits::kMaxRow || column < 1 || column > limits::kMaxColumn) ThrowBeyondSheet();
  CheckRoom(1);
  GrowWithin(cells_, cells_.size() + 1, maxCells_);
  Stored cell{};
  cell.row = static_cast<std::uint32_t>(row);
  cell.column = static_cast<std::uint16_t>(column);
  cell.kind = kind;
  // An equal key also sets the flag, so Finish merges a place written twice.
  if (!cells_.empty() && cells_.back().Key() >= cell.Key()) unordered_ = true;
  cells_.push_back(cell);
  // An empty text is stored but does not extend LastRow.
  if (nonEmpty) lastRow_ = std::max(lastRow_, row);
  return cells_.back();
}

void SheetCells::AddNumber(std::int64_t row, std::int64_t column, double number, bool isDate) {
  Stored& cell = Add(row, column, Stored::Number, true);
  cell.number = number;
  cell.isDate = isDate;
}

void SheetCells::AddBoolean(std::int64_t row, std::int64_t column, bool value) {
  Add(row, column, Stored::Boolean, true).number = value ? 1 : 0;
}

void SheetCells::AddSharedText(std::int64_t row, std::int64_t column, std::uint32_t index) {
  Add(row, column, Stored::SharedText, !shared_->Get(index).empty()).text = index;
}

void SheetCells::AddText(std::int64_t row, std::int64_t column, std::uint32_t index) {
  Add(row, column, Stored::OwnText, !own_.Get(index).empty()).text = index;
}

void SheetCells::AddError(std::int64_t row, std::int64_t column, std::uint32_t index) {
  Add(row, column, Stored::Error, true).text = index;
}

std::unique_ptr<Worksheet> SheetCells::Finish() {
  // stable_sort keeps cells of equal key in the order added, so the overwrite below leaves the
  // later one: keys 5a, 3b, 5c sort to 3b, 5a, 5c and end as 3b, 5c.
  if (unordered_) {
    // Row and column order; of two cells at one place the later one stays.
    std::stable_sort(cells_.begin(), cells_.end(), [](const Stored& a, const Stored& b) { return a.Key() < b.Key(); });
    auto out = cells_.begin();
    for (auto in = cells_.begin(); in != cells_.end(); ++in) {
      if (out != cells_.begin() && std::prev(out)->Key() == in->Key()) {
        *std::prev(out) = *in;
      } else {
        *out++ = *in;
      }
    }
    cells_.erase(out, cells_.end());
  }
  // Capacity is shrunk only when more than a quarter is unused: 800 cells in 1024 places leaves
  // 224, more than 200, so it shrinks.
  if (cells_.capacity() - cells_.size() > cells_.size() / 4) cells_.shrink_to_fit();
  own_.ShrinkToFit();
  // own_ and cells_ are moved out here, so Finish is called once per SheetCells.
  return std::make_unique<StoredWorksheet>(shared_, std::move(own_), std::move(cells_), lastRow_);
}

}  // namespace zivozo
