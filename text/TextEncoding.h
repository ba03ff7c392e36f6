#pragma once
// Whether a text file and the fields cut from its lines are code page 950
// (Big5) text, the only text the import takes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zivozo {

// The encoding of a file that is plainly no code page 950 text, told by its
// whole content: a UTF-8 or UTF-16 (or UTF-32) byte-order mark, UTF-16
// without one (a NUL byte beside most ASCII characters), or UTF-8 without one
// (UTF-8 throughout, with characters beyond ASCII, and not code page 950
// throughout; a file valid both ways is taken for Big5). "UTF-8（含位元組順序
// 標記）", "UTF-16LE", ...; nothing for a file that may be Big5, whose broken
// lines the import then rejects one by one.
std::optional<std::string> ForeignEncoding(std::string_view bytes);

// What is wrong with the bytes of one field.
struct FieldFault {
  std::string what;            // "第 5 位元組起的 0x81 0x30 不是 Big5 字碼"
  bool cutsCharacter = false;  // only a field edge falls inside a double-byte character
};

// Why bytes [from, to) of `line` (code page 950, without its line end) are no
// field of text: a control character (a byte below 0x20, or 0x7F), a field
// edge that cuts a double-byte character, a lone lead byte at the end of the
// line, or a byte or pair that is no character of code page 950. The bytes are
// numbered from 1 within the line, as the extraction positions count them.
// Nothing when the field is sound.
std::optional<FieldFault> FieldByteFault(std::string_view line, std::size_t from, std::size_t to);

// The code page 950 `bytes` as UTF-8 for showing: a byte that is no
// character, and any control character, becomes U+FFFD.
std::string ShownText(std::string_view bytes);

}  // namespace zivozo
