#pragma once
// The detail list of a diskette: the lines of dskdtl.txt that the writer puts
// beside BC7, and the printed pages made from them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DetailListPrinter.h"
#include "store/CollectionStore.h"

namespace zivozo {

// Width in characters (not bytes) to which every line of dskdtl.txt is padded or cut.
inline constexpr std::size_t kDetailLineChars = 200;

// The line of 5 blanks that follows each detail line.
inline constexpr std::string_view kDetailSpacerLine = "     ";

// The whole units of an amount a4: the number made of its leading digits
// (after leading blanks), 0 when there are none. Exact: never through floating
// point. Throws Failure(fail::Overflow) beyond 18 digits.
std::int64_t AmountUnits(std::string_view amount);

// The detail line of one row, padded or cut to kDetailLineChars characters:
// a blank, the due date as stored, a blank, the note number as stored, 3
// blanks, the trimmed paying bank code padded to 10, a blank, the amount in
// plain decimal, 2 blanks, the payer account as stored, a blank, the
// collector account field of BC7 (14 digits), 2 blanks, the remarks as stored.
std::string DetailLine(const CollectionItem& item, std::string_view collectorAccountField);

// The rule line before the summary: 67 "-", padded to kDetailLineChars.
std::string DetailRuleLine();

// The closing line, padded to kDetailLineChars: 10 blanks, "總筆數 : ", the
// record count, 10 blanks, " 總金額 :", the amount total grouped in threes
// by commas ("4,000"; "0" for none).
std::string DetailSummaryLine(std::int64_t records, std::int64_t amountTotal);

// The whole of dskdtl.txt for the records `items`, in order: each item's
// DetailLine, with its a7 as the collector account field, followed by the
// spacer line; then the rule line and the summary line with the count and
// the exact total of AmountUnits(a4).
std::vector<std::string> DetailListLines(const std::vector<CollectionItem>& items);

// The print date in the Republic-era calendar: 2026-12-07 gives "115/12/07".
std::string RocPrintDate(int year, int month, int day);

// Today's local date as RocPrintDate gives it.
std::string TodayRocPrintDate();

// The lines of a code page 950 text file, as UTF-8. Lines end at CR LF or LF;
// a final line end does not start another line. Trailing blanks are kept.
// Throws Failure when the file cannot be read.
std::vector<std::string> ReadDetailListFile(const std::filesystem::path& path);

// The printed pages of the list. Each page begins with the 7 heading lines
// (title, print date and page number, column heads, rule); then come the
// file's lines, each after 5 blanks: 40 on the first page, 41 on each further
// page. An empty file still gives one page of headings.
std::vector<PrintedPage> DetailListPages(const std::vector<std::string>& fileLines, const std::string& printDate);

}  // namespace zivozo
