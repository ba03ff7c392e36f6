#pragma once
// The cells of one sheet as a workbook reader gathers them, kept compact (16
// bytes a cell, texts side by side in one buffer) and within the bounds of
// excel/WorkbookLimits.h, and the Worksheet they make.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "excel/Workbook.h"

namespace zivozo {

// Texts kept side by side in one buffer, each found by its number. Adding
// beyond the bound on text bytes throws Failure(fail::WorkbookTooLarge).
class TextPool {
 public:
  // `fileName` and `what` (such as "共用字串") name the texts in the failure;
  // `maxBytes` is the bound (kMaxTextBytes unless a reader gives less).
  TextPool(std::string fileName, std::string what, std::uint64_t maxBytes);

  std::uint32_t Add(std::string_view text);
  std::string_view Get(std::uint32_t index) const {
    std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(begin, ends_[index] - begin);
  }
  std::size_t size() const { return ends_.size(); }
  // What the texts count against the bound.
  std::uint64_t BoundBytes() const { return bytes_.size() + ends_.size() * kPlace; }
  void ShrinkToFit();

  static constexpr std::size_t kPlace = 8;  // what the bound counts for each text besides its bytes

 private:
  std::string fileName_, what_;
  std::uint64_t maxBytes_;
  std::string bytes_;
  std::vector<std::uint32_t> ends_;  // where each text ends in bytes_
};

// The index of the sheet of that name among the workbook's sheet names (the
// first of that name, letter case aside when none matches exactly). Throws
// Failure(fail::SheetNotFound) naming the workbook and the name.
std::size_t FindSheet(const std::vector<std::string>& names, std::string_view name, const std::string& fileName);

class SheetCells {
 public:
  // `shared` holds the texts that AddSharedText refers to (may be null when
  // the format has none). A reader that keeps several sheets may bound them
  // by less than the bounds on one sheet (kMaxCellsPerSheet, kMaxTextBytes).
  SheetCells(std::string fileName, std::string sheetName, std::shared_ptr<const TextPool> shared = nullptr);
  SheetCells(std::string fileName, std::string sheetName, std::uint64_t maxCells, std::uint64_t maxTextBytes);

  // Cells at (row, column), both 1-based. A place beyond the sheet's size
  // throws Failure(fail::WorkbookTooLarge), as does a cell beyond the bound of
  // cells a sheet may hold. A later cell at the same place replaces an earlier one.
  void AddNumber(std::int64_t row, std::int64_t column, double number, bool isDate);
  void AddBoolean(std::int64_t row, std::int64_t column, bool value);
  void AddSharedText(std::int64_t row, std::int64_t column, std::uint32_t index);
  // A text or an error value, by the number KeepText gave it.
  void AddText(std::int64_t row, std::int64_t column, std::uint32_t index);
  void AddError(std::int64_t row, std::int64_t column, std::uint32_t index);
  std::uint32_t KeepText(std::string_view text) { return own_.Add(text); }

  // Throws Failure(fail::WorkbookTooLarge) unless `count` more cells fit, so
  // that a reader can refuse repeated cells before it makes them.
  void CheckRoom(std::uint64_t count) const;
  [[noreturn]] void ThrowBeyondSheet() const;

  const std::string& fileName() const { return fileName_; }
  const std::string& sheetName() const { return sheetName_; }
  std::uint64_t CellCount() const { return cells_.size(); }
  std::uint64_t TextBoundBytes() const { return own_.BoundBytes(); }

  // The worksheet of the cells added, in row and column order.
  std::unique_ptr<Worksheet> Finish();

  // One stored cell: 16 bytes, so a sheet of a million cells stays small.
  struct Stored {
    enum Kind : std::uint8_t { Number, Boolean, SharedText, OwnText, Error };
    std::uint32_t row;
    std::uint16_t column;
    Kind kind;
    bool isDate;
    union {
      double number;       // Number, Boolean
      std::uint32_t text;  // SharedText: in the shared texts; OwnText, Error: in the sheet's own
    };
    std::uint64_t Key() const { return (static_cast<std::uint64_t>(row) << 16) | column; }
  };

 private:
  Stored& Add(std::int64_t row, std::int64_t column, Stored::Kind kind, bool nonEmpty);

  std::string fileName_, sheetName_;
  std::shared_ptr<const TextPool> shared_;
  TextPool own_;
  std::uint64_t maxCells_;
  std::vector<Stored> cells_;
  std::int64_t lastRow_ = 0;
  bool unordered_ = false;
};

}  // namespace zivozo
