#include "excel/Workbook.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/SystemError.h"
#include "excel/OdsWorkbook.h"
#include "excel/WorkbookLimits.h"
#include "excel/XlsWorkbook.h"
#include "excel/XlsxWorkbook.h"
#include "excel/ZipPackage.h"
#include "platform/LegacyWorkbookConverter.h"

namespace zivozo {
namespace fs = std::filesystem;
namespace {

// The number in plain decimal with at most 15 significant digits, no
// thousands separators, no exponent and no trailing zeros.
std::string PlainNumber(double value) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  char buffer[40];
  // d.dddddddddddddde±x: the 15 significant digits, rounded, and the exponent.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  auto e = text.find('e');
  std::string digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
  int exponent = 0;
  auto exponentText = text.substr(e + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";

  std::string out = negative ? "-" : "";
  if (exponent < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
    out += digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
           digits.substr(static_cast<std::size_t>(exponent) + 1);
  }
  return out;
}

// A date serial (1900 date system) in the short date form Y/M/D; a serial
// whose day part is 0 holds only a time, given as H:MM:SS. Serials outside the
// dates the system can show (below 0, after 9999-12-31) stay numbers.
std::string DateText(double serial) {
  constexpr double kLastSerial = 2958466;  // 10000-01-01
  if (!(serial >= 0 && serial < kLastSerial)) return PlainNumber(serial);
  auto seconds = std::llround(serial * 86400.0);
  auto day = seconds / 86400;
  auto secondOfDay = seconds % 86400;
  if (day == 0) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    return buffer;
  }
  // Day 60 is the 29th of February 1900, a day the 1900 date system counts
  // although the year had none; the days after it are counted from 1899-12-30.
  if (day == 60) return "1900/2/29";
  using namespace std::chrono;
  sys_days epoch = day < 60 ? sys_days(1899y / 12 / 31) : sys_days(1899y / 12 / 30);
  year_month_day date(epoch + days(day));
  return std::to_string(static_cast<int>(date.year())) + "/" + std::to_string(static_cast<unsigned>(date.month())) +
         "/" + std::to_string(static_cast<unsigned>(date.day()));
}

// The first bytes of the file (fewer when it is shorter).
std::string FileHead(const fs::path& path, const std::string& name, std::size_t count) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec(errno != 0 ? errno : EIO, std::generic_category());
    throw Failure(FailureNumberFor(ec), "無法開啟活頁簿「" + name + "」：" + SystemErrorText(ec));
  }
  std::string head(count, '\0');
  in.read(head.data(), static_cast<std::streamsize>(count));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// A worksheet of Excel 2.x to 4.0: a stream of BIFF records that begins with
// its BOF record (type 0x0009, 0x0209, 0x0409 or 0x0809, and a short length),
// not wrapped in a compound file as the later versions are.
bool IsEarlyBiff(std::string_view head) {
  if (head.size() < 4) return false;
  auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(head[i])); };
  unsigned type = byte(0) | byte(1) << 8;
  unsigned length = byte(2) | byte(3) << 8;
  return (type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809) && length >= 4 && length <= 32;
}

}  // namespace

std::string EncryptedWorkbookText(const std::string& fileName) {
  return "活頁簿「" + fileName +
         "」有密碼保護，本程式無法讀取。請以試算表程式輸入密碼開啟，移除密碼後另存新檔，再匯入新檔";
}

std::string UnknownFormatText(const std::string& fileName) {
  return "「" + fileName +
         "」不是本程式能讀取的活頁簿。本程式讀取 Excel 活頁簿（.xlsx、.xlsm、.xls）與 OpenDocument 試算表（.ods）";
}

std::unique_ptr<Workbook> ReadZipWorkbook(std::unique_ptr<ZipPackage> zip) {
  if (IsOpenDocumentSpreadsheet(*zip)) return ReadOdsWorkbook(std::move(zip));
  return ReadXlsxWorkbook(std::move(zip));
}

namespace {

// Opens the workbook with the program's own readers; a format they do not
// read is Failure(fail::WorkbookFormatNotRead).
std::unique_ptr<Workbook> OpenByContent(const fs::path& path, const std::string& name) {
  std::error_code ec;
  if (!fs::exists(path, ec)) throw Failure(fail::FileNotFound, "找不到檔案「" + PathToUtf8(path) + "」");
  if (!fs::is_regular_file(path, ec)) throw Failure(fail::WorkbookUnreadable, UnknownFormatText(name));
  // Decided by content, not by the name's extension, and before anything more
  // than the first bytes is read.
  std::string head = FileHead(path, name, 8);
  if (head.starts_with("PK\x03\x04") || head.starts_with("PK\x05\x06"))
    return ReadZipWorkbook(std::make_unique<ZipPackage>(path, name));
  if (head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return ReadXlsWorkbook(path, name);
  if (IsEarlyBiff(head))
    throw Failure(fail::WorkbookFormatNotRead,
                  "「" + name +
                      "」是 Excel 2.x 至 4.0 的舊格式工作表，本程式無法直接讀取。請以試算表程式開啟，"
                      "另存為 .xlsx 活頁簿後再匯入");
  throw Failure(fail::WorkbookUnreadable, UnknownFormatText(name));
}

// A workbook of a format the program's own readers do not read, converted to
// .xlsx by LibreOffice when it is installed; the converted file must open and
// hold a worksheet.
std::unique_ptr<Workbook> OpenThroughConverter(const fs::path& path, const std::string& name, const Failure& notRead) {
  LegacyConverterSettings settings;
  settings.maxOutputBytes = workbook_limits::kMaxFileBytes;
  if (!LegacyConverterAvailable(settings))
    throw Failure(
        notRead.number(),
        notRead.description() + "（試算表程式如 Excel 或 LibreOffice；安裝 LibreOffice 後，本程式會自動轉換此格式）");
  std::string converted = ConvertLegacyWorkbook(path, settings);
  std::unique_ptr<Workbook> book;
  try {
    book = ReadXlsxWorkbook(std::move(converted), name);
  } catch (const Failure& f) {
    if (f.number() != fail::WorkbookUnreadable && f.number() != fail::WorkbookFormatNotRead) throw;
    throw Failure(fail::ConversionFailed, "LibreOffice 轉換「" + name + "」的結果無法讀取：" + f.description());
  }
  if (book->SheetNames().empty())
    throw Failure(fail::ConversionFailed, "LibreOffice 轉換「" + name + "」的結果沒有工作表");
  return book;
}

}  // namespace

std::unique_ptr<Workbook> OpenWorkbook(const fs::path& path) {
  const std::string name = PathToUtf8(path.filename());
  try {
    return OpenByContent(path, name);
  } catch (const Failure& f) {
    if (f.number() != fail::WorkbookFormatNotRead) throw;
    return OpenThroughConverter(path, name, f);
  }
}

std::string CellText(const CellValue& cell, std::int64_t row, std::int64_t column) {
  switch (cell.kind) {
    case CellValue::Kind::Empty:
      return {};
    case CellValue::Kind::Text:
      return cell.text;
    case CellValue::Kind::Boolean:
      return cell.number != 0 ? "TRUE" : "FALSE";
    case CellValue::Kind::Number:
      return cell.isDate ? DateText(cell.number) : PlainNumber(cell.number);
    case CellValue::Kind::Error:
      break;
  }
  throw Failure(fail::TypeMismatch, "儲存格 第" + std::to_string(row) + "列第" + std::to_string(column) +
                                        "欄 的值是錯誤值 " + cell.text + "，無法轉為文字");
}

}  // namespace zivozo
