#pragma once
// Conversion between the program's UTF-8 texts and the Traditional Chinese
// ANSI code page 950 (Big5 with the Windows extensions), in which every file
// the program reads or writes as text is held and every byte length is counted.
#include <cstddef>
#include <string>
#include <string_view>

namespace zivozo::cp950 {

// The UTF-8 text as code page 950 bytes. A character that code page 950
// cannot hold is never replaced silently: throws Failure(fail::NotEncodable)
// whose description names the character.
std::string Encode(std::string_view utf8);

// As Encode, but reports an unencodable character by returning false and
// putting that character (UTF-8) into *badChar, if given.
bool TryEncode(std::string_view utf8, std::string& out, std::string* badChar = nullptr);

// The code page 950 bytes as UTF-8. A byte sequence that is not a character
// (such as a lone lead byte left by a cut) becomes the converter's substitute.
std::string Decode(std::string_view bytes);

// Whether the lead byte and the trail byte make a character of code page 950.
bool IsCharacter(unsigned char lead, unsigned char trail);

// The 0-based offset of the first byte of `bytes` that does not begin a
// character of code page 950 (a lone lead byte, a lead byte with a trail byte
// the code page does not map), or npos when every character is valid.
std::size_t FirstInvalidByte(std::string_view bytes);

// A control character: a byte below 0x20, or 0x7F. Such bytes are never part
// of a double-byte character, in code page 950 as in UTF-8.
constexpr bool IsControlByte(unsigned char b) { return b < 0x20 || b == 0x7F; }

// Whether the text (UTF-8 or code page 950) holds a control character.
bool HasControlCharacter(std::string_view text);

// Number of bytes the text takes in code page 950: 2 for a Chinese character,
// 1 for an ASCII one. A character that cannot be encoded counts 1, as the
// single substitute byte a lenient conversion would give it.
std::size_t ByteLength(std::string_view utf8);

}  // namespace zivozo::cp950
