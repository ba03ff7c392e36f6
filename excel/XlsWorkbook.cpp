#include "excel/XlsWorkbook.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Failure.h"
#include "excel/CompoundFile.h"
#include "excel/SheetCells.h"
#include "excel/WorkbookLimits.h"
#include "excel/XlsxWorkbook.h"
#include "excel/ZipPackage.h"

namespace zivozo {
namespace {

namespace limits = workbook_limits;

// Record types of the BIFF5 and BIFF8 streams.
namespace rec {
constexpr std::uint16_t Bof = 0x0809;
constexpr std::uint16_t Eof = 0x000A;
constexpr std::uint16_t Continue = 0x003C;
constexpr std::uint16_t FilePass = 0x002F;
constexpr std::uint16_t CodePage = 0x0042;
constexpr std::uint16_t DateMode = 0x0022;
constexpr std::uint16_t Format = 0x041E;
constexpr std::uint16_t Xf = 0x00E0;
constexpr std::uint16_t BoundSheet = 0x0085;
constexpr std::uint16_t Sst = 0x00FC;
constexpr std::uint16_t WsBool = 0x0081;
constexpr std::uint16_t Dimensions = 0x0200;
constexpr std::uint16_t Number = 0x0203;
constexpr std::uint16_t Rk = 0x027E;
constexpr std::uint16_t MulRk = 0x00BD;
constexpr std::uint16_t LabelSst = 0x00FD;
constexpr std::uint16_t Label = 0x0204;
constexpr std::uint16_t RString = 0x00D6;
constexpr std::uint16_t BoolErr = 0x0205;
constexpr std::uint16_t Formula = 0x0006;
constexpr std::uint16_t String = 0x0207;
// The beginnings of the streams of Excel 2.x, 3.0 and 4.0.
constexpr std::uint16_t Bof2 = 0x0009, Bof3 = 0x0209, Bof4 = 0x0409;
}  // namespace rec

// Kinds of substream named in a BOF record.
constexpr std::uint16_t kGlobalsStream = 0x0005;
constexpr std::uint16_t kWorksheetStream = 0x0010;

// Records a sheet may hold before its cells, searched for the dialog-sheet mark.
constexpr int kMaxSheetHeaderRecords = 64;
// Sheets a workbook may list; Excel's own limit is far lower.
constexpr std::size_t kMaxSheets = 65536;
// Characters of a number format kept: Excel allows 255.
constexpr std::size_t kMaxFormatChars = 255;
// Cell formats kept: a cell names its format by a 16-bit number.
constexpr std::size_t kMaxCellFormats = 65536;

using le::U16;
using le::U32;
double F64(const char* p) {
  std::uint64_t bits = U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
  return std::bit_cast<double>(bits);
}

// The number an RK value stands for: a 30-bit integer or the high 30 bits of
// a double, divided by 100 when its lowest bit says so.
double RkNumber(std::uint32_t rk) {
  double value = (rk & 0x02) != 0 ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                                  : std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
  return (rk & 0x01) != 0 ? value / 100 : value;
}

const char* ErrorText(unsigned char code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    case 0x2B:
      return "#GETTING_DATA";
    default:
      return "#N/A";
  }
}

[[noreturn]] void ThrowTextTooLong(const std::string& fileName) {
  ThrowTooLarge(fileName, "有儲存格的文字超過 " + std::to_string(limits::kMaxCellTextChars) + " 個字元");
}

std::string Utf8(std::u16string_view text) {
  std::string out(text.size() * 3, '\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<std::int32_t>(out.size()), &length, text.data(),
                     static_cast<std::int32_t>(text.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

// ---- records ----------------------------------------------------------------

// Reads the records of a BIFF stream one after another from a position,
// through a buffer, so the stream is never held whole.
class RecordReader {
 public:
  RecordReader(const CompoundStream& stream, std::uint64_t position, const std::string& fileName)
      : stream_(stream), next_(position), fileName_(fileName) {}

  // Reads the next record; false at the end of the stream.
  bool Next() {
    if (!PeekHeader()) return false;
    Ensure(next_, 4 + peekLength_);
    type_ = peekType_;
    data_ = std::string_view(buffer_.data() + (next_ - bufferStart_) + 4, peekLength_);
    position_ = next_;
    next_ += 4 + peekLength_;
    return true;
  }
  // The type of the next record without reading it; nothing at the end of the stream.
  std::optional<std::uint16_t> PeekType() {
    if (!PeekHeader()) return std::nullopt;
    return peekType_;
  }

  std::uint16_t type() const { return type_; }
  std::string_view data() const { return data_; }
  std::uint64_t position() const { return position_; }
  const std::string& fileName() const { return fileName_; }

  // The record's data when it holds at least `size` bytes; throws otherwise.
  std::string_view Need(std::size_t size) const {
    if (data_.size() < size) ThrowUnreadable(fileName_, "紀錄 " + std::to_string(type_) + " 太短");
    return data_;
  }

 private:
  static constexpr std::size_t kBufferBytes = 1 << 18;

  bool PeekHeader() {
    // Fewer than four bytes left: the padding at the end of the stream.
    if (next_ + 4 > stream_.size()) return false;
    Ensure(next_, 4);
    const char* p = buffer_.data() + (next_ - bufferStart_);
    peekType_ = U16(p);
    peekLength_ = U16(p + 2);
    return true;
  }

  void Ensure(std::uint64_t at, std::size_t count) {
    if (at >= bufferStart_ && at + count <= bufferStart_ + bufferLength_) return;
    if (at + count > stream_.size()) ThrowUnreadable(fileName_, "紀錄超出資料流的結尾");
    if (buffer_.empty()) buffer_.resize(kBufferBytes);
    bufferLength_ = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferBytes, stream_.size() - at));
    bufferStart_ = at;
    stream_.Read(at, buffer_.data(), bufferLength_);
  }

  const CompoundStream& stream_;
  std::uint64_t next_;
  const std::string& fileName_;
  std::string buffer_;
  std::uint64_t bufferStart_ = 0;
  std::size_t bufferLength_ = 0;
  std::uint16_t peekType_ = 0, peekLength_ = 0;
  std::uint16_t type_ = 0;
  std::string_view data_;
  std::uint64_t position_ = 0;
};

// The data of a record and of the CONTINUE records after it, read as one
// run of bytes, except that the characters of a string carry on in a
// CONTINUE record after an option byte of its own (so a string may switch
// between one byte and two bytes a character where it is cut).
class ContinuedRecord {
 public:
  ContinuedRecord(RecordReader& reader, std::size_t offset) : reader_(reader), data_(reader.data()), pos_(offset) {
    if (pos_ > data_.size()) Damaged();
  }

  std::size_t Left() const { return data_.size() - pos_; }
  const std::string& fileName() const { return reader_.fileName(); }

  // Moves into the next record when it is a CONTINUE record.
  bool NextPart() {
    auto type = reader_.PeekType();
    if (!type || *type != rec::Continue) return false;
    reader_.Next();
    data_ = reader_.data();
    pos_ = 0;
    return true;
  }

  // Copies `count` bytes into `out` (or passes over them when `out` is null).
  void Raw(char* out, std::uint64_t count) {
    while (count > 0) {
      if (Left() == 0 && !NextPart()) Damaged();
      std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, Left()));
      if (out != nullptr) {
        std::memcpy(out, data_.data() + pos_, n);
        out += n;
      }
      pos_ += n;
      count -= n;
    }
  }
  std::uint8_t Byte() {
    char c;
    Raw(&c, 1);
    return static_cast<std::uint8_t>(c);
  }
  std::uint16_t Word() {
    char b[2];
    Raw(b, 2);
    return U16(b);
  }
  std::uint32_t DoubleWord() {
    char b[4];
    Raw(b, 4);
    return U32(b);
  }

