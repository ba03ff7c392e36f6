#include "common/Cp950.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <bitset>
#include <memory>
#include <vector>

#include "common/Failure.h"

namespace zivozo::cp950 {
namespace {

// ICU's "cp950" alias opens IBM's table, which lacks the euro sign and the
// ETEN extensions (碁, 恒, ...); the Windows table is this one.
constexpr const char* kConverterName = "windows-950-2000";

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenConverter() {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr conv(ucnv_open(kConverterName, &status));
  if (U_FAILURE(status) || !conv) {
    throw Failure(fail::NotEncodable, std::string("無法開啟字碼轉換器 ") + kConverterName + ": " + u_errorName(status));
  }
  return conv;
}

// A converter that stops, instead of substituting, at a character it cannot
// convert: from Unicode (encoding) or to Unicode (decoding).
enum class StopOn { Encoding, Decoding };
ConverterPtr OpenStopping(StopOn direction) {
  ConverterPtr c = OpenConverter();
  UErrorCode status = U_ZERO_ERROR;
  if (direction == StopOn::Encoding) {
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  } else {
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  }
  return c;
}

// One converter per thread for encoding (stops on unmappable characters) and
// one for decoding (substitutes), opened once: opening costs far more than a
// short conversion.
UConverter* Encoder() {
  thread_local ConverterPtr conv = OpenStopping(StopOn::Encoding);
  return conv.get();
}

UConverter* Decoder() {
  thread_local ConverterPtr conv = OpenConverter();
  return conv.get();
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out(utf8.size(), u'\0');
  int32_t len = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &len, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<size_t>(len) : 0);
  return out;
}

std::string Utf16ToUtf8(const UChar* s, int32_t n) {
  std::string out(static_cast<size_t>(n) * 3, '\0');
  int32_t len = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len, s, n, 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<size_t>(len) : 0);
  return out;
}

}  // namespace

bool TryEncode(std::string_view utf8, std::string& out, std::string* badChar) {
  if (IsAscii(utf8)) {
    out.assign(utf8);
    return true;
  }
  UConverter* conv = Encoder();
  ucnv_resetFromUnicode(conv);
  std::u16string u16 = ToUtf16(utf8);
  out.resize(u16.size() * 2 + 8);
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                              reinterpret_cast<const UChar*>(u16.data()), static_cast<int32_t>(u16.size()), &status);
  if (U_FAILURE(status)) {
    if (badChar) {
      UChar bad[8];
      int8_t badLen = sizeof bad / sizeof bad[0];
      UErrorCode s2 = U_ZERO_ERROR;
      ucnv_getInvalidUChars(conv, bad, &badLen, &s2);
      *badChar = U_SUCCESS(s2) ? Utf16ToUtf8(bad, badLen) : std::string("?");
    }
    ucnv_resetFromUnicode(conv);
    out.clear();
    return false;
  }
  out.resize(static_cast<size_t>(n));
  return true;
}

std::string Encode(std::string_view utf8) {
  std::string out, bad;
  if (!TryEncode(utf8, out, &bad)) {
    throw Failure(fail::NotEncodable, "字元「" + bad + "」無法以 Big5 (950) 字碼表示");
  }
  return out;
}

std::string Decode(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  UConverter* conv = Decoder();
  ucnv_resetToUnicode(conv);
  std::vector<UChar> u16(bytes.size() + 8);
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(conv, u16.data(), static_cast<int32_t>(u16.size()), bytes.data(),
                            static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return std::string();
  return Utf16ToUtf8(u16.data(), n);
}

namespace {

// Which pairs of a lead byte (0x81-0xFE) and a trail byte are characters of
// the code page: asked of the converter once for all pairs, so that checking a
// character costs a lookup instead of a conversion.
class PairTable {
 public:
  PairTable() {
    ConverterPtr conv = OpenStopping(StopOn::Decoding);
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
      for (unsigned trail = 0; trail <= 0xFF; ++trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        ucnv_resetToUnicode(conv.get());
        UChar u16[4];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(conv.get(), u16, 4, pair, 2, &status);
        // Both bytes make one character, never a character and a byte beside it.
        valid_[Index(lead, trail)] = U_SUCCESS(status) && n == 1;
      }
    }
  }
  bool operator()(unsigned char lead, unsigned char trail) const { return valid_[Index(lead, trail)]; }

 private:
  static std::size_t Index(unsigned lead, unsigned trail) { return lead * 256 + trail; }
  std::bitset<256 * 256> valid_;
};

}  // namespace

bool IsCharacter(unsigned char lead, unsigned char trail) {
  static const PairTable table;
  return table(lead, trail);
}

std::size_t FirstInvalidByte(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Single bytes below 0x80 are ASCII; any other byte leads a two-byte character.
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (i + 1 >= bytes.size() || !IsCharacter(lead, static_cast<unsigned char>(bytes[i + 1]))) return i;
    i += 2;
  }
  return std::string_view::npos;
}

bool HasControlCharacter(std::string_view text) {
  for (unsigned char c : text) {
    if (IsControlByte(c)) return true;
  }
  return false;
}

std::size_t ByteLength(std::string_view utf8) {
  std::size_t total = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      ++total;
      ++i;
      continue;
    }
    // One non-ASCII character: measure it through the converter.
    std::size_t len = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
    if (i + len > utf8.size()) len = utf8.size() - i;
    std::string bytes;
    total += TryEncode(utf8.substr(i, len), bytes) ? bytes.size() : 1;
    i += len;
  }
  return total;
}

}  // namespace zivozo::cp950
