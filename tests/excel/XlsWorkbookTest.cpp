// The reader of .xls workbooks (BIFF8 and BIFF5 in a compound file), on files
// made record by record in the tests and on a file written by LibreOffice; and
// the same notes read from .xlsx, .xls and .ods.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "excel/ExcelImport.h"
#include "excel/Workbook.h"
#include "excel/WorkbookExpect.h"
#include "excel/WorkbookFixture.h"
#include "excel/WorkbookLimits.h"
#include "excel/XlsParts.h"
#include "excel/XlsWorkbook.h"
#include "shell/AppFolder.h"
#include "store/CollectionStore.h"
#include "text/TextFixture.h"

namespace zivozo {
namespace {

namespace xls = test::xls;
using Kind = CellValue::Kind;

// A cell as the import sees it: its kind and its text (an error its error text).
struct Seen {
  Kind kind;
  std::string text;
  // The defaulted comparison checks kind and text member by member, so a cell of the right text
  // but the wrong kind still fails.
  bool operator==(const Seen&) const = default;
};
// Lets gtest print a mismatching Seen as the kind's integer value, a colon and the text.
std::ostream& operator<<(std::ostream& out, const Seen& s) { return out << static_cast<int>(s.kind) << ":" << s.text; }

// The expectations are given at 1-based positions, so a record written at BIFF row 0, column 0 is
// checked at (1, 1). An error cell keeps its stored text. Every other kind goes through CellText,
// which is how a number under a date XF is expected as "2011/5/3" rather than "40666".
Seen See(const Worksheet& sheet, std::int64_t row, std::int64_t column) {
  CellValue value = sheet.Cell(row, column);
  return {value.kind, value.kind == Kind::Error ? value.text : CellText(value, row, column)};
}

// One cell of the first sheet to check after the case has been read.
struct Expected {
  std::int64_t row, column;
  Seen seen;
};

struct XlsCase {
  const char* what;
  std::string file;  // the bytes of the .xls file
  // Compared with SheetNames only when the case expects no failure.
  std::vector<std::string> sheets = {};
  // As the case on the last row shows, neither a BLANK record nor a formula whose result is the
  // empty string raises this. Its blank at BIFF row 8 and empty-string formula at BIFF row 6 leave
  // it at 6, from the number at BIFF row 5.
  std::int64_t lastRow = 0;          // of the first sheet
  std::vector<Expected> cells = {};  // of the first sheet
  // Several failures lie in sheet records rather than in the globals, such as a shared-string
  // index past the table or column 16384. So a case names its failure whether it comes from
  // opening the file or from loading the sheet.
  int failure = 0;                   // when opening or loading the first sheet fails: its number
  const char* words = "";            // and words its description holds
};

// Short makers of Seen values for the expectation lists. kNone stands for a cell holding no value
// at all.
Seen N(const char* text) { return {Kind::Number, text}; }
Seen T(const char* text) { return {Kind::Text, text}; }
Seen B(const char* text) { return {Kind::Boolean, text}; }
Seen E(const char* text) { return {Kind::Error, text}; }
const Seen kNone{Kind::Empty, ""};

// XF 0 general, 1 the built-in date 14, 2 a Chinese custom date, 3 a time, 4 a money format.
std::string Formats8() {
  // The FORMAT records must come before the XF records that name them. XF indices follow the order
  // of the Xf calls, so an XF argument of 4 in Cases picks Xf(165), the money format, and 1 picks
  // the built-in date 14.
  return xls::Format8(164, "yyyy\"年\"m\"月\"d\"日\"") + xls::Format8(165, "#,##0.00") + xls::Xf(0) + xls::Xf(14) +
         xls::Xf(164) + xls::Xf(20) + xls::Xf(165);
}

// Each NUMBER record is 4 + 6 + 8 = 18 bytes, so 300 of them make 5400 bytes, over the 4096-byte
// mini-stream limit. The values go in BIFF column 10, so row i is checked at (i + 1, 11), giving
// (300, 11) = 299.
std::string Many(int count) {  // enough cells to take the stream out of the mini stream
  std::string out;
  for (int i = 0; i < count; ++i) out += xls::Number(static_cast<unsigned>(i), 10, i);
  return out;
}

// A file whose workbook stream starts at sector 0 (of the allocation table).
std::string LargeBook() { return xls::Xls8({{"S", Many(300)}}); }

// The file is taken by value, so the caller's copy stays intact. Four bytes are replaced by four
// little-endian bytes, so the size and every other offset stay the same.
std::string Patched(std::string file, std::size_t at, std::uint32_t value) {
  file.replace(at, 4, xls::U32(value));
  return file;
}

std::vector<XlsCase> Cases() {
  using namespace xls;
  // One character more than the 32767 the "too long" case expects in its failure text.
  std::string longText(32768, 'x');
  // In LargeBook the workbook stream starts at sector 0, so its chain runs 0, 1, 2 and on. Setting
  // the table entry of sector 0 to 0 makes a chain that points at itself. Setting that of sector 1
  // to 0x00FFFFFF sends the chain far past the file's end. The SST case with records of at most 24
  // bytes forces every longer string across CONTINUE records.
  return {
      {"every kind of cell",
       Xls8({{"S",
              LabelSst(0, 0, 0) + LabelSst(0, 1, 1) + Number(1, 0, 1500.75, 4) + Number(1, 1, 40666, 1) +
                  Rk(1, 2, RkInt(12345)) + Rk(1, 3, RkInt(150075, true)) + Rk(1, 4, RkDouble(0.5)) +
                  MulRk(2, 0, {{0, RkInt(-3)}, {2, RkInt(40666)}, {3, RkDouble(0.75)}}) + Label8(3, 0, "台北市　分行") +
                  Record(0x00D6, Cell(3, 1, 0) + String8("rich") + U16(1) + U32(0)) + BoolErr(3, 2, 1, false) +
                  BoolErr(3, 3, 0, false) + BoolErr(3, 4, 0x2A, true) + FormulaNumber(4, 0, 3) +
                  FormulaSpecial(4, 1, 0) + Record(0x04BC, std::string(10, '\0')) + StringRecord8("ab") +
                  FormulaSpecial(4, 2, 1, 1) + FormulaSpecial(4, 3, 2, 0x07) + FormulaSpecial(4, 4, 3) +
                  FormulaNumber(4, 5, 40666.5, 1) + Blank(5, 0) + Record(0x00BE, Cell(5, 1, 0) + U16(0) + U16(3))}},
            Formats8() + Sst({{"票據號碼"}, {"12-34567"}})),
       {"S"},
       5,
       {{1, 1, T("票據號碼")},
        {1, 2, T("12-34567")},
        {2, 1, N("1500.75")},
        {2, 2, N("2011/5/3")},
        {2, 3, N("12345")},
        {2, 4, N("1500.75")},
        {2, 5, N("0.5")},
        {3, 1, N("-3")},
        {3, 2, N("2011/5/3")},
        {3, 3, N("18:00:00")},
        {4, 1, T("台北市　分行")},
        {4, 2, T("rich")},
        {4, 3, B("TRUE")},
        {4, 4, B("FALSE")},
        {4, 5, E("#N/A")},
        {5, 1, N("3")},
        {5, 2, T("ab")},
        {5, 3, B("TRUE")},
        {5, 4, E("#DIV/0!")},
        {5, 5, T("")},
        {5, 6, N("2011/5/3")},
        {6, 1, kNone},
        {6, 2, kNone},
        {7, 1, kNone}}},
      {"dates of the 1904 date system",
       Xls8({{"S", Number(0, 0, 39204, 1) + Number(0, 1, 39204)}}, Formats8() + DateMode1904()),
       {"S"},
       1,
       {{1, 1, N("2011/5/3")}, {1, 2, N("39204")}}},
      {"shared strings cut over CONTINUE records, rich and phonetic parts left out",
       Xls8({{"S", LabelSst(0, 0, 0) + LabelSst(0, 1, 1) + LabelSst(0, 2, 2) + LabelSst(0, 3, 3) + LabelSst(1, 0, 4)}},
            Sst({{"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                 {"abcdefghij中文字klmnopqrstuvwxyz0123456789", 2, "phonetic"},
                 {"", 0, ""},
                 {"付款人帳號ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, std::string(40, 'p')},
                 {"last"}},
                24)),
       {"S"},
       2,
       {{1, 1, T("ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
        {1, 2, T("abcdefghij中文字klmnopqrstuvwxyz0123456789")},
        {1, 3, T("")},
        {1, 4, T("付款人帳號ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
        {2, 1, T("last")}}},
      {"worksheets only, hidden ones too, in workbook order",
       Xls8({{"乙表", Number(0, 0, 1)},
             {"Chart1", "", 2, 0x20},
             {"Macro1", "", 1, 0x40},
             {"Dialog1", "", 0, 0x10, true},
             {"Module1", "", 6, 0x10},
             {"隱藏", "", 0, 0x10, false, 1},
             {"甲表", ""}}),
       {"乙表", "隱藏", "甲表"},
       1,
       {{1, 1, N("1")}}},
      {"a chart inside a worksheet is passed over",
       Xls8({{"S", Number(0, 0, 1) + Bof(true, 0x20) + Number(9, 0, 99) + Eof() + Number(1, 0, 2)}}),
       {"S"},
       2,
       {{1, 1, N("1")}, {2, 1, N("2")}, {10, 1, kNone}}},
      {"the last row holds a value; cells out of order, the later one wins",
       Xls8({{"S", Number(3, 0, 4) + Number(0, 0, 1) + Number(0, 0, 7) + Blank(8, 0) + FormulaSpecial(6, 0, 3) +
                       FormulaSpecial(5, 0, 0) + Number(5, 1, 2)}}),
       {"S"},
       6,
       {{1, 1, N("7")}, {4, 1, N("4")}, {6, 1, kNone}, {6, 2, N("2")}, {7, 1, T("")}}},
      {"a large stream read through the allocation table", LargeBook(), {"S"}, 300, {{300, 11, N("299")}}},
      {"BIFF5 in code page 950",
       Xls5({{test::Big5("票據"), Label5(0, 0, test::Big5("台北市　分行")) + Number(1, 0, 40666, 1) +
                                      FormulaSpecial(2, 0, 0) + StringRecord5(test::Big5("結果")) +
                                      MulRk(3, 0, {{0, RkInt(7)}, {1, RkInt(40667)}})},
             {"Chart1", "", 2, 0x20}},
            CodePage(950) + Format5(164, "yyyy/m/d") + Xf(0) + Xf(164)),
       {"票據"},
       4,
       {{1, 1, T("台北市　分行")}, {2, 1, N("2011/5/3")}, {3, 1, T("結果")}, {4, 1, N("7")}, {4, 2, N("2011/5/4")}}},
      {"BIFF5 in code page 1252",
       Xls5({{"S", Label5(0, 0, "caf\xE9")}}, CodePage(1252)),
       {"S"},
       1,
       {{1, 1, T("café")}}},
      {"encrypted workbook", Xls8({{"S", ""}}, FilePass()), {}, 0, {}, fail::WorkbookEncrypted, "密碼"},
      {"encrypted Office package",
       CompoundFile({{"EncryptionInfo", std::string(200, 'i')}, {"EncryptedPackage", std::string(5000, 'p')}}),
       {},
       0,
       {},
       fail::WorkbookEncrypted,
       "密碼"},
      {"a compound file without a workbook",
       CompoundFile({{"WordDocument", std::string(100, 'w')}}),
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "book.xls"},
      {"Excel 4.0",
       CompoundFile({{"Book", Record(0x0409, U16(0) + U16(0x100))}}),
       {},
       0,
       {},
       fail::WorkbookFormatNotRead,
       "book.xls"},
      {"a loop in a sector chain",
       Patched(LargeBook(), FatEntryOffset(LargeBook(), 0), 0),
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "成環"},
      {"a sector outside the file",
       Patched(LargeBook(), FatEntryOffset(LargeBook(), 1), 0x00FFFFFF),
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "超出"},
      {"no worksheet among the sheets",
       Xls8({{"Chart1", "", 2, 0x20}}),
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "沒有工作表"},
      {"a text file behind the signature",
       std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "票據號碼,金額\r\n1234567,1500\r\n",
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "book.xls"},
      {"a cut file", LargeBook().substr(0, 3000), {}, 0, {}, fail::WorkbookUnreadable, "book.xls"},
      {"only the signature", std::string("\xD0\xCF\x11\xE0", 4), {}, 0, {}, fail::WorkbookUnreadable, "book.xls"},
      {"a shared string that does not exist",
       Xls8({{"S", LabelSst(0, 0, 5)}}, Sst({{"a"}})),
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "共用字串"},
      {"a record cut short",
       Xls8({{"S", Record(0x0203, Cell(0, 0, 0) + U16(1))}}),
       {},
       0,
       {},
       fail::WorkbookUnreadable,
       "book.xls"},
      {"a shared string too long", Xls8({{"S", ""}}, Sst({{longText}})), {}, 0, {}, fail::WorkbookTooLarge, "32767"},
      {"a formula result too long",
       Xls8({{"S", FormulaSpecial(0, 0, 0) + Record(0x0207, U16(32768) + U8(0) + std::string(8222, 'x')) +
                       Record(0x003C, U8(0) + std::string(8223, 'x'))}}),
       {},
       0,
       {},
       fail::WorkbookTooLarge,
       "32767"},
      {"a column beyond the sheet", Xls8({{"S", Number(0, 16384, 1)}}), {}, 0, {}, fail::WorkbookTooLarge, "16384"},
  };
}

TEST(XlsWorkbook, ReadsWhatTheFileStoresAndRefusesWhatItCannotRead) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.what);
    // A fresh directory per case, so no file from an earlier case can be read by mistake.
    test::TempDir dir;
    // The failing cases expect this name, "book.xls", in their description words, so it must match
    // the second argument of ReadXlsWorkbook.
    test::WriteBytes(dir / "book.xls", c.file);
    test::ExpectReadOrFailure(
        [&] {
          auto book = ReadXlsWorkbook(dir / "book.xls", "book.xls");
          // On a case meant to fail, the lambda still goes on to load the first sheet, so a
          // failure raised only while reading sheet records is reached.
          if (c.failure == 0) {
            EXPECT_EQ(book->SheetNames(), c.sheets);
          }
          auto sheet = book->LoadSheet(book->SheetNames().at(0));
          EXPECT_EQ(sheet->LastRow(), c.lastRow);
          // The row and column are streamed so a mismatch names its cell, since many cells share
          // one case.
          for (const auto& e : c.cells) EXPECT_EQ(See(*sheet, e.row, e.column), e.seen) << e.row << "," << e.column;
        },
        c.failure, c.words);
  }
}

// ---- files written by LibreOffice ----------------------------------------------------

const std::filesystem::path kFixtures = ZIVOZO_XLS_FIXTURES;

// The import of the notes sheet of a workbook: the stored rows and the rejected-rows text.
std::pair<std::vector<CollectionItem>, std::string> Import(const std::filesystem::path& workbook) {
  // Each import gets its own application folder and database, so the .xlsx run and each fixture
  // run start from the same empty store.
  test::TempDir app;
  LayOutApplicationFolder(app.path());
  // The settings file is written in Big5, as the [LDB] section's item names are Chinese text.
  test::WriteBytes(app / "scldata.ini",
                   test::Big5("[LDB]\r\n項目1 = A\r\n項目2 = B\r\n項目3 = C\r\n項目4 = D\r\n項目5 = E\r\n"
                              "項目6 = A\r\n項目7 = E\r\n\r\n"));
  ExcelImportState state;
  auto book = OpenWorkbook(workbook);
  // Only the sheet "乙表" is imported, with the test account. The state collects the rejected-rows
  // text returned below.
  ImportExcelSheet(app.path(), *book, "乙表", test::kAccount, state);
  auto store = CollectionStore::Open(app / "ldb/school.mdb");
  // All stored items are read back by their count, so rows imported differently show up in the
  // comparison, not only their number.
  return {store.ReadCollectionItems(store.CountCollectionItems()), state.RejectedRowsText};
}

// The .xlsx written here is the reference. The .xls and .ods fixtures must match it sheet by
// sheet, cell by cell and in what the import stores and rejects.
TEST(XlsWorkbook, TheSameNotesSavedAsXlsxXlsAndOdsReadAndImportTheSame) {
  // The .xls and .ods fixtures are the fixture workbook of WorkbookFixture.h
  // saved as .xlsx and converted by LibreOffice (see fixtures/README.md).
  test::TempDir dir;
  test::WriteFixtureWorkbook(dir / "notes.xlsx");
  auto xlsx = OpenWorkbook(dir / "notes.xlsx");
  auto [xlsxRows, xlsxRejected] = Import(dir / "notes.xlsx");
  // Guards against both files importing nothing, which would make the later equality checks pass
  // trivially.
  EXPECT_FALSE(xlsxRows.empty() && xlsxRejected.empty());
  for (const char* fixture : {"notes-libreoffice.xls", "notes-libreoffice.ods"}) {
    SCOPED_TRACE(fixture);
    auto other = OpenWorkbook(kFixtures / fixture);
    // ASSERT rather than EXPECT, since the loop below loads each sheet of the .xlsx by name from
    // the other file as well.
    ASSERT_EQ(other->SheetNames(), xlsx->SheetNames());
    for (const auto& name : xlsx->SheetNames()) {
      SCOPED_TRACE(name);
      auto a = xlsx->LoadSheet(name);
      auto b = other->LoadSheet(name);
      EXPECT_EQ(b->LastRow(), a->LastRow());
      // The loop goes one row past LastRow, so a trailing row holding values in one file but not
      // the other still differs.
      for (std::int64_t row = 1; row <= a->LastRow() + 1; ++row) {
        // Columns 1 to 8 are compared, those the fixture's notes use.
        for (std::int64_t column = 1; column <= 8; ++column)
          EXPECT_EQ(See(*b, row, column), See(*a, row, column)) << row << "," << column;
      }
    }
    // The import is compared as well as the cells, since the import may read cells differently
    // from See.
    auto [rows, rejected] = Import(kFixtures / fixture);
    EXPECT_EQ(rows, xlsxRows);
    EXPECT_EQ(rejected, xlsxRejected);
  }
}

}  // namespace
}  // namespace zivozo
