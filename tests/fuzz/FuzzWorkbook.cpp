// Any bytes as a zip workbook (.xlsx or .ods, told apart by what the package
// holds): reading must end in a workbook or a Failure, never in a crash, a
// hang or a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "excel/ZipPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto zip =
        std::make_unique<zivozo::ZipPackage>(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xlsx");
    zivozo::fuzz::ReadEveryCell(*zivozo::ReadZipWorkbook(std::move(zip)));
  } catch (const zivozo::Failure&) {
  }
  return 0;
}
