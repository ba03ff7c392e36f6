#pragma once
// An in-memory workbook for the import's tests and benchmark: sheets of cells
// set one by one, read through the same interface as a workbook file.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Failure.h"
#include "excel/Workbook.h"

namespace zivozo::test {

inline CellValue Cell(CellValue::Kind kind, double number, std::string text, bool isDate = false) {
  CellValue cell;
  cell.kind = kind;
  cell.number = number;
  cell.text = std::move(text);
  cell.isDate = isDate;
  return cell;
}
inline CellValue Num(double number) { return Cell(CellValue::Kind::Number, number, {}); }
inline CellValue Txt(std::string text) { return Cell(CellValue::Kind::Text, 0, std::move(text)); }
// A date by its serial day number, as spreadsheets count days.
inline CellValue Date(double serial) { return Cell(CellValue::Kind::Number, serial, {}, true); }
inline CellValue Err(std::string text) { return Cell(CellValue::Kind::Error, 0, std::move(text)); }

class FakeWorksheet : public Worksheet {
 public:
  std::map<std::pair<std::int64_t, std::int64_t>, CellValue> cells;

  void Set(std::int64_t row, std::int64_t column, CellValue value) { cells[{row, column}] = std::move(value); }

  // Sets the cells of one row from column 1 on; an Empty value leaves its cell out.
  void SetRow(std::int64_t row, const std::vector<CellValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i].kind != CellValue::Kind::Empty) Set(row, static_cast<std::int64_t>(i) + 1, values[i]);
    }
  }

  // The cells are ordered by row first: the last one holds the last row.
  std::int64_t LastRow() const override { return cells.empty() ? 0 : cells.rbegin()->first.first; }
  CellValue Cell(std::int64_t row, std::int64_t column) const override {
    auto it = cells.find({row, column});
    return it == cells.end() ? CellValue{} : it->second;
  }
};

// A loaded sheet that reads the workbook's own cells, uncopied.
class FakeSheetView : public Worksheet {
 public:
  explicit FakeSheetView(const FakeWorksheet& sheet) : sheet_(sheet) {}
  std::int64_t LastRow() const override { return sheet_.LastRow(); }
  CellValue Cell(std::int64_t row, std::int64_t column) const override { return sheet_.Cell(row, column); }

 private:
  const FakeWorksheet& sheet_;
};

class FakeWorkbook : public Workbook {
 public:
  std::map<std::string, FakeWorksheet> sheets;

  std::vector<std::string> SheetNames() const override {
    std::vector<std::string> names;
    for (const auto& [name, sheet] : sheets) names.push_back(name);
    return names;
  }
  std::unique_ptr<Worksheet> LoadSheet(std::string_view name) const override {
    auto it = sheets.find(std::string(name));
    if (it == sheets.end()) throw Failure(9, "找不到工作表「" + std::string(name) + "」");
    return std::make_unique<FakeSheetView>(it->second);
  }
};

}  // namespace zivozo::test
