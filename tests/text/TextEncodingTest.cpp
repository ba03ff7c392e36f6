// Which files are plainly in another encoding, and which field bytes are no
// Big5 text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TestSupport.h"
#include "text/TextEncoding.h"

namespace zivozo {
namespace {

using namespace std::string_literals;

// A valid Big5 line with a two-byte remark, made by converting the UTF-8 literal with test::Big5;
// the cases below join copies of it.
const std::string kBig5Line = test::Big5("0001234 1151231 12345678901234 000000001500 50 0040018 第一筆\r\n");

// ForeignEncoding gives nothing for Big5 or plain ASCII, even when single lines hold broken bytes
// or a NUL; otherwise it gives the encoding name shown to the user, saying whether a byte order
// mark was present.
TEST(ForeignEncoding, NamesTheEncodingOfFilesThatAreNoBig5) {
  const struct {
    const char* what;
    std::string bytes;
    std::optional<std::string> encoding;
  } cases[] = {
      {"Big5", kBig5Line + kBig5Line, std::nullopt},
      {"ASCII", "0001234 1151231\r\n", std::nullopt},
      // Broken bytes in a Big5 file are rejected line by line, not as a whole.
      {"Big5 with a broken line", kBig5Line + "0001235\x81\x30 1151231\r\n" + kBig5Line, std::nullopt},
      {"NUL in one line", kBig5Line + "0001235\0 1151231\r\n"s, std::nullopt},
      // 0xC9 0xA1 is a Big5 character and also UTF-8 (U+0261): it stays Big5.
      {"Big5 that is also UTF-8", "0001234 \xC9\xA1\r\n", std::nullopt},
      {"UTF-8 with mark",
       "\xEF\xBB\xBF"
       "0001234 1151231\r\n",
       "UTF-8（含位元組順序標記）"},
      {"UTF-8", "0001234 1151231 第一筆\r\n", "UTF-8"},
      {"UTF-16LE with mark",
       "\xFF\xFE"
       "0\0"
       "1\0"s,
       "UTF-16LE（含位元組順序標記）"},
      {"UTF-16BE with mark",
       "\xFE\xFF\0"
       "0\0"
       "1"s,
       "UTF-16BE（含位元組順序標記）"},
      {"UTF-32LE with mark",
       "\xFF\xFE\0\0"
       "0\0\0\0"s,
       "UTF-32LE（含位元組順序標記）"},
      {"UTF-16LE",
       "0\0"
       "0\0"
       "1\0"
       "2\0"
       " \0"
       "\x2C\x7B"
       "\r\0"
       "\n\0"s,
       "UTF-16LE（無位元組順序標記）"},
      {"UTF-16BE",
       "\0"
       "0\0"
       "0\0"
       "1\0"
       "2\0"
       " "
       "\x7B\x2C"
       "\0\r\0\n"s,
       "UTF-16BE（無位元組順序標記）"},
  };
  // The label is printed on failure so the failing case can be found.
  for (const auto& c : cases) EXPECT_EQ(ForeignEncoding(c.bytes), c.encoding) << c.what;
}

// FieldByteFault looks only at bytes [from, to) of the line and reports the first fault there with
// 1-based byte positions; for "12\x80" over 0..3, offset 2 is reported as byte 3.
TEST(FieldByteFault, NamesTheFirstBrokenByteOfTheField) {
  const std::string chinese = test::Big5("第一筆");  // B2 C4 A4 40 B5 A7
  const struct {
    std::string line;
    std::size_t from, to;
    std::optional<std::string> fault;
    bool cutsCharacter = false;
  } cases[] = {
      {"AB" + chinese + "CD", 0, 10, std::nullopt},
      {chinese + "123", 6, 9, std::nullopt},
      {chinese + "\0\t"s, 0, 6, std::nullopt},  // bytes outside the field do not count
      {"12\x81\x30"
       "56",
       0, 6, "第 3 位元組起的 0x81 0x30 不是 Big5 字碼"},
      {"12\xFF\xFF", 0, 4, "第 3 位元組 0xFF 不是 Big5 字碼"},
      {"12\x80", 0, 3, "第 3 位元組 0x80 不是 Big5 字碼"},
      {"12\xA4", 0, 3, "第 3 位元組 0xA4 是行尾單獨的前導位元組，不成字"},
      {chinese, 0, 3, "欄位終點切在雙位元組字元的中間（第 3 位元組）", true},
      {chinese, 1, 6, "欄位起點切在雙位元組字元的中間（第 2 位元組）", true},
      {chinese, 1, 5, "欄位起點切在雙位元組字元的中間（第 2 位元組）", true},    // and its end
      {chinese + "\x81\x30", 1, 8, "第 7 位元組起的 0x81 0x30 不是 Big5 字碼"},  // a broken byte says more
      {"12\0"
       "4"s,
       0, 4, "第 3 位元組是控制字元 0x00"},
      {"\t1234", 0, 5, "第 1 位元組是控制字元 0x09"},
      {"12\x1A", 0, 3, "第 3 位元組是控制字元 0x1A"},
      {"12\x7F", 0, 3, "第 3 位元組是控制字元 0x7F"},
      {"\xA4\x0C", 0, 2, "第 1 位元組起的 0xA4 0x0C 不是 Big5 字碼"},
  };
  for (const auto& c : cases) {
    const auto fault = FieldByteFault(c.line, c.from, c.to);
    // Only the message text is compared, and a missing fault must stay missing.
    EXPECT_EQ(fault ? std::optional(fault->what) : std::nullopt, c.fault) << c.line;
    // cutsCharacter defaults to false, so only the three cases where a field edge is reported as
    // cutting a character expect it; with a cut start and a broken byte both present, the broken
    // byte is reported and the flag stays false.
    EXPECT_EQ(fault && fault->cutsCharacter, c.cutsCharacter) << c.line;
  }
}

// Each control byte, each unreadable byte and a trailing lone lead byte becomes one U+FFFD; in
// \x81\x30 only the first byte is replaced and the second shows as 0.
TEST(ShownText, BrokenBytesAndControlCharactersShowAsReplacementCharacters) {
  EXPECT_EQ(ShownText(test::Big5("第一") + "\0"s + "\x81\x30" + test::Big5("筆") + "\xFF\x80\xA4"),
            "第一\uFFFD\uFFFD0筆\uFFFD\uFFFD\uFFFD");
}

}  // namespace
}  // namespace zivozo
