// The reader of OpenDocument spreadsheets (.ods), on files made in the tests
// and on a file saved by LibreOffice.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "excel/OdsParts.h"
#include "excel/Workbook.h"
#include "excel/WorkbookExpect.h"

namespace zivozo {
namespace {

using Kind = CellValue::Kind;
using test::ExpectedCell;
using test::OdsCell;
using test::OdsFloat;
using test::OdsRow;
using test::OdsString;

// One file to read: either the sheets, last row and cells expected from it, or, when failure is
// non-zero, the number and words of the Failure expected while opening it or loading S.
struct OdsCase {
  const char* what;
  test::ZipEntries entries;  // a spreadsheet whose first table is "S"
  // Names expected from SheetNames(), in document order; they are compared only when no failure is
  // expected.
  std::vector<std::string> sheets = {};
  // The last row that holds content: trailing empty rows count for nothing, so the repeated case,
  // which ends in over a million empty rows, expects 9.
  std::int64_t lastRow = 0;  // of "S"
  std::vector<ExpectedCell> cells = {};
  int failure = 0;         // when opening or loading "S" fails: its number
  const char* words = "";  // and words its description holds
};

// Empty rows and columns as LibreOffice writes them to the end of the sheet.
const std::string kRestOfSheet =
    OdsRow(OdsCell("table:number-columns-repeated=\"16384\""), "table:number-rows-repeated=\"1048560\"");

std::vector<OdsCase> Cases() {
  // Row 1 has one cell of each value type. Percentage and currency read as plain numbers (0.05,
  // 1500); a date and a date-time both read as 2011/5/3, the time as 18:00:05 and the booleans as
  // TRUE and FALSE; the 1800 date, before the 1900 system's first day, comes back as Text.
  const std::string typed =
      OdsRow(OdsFloat("1500.75") + OdsCell("office:value-type=\"percentage\" office:value=\"0.05\"") +
             OdsCell("office:value-type=\"currency\" office:currency=\"TWD\" office:value=\"1500\"",
                     "<text:p>NT$1,500</text:p>") +
             OdsCell("office:value-type=\"date\" office:date-value=\"2011-05-03\"", "<text:p>2011年5月3日</text:p>") +
             OdsCell("office:value-type=\"date\" office:date-value=\"2011-05-03T15:30:00\"") +
             OdsCell("office:value-type=\"time\" office:time-value=\"PT18H00M05S\"") +
             OdsCell("office:value-type=\"boolean\" office:boolean-value=\"true\"") +
             OdsCell("office:value-type=\"boolean\" office:boolean-value=\"false\"") +
             OdsCell("office:value-type=\"date\" office:date-value=\"1800-01-02\""));
  // Row 2 holds text cells. Paragraphs join with a newline; text:s with c=3 gives three spaces and
  // one space without c; text:tab gives a tab and text:line-break a newline. So the first cell
  // reads 第一行, newline, a, three spaces, b c, tab, d, newline, e. Spans and links flatten to 台北分行,
  // the annotation is dropped, office:string-value wins over the shown text, the calcext error
  // reads as #DIV/0!, the TRUE() formula reads as a boolean and an empty paragraph as an empty
  // cell.
  const std::string texts = OdsRow(
      OdsString("<text:p>第一行</text:p><text:p>a<text:s text:c=\"3\"/>b<text:s/>c<text:tab/>d<text:line-break/>e"
                "</text:p>") +
      OdsString("<text:p><text:span>台北</text:span><text:a xlink:href=\"http://x\">分行</text:a></text:p>") +
      OdsString("<office:annotation><text:p>comment</text:p></office:annotation><text:p>value</text:p>") +
      OdsCell("office:value-type=\"string\" office:string-value=\"ab\"", "<text:p>shown</text:p>") +
      OdsCell("table:formula=\"of:=1/0\" office:value-type=\"float\" office:value=\"0\" calcext:value-type=\"error\"",
              "<text:p>#DIV/0!</text:p>") +
      OdsCell("table:formula=\"of:=TRUE()\" office:value-type=\"float\" office:value=\"1\"", "<text:p>TRUE</text:p>") +
      OdsCell("", "<text:p>untyped</text:p>") + OdsString("<text:p></text:p>"));
  // Rows also stand inside header rows and row groups.
  const std::string repeated =
      "<table:table-column table:number-columns-repeated=\"16384\"/><table:table-header-rows>" +
      OdsRow(OdsCell("office:value-type=\"float\" office:value=\"7\" table:number-columns-repeated=\"2\"") +
                 OdsCell("table:number-columns-repeated=\"16382\""),
             "table:number-rows-repeated=\"3\"") +
      "</table:table-header-rows><table:table-row-group>" +
      OdsRow(OdsCell("table:number-columns-spanned=\"2\" office:value-type=\"float\" office:value=\"1\"") +
             "<table:covered-table-cell/>" + OdsFloat("3")) +
      "</table:table-row-group>" +
      OdsRow(OdsCell("table:number-columns-repeated=\"16384\""), "table:number-rows-repeated=\"4\"") +
      OdsRow(OdsFloat("9") + "<table:covered-table-cell table:number-columns-repeated=\"2\"/>" + OdsFloat("10")) +
      kRestOfSheet;
  // content.xml of a one-cell spreadsheet, entry 1 of HandMadeOds after mimetype; the
  // content-cut-short case drops its last 40 bytes, so its XML is never closed.
  const std::string whole = test::HandMadeOds({{"S", OdsRow(OdsFloat("1"))}})[1].second;
  // Three hundred nested spans, deeper than the 256 levels the expected failure names.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<text:span>";
  deep += "x";
  for (int i = 0; i < 300; ++i) deep += "</text:span>";
  // In the repeated table, three header rows each hold 7 in columns 1 and 2, filling rows 1 to 3.
  // Row 4 holds 1, an empty covered column 2 and then 3. Four empty rows take rows 5 to 8. Row 9
  // holds 9, two covered columns and 10 in column 4. The trailing empty rows add nothing, which
  // leaves lastRow at 9. Further down, five repeated cells over 1,000,000 rows make 5,000,000
  // cells, past the 4,000,000 the message names.
  return {
      {"every kind of value",
       test::HandMadeOds({{"S", typed + texts + kRestOfSheet}, {"第二表", ""}}),
       {"S", "第二表"},
       2,
       {{1, 1, Kind::Number, "1500.75"},
        {1, 2, Kind::Number, "0.05"},
        {1, 3, Kind::Number, "1500"},
        {1, 4, Kind::Number, "2011/5/3"},
        {1, 5, Kind::Number, "2011/5/3"},
        {1, 6, Kind::Number, "18:00:05"},
        {1, 7, Kind::Boolean, "TRUE"},
        {1, 8, Kind::Boolean, "FALSE"},
        {1, 9, Kind::Text, "1800/1/2"},  // before the first day of the 1900 date system
        {2, 1, Kind::Text, "第一行\na   b c\td\ne"},
        {2, 2, Kind::Text, "台北分行"},
        {2, 3, Kind::Text, "value"},
        {2, 4, Kind::Text, "ab"},
        {2, 5, Kind::Error, "#DIV/0!"},
        {2, 6, Kind::Boolean, "TRUE"},
        {2, 7, Kind::Text, "untyped"},
        {2, 8, Kind::Empty, ""},
        {3, 1, Kind::Empty, ""}}},
      {"repeated rows and columns, covered cells, row groups, a million empty rows",
       test::HandMadeOds({{"S", repeated}}),
       {"S"},
       9,
       {{1, 1, Kind::Number, "7"},
        {3, 2, Kind::Number, "7"},
        {3, 3, Kind::Empty, ""},
        {4, 1, Kind::Number, "1"},
        {4, 2, Kind::Empty, ""},
        {4, 3, Kind::Number, "3"},
        {5, 1, Kind::Empty, ""},
        {8, 1, Kind::Empty, ""},
        {9, 1, Kind::Number, "9"},
        {9, 4, Kind::Number, "10"},
        {10, 1, Kind::Empty, ""}}},
      {"tables in document order, a table inside a cell is none",
       test::HandMadeOds({{"乙", OdsRow(OdsCell("", "<table:table table:name=\"inner\"/>"))}, {"S", ""}, {"甲", ""}}),
       {"乙", "S", "甲"},
       0},
      {"encrypted", test::HandMadeOds({{"S", ""}}, true), {}, 0, {}, fail::WorkbookEncrypted, "密碼"},
      {"a number that is none",
       test::HandMadeOds({{"S", OdsRow(OdsFloat("12abc"))}}),
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "12abc"},
      {"a date that is none",
       test::HandMadeOds({{"S", OdsRow(OdsCell("office:value-type=\"date\" office:date-value=\"2011-02-30\""))}}),
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "2011-02-30"},
      {"no content",
       {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}},
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "content.xml"},
      {"content cut short",
       {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", whole.substr(0, whole.size() - 40)}},
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "content.xml"},
      {"no table", test::HandMadeOds({}), {}, 0, {}, fail::WorkbookUnreadable, "沒有工作表"},
      {"a text longer than a cell holds, in spaces",
       test::HandMadeOds({{"S", OdsRow(OdsString("<text:p><text:s text:c=\"40000\"/></text:p>"))}}),
       {},
       0,
       {},
       fail::WorkbookTooLarge,
       "32767"},
      {"a text longer than a cell holds, in paragraphs",
       test::HandMadeOds({{"S", OdsRow(OdsString("<text:p>" + std::string(32768, 'x') + "</text:p>"))}}),
       {},
       0,
       {},
       fail::WorkbookTooLarge,
       "32767"},
      {"rows beyond the sheet",
       test::HandMadeOds({{"S", OdsRow(OdsFloat("1"), "table:number-rows-repeated=\"1048577\"")}}),
       {},
       0,
       {},
       fail::WorkbookTooLarge,
       "1048576"},
      {"columns beyond the sheet",
       test::HandMadeOds({{"S", OdsRow(OdsCell("table:number-columns-repeated=\"16384\"") + OdsFloat("1"))}}),
       {},
       0,
       {},
       fail::WorkbookTooLarge,
       "16384"},
      {"more cells than a sheet may hold, by repetition",
       test::HandMadeOds({{"S", OdsRow(OdsCell("office:value-type=\"float\" office:value=\"1\" "
                                               "table:number-columns-repeated=\"5\""),
                                       "table:number-rows-repeated=\"1000000\"")}}),
       {},
       0,
       {},
       fail::WorkbookTooLarge,
       "4000000"},
      {"elements nested too deep",
       test::HandMadeOds({{"S", OdsRow(OdsString("<text:p>" + deep + "</text:p>"))}}),
       {},
       0,
       {},
       fail::WorkbookTooLarge,
       "256"},
  };
}

TEST(OdsWorkbook, ReadsWhatTheFileStoresAndRefusesWhatItCannotRead) {
  // Each case gets its own folder and is written there as case.ods.
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::WriteZip(dir / "case.ods", c.entries);
    // The body runs under ExpectReadOrFailure together with the case's failure number and words.
    test::ExpectReadOrFailure(
        [&] {
          auto book = OpenWorkbook(dir / "case.ods");
          // The sheet list is compared only in cases expected to open without failure.
          if (c.failure == 0) {
            EXPECT_EQ(book->SheetNames(), c.sheets);
          }
          // S is loaded by name, so in the document-order case it is found as the second table.
          auto sheet = book->LoadSheet("S");
          EXPECT_EQ(sheet->LastRow(), c.lastRow);
          test::ExpectCells(*sheet, c.cells);
        },
        c.failure, c.words);
    // For failing cases, a second run checks that the Failure's description names the file,
    // whether it comes from opening the file or from loading S.
    if (c.failure != 0)
      test::ExpectFailureNaming([&] { OpenWorkbook(dir / "case.ods")->LoadSheet("S"); }, c.failure, "case.ods");
  }
}

}  // namespace
}  // namespace zivozo
