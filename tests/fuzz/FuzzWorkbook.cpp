// Any bytes as a workbook: reading must end in a workbook or a Failure, never
// in a crash, a hang or a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Failure.h"
#include "excel/Workbook.h"
#include "excel/XlsxWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto book = zivozo::ReadXlsxWorkbook(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xlsx");
    for (const std::string& name : book->SheetNames()) {
      auto sheet = book->LoadSheet(name);
      const std::int64_t last = std::min<std::int64_t>(sheet->LastRow(), 200);
      for (std::int64_t row = 1; row <= last; ++row) {
        for (std::int64_t column = 1; column <= 10; ++column) {
          try {
            zivozo::CellText(sheet->Cell(row, column), row, column);
          } catch (const zivozo::Failure&) {
          }
        }
      }
    }
  } catch (const zivozo::Failure&) {
  }
  return 0;
}