  // Reads `count` characters of one or two bytes each (appended to `out`, or
  // passed over when `out` is null).
  void Chars(std::size_t count, bool twoBytes, std::u16string* out) {
    while (count > 0) {
      if (Left() == 0) {
        if (!NextPart()) Damaged();
        if (Left() == 0) continue;
        twoBytes = (static_cast<unsigned char>(data_[pos_++]) & 0x01) != 0;
        continue;
      }
      std::size_t width = twoBytes ? 2 : 1;
      std::size_t n = std::min(count, Left() / width);
      if (n == 0) Damaged();  // a two-byte character cut in half
      if (out != nullptr) {
        const char* p = data_.data() + pos_;
        for (std::size_t i = 0; i < n; ++i)
          out->push_back(twoBytes ? static_cast<char16_t>(U16(p + 2 * i)) : static_cast<unsigned char>(p[i]));
      }
      pos_ += n * width;
      count -= n;
    }
  }

 private:
  [[noreturn]] void Damaged() const { ThrowUnreadable(reader_.fileName(), "字串超出紀錄的結尾"); }

  RecordReader& reader_;
  std::string_view data_;
  std::size_t pos_;
};

// Reads one string of the shared-string table (decoded into `out`, or passed
// over when `out` is null): its rich-text runs and phonetic part are left out.
void ReadSharedString(ContinuedRecord& r, std::u16string* out) {
  std::uint16_t count = r.Word();
  std::uint8_t flags = r.Byte();
  std::uint16_t runs = (flags & 0x08) != 0 ? r.Word() : 0;
  std::uint32_t phonetic = (flags & 0x04) != 0 ? r.DoubleWord() : 0;
  if (count > limits::kMaxCellTextChars) ThrowTextTooLong(r.fileName());
  r.Chars(count, (flags & 0x01) != 0, out);
  r.Raw(nullptr, std::uint64_t{runs} * 4 + phonetic);
}

