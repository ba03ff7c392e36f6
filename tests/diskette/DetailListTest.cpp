/*
 * Checks the detail-list formatting: the ROC print date, the amount reader, the 200-character
 * record, rule and summary lines, the paging of a list file into printed pages, and the reading of
 * that file back from code page 950. Each printed page is a seven-line heading followed by body
 * lines, each prefixed with five blanks. The last group pages the file exactly as WriteDiskette
 * leaves it, so the writer's line layout and the pager's counts must agree.
 */
#include <gtest/gtest.h>

#include "DisketteFixture.h"
#include "diskette/DetailList.h"

namespace zivozo {
namespace {

namespace fs = std::filesystem;

TEST(DetailList, RocPrintDate) {
  // The ROC year is the year minus 1911, zero-padded to three digits: 2026 gives 115, 1999 gives
  // 88 and so "088", 1912 gives "001".
  EXPECT_EQ(RocPrintDate(2026, 12, 7), "115/12/07");
  EXPECT_EQ(RocPrintDate(2011, 5, 3), "100/05/03");
  EXPECT_EQ(RocPrintDate(1999, 1, 31), "088/01/31");
  EXPECT_EQ(RocPrintDate(1912, 10, 10), "001/10/10");
  // A year past 2910 gives four digits (3000 - 1911 = 1089), and the year is not cut to three.
  EXPECT_EQ(RocPrintDate(3000, 2, 1), "1089/02/01");
}

TEST(DetailList, AmountUnitsReadsLeadingDigitsExactly) {
  EXPECT_EQ(AmountUnits("000000001500"), 1500);
  EXPECT_EQ(AmountUnits("999999999999"), 999999999999);
  // Leading blanks are skipped and reading stops at the first non-digit, so "  12ab" gives 12.
  EXPECT_EQ(AmountUnits("  12ab"), 12);
  // Empty input or input with no leading digit gives 0, not a failure.
  EXPECT_EQ(AmountUnits(""), 0);
  EXPECT_EQ(AmountUnits("abc"), 0);
  // Twenty nines do not fit a 64-bit count, so this fails with Overflow; the twelve-digit maximum
  // above fits.
  EXPECT_FAILURE(AmountUnits("99999999999999999999"), fail::Overflow);
}

TEST(DetailList, DetailLinePiecesAndWidth) {
  // The fifth field "05" does not appear in the line, and the seventh field is empty here.
  CollectionItem item{"A123456", "1151231", "00012345678901", "000000001500", "05", " 0040018 ", "", " 備註 "};
  // The collector column comes from this second argument, not from the item.
  std::string line = DetailLine(item, "00012313456784");
  // Bank code trimmed and padded to 10, then one blank; amount without zeros;
  // remarks exactly as stored.
  EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1),
            " 1151231 A123456   0040018    1500  00012345678901 00012313456784   備註");
  // 200 characters: the two Chinese characters count one each.
  EXPECT_EQ(line.size(), 200u + 4u);
}

TEST(DetailList, DetailLineIsCutAfter200Characters) {
  // 150 x's followed by one more character, so the line runs past 200.
  CollectionItem item{"A123456", "1151231", "00012345678901", "1", "00", "0040018", "", std::string(150, 'x') + "票"};
  std::string line = DetailLine(item, "00012313456784");
  // The prefix before the remarks is 64 characters, so the remarks keep 136.
  EXPECT_EQ(line.size(), 200u);
  // 64 + 136 = 200, so the last 14 x's and the final character are dropped.
  EXPECT_EQ(line.substr(64), std::string(136, 'x'));
}

