// Any bytes as a line of a text file, cut by fixed positions and worked into
// an item, and through the shared routines; and as a whole file whose
// encoding is told.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Cp950.h"
#include "common/Failure.h"
#include "common/TeamProc.h"
#include "text/TextEncoding.h"
#include "text/TextLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const zivozo::TextFieldPositions positions{"1",  "8",  "15", "8",  "15", "29", "29",
                                             "41", "41", "43", "43", "50", "51", "71"};
  try {
    zivozo::TextLineCutter cutter(positions);
    const zivozo::ClassedItem classed = zivozo::ClassifyTextLine(cutter, line);
    // A stored item is Big5 text throughout: no control character, nothing
    // the decoder could not read.
    if (classed.verdict.kind == zivozo::ItemClass::Valid) {
      const zivozo::CollectionItem& item = classed.item;
      for (const std::string* field : {&item.a1, &item.a2, &item.a3, &item.a4, &item.a5, &item.a6, &item.a18}) {
        if (zivozo::cp950::HasControlCharacter(*field) || field->find("\xEF\xBF\xBD") != std::string::npos) {
          __builtin_trap();
        }
      }
    }
  } catch (const zivozo::Failure&) {
  }
  zivozo::ForeignEncoding(line);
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