// Reads the strings of the shared-string table whose record `reader` has just
// read, `limit` at most (the count the record gives), into `pool`.
void ReadSharedStrings(RecordReader& reader, std::uint32_t limit, TextPool& pool) {
  ContinuedRecord r(reader, 8);
  std::u16string text;
  for (std::uint32_t index = 0; index < limit && (r.Left() > 0 || r.NextPart()); ++index) {
    text.clear();
    ReadSharedString(r, &text);
    pool.Add(Utf8(text));
  }
}

// ---- code pages ----------------------------------------------------------------

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// The converter for the byte strings of a BIFF5 workbook of that code page.
// A workbook without a code page, or with one the converters do not know, is
// read as code page 950, the code page of the program's users.
ConverterPtr OpenCodePage(std::uint16_t codePage) {
  std::string name;
  switch (codePage) {
    case 367:
      name = "US-ASCII";
      break;
    case 950:
      name = "windows-950-2000";
      break;
    case 932:
    case 936:
    case 949:
    case 874:
      name = "windows-" + std::to_string(codePage);
      break;
    case 0x8000:
    case 10000:
      name = "macintosh";
      break;
    case 0x8001:
      name = "windows-1252";
      break;
    default:
      if (codePage >= 1250 && codePage <= 1258) {
        name = "windows-" + std::to_string(codePage);
      } else if (codePage >= 437 && codePage <= 869) {
        name = "ibm-" + std::to_string(codePage);
      }
  }
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(name.empty() ? nullptr : ucnv_open(name.c_str(), &status));
  if (!converter || U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    converter.reset(ucnv_open("windows-950-2000", &status));
  }
  if (!converter || U_FAILURE(status)) throw Failure(fail::Internal, "無法開啟字碼轉換器");
  return converter;
}

// ---- the workbook ----------------------------------------------------------------

struct SheetInfo {
  std::string name;
  std::uint32_t position;  // of the sheet's BOF record in the workbook stream
};

class XlsWorkbook : public Workbook {
 public:
  XlsWorkbook(std::unique_ptr<CompoundFile> file, CompoundStream stream, bool namedWorkbook, std::string fileName)
      : file_(std::move(file)), stream_(std::move(stream)), fileName_(std::move(fileName)) {
    ReadGlobals(namedWorkbook);
  }

  std::vector<std::string> SheetNames() const override {
    std::vector<std::string> names;
    for (const auto& s : sheets_) names.push_back(s.name);
    return names;
  }

  std::unique_ptr<Worksheet> LoadSheet(std::string_view name) const override {
    const SheetInfo* it = &sheets_[FindSheet(SheetNames(), name, fileName_)];
    SheetCells cells(fileName_, it->name, shared_);
    WalkSheet(*it, cells);
    return cells.Finish();
  }

 private:
  [[noreturn]] void Damaged(const std::string& detail) const { ThrowUnreadable(fileName_, detail); }

  // ---- the workbook globals ----

