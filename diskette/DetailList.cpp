/*
 * Turns collection rows into the fixed-width lines of dskdtl.txt and turns those lines back into
 * printed pages. Each row gives a detail line and a spacer, then come a rule line and a summary of
 * the count and exact amount total. Every line is cut or padded to kDetailLineChars UTF-8
 * characters. For printing, the file is read as code page 950 and decoded. The lines are then
 * split into pages, each headed by the same seven lines carrying the Republic-era print date.
 */
#include "diskette/DetailList.h"

#include <chrono>
#include <ctime>
#include <limits>

#include "common/Cp950.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/NumberText.h"

namespace zivozo {
namespace {

// Body lines on the first page; every further page holds one more.
constexpr std::int64_t kLinesPerPageCycle = 41;

// UTF-8 continuation bytes have the form 10xxxxxx and so do not start a character.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The UTF-8 text left-aligned in `width` characters: cut after the
// `width`-th character or padded on the right with blanks.
std::string FitChars(std::string text, std::size_t width) {
  // Only lead bytes are counted. The cut falls before the lead byte of character width+1, so a
  // multibyte character is never split: "a中b" at width 2 keeps "a中".
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    if (chars == width) {
      text.resize(i);
      return text;
    }
    ++chars;
  }
  // Never negative, because the loop returns before chars can pass width.
  text.append(width - chars, ' ');
  return text;
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// Lines 1 to 7 of a page.
void AppendHeading(PrintedPage& page, const std::string& printDate, std::int64_t pageNumber) {
  page.push_back(Blanks(28) + "應收票據作業託收磁片資料明細表");
  page.push_back(Blanks(2));
  page.push_back(Blanks(5) + "印表日期 : " + printDate + "   頁次 : " + std::to_string(pageNumber));
  page.push_back(Blanks(3));
  page.push_back(Blanks(6) + "到期日" + Blanks(2) + "票據號碼" + Blanks(2) + "付款行別" + Blanks(4) + "金額" +
                 Blanks(4) + "付款人帳號" + Blanks(5) + "託收人帳號" + Blanks(4) + "備    註");
  page.push_back(Blanks(5) + std::string(78, '='));
  page.push_back(Blanks(3));
}

}  // namespace

// Only leading digits count, so "12.50" gives 12 and "-" alone gives 0.
std::int64_t AmountUnits(std::string_view amount) {
  std::size_t i = 0;
  while (i < amount.size() && amount[i] == ' ') ++i;
  bool negative = i < amount.size() && amount[i] == '-';
  if (i < amount.size() && (amount[i] == '-' || amount[i] == '+')) ++i;
  std::int64_t value = 0;
  for (; i < amount.size() && amount[i] >= '0' && amount[i] <= '9'; ++i) {
    // The bound keeps value * 10 + 9 within int64, so any 18 digits pass.
    if (value > (std::numeric_limits<std::int64_t>::max() - 9) / 10) {
      throw Failure(fail::Overflow, "金額「" + std::string(amount) + "」的位數太多");
    }
    value = value * 10 + (amount[i] - '0');
  }
  return negative ? -value : value;
}

std::string DetailLine(const CollectionItem& item, std::string_view collectorAccountField) {
  // Short bank codes are padded to 10 bytes, but longer ones are kept whole and shift the later
  // columns.
  std::string bank(TrimBlanks(item.a6));
  if (bank.size() < 10) bank.append(10 - bank.size(), ' ');
  std::string line;
  line.reserve(kDetailLineChars + 16);
  line += ' ';
  line += item.a2;
  line += ' ';
  line += item.a1;
  line += "   ";
  line += bank;
  line += ' ';
  // Throws on an overflowing amount, as AmountUnits does.
  line += std::to_string(AmountUnits(item.a4));
  line += "  ";
  line += item.a3;
  line += ' ';
  line += collectorAccountField;
  line += "  ";
  line += item.a18;
  return FitChars(std::move(line), kDetailLineChars);
}

std::string DetailRuleLine() { return FitChars(std::string(67, '-'), kDetailLineChars); }

std::string DetailSummaryLine(std::int64_t records, std::int64_t amountTotal) {
  return FitChars(
      Blanks(10) + "總筆數 : " + std::to_string(records) + Blanks(10) + " 總金額 :" + GroupThousands(amountTotal),
      kDetailLineChars);
}

std::vector<std::string> DetailListLines(const std::vector<CollectionItem>& items) {
  std::vector<std::string> lines;
  // Two lines per item, plus the rule and summary lines.
  lines.reserve(items.size() * 2 + 2);
  std::int64_t total = 0;
  for (const CollectionItem& item : items) {
    lines.push_back(DetailLine(item, item.a7));
    lines.emplace_back(kDetailSpacerLine);
    total += AmountUnits(item.a4);
  }
  lines.push_back(DetailRuleLine());
  lines.push_back(DetailSummaryLine(static_cast<std::int64_t>(items.size()), total));
  return lines;
}

// 2010 gives 99, which is zero-filled to "099".
std::string RocPrintDate(int year, int month, int day) {
  return FormatZeroFilled(std::to_string(year - 1911), 3) + "/" + FormatZeroFilled(std::to_string(month), 2) + "/" +
         FormatZeroFilled(std::to_string(day), 2);
}

std::string TodayRocPrintDate() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // tm_year counts from 1900 and tm_mon from 0.
  return RocPrintDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::vector<std::string> ReadDetailListFile(const std::filesystem::path& path) {
  std::string bytes = ReadWholeFile(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // After a final LF, next equals the size, so no empty last line is added; an empty file gives
    // no lines.
    std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    // A CR is dropped only when it ends the line.
    if (end > start && bytes[end - 1] == '\r') --end;
    lines.push_back(cp950::Decode(std::string_view(bytes).substr(start, end - start)));
    start = next;
  }
  return lines;
}

std::vector<PrintedPage> DetailListPages(const std::vector<std::string>& fileLines, const std::string& printDate) {
  std::vector<PrintedPage> pages(1);
  AppendHeading(pages.back(), printDate, 1);
  // The counter of printed body lines starts at 1; a page is begun before a
  // line whenever the counter is a multiple of 41, so page 1 holds 40 lines.
  std::int64_t counter = 1;
  for (const std::string& line : fileLines) {
    if (counter % kLinesPerPageCycle == 0) {
      pages.emplace_back();
      // A counter of 41 starts page 2 and 82 starts page 3, so page 2 holds counters 41 to 81,
      // which is 41 lines.
      AppendHeading(pages.back(), printDate, counter / kLinesPerPageCycle + 1);
    }
    pages.back().push_back(Blanks(5) + line);
    ++counter;
  }
  return pages;
}

}  // namespace zivozo
