// Any bytes as an .xls workbook, in two ways chosen by the first byte: odd,
// the rest is the whole file (the compound-file container: header, allocation
// tables, directory, mini stream); even, the rest is the workbook stream of
// BIFF records, packed into a sound compound file. Reading must end in cells
// or a Failure, never in a crash, a hang or a read out of bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzSupport.h"
#include "XlsParts.h"
#include "excel/XlsWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = zivozo::fuzz::ScratchFile("book.xls", ::getpid());
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string bytes = (data[0] & 1) != 0 ? rest : zivozo::test::xls::CompoundFile({{"Workbook", rest}});
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  try {
    zivozo::fuzz::ReadEveryCell(*zivozo::ReadXlsWorkbook(file, "fuzz.xls"));
  } catch (const zivozo::Failure&) {
  }
  return 0;
}