  void ReadGlobals(bool namedWorkbook) {
    RecordReader reader(stream_, 0, fileName_);
    if (!reader.Next()) Damaged("活頁簿資料是空的");
    std::uint16_t first = reader.type();
    if (first == rec::Bof2 || first == rec::Bof3 || first == rec::Bof4)
      throw Failure(
          fail::WorkbookFormatNotRead,
          "「" + fileName_ +
              "」是 Excel 4.0 的舊格式活頁簿，本程式無法直接讀取。請以試算表程式開啟，另存為 .xlsx 活頁簿後再匯入");
    if (first != rec::Bof) Damaged("活頁簿資料的開頭無效");
    auto bof = reader.Need(4);
    std::uint16_t version = U16(bof.data());
    biff8_ = version == 0x0600 || (version != 0x0500 && namedWorkbook);
    if (U16(bof.data() + 2) != kGlobalsStream) Damaged("活頁簿資料的開頭無效");

    struct RawSheet {
      std::uint32_t position;
      std::uint8_t kind;
      std::string name;  // BIFF8: UTF-8; BIFF5: bytes in the code page
    };
    std::vector<RawSheet> raw;
    std::map<std::uint16_t, std::string> formats;  // BIFF8: UTF-8; BIFF5: bytes in the code page
    std::vector<std::uint16_t> xfFormats;
    std::uint16_t codePage = 0;
    while (reader.Next()) {
      std::uint16_t type = reader.type();
      if (type == rec::Eof) break;
      switch (type) {
        case rec::FilePass:
          throw Failure(fail::WorkbookEncrypted, EncryptedWorkbookText(fileName_));
        case rec::CodePage:
          codePage = U16(reader.Need(2).data());
          break;
        case rec::DateMode:
          date1904_ = U16(reader.Need(2).data()) != 0;
          break;
        case rec::Format: {
          std::uint16_t id = U16(reader.Need(2).data());
          ContinuedRecord r(reader, 2);
          formats[id] = ReadFormatCode(r);
          break;
        }
        case rec::Xf:
          if (xfFormats.size() < kMaxCellFormats) xfFormats.push_back(U16(reader.Need(4).data() + 2));
          break;
        case rec::BoundSheet: {
          auto d = reader.Need(8);
          if (raw.size() >= kMaxSheets) Damaged("工作表過多");
          RawSheet sheet{U32(d.data()), static_cast<std::uint8_t>(d[5]), {}};
          std::size_t length = static_cast<unsigned char>(d[6]);
          if (biff8_) {
            bool twoBytes = (static_cast<unsigned char>(d[7]) & 0x01) != 0;
            if (d.size() < 8 + length * (twoBytes ? 2 : 1)) Damaged("工作表名稱超出紀錄");
            std::u16string name;
            ContinuedRecord r(reader, 8);
            r.Chars(length, twoBytes, &name);
            sheet.name = Utf8(name);
          } else {
            if (d.size() < 7 + length) Damaged("工作表名稱超出紀錄");
            sheet.name = std::string(d.substr(7, length));
          }
          raw.push_back(std::move(sheet));
          break;
        }
        case rec::Sst: {
          if (!biff8_) break;
          auto pool = std::make_shared<TextPool>(fileName_, "共用字串", limits::kMaxTextBytes);
          ReadSharedStrings(reader, U32(reader.Need(8).data() + 4), *pool);
          pool->ShrinkToFit();
          shared_ = std::move(pool);
          break;
        }
        default:
          break;
      }
    }

    if (!biff8_) codePage_ = OpenCodePage(codePage);
    for (auto& sheet : raw) {
      if (!biff8_) sheet.name = Decode(sheet.name);
      // Kind 0 is a worksheet or a dialog sheet; charts (2), macro sheets (1)
      // and modules (6) are never listed.
      if (sheet.kind == 0 && IsWorksheet(sheet.position, sheet.name))
        sheets_.push_back({std::move(sheet.name), sheet.position});
    }
    if (sheets_.empty()) Damaged("活頁簿中沒有工作表");
    if (!biff8_) {
      for (auto& [id, code] : formats) code = Decode(code);
    }
    for (std::uint16_t id : xfFormats) {
      auto custom = formats.find(id);
      dateXf_.push_back(IsDateFormat(id, custom == formats.end() ? std::string() : custom->second));
    }
  }

