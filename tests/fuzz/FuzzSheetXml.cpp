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

#include "FuzzSupport.h"
#include "XlsxParts.h"
#include "excel/XlsxWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = zivozo::fuzz::ScratchFile("sheet.xlsx", ::getpid());
  auto parts = zivozo::fuzz::SplitInput(data, size, 3);
  zivozo::test::WriteZip(file, zivozo::test::HandMadeXlsx({{"S", parts[0]}}, {parts[1]}, parts[2]));
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    zivozo::fuzz::ReadEveryCell(*zivozo::ReadXlsxWorkbook(bytes, "fuzz.xlsx"), 100, 8);
  } catch (const zivozo::Failure&) {
  }
  return 0;
}
