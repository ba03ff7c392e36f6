#include "text/TextEncoding.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>

#include "common/Cp950.h"

namespace zivozo {
namespace {

using namespace std::string_view_literals;

// A byte that begins a double-byte character of code page 950.
bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

std::string Hex(unsigned char b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

std::string ByteNumber(std::size_t offset) { return "第 " + std::to_string(offset + 1) + " 位元組"; }

// UTF-8 throughout, holding at least one character beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int64_t>(bytes.size());
  bool beyondAscii = false;
  for (std::int64_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
    beyondAscii = beyondAscii || c >= 0x80;
  }
  return beyondAscii;
}

// UTF-16 text without a byte-order mark: its ASCII characters put a NUL byte
// at every other place. A few NUL bytes in a Big5 file are broken lines, not
// another encoding, so most of the sample must be NULs on one side.
std::optional<std::string> Utf16WithoutMark(std::string_view bytes) {
  const std::string_view sample = bytes.substr(0, 4096);
  std::size_t even = 0, odd = 0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    if (sample[i] == '\0') ++(i % 2 == 0 ? even : odd);
  }
  const std::size_t pairs = sample.size() / 2;
  if (pairs < 2) return std::nullopt;
  if (odd * 4 >= pairs * 3 && even * 10 <= odd) return "UTF-16LE（無位元組順序標記）";
  if (even * 4 >= pairs * 3 && odd * 10 <= even) return "UTF-16BE（無位元組順序標記）";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ForeignEncoding(std::string_view bytes) {
  auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (startsWith("\xEF\xBB\xBF"sv)) return "UTF-8（含位元組順序標記）";
  if (startsWith("\xFF\xFE\0\0"sv)) return "UTF-32LE（含位元組順序標記）";
  if (startsWith("\0\0\xFE\xFF"sv)) return "UTF-32BE（含位元組順序標記）";
  if (startsWith("\xFF\xFE"sv)) return "UTF-16LE（含位元組順序標記）";
  if (startsWith("\xFE\xFF"sv)) return "UTF-16BE（含位元組順序標記）";
  if (auto utf16 = Utf16WithoutMark(bytes)) return utf16;
  // Big5 text is seldom UTF-8 as well: its common lead bytes 0xA4-0xC6 cannot
  // begin a UTF-8 character. So a file that is UTF-8 throughout and breaks
  // code page 950 somewhere is UTF-8; one valid both ways stays Big5.
  if (IsUtf8BeyondAscii(bytes) && cp950::FirstInvalidByte(bytes) != std::string_view::npos) return "UTF-8";
  return std::nullopt;
}

std::optional<FieldFault> FieldByteFault(std::string_view line, std::size_t from, std::size_t to) {
  if (to > line.size()) to = line.size();
  if (from >= to) return std::nullopt;
  // Characters are found from the start of the line: a lead byte takes the
  // byte after it along, whatever that byte is.
  std::size_t i = 0;
  while (i < from) i += IsLeadByte(static_cast<unsigned char>(line[i])) ? 2 : 1;
  // A cut is told only when the field's own bytes are sound: a broken byte
  // after it says more.
  std::optional<FieldFault> cut;
  if (i > from) cut = FieldFault{"欄位起點切在雙位元組字元的中間（" + ByteNumber(from) + "）", true};
  while (i < to) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (cp950::IsControlByte(b)) return FieldFault{ByteNumber(i) + "是控制字元 " + Hex(b)};
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (!IsLeadByte(b)) return FieldFault{ByteNumber(i) + " " + Hex(b) + " 不是 Big5 字碼"};
    if (i + 1 >= line.size()) return FieldFault{ByteNumber(i) + " " + Hex(b) + " 是行尾單獨的前導位元組，不成字"};
    if (i + 1 >= to) return cut ? cut : FieldFault{"欄位終點切在雙位元組字元的中間（" + ByteNumber(i) + "）", true};
    const auto trail = static_cast<unsigned char>(line[i + 1]);
    if (!cp950::IsCharacter(b, trail)) {
      return FieldFault{ByteNumber(i) + "起的 " + Hex(b) + " " + Hex(trail) + " 不是 Big5 字碼"};
    }
    i += 2;
  }
  return cut;
}

std::string ShownText(std::string_view bytes) {
  // Runs of sound characters are decoded together; each byte between them
  // that is no character, or a control character, shows as U+FFFD. (The
  // converter itself would show 0x80 and 0xFF as characters of its own.)
  std::string shown;
  std::size_t runStart = 0, i = 0;
  auto endRun = [&] { shown += cp950::Decode(bytes.substr(runStart, i - runStart)); };
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    if (b < 0x80) {
      length = cp950::IsControlByte(b) ? 0 : 1;
    } else if (IsLeadByte(b) && i + 1 < bytes.size() &&
               cp950::IsCharacter(b, static_cast<unsigned char>(bytes[i + 1]))) {
      length = 2;
    }
    if (length > 0) {
      i += length;
      continue;
    }
    endRun();
    shown += "\xEF\xBF\xBD";
    runStart = ++i;
  }
  endRun();
  return shown;
}

}  // namespace zivozo
