// Any text as the XML inside a workbook: the input is split at '\1' into a
// worksheet body, one shared string and a style sheet body, packed into an
// otherwise sound .xlsx, and read. Reading must end in cells or a Failure.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "XlsxParts.h"
#include "common/Failure.h"
#include "excel/Workbook.h"
#include "excel/XlsxWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = "/dev/shm/zivozo-fuzz-" + std::to_string(::getpid()) + ".xlsx";
  std::string parts[3];
  std::size_t part = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 1 && part < 2) {
      ++part;
    } else {
      parts[part].push_back(static_cast<char>(data[i]));
    }
  }
  zivozo::test::WriteZip(file, zivozo::test::HandMadeXlsx({{"S", parts[0]}}, {parts[1]}, parts[2]));
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    auto book = zivozo::ReadXlsxWorkbook(bytes, "fuzz.xlsx");
    auto sheet = book->LoadSheet("S");
    const std::int64_t last = std::min<std::int64_t>(sheet->LastRow(), 100);
    for (std::int64_t row = 1; row <= last; ++row) {
      for (std::int64_t column = 1; column <= 8; ++column) {
        try {
          zivozo::CellText(sheet->Cell(row, column), row, column);
        } catch (const zivozo::Failure&) {
        }
      }
    }
  } catch (const zivozo::Failure&) {
  }
  return 0;
}