  std::string ReadFormatCode(ContinuedRecord& r) const {
    if (biff8_) {
      std::uint16_t count = r.Word();
      bool twoBytes = (r.Byte() & 0x01) != 0;
      std::u16string code;
      r.Chars(std::min<std::size_t>(count, kMaxFormatChars), twoBytes, &code);
      return Utf8(code);
    }
    std::string bytes(r.Byte(), '\0');
    r.Raw(bytes.data(), bytes.size());
    return bytes;  // decoded once the code page is known
  }

  // True when the sheet at `position` is a worksheet and no dialog sheet
  // (which is marked in its sheet options).
  bool IsWorksheet(std::uint32_t position, const std::string& name) const {
    if (position >= stream_.size()) Damaged("工作表「" + name + "」的位置超出資料流");
    RecordReader reader(stream_, position, fileName_);
    if (!reader.Next() || reader.type() != rec::Bof) Damaged("工作表「" + name + "」的開頭無效");
    if (U16(reader.Need(4).data() + 2) != kWorksheetStream) return false;
    for (int i = 0; i < kMaxSheetHeaderRecords && reader.Next(); ++i) {
      std::uint16_t type = reader.type();
      if (type == rec::WsBool) return (U16(reader.Need(2).data()) & 0x0010) == 0;
      if (type == rec::Dimensions || type == rec::Eof) break;
    }
    return true;
  }