TEST(DetailList, RuleAndSummaryLines) {
  // 67 dashes padded with 133 blanks to the full 200 characters.
  EXPECT_EQ(DetailRuleLine(), std::string(67, '-') + std::string(133, ' '));
  std::string summary = DetailSummaryLine(2, 4000);
  // The total is written with thousands separators.
  EXPECT_EQ(summary.substr(0, summary.find_last_not_of(' ') + 1), "          總筆數 : 2           總金額 :4,000");
  std::string none = DetailSummaryLine(0, 0);
  // A zero count and a zero total still print their digits.
  EXPECT_EQ(none.substr(0, none.find_last_not_of(' ') + 1), "          總筆數 : 0           總金額 :0");
  // The largest case: 32766 x 999999999999 = 32,765,999,999,967,234, which still fits in a signed
  // 64-bit total.
  std::string big = DetailSummaryLine(32766, 32766LL * 999999999999LL);
  EXPECT_EQ(big.substr(0, big.find_last_not_of(' ') + 1),
            "          總筆數 : 32766           總金額 :32,765,999,999,967,234");
}

TEST(DetailList, PageHeadingLines) {
  // Even an empty file gives one page, holding only the heading.
  auto pages = DetailListPages({}, "115/12/07");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], (PrintedPage{
                          "                            應收票據作業託收磁片資料明細表",
                          "  ",
                          "     印表日期 : 115/12/07   頁次 : 1",
                          "   ",
                          "      到期日  票據號碼  付款行別    金額    付款人帳號     託收人帳號    備    註",
                          "     " + std::string(78, '='),
                          "   ",
                      }));
}

// The number of body lines on each page for a file of `lines` lines, and the
// page number each page's heading shows.
void ExpectPagination(std::size_t lines, const std::vector<std::size_t>& bodies) {
  // Tags any failure with the line count so each call in the tables can be told apart.
  SCOPED_TRACE(lines);
  std::vector<std::string> file;
  for (std::size_t i = 1; i <= lines; ++i) file.push_back("line " + std::to_string(i));
  auto pages = DetailListPages(file, "115/12/07");
  ASSERT_EQ(pages.size(), bodies.size());
  // A running line number carried across pages, so the body lines must continue in file order from
  // one page to the next.
  std::size_t next = 1;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // Every page holds the seven heading lines plus its share of the body.
    EXPECT_EQ(pages[p].size(), 7 + bodies[p]);
    // Index 2 of the heading holds the page number, counted from 1.
    EXPECT_EQ(pages[p][2], "     印表日期 : 115/12/07   頁次 : " + std::to_string(p + 1));
    for (std::size_t i = 7; i < pages[p].size(); ++i) EXPECT_EQ(pages[p][i], "     line " + std::to_string(next++));
  }
}

// The first page takes 40 body lines and each later page 41; 82 lines give 40, then 41, then 1.
TEST(DetailList, PaginationOf40ThenEvery41Lines) {
  ExpectPagination(0, {0});
  ExpectPagination(4, {4});
  ExpectPagination(40, {40});
  ExpectPagination(41, {40, 1});
  ExpectPagination(42, {40, 2});
  ExpectPagination(81, {40, 41});
  ExpectPagination(82, {40, 41, 1});
  ExpectPagination(84, {40, 41, 3});
}

TEST(DetailList, LongListsAreNotLimitedTo32766Lines) {
  // 70000 = 40 + 1706 x 41 + 14, so the pager must not stop at a 16-bit line count.
  std::vector<std::string> file(70000, "x");
  auto pages = DetailListPages(file, "115/12/07");
  // 40 lines, then 1,706 pages of 41, then 14 lines on page 1,708.
  ASSERT_EQ(pages.size(), 1708u);
  EXPECT_EQ(pages.back()[2], "     印表日期 : 115/12/07   頁次 : 1708");
  EXPECT_EQ(pages.back().size(), 7u + 14u);
}

