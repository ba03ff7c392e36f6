#pragma once
// One worksheet row as the Excel import takes it: its cells read through the
// column mapping, worked into an item, and classed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "excel/ExcelColumns.h"
#include "store/CollectionStore.h"
#include "text/TextLine.h"

namespace zivozo {

class Worksheet;

// "第 12 列", how failures and notes name a worksheet row.
std::string WorksheetRowName(std::int64_t row);

// Reads the item of a worksheet row through the column texts of the mapping
// (as read from the mapping file). Keeps references to both.
class WorksheetRowReader {
 public:
  WorksheetRowReader(const Worksheet& sheet, const ExcelFieldColumns& texts);

  // The row's item, a7 left empty for the caller:
  //   a1  note number    the cell's text without "-", its last 7 characters
  //   a2  due date       the cell's text normalised to YYYMMDD
  //   a3  payer account  the cell's text without "-", zero-filled to 14
  //   a4  amount         the cell's text without ","; when it has no inner
  //                      blank and begins with a number above 0, its whole
  //                      part zero-filled to 12 (a text that is no number as
  //                      a whole, such as 12abc, fails)
  //   a5  角分           the cell's value zero-filled to 2; "00" when unmapped
  //   a6  bank code      the cell's value zero-filled to 7
  //   a18 remark         the cell's text as it is; empty when unmapped
  // Throws Failure naming the row and the cell: a column text that names no
  // column, a cell holding an error value, a date or amount that is none.
  CollectionItem Item(std::int64_t row) const;

 private:
  std::string CellName(std::int64_t row, std::size_t field) const;
  std::int64_t Column(std::int64_t row, std::size_t field) const;
  std::string Text(std::int64_t row, std::size_t field) const;
  template <typename Work>
  std::string Worked(std::int64_t row, std::size_t field, Work work) const;
  std::string ValueFormatted(std::int64_t row, std::size_t field, int digits, const char* whenEmpty) const;

  const Worksheet& sheet_;
  const ExcelFieldColumns& texts_;
  std::array<std::optional<std::int64_t>, 7> numbers_;
};

// The row as the import takes it: its item (a7 left empty) and what the import
// does with it, by the worksheet's rules (a note number holding a blank is the
// heading when it contains "票據"). Throws what Item throws.
ClassedItem ClassifyWorksheetRow(const WorksheetRowReader& reader, std::int64_t row);

}  // namespace zivozo