  // The workbook's byte string in UTF-8 (BIFF5).
  std::string Decode(std::string_view bytes) const {
    std::u16string text(bytes.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(codePage_.get());
    std::int32_t length = ucnv_toUChars(codePage_.get(), text.data(), static_cast<std::int32_t>(text.size()),
                                        bytes.data(), static_cast<std::int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return {};
    text.resize(static_cast<std::size_t>(length));
    return Utf8(text);
  }

  // ---- the cells of a sheet ----

  // Reads a cell's string at the cursor: BIFF8 a character count, an option
  // byte and the characters; BIFF5 a count and bytes in the code page. Its
  // length is checked before it is read.
  std::string ReadCellString(ContinuedRecord& r) const {
    std::uint16_t count = r.Word();
    if (count > limits::kMaxCellTextChars) ThrowTextTooLong(fileName_);
    if (biff8_) {
      bool twoBytes = (r.Byte() & 0x01) != 0;
      std::u16string text;
      r.Chars(count, twoBytes, &text);
      return Utf8(text);
    }
    std::string bytes(count, '\0');
    r.Raw(bytes.data(), count);
    return Decode(bytes);
  }

  void AddNumber(SheetCells& cells, std::uint32_t row, std::uint32_t column, std::uint16_t xf, double number) const {
    if (!std::isfinite(number))
      Damaged("第" + std::to_string(row + 1) + "列第" + std::to_string(column + 1) + "欄的數值無效");
    bool isDate = xf < dateXf_.size() && dateXf_[xf];
    // 1904-01-01 is day 1462 of the 1900 date system.
    cells.AddNumber(row + 1, column + 1, isDate && date1904_ ? number + 1462 : number, isDate);
  }

  void AddShared(SheetCells& cells, std::uint32_t row, std::uint32_t column, std::uint32_t index) const {
    if (!shared_ || index >= shared_->size())
      Damaged("第" + std::to_string(row + 1) + "列第" + std::to_string(column + 1) + "欄的共用字串編號 " +
              std::to_string(index) + " 不存在");
    cells.AddSharedText(row + 1, column + 1, index);
  }

  // Walks the records of one sheet, from its BOF to its EOF; the records of a
  // chart embedded in it (a BOF to EOF of its own) are passed over.
  void WalkSheet(const SheetInfo& sheet, SheetCells& cells) const {
    RecordReader reader(stream_, sheet.position, fileName_);
    int depth = 0;
    // A formula whose result is a string: the STRING record after it holds the text.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> pendingString;
    while (reader.Next()) {
      std::uint16_t type = reader.type();
      if (type == rec::Bof || type == rec::Bof2 || type == rec::Bof3 || type == rec::Bof4) {
        ++depth;
        continue;
      }
      if (type == rec::Eof) {
        if (--depth <= 0) break;
        continue;
      }
      if (depth != 1) continue;
      if (type == rec::String) {
        if (!pendingString) continue;
        ContinuedRecord r(reader, 0);
        cells.AddText(pendingString->first + 1, pendingString->second + 1, cells.KeepText(ReadCellString(r)));
        pendingString.reset();
        continue;
      }
      if (type != rec::Number && type != rec::Rk && type != rec::MulRk && type != rec::LabelSst && type != rec::Label &&
          type != rec::RString && type != rec::BoolErr && type != rec::Formula)
        continue;
      pendingString.reset();
      auto d = reader.Need(6);
      std::uint32_t row = U16(d.data());
      std::uint32_t column = U16(d.data() + 2);
      std::uint16_t xf = U16(d.data() + 4);
      switch (type) {
        case rec::Number:
          AddNumber(cells, row, column, xf, F64(reader.Need(14).data() + 6));
          break;
        case rec::Rk:
          AddNumber(cells, row, column, xf, RkNumber(U32(reader.Need(10).data() + 6)));
          break;
        case rec::MulRk: {
          // The first column, then a format and an RK value for each cell, then the last column.
          std::size_t count = (d.size() - 6) / 6;
          for (std::size_t i = 0; i < count; ++i)
            AddNumber(cells, row, column + static_cast<std::uint32_t>(i), U16(d.data() + 4 + 6 * i),
                      RkNumber(U32(d.data() + 6 + 6 * i)));
          break;
        }
        case rec::LabelSst:
          AddShared(cells, row, column, U32(reader.Need(10).data() + 6));
          break;
        case rec::Label:
        case rec::RString: {
          ContinuedRecord r(reader, 6);
          cells.AddText(row + 1, column + 1, cells.KeepText(ReadCellString(r)));
          break;
        }
        case rec::BoolErr: {
          d = reader.Need(8);
          unsigned char value = static_cast<unsigned char>(d[6]);
          if (d[7] != 0) {
            cells.AddError(row + 1, column + 1, cells.KeepText(ErrorText(value)));
          } else {
            cells.AddBoolean(row + 1, column + 1, value != 0);
          }
          break;
        }
        case rec::Formula: {
          d = reader.Need(14);
          if (U16(d.data() + 12) != 0xFFFF) {
            AddNumber(cells, row, column, xf, F64(d.data() + 6));
            break;
          }
          // Not a number: the first byte says what the formula's result is.
          unsigned char value = static_cast<unsigned char>(d[8]);
          switch (d[6]) {
            case 0:
              pendingString.emplace(row, column);
              break;
            case 1:
              cells.AddBoolean(row + 1, column + 1, value != 0);
              break;
            case 2:
              cells.AddError(row + 1, column + 1, cells.KeepText(ErrorText(value)));
              break;
            default:  // an empty string
              cells.AddText(row + 1, column + 1, cells.KeepText({}));
              break;
          }
          break;
        }
        default:
          break;
      }
    }
  }

  std::unique_ptr<CompoundFile> file_;
  CompoundStream stream_;
  std::string fileName_;
  bool biff8_ = true;
  bool date1904_ = false;
  ConverterPtr codePage_;
  std::vector<bool> dateXf_;  // by cell format index: shows its number as a date
  std::vector<SheetInfo> sheets_;
  std::shared_ptr<const TextPool> shared_;  // the shared-string table (BIFF8)
};

}  // namespace

std::unique_ptr<Workbook> ReadXlsWorkbook(const std::filesystem::path& path, const std::string& fileName) {
  auto file = std::make_unique<CompoundFile>(path, fileName);
  if (file->HasStream("EncryptionInfo") && file->HasStream("EncryptedPackage"))
    throw Failure(fail::WorkbookEncrypted, EncryptedWorkbookText(fileName));
  bool namedWorkbook = true;
  auto stream = file->OpenStream("Workbook");
  if (!stream) {
    namedWorkbook = false;
    stream = file->OpenStream("Book");
  }
  if (!stream) ThrowUnreadable(fileName, "檔案中沒有活頁簿資料");
  return std::make_unique<XlsWorkbook>(std::move(file), std::move(*stream), namedWorkbook, fileName);
}

}  // namespace zivozo