TEST(DetailList, ReadsCrLfAndLfLinesFromBig5) {
  test::TempDir dir;
  // Lines end in CR LF or LF alone, the last line has no ending, and trailing blanks must survive.
  test::WriteBytes(dir / "a.txt", "\xB2\xBC\xBE\xDA  \r\n     \r\nlf only\n\r\nlast");
  // The bare CR LF after "lf only" yields an empty line; the unterminated "last" is still read.
  EXPECT_EQ(ReadDetailListFile(dir / "a.txt"), (std::vector<std::string>{"票據  ", "     ", "lf only", "", "last"}));
  test::WriteBytes(dir / "empty.txt", "");
  // An empty file yields no lines at all, not one empty line.
  EXPECT_TRUE(ReadDetailListFile(dir / "empty.txt").empty());
  EXPECT_FAILURE(ReadDetailListFile(dir / "missing.txt"), fail::FileNotFound);
}

// The list as WriteDiskette leaves it, read back and paged.
class DetailListOfDiskette : public test::DisketteFixture {
 protected:
  // Writes `records` stored rows to the medium, reads back the list file, checks its line count,
  // then pages it with a fixed date. Each record takes two file lines, a record line and a
  // five-blank line, and the rule and summary add two more: 1 record gives 4 lines, 20 give 42, 41
  // give 84.
  std::vector<PrintedPage> PagesFor(int records, std::size_t expectedFileLines) {
    WriteDiskette(Import(Rows(records)), medium_);
    file_ = ReadDetailListFile(paths_.detailList());
    EXPECT_EQ(file_.size(), expectedFileLines);
    return DetailListPages(file_, "115/12/07");
  }
  // Kept so tests can compare printed body lines with the raw file lines.
  std::vector<std::string> file_;
};

TEST_F(DetailListOfDiskette, OneRecord) {
  auto pages = PagesFor(1, 4);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].size(), 7u + 4u);
  EXPECT_EQ(pages[0][7], "     " + file_[0]);
  // The line after each record is five blanks, not empty.
  EXPECT_EQ(file_[1], "     ");
  EXPECT_EQ(file_[3].substr(0, file_[3].find_last_not_of(' ') + 1), "          總筆數 : 1           總金額 :1,500");
}

TEST_F(DetailListOfDiskette, TwentyRecordsPutTheClosingLinesOnPage2) {
  // 20 x 2 + 2 = 42 lines: 40 fill page 1 and the rule and summary fall onto page 2.
  auto pages = PagesFor(20, 42);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 7u + 40u);
  ASSERT_EQ(pages[1].size(), 7u + 2u);
  EXPECT_EQ(pages[1][2], "     印表日期 : 115/12/07   頁次 : 2");
  EXPECT_EQ(pages[1][7], "     " + DetailRuleLine());
  // The total of 20 rows of 1500 is 30000.
  EXPECT_EQ(pages[1][8], "     " + DetailSummaryLine(20, 30000));
}

TEST_F(DetailListOfDiskette, FortyOneRecordsTakeThreePages) {
  // 41 x 2 + 2 = 84 lines, paged as 40, 41 and 3.
  auto pages = PagesFor(41, 84);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 7u + 40u);
  EXPECT_EQ(pages[1].size(), 7u + 41u);
  EXPECT_EQ(pages[2].size(), 7u + 3u);
  EXPECT_EQ(pages[2][2], "     印表日期 : 115/12/07   頁次 : 3");
  // Page 2 begins with the file's 41st line, page 3 with its 82nd.
  EXPECT_EQ(pages[1][7], "     " + file_[40]);
  EXPECT_EQ(pages[2][7], "     " + file_[81]);
}

TEST_F(DetailListOfDiskette, TotalOf1500And2500Reads4000) {
  auto rows = Rows(2);
  rows[1].a4 = "000000002500";
  WriteDiskette(Import(rows), medium_);
  auto file = ReadDetailListFile(paths_.detailList());
  // Two records give 2 x 2 + 2 = 6 lines, with the summary last.
  ASSERT_EQ(file.size(), 6u);
  EXPECT_EQ(file[5].substr(0, file[5].find_last_not_of(' ') + 1), "          總筆數 : 2           總金額 :4,000");
  // Index 2 is the second record line; its amount shows without leading zeros.
  EXPECT_NE(file[2].find("    2500  "), std::string::npos) << file[2];
}

}  // namespace
}  // namespace zivozo
