// Any bytes as a line of a text file, cut by fixed positions and worked into
// an item, and through the shared routines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Cp950.h"
#include "common/Failure.h"
#include "common/TeamProc.h"
#include "text/TextLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const zivozo::TextFieldPositions positions{"1",  "8",  "15", "8",  "15", "29", "29",
                                             "41", "41", "43", "43", "50", "51", "71"};
  try {
    zivozo::TextLineCutter cutter(positions);
    zivozo::CollectionItem item = cutter.Cut(line);
    zivozo::ClassifyTextItem(item);
  } catch (const zivozo::Failure&) {
  }
  const std::string text = zivozo::cp950::Decode(line);
  try {
    zivozo::NormalizeDate(text);
  } catch (const zivozo::Failure&) {
  }
  zivozo::VerifyCollectorAccount(text);
  zivozo::LenMbcs(text);
  try {
    zivozo::ReplaceAll(text, "-", "");
  } catch (const zivozo::Failure&) {
  }
  return 0;
}
