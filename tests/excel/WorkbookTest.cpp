/*
 * Tests of the xlsx reader, driven only through OpenWorkbook, LoadSheet, Cell, LastRow,
 * SheetNames, CellText and IsDateFormat. Workbooks come either from the libxlsxwriter fixture or
 * from hand-made parts built by HandMadeXlsx, which Edited, Without and Strict alter before
 * WriteZip packs them. Each test makes its own TempDir, so files never cross tests. The bounds and
 * real-file faults form one table, Cases, run through ExpectReadOrFailure: a case whose failure is
 * 0 must read and match its cells, any other must fail with that number and words.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "excel/Workbook.h"
#include "excel/WorkbookExpect.h"
#include "excel/WorkbookFixture.h"
#include "excel/XlsxParts.h"
#include "excel/XlsxWorkbook.h"

namespace zivozo {
namespace {

using Kind = CellValue::Kind;
using test::ExpectCells;
using test::ExpectedCell;
using test::ExpectFailureNaming;

// Opens a hand-made workbook and loads its first sheet.
std::unique_ptr<Worksheet> LoadHandMade(const test::TempDir& dir, const test::ZipEntries& entries,
                                        const std::string& sheet = "S") {
  // The file name is always hand.xlsx, so a second call in the same folder overwrites the first
  // workbook; the 1904 test finishes its checks on the first sheet before it loads the second.
  test::WriteZip(dir / "hand.xlsx", entries);
  // The default "S" matches the name every hand-made case gives its first sheet.
  return OpenWorkbook(dir / "hand.xlsx")->LoadSheet(sheet);
}

// The cells are passed through verbatim, so a caller can leave out their r attributes; Row(3,
// "<c/>") gives <row r="3"><c/></row>.
std::string Row(int r, const std::string& cells) { return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>"; }
std::string Data(const std::string& rows) { return "<sheetData>" + rows + "</sheetData>"; }

// ---- workbooks written by a workbook writer -------------------------------------

TEST(XlsxWorkbook, ListsTheWorksheetsInWorkbookOrder) {
  test::TempDir dir;
  test::WriteFixtureWorkbook(dir / "notes.xlsx");
  // The expected order is the order the fixture adds the sheets, which is neither sorted nor
  // reverse sorted, so a reader that sorted the names either way would fail here.
  EXPECT_EQ(OpenWorkbook(dir / "notes.xlsx")->SheetNames(), (std::vector<std::string>{"乙表", "甲表", "Sheet2"}));
}

TEST(XlsxWorkbook, ReadsEveryKindOfCellFromSharedAndInlineStrings) {
  // The list also probes places holding nothing: the empty row 3, the unwritten cell (4,5), row 8
  // past the last row and column 6 past the last column. All of them must read as Empty rather
  // than fail.
  const std::vector<ExpectedCell> expected = {
      {1, 1, Kind::Text, "票據號碼"},
      {1, 5, Kind::Text, "備註"},
      {2, 1, Kind::Text, "12-34567"},
      {2, 2, Kind::Number, "2011/5/3"},  // built-in date format 14
      {2, 3, Kind::Number, "12345678901234"},
      {2, 4, Kind::Number, "1500.75"},  // "#,##0.00" is no date and adds no grouping
      {2, 5, Kind::Text, "台北市　分行"},
      {3, 1, Kind::Empty, ""},
      {4, 5, Kind::Empty, ""},
      {5, 1, Kind::Number, "1234567"},
      {5, 2, Kind::Number, "2011/5/3"},  // custom format with quoted Chinese text
      {5, 3, Kind::Text, "00012345678901"},
      {5, 4, Kind::Number, "1500"},
      {5, 5, Kind::Boolean, "TRUE"},
      {6, 1, Kind::Number, "0.1"},
      {6, 2, Kind::Boolean, "FALSE"},
      {6, 3, Kind::Number, "3"},         // a formula's cached number
      {6, 4, Kind::Text, "ab"},          // a formula's cached text
      {6, 5, Kind::Number, "2011/5/3"},  // a date with a time keeps the date
      {7, 1, Kind::Number, "18:00:00"},  // a time alone
      {7, 2, Kind::Number, "-1500.5"},
      {8, 1, Kind::Empty, ""},
      {7, 6, Kind::Empty, ""},
  };
  // The same expectations hold for both ways the fixture can store texts: the shared-string table,
  // or inline strings when constantMemory is set.
  for (bool inlineStrings : {false, true}) {
    SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
    test::TempDir dir;
    test::WriteFixtureWorkbook(dir / "notes.xlsx", inlineStrings);
    auto sheet = OpenWorkbook(dir / "notes.xlsx")->LoadSheet("乙表");
    // The fixture writes zero-based row 6 last; counting from one, that is row 7.
    EXPECT_EQ(sheet->LastRow(), 7);
    ExpectCells(*sheet, expected);
    EXPECT_TRUE(sheet->Cell(2, 2).isDate);
    // 40666 is the serial number of 2011/5/3 in the 1900 system, the same value the CellText date
    // cases show as that day.
    EXPECT_DOUBLE_EQ(sheet->Cell(2, 2).number, 40666);
    EXPECT_FALSE(sheet->Cell(2, 4).isDate);
  }
}

TEST(XlsxWorkbook, LastRowCountsFromRowOneAndIgnoresFormattedEmptyCells) {
  test::TempDir dir;
  test::WriteFixtureWorkbook(dir / "notes.xlsx");
  auto book = OpenWorkbook(dir / "notes.xlsx");
  auto lower = book->LoadSheet("甲表");
  // The formatted empty row 10 and the formatted blank cell in row 12 hold no values, so the last
  // row is 6, where the number 42 sits.
  EXPECT_EQ(lower->LastRow(), 6);
  ExpectCells(
      *lower,
      {{1, 1, Kind::Empty, ""}, {4, 1, Kind::Text, "第四列"}, {6, 2, Kind::Number, "42"}, {12, 3, Kind::Empty, ""}});
  // A sheet with no cells has last row 0, and reading any place in it still gives an Empty cell.
  EXPECT_EQ(book->LoadSheet("Sheet2")->LastRow(), 0);
  EXPECT_EQ(book->LoadSheet("Sheet2")->Cell(1, 1).kind, Kind::Empty);
}

// ---- hand-made parts ---------------------------------------------------------------

TEST(XlsxWorkbook, JoinsRichTextRunsSkipsPhoneticRunsAndDecodesEscapes) {
  test::TempDir dir;
  // Shared string 0 has two rich-text runs plus a phonetic run and its properties; string 1 holds
  // an _x000D_ escape before a newline; string 2 has an escaped underscore, an entity and a
  // surrogate pair; string 3 is empty. A1 to C1 and A3 refer to these by index, while row 2 holds
  // an inline rich string and a formula's cached text.
  auto sheet = LoadHandMade(
      dir,
      test::HandMadeXlsx({{"S", Data(Row(1,
                                         "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                                         "<c r=\"C1\" t=\"s\"><v>2</v></c>") +
                                     Row(2,
                                         "<c r=\"A2\" t=\"inlineStr\"><is><r><t>甲</t></r><r><t>乙</t></r></is></c>"
                                         "<c r=\"B2\" t=\"str\"><f>A2&amp;\"x\"</f><v>甲乙x</v></c>") +
                                     Row(3, "<c r=\"A3\" t=\"s\"><v>3</v></c>"))}},
                         {"<r><rPr><b/></rPr><t>台北</t></r><r><t xml:space=\"preserve\"> 分行 </t></r>"
                          "<rPh sb=\"0\" eb=\"2\"><t>タイペイ</t></rPh><phoneticPr fontId=\"1\"/>",
                          "<t>第一行_x000D_\n第二行</t>", "<t>_x005F_x000D_ &amp; _xD83D__xDE00_</t>", "<t/>"}));
  // The runs join with their preserved spaces and without the phonetic text. _x000D_ becomes a
  // carriage return, _x005F_ makes the following _x000D_ stay literal, and the two surrogate
  // escapes combine into one character.
  ExpectCells(*sheet, {{1, 1, Kind::Text, "台北 分行 "},
                       {1, 2, Kind::Text, "第一行\r\n第二行"},
                       {1, 3, Kind::Text, "_x000D_ & 😀"},
                       {2, 1, Kind::Text, "甲乙"},
                       {2, 2, Kind::Text, "甲乙x"},
                       {3, 1, Kind::Text, ""}});
  // A3 holds the empty shared string, which is no value, so row 3 does not count and the last row
  // is 2.
  EXPECT_EQ(sheet->LastRow(), 2);  // an empty text is no value
}

TEST(XlsxWorkbook, CellsWithoutReferenceTakeTheNextPlace) {
  test::TempDir dir;
  auto sheet = LoadHandMade(
      dir, test::HandMadeXlsx({{"S", Data("<row r=\"5\"><c r=\"A5\"><v>5</v></c></row>"
                                          "<row r=\"2\"><c><v>1</v></c><c><v>2</v></c><c r=\"E2\"><v>5</v></c>"
                                          "<c><v>6</v></c></row><row><c><v>7</v></c></row>")}}));
  // Row 2's first two cells have no reference and take A2 and B2. The cell after the explicit E2
  // takes F2. The unnumbered row follows row 2, the row before it in the file, and becomes row 3,
  // although row 5 appears earlier in the file.
  ExpectCells(*sheet, {{2, 1, Kind::Number, "1"},
                       {2, 2, Kind::Number, "2"},
                       {2, 3, Kind::Empty, ""},
                       {2, 5, Kind::Number, "5"},
                       {2, 6, Kind::Number, "6"},
                       {3, 1, Kind::Number, "7"},
                       {5, 1, Kind::Number, "5"}});
  // Row 5 still counts as the last row, although it comes first in the file.
  EXPECT_EQ(sheet->LastRow(), 5);
}

TEST(XlsxWorkbook, LastRowComesFromTheCellsNotFromTheDimension) {
  test::TempDir dir;
  // The dimension element is wrong in both directions: Short claims B2 but holds row 40, and Long
  // claims row 9999 but holds only row 3.
  test::WriteZip(
      dir / "dim.xlsx",
      test::HandMadeXlsx({{"Short", "<dimension ref=\"A1:B2\"/>" + Data(Row(40, "<c r=\"A40\"><v>1</v></c>"))},
                          {"Long", "<dimension ref=\"A1:Z9999\"/>" + Data(Row(3, "<c r=\"B3\"><v>1</v></c>"))}}));
  auto book = OpenWorkbook(dir / "dim.xlsx");
  EXPECT_EQ(book->LoadSheet("Short")->LastRow(), 40);
  EXPECT_EQ(book->LoadSheet("Long")->LastRow(), 3);
}

TEST(XlsxWorkbook, DatesOfThe1904SystemReadAsTheSameDays) {
  // Style 0 is General, style 1 the built-in date 14 and style 2 a custom date code with a locale
  // prefix; the date1904 flag is set on the workbook.
  const std::string styles =
      "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"[$-404]e/m/d\"/></numFmts>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
      "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/><xf numFmtId=\"164\"/>"
      "</cellXfs>";
  const std::string rows = Row(1,
                               "<c r=\"A1\" s=\"1\"><v>39204</v></c><c r=\"B1\"><v>39204</v></c>"
                               "<c r=\"C1\" s=\"2\"><v>39204.5</v></c><c r=\"D1\" s=\"0\"><v>1</v></c>");
  test::TempDir dir;
  auto sheet = LoadHandMade(dir, test::HandMadeXlsx({{"S", Data(rows)}}, {}, styles, "date1904=\"1\""));
  // In the 1904 system the serials shift by 1462 days: 39204 + 1462 = 40666, which is 2011/5/3. B1
  // has no style, so its value stays a number. C1's half day is dropped because a date shows only
  // the day.
  ExpectCells(*sheet, {{1, 1, Kind::Number, "2011/5/3"},
                       {1, 2, Kind::Number, "39204"},  // not a date: the number stays
                       {1, 3, Kind::Number, "2011/5/3"},
                       {1, 4, Kind::Number, "1"}});
  EXPECT_DOUBLE_EQ(sheet->Cell(1, 1).number, 40666);

  // The same cells in the 1900 system are other days.
  auto same1900 = LoadHandMade(dir, test::HandMadeXlsx({{"S", Data(rows)}}, {}, styles));
  // Without the 1904 flag, the same serial 39204 is four years and a day earlier.
  EXPECT_EQ(CellText(same1900->Cell(1, 1), 1, 1), "2007/5/2");
}

TEST(XlsxWorkbook, ErrorValuesAreKeptAndCannotBecomeText) {
  test::TempDir dir;
  auto sheet = LoadHandMade(dir, test::HandMadeXlsx({{"S", Data(Row(3,
                                                                    "<c r=\"B3\" t=\"e\"><f>NA()</f><v>#N/A</v></c>"
                                                                    "<c r=\"C3\" t=\"b\"><v>1</v></c>"))}}));
  // The error cell keeps its cached text "#N/A" as its value, while its formula is not kept as the
  // value.
  CellValue error = sheet->Cell(3, 2);
  EXPECT_EQ(error.kind, Kind::Error);
  EXPECT_EQ(error.text, "#N/A");
  // CellText refuses an error value with TypeMismatch, and the description names the place as row
  // 3, column 2.
  try {
    CellText(error, 3, 2);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), fail::TypeMismatch);
    EXPECT_EQ(f.description(), "儲存格 第3列第2欄 的值是錯誤值 #N/A，無法轉為文字");
  }
  EXPECT_EQ(CellText(sheet->Cell(3, 3), 3, 3), "TRUE");
}

// Parts found through their relationships: absolute targets, a workbook part
// not at its usual place, element prefixes, and chart sheets left out.
TEST(XlsxWorkbook, FollowsRelationshipsAndListsWorksheetsOnly) {
  // Sheet 一 uses prefixed elements of the main namespace and refers to the only shared string. The
  // loop that follows moves the workbook part away from xl/, rewrites the targets, and adds a
  // chart sheet named 圖表.
  test::ZipEntries entries = test::HandMadeXlsx(
      {{"一", "<x:sheetData xmlns:x=\"" + std::string(test::kMainNs) +
                  "\"><x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c></x:row></x:sheetData>"},
       {"二", Data("")}},
      {"<t>共用</t>"});
  for (auto& [name, content] : entries) {
    // The init-capture binds the structured binding by reference so that the lambda can edit the
    // part's content; only the first occurrence is replaced.
    auto replace = [&content = content](const std::string& from, const std::string& to) {
      auto at = content.find(from);
      if (at != std::string::npos) content.replace(at, from.size(), to);
    };
    // The package relationships must point at the moved workbook part, or it would not be found.
    if (name == "_rels/.rels") replace("xl/workbook.xml", "book/main.xml");
    if (name == "xl/workbook.xml") {
      name = "book/main.xml";
      replace("<sheet name=\"二\"", "<sheet name=\"圖表\" sheetId=\"9\" r:id=\"rC\"/><sheet name=\"二\"");
    }
    if (name == "xl/_rels/workbook.xml.rels") {
      name = "book/_rels/main.xml.rels";
      replace("worksheets/sheet1.xml", "/xl/worksheets/sheet1.xml");
      // This target is resolved against the book/ folder of the moved workbook part, so
      // ../xl/./worksheets/sheet2.xml leads back to xl/worksheets/sheet2.xml.
      replace("worksheets/sheet2.xml", "../xl/./worksheets/sheet2.xml");
      replace("sharedStrings.xml", "/xl/sharedStrings.xml");
      // The chart sheet's relationship has the chartsheet type, which is what keeps it out of the
      // list of worksheets.
      replace("</Relationships>", "<Relationship Id=\"rC\" Type=\"" + std::string(test::kRelNs) +
                                      "/chartsheet\" Target=\"/xl/chartsheets/sheet1.xml\"/></Relationships>");
    }
  }
  test::TempDir dir;
  test::WriteZip(dir / "rel.xlsx", entries);
  auto book = OpenWorkbook(dir / "rel.xlsx");
  // The chart sheet is left out of the list, and loading it by its name fails as if no such sheet
  // existed.
  EXPECT_EQ(book->SheetNames(), (std::vector<std::string>{"一", "二"}));
  EXPECT_EQ(CellText(book->LoadSheet("一")->Cell(1, 1), 1, 1), "共用");
  EXPECT_EQ(book->LoadSheet("二")->LastRow(), 0);
  EXPECT_FAILURE(book->LoadSheet("圖表"), fail::SheetNotFound);
}

// ---- faults seen in real files, and the bounds ---------------------------------------------------------

// The entries with the first `from` in the part `name` replaced by `to`.
test::ZipEntries Edited(test::ZipEntries entries, const std::string& name, const std::string& from,
                        const std::string& to) {
  // Each entry of that name has its first match replaced. A missing pattern throws logic_error, so
  // a case whose edit no longer applies fails at once rather than testing an unedited workbook.
  // The entries are taken by value, so the caller's copy is left alone.
  for (auto& [entry, content] : entries) {
    if (entry != name) continue;
    auto at = content.find(from);
    if (at == std::string::npos) throw std::logic_error(from + " is not in " + name);
    content.replace(at, from.size(), to);
  }
  return entries;
}

test::ZipEntries Without(test::ZipEntries entries, const std::string& name) {
  // Every entry of that name is removed, not only the first.
  std::erase_if(entries, [&](const auto& entry) { return entry.first == name; });
  return entries;
}

std::string Repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// The parts in the namespace of strict Open XML.
test::ZipEntries Strict(test::ZipEntries entries) {
  // Every occurrence in every part is replaced. The strict URI does not contain the transitional
  // one, so resuming the search at the replaced place cannot loop.
  const std::string transitional = test::kMainNs, strict = "http://purl.oclc.org/ooxml/spreadsheetml/main";
  for (auto& [name, content] : entries) {
    for (auto at = content.find(transitional); at != std::string::npos; at = content.find(transitional, at))
      content.replace(at, transitional.size(), strict);
  }
  return entries;
}

// Eight shared strings of 9,000 escaped characters each, with 0 to 7
// characters before them, so that the pieces in which the part is streamed
// (64 KiB) cut escapes at different places; and the texts they stand for.
test::ZipEntries EscapesAcrossPieces() {
  std::vector<std::string> strings;
  std::string cells;
  for (int k = 0; k < 8; ++k) {
    // Each string has k leading x's, then 9,000 repeats of an eight-character unit, making 72,000
    // characters or more. That is longer than one 64 KiB piece, and the shift of one character per
    // string moves where the pieces cut the escapes.
    strings.push_back("<t>" + std::string(static_cast<std::size_t>(k), 'x') + Repeated("_x4E2D_a", 9000) + "</t>");
    cells +=
        "<c r=\"" + std::string(1, static_cast<char>('A' + k)) + "1\" t=\"s\"><v>" + std::to_string(k) + "</v></c>";
  }
  return test::HandMadeXlsx({{"S", Data(Row(1, cells))}}, strings);
}
std::vector<ExpectedCell> EscapedCells() {
  // The texts are static because ExpectedCell keeps only a const char*, which must stay valid
  // after this function returns.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (int k = 0; k < 8; ++k) out.push_back(std::string(static_cast<std::size_t>(k), 'x') + Repeated("中a", 9000));
    return out;
  }();
  std::vector<ExpectedCell> cells;
  // String k is expected in column k+1 of row 1, that is A1 to H1.
  for (int k = 0; k < 8; ++k) cells.push_back({1, k + 1, Kind::Text, texts[static_cast<std::size_t>(k)].c_str()});
  return cells;
}

// One row of the table for FaultsSeenInRealFilesAndTheBounds: a workbook, and either the cells it
// must read or the failure it must end in.
struct XlsxCase {
  const char* what;
  test::ZipEntries entries;  // a workbook whose first sheet is "S"
  std::vector<ExpectedCell> cells = {};
  int failure = 0;         // when opening or loading "S" fails: its number
  const char* words = "";  // and words its description holds
};

std::vector<XlsxCase> Cases() {
  // ISO cells of type d. A date-time keeps only its date, while values falling on the days just
  // before 1900/1/1 show only their time. A trailing Z or offset is accepted, and a date before
  // the first day or an unparseable text stays text.
  const std::string dateCells = Row(1,
                                    "<c r=\"A1\" t=\"d\"><v>2017-03-16</v></c>"
                                    "<c r=\"B1\" t=\"d\" s=\"1\"><v>2014-01-16T15:59:59.999</v></c>"
                                    "<c r=\"C1\" t=\"d\"><v>1899-12-31T18:00:00</v></c>"
                                    "<c r=\"D1\" t=\"d\"><v>15:30:00</v></c>"
                                    "<c r=\"E1\" t=\"d\"><v>1899-12-30T06:00:00Z</v></c>"
                                    "<c r=\"F1\" t=\"d\"><v>1800-01-02</v></c>"
                                    "<c r=\"G1\" t=\"d\"><v>no date</v></c>"
                                    "<c r=\"H1\" t=\"d\"><v>1900-02-28T12:00:00+08:00</v></c>");
  const std::vector<ExpectedCell> dates = {{1, 1, Kind::Number, "2017/3/16"}, {1, 2, Kind::Number, "2014/1/16"},
                                           {1, 3, Kind::Number, "18:00:00"},  {1, 4, Kind::Number, "15:30:00"},
                                           {1, 5, Kind::Number, "6:00:00"},   {1, 6, Kind::Text, "1800/1/2"},
                                           {1, 7, Kind::Text, "no date"},     {1, 8, Kind::Number, "1900/2/28"}};
  const std::string styles =
      "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d\"/></numFmts>"
      "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>";
  // An extension block carrying its own workbookPr, in another namespace, placed after the sheets.
  const std::string x15 =
      "</sheets><extLst><ext uri=\"{140A7094-0E35-4892-8432-C4D2E57EDEB5}\" "
      "xmlns:x15=\"http://schemas.microsoft.com/office/spreadsheetml/2010/11/main\">"
      "<x15:workbookPr chartTrackingRefBase=\"1\"/></ext></extLst>";
  // Serial 39204 under the custom date style 1, which reads as 2011/5/3 in the 1904 system and as
  // 2007/5/2 in the 1900 system.
  const std::string dateSerial = Data(Row(1, "<c r=\"A1\" s=\"1\"><v>39204</v></c>"));
  return {
      {"ISO dates, date-times and times", test::HandMadeXlsx({{"S", Data(dateCells)}}, {}, styles), dates},
      {"ISO dates are the same days in a 1904 workbook",
       test::HandMadeXlsx({{"S", Data(dateCells)}}, {}, styles, "date1904=\"1\""), dates},
      {"the 1904 system beside an extension's workbookPr",
       Edited(test::HandMadeXlsx({{"S", dateSerial}}, {}, styles, "date1904=\"true\""), "xl/workbook.xml", "</sheets>",
              x15),
       {{1, 1, Kind::Number, "2011/5/3"}}},
      {"an extension's workbookPr alone keeps the 1900 system",
       Edited(test::HandMadeXlsx({{"S", dateSerial}}, {}, styles), "xl/workbook.xml", "</sheets>",
              "</sheets><extLst><ext uri=\"x\" xmlns:x15=\"urn:x15\"><x15:workbookPr date1904=\"1\"/></ext></extLst>"),
       {{1, 1, Kind::Number, "2007/5/2"}}},
      {"strict Open XML in the 1904 system",
       Strict(Edited(test::HandMadeXlsx({{"S", dateSerial}}, {}, styles, "date1904=\"1\""), "xl/workbook.xml",
                     "</sheets>", x15)),
       {{1, 1, Kind::Number, "2011/5/3"}}},
      {"a differential format of the same id does not change the cell's",
       test::HandMadeXlsx(
           {{"S", Data(Row(1, "<c r=\"A1\" s=\"1\"><v>40666</v></c><c r=\"B1\" s=\"2\"><v>40666</v></c>"))}}, {},
           "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d\"/></numFmts>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
           "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs>"
           "<dxfs count=\"2\"><dxf><numFmt numFmtId=\"164\" formatCode=\"0.00\"/></dxf>"
           "<dxf><numFmt numFmtId=\"165\" formatCode=\"yyyy-mm-dd\"/></dxf></dxfs>"),
       {{1, 1, Kind::Number, "2011/5/3"}, {1, 2, Kind::Number, "40666"}}},
      {"empty values are empty cells, whatever their type",
       test::HandMadeXlsx({{"S", Data(Row(1,
                                          "<c r=\"A1\" t=\"s\"><v/></c><c r=\"B1\" t=\"b\"><v></v></c>"
                                          "<c r=\"C1\" t=\"e\"><v> </v></c><c r=\"D1\" t=\"d\"><v/></c>"
                                          "<c r=\"E1\" t=\"s\"><v>0</v></c>"))}},
                          {"<t>one</t>"}),
       {{1, 1, Kind::Empty, ""},
        {1, 2, Kind::Empty, ""},
        {1, 3, Kind::Empty, ""},
        {1, 4, Kind::Empty, ""},
        {1, 5, Kind::Text, "one"}}},
      {"no relationships of the workbook part",
       Without(test::HandMadeXlsx({{"S", dateSerial}}), "xl/_rels/workbook.xml.rels"),
       {},
       fail::WorkbookUnreadable,
       "缺少 xl/_rels/workbook.xml.rels"},
      {"escapes across the pieces a part streams in", EscapesAcrossPieces(), EscapedCells()},
      {"a shared string longer than a cell holds",
       test::HandMadeXlsx({{"S", Data(Row(1, "<c r=\"A1\" t=\"s\"><v>0</v></c>"))}},
                          {"<t>" + std::string(32768, 'x') + "</t>"}),
       {},
       fail::WorkbookTooLarge,
       "32767"},
      {"an inline string longer than a cell holds",
       test::HandMadeXlsx(
           {{"S", Data(Row(1, "<c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(32768, 'x') + "</t></is></c>"))}}),
       {},
       fail::WorkbookTooLarge,
       "32767"},
      {"a formula's text longer than a cell holds, in escapes",
       test::HandMadeXlsx({{"S", Data(Row(1, "<c r=\"A1\" t=\"str\"><v>" + Repeated("_x0041_", 32768) + "</v></c>"))}}),
       {},
       fail::WorkbookTooLarge,
       "32767"},
      {"a column beyond the sheet",
       test::HandMadeXlsx({{"S", Data(Row(1, "<c r=\"XFE1\"><v>1</v></c>"))}}),
       {},
       fail::WorkbookTooLarge,
       "16384"},
      {"a row beyond the sheet",
       test::HandMadeXlsx({{"S", Data(Row(1048577, "<c><v>1</v></c>"))}}),
       {},
       fail::WorkbookTooLarge,
       "1048576"},
      {"elements nested too deep",
       test::HandMadeXlsx({{"S", Data(Repeated("<x>", 300) + Repeated("</x>", 300))}}),
       {},
       fail::WorkbookTooLarge,
       "256"},
      {"no worksheet among the sheets",
       Edited(test::HandMadeXlsx({{"S", dateSerial}}), "xl/_rels/workbook.xml.rels", "/worksheet\"", "/chartsheet\""),
       {},
       fail::WorkbookUnreadable,
       "沒有工作表"},
  };
}

TEST(XlsxWorkbook, FaultsSeenInRealFilesAndTheBounds) {
  // Every case is written fresh to case.xlsx in its own folder.
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::WriteZip(dir / "case.xlsx", c.entries);
    test::ExpectReadOrFailure([&] { ExpectCells(*OpenWorkbook(dir / "case.xlsx")->LoadSheet("S"), c.cells); },
                              c.failure, c.words);
    // For a failing case, the description must also name the workbook file, which is checked with
    // a second open.
    if (c.failure != 0)
      ExpectFailureNaming([&] { OpenWorkbook(dir / "case.xlsx")->LoadSheet("S"); }, c.failure, "case.xlsx");
  }
}

// ---- failures ------------------------------------------------------------------------

TEST(XlsxWorkbook, FilesThatAreNoWorkbookFailNamingTheFile) {
  test::TempDir dir;
  // A missing file is FileNotFound. Every other case in this test exists but is no workbook, and
  // each must give WorkbookUnreadable naming the file.
  ExpectFailureNaming([&] { OpenWorkbook(dir / "不在.xlsx"); }, fail::FileNotFound, "不在.xlsx");

  test::WriteBytes(dir / "x.xlsx", "票據號碼,金額\r\n");
  ExpectFailureNaming([&] { OpenWorkbook(dir / "x.xlsx"); }, fail::WorkbookUnreadable,
                      "「x.xlsx」不是本程式能讀取的活頁簿");
  test::WriteBytes(dir / "empty.xlsx", "");
  ExpectFailureNaming([&] { OpenWorkbook(dir / "empty.xlsx"); }, fail::WorkbookUnreadable, "empty.xlsx");
  // A directory named like a workbook is refused as unreadable.
  std::filesystem::create_directories(dir / "folder.xlsx");
  ExpectFailureNaming([&] { OpenWorkbook(dir / "folder.xlsx"); }, fail::WorkbookUnreadable, "folder.xlsx");

  test::WriteZip(dir / "other.xlsx", {{"readme.txt", "not a workbook"}});
  ExpectFailureNaming([&] { OpenWorkbook(dir / "other.xlsx"); }, fail::WorkbookUnreadable, "other.xlsx");

  test::WriteFixtureWorkbook(dir / "whole.xlsx");
  std::string bytes = test::ReadBytes(dir / "whole.xlsx");
  // Keeping only the first half of a real xlsx cuts off the zip's central directory at the end of
  // the file.
  test::WriteBytes(dir / "cut.xlsx", bytes.substr(0, bytes.size() / 2));
  ExpectFailureNaming([&] { OpenWorkbook(dir / "cut.xlsx"); }, fail::WorkbookUnreadable, "cut.xlsx");
}

TEST(XlsxWorkbook, MissingOrDamagedSheetsFailNamingTheSheet) {
  test::TempDir dir;
  test::WriteFixtureWorkbook(dir / "notes.xlsx");
  auto book = OpenWorkbook(dir / "notes.xlsx");
  // An unknown sheet fails with SheetNotFound and names the sheet that was asked for.
  ExpectFailureNaming([&] { book->LoadSheet("丙表"); }, fail::SheetNotFound, "丙表");
  // The lookup ignores letter case, so "sheet2" finds Sheet2.
  EXPECT_EQ(book->LoadSheet("sheet2")->LastRow(), 0);  // letter case aside, as the spreadsheet finds sheets

  // The damaged sheets are, in order: an unclosed cell element, shared-string index 7 with only
  // one string, a number with trailing letters, a number that is not finite, and row 0.
  test::WriteZip(dir / "bad.xlsx", test::HandMadeXlsx({{"Unclosed", Data("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")},
                                                       {"NoString", Data(Row(1, "<c r=\"A1\" t=\"s\"><v>7</v></c>"))},
                                                       {"BadNumber", Data(Row(1, "<c r=\"A1\"><v>12abc</v></c>"))},
                                                       {"NotFinite", Data(Row(1, "<c r=\"A1\"><v>inf</v></c>"))},
                                                       {"BadPlace", Data(Row(1, "<c r=\"A0\"><v>1</v></c>"))}},
                                                      {"<t>one</t>"}));
  // The workbook opens, since the damage is only inside the sheets; each sheet fails when it is
  // loaded and names the file.
  auto bad = OpenWorkbook(dir / "bad.xlsx");
  for (const char* name : {"Unclosed", "NoString", "BadNumber", "NotFinite", "BadPlace"}) {
    SCOPED_TRACE(name);
    ExpectFailureNaming([&] { bad->LoadSheet(name); }, fail::WorkbookUnreadable, "bad.xlsx");
  }
}

// ---- cell texts and formats --------------------------------------------------------------

TEST(CellText, NumbersInPlainDecimalWithFifteenDigits) {
  // Numbers are rounded to 15 significant digits and shown without an exponent, so
  // 1234567890123456 ends in 60 and 0.1 + 0.2 shows as 0.3. Negative zero shows as 0.
  const std::vector<std::pair<double, const char*>> cases = {
      {1500, "1500"},
      {1500.75, "1500.75"},
      {12345678901234, "12345678901234"},
      {123456789012345, "123456789012345"},
      {1234567890123456, "1234567890123460"},
      {1e15, "1000000000000000"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {0.00001, "0.00001"},
      {-1500.5, "-1500.5"},
      {-0.0, "0"},
      {0, "0"},
      {1000503, "1000503"},
  };
  for (const auto& [number, text] : cases) {
    CellValue cell;
    cell.kind = Kind::Number;
    cell.number = number;
    EXPECT_EQ(CellText(cell, 1, 1), text) << number;
  }
}

TEST(CellText, DatesInShortFormAndTimesAlone) {
  // A date cell shows its day, or only its time when the serial is below 1. 40666.99999999 rounds
  // up to the next midnight, serial 60 is the phantom 1900/2/29, and 2958465 is 9999/12/31.
  const std::vector<std::pair<double, const char*>> cases = {
      {40666, "2011/5/3"},
      {40666.999, "2011/5/3"},
      {40666.99999999, "2011/5/4"},  // rounds to the next day's midnight
      {1, "1900/1/1"},
      {59, "1900/2/28"},
      {60, "1900/2/29"},  // the day the 1900 date system counts although 1900 had none
      {61, "1900/3/1"},
      {36526, "2000/1/1"},
      {2958465, "9999/12/31"},
      {0.5, "12:00:00"},
      {0.75 + 5.0 / 86400, "18:00:05"},
      {0, "0:00:00"},
      {-1, "-1"},  // before the first day: no date to show, the number stays
  };
  for (const auto& [serial, text] : cases) {
    CellValue cell;
    cell.kind = Kind::Number;
    cell.number = serial;
    cell.isDate = true;
    EXPECT_EQ(CellText(cell, 1, 1), text) << serial;
  }
  // A default CellValue is Empty and gives an empty text. A text cell is returned as it is, spaces
  // included.
  CellValue text;
  EXPECT_EQ(CellText(text, 1, 1), "");
  text.kind = Kind::Text;
  text.text = " 票據 ";
  EXPECT_EQ(CellText(text, 1, 1), " 票據 ");
}

TEST(IsDateFormat, BuiltInIdsAndDateLettersOutsideLiterals) {
  // Listed built-in ids are dates without a code. A custom code is a date when it has date or time
  // letters outside quotes, backslash escapes, colour brackets, _ padding and * fill; elapsed-time
  // brackets count as dates. The last case shows that a given code decides even for id 14.
  const std::vector<std::tuple<int, const char*, bool>> cases = {
      {14, "", true},
      {22, "", true},
      {27, "", true},
      {36, "", true},
      {45, "", true},
      {47, "", true},
      {50, "", true},
      {58, "", true},
      {0, "", false},
      {2, "", false},
      {13, "", false},
      {23, "", false},
      {37, "", false},
      {49, "", false},
      {164, "yyyy/m/d", true},
      {164, "[$-404]e/m/d", true},
      {164, "[h]:mm", true},
      {164, "[mm]:ss", true},
      {164, "[ss]", true},
      {164, "hh:mm AM/PM", true},
      {164, "0.00", false},
      {164, "#,##0_);[Red](#,##0)", false},
      {164, "\"days\" 0", false},
      {164, "\\d\\a\\y 0", false},
      {164, "[Red]0.00", false},
      {164, "0_m", false},
      {164, "*m0", false},
      {164, "General", false},
      {164, "@", false},
      {164, "0.00E+00", false},
      {14, "0.00", false},
  };
  for (const auto& [id, code, isDate] : cases) EXPECT_EQ(IsDateFormat(id, code), isDate) << id << " " << code;
}

}  // namespace
}  // namespace zivozo
