// Any text as the rows of an OpenDocument spreadsheet: the input is split at
// '\1' into the bodies of two tables of content.xml, packed into an otherwise
// sound .ods, and read. Reading must end in cells or a Failure.
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "OdsParts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = zivozo::fuzz::ScratchFile("content.ods", ::getpid());
  auto tables = zivozo::fuzz::SplitInput(data, size, 2);
  zivozo::test::WriteZip(file, zivozo::test::HandMadeOds({{"S", tables[0]}, {"T", tables[1]}}));
  try {
    zivozo::fuzz::ReadEveryCell(*zivozo::OpenWorkbook(file), 100, 8);
  } catch (const zivozo::Failure&) {
  }
  return 0;
}
