// The preview of the column mapping: the import's reading and classing of the
// first rows, under the columns as typed, without a store or a mapping file.
#include <gtest/gtest.h>

#include <vector>

#include "FakeWorkbook.h"
#include "TestSupport.h"
#include "excel/ExcelColumns.h"
#include "excel/ExcelImport.h"
#include "excel/ExcelPreview.h"
#include "shell/AppFolder.h"
#include "text/PreviewExpect.h"
#include "text/TextFixture.h"

namespace zivozo {
namespace {

using test::Err;
using test::Num;
using test::Txt;
// The name of the one sheet the tests fill; Sheet() creates it in book_ on first use, through the
// map's operator[].
constexpr const char* kSheet = "工作表1";
// A default CellValue, the value the fake sheet returns for a cell never set; in a SetRow list it
// keeps a column's place, so the cells after it stay in their columns.
const CellValue kEmpty{};

// The fields in columns A to G in the order of the items.
const ExcelFieldColumns kColumns = {"A", "B", "C", "D", "E", "F", "G"};

// Seven cells for columns A to G that the import stores; only the note in A varies, so rows built
// from it differ. The first test shows the amount 1500 stored as the twelve digits 000000001500.
std::vector<CellValue> ValidRow(double note) {
  return {Num(note), Num(1000503), Txt("12345678901234"), Num(1500), Num(50), Txt("0040018"), Txt("備註")};
}

// Each test starts from an empty FakeWorkbook, and a sheet exists only once Sheet() has been
// called, so the missing-sheet test, which never calls it, has no sheet at all.
class ExcelPreviewTest : public ::testing::Test {
 protected:
  test::FakeWorksheet& Sheet() { return book_.sheets[kSheet]; }

  // A heading, notes the import stores, lists and skips, and an empty row.
  void FillSheet() {
    // Row 1 has a text heading in every column and is classed Skipped as the heading row.
    Sheet().SetRow(1, {Txt("票據號碼"), Txt("到期日"), Txt("付款人帳號"), Txt("金額"), Txt("角分"), Txt("付款行代號"),
                       Txt("備註")});
    Sheet().SetRow(2, ValidRow(1234567));
    // Row 3 leaves column C empty, so the payer account is blank and the row is rejected; G is
    // absent as well, and the cents are 7.5.
    Sheet().SetRow(3, {Num(2345678), Num(1000503), kEmpty, Num(1500), Num(7.5), Num(40018)});
    // Row 4 has an amount of 0, which is skipped rather than rejected.
    Sheet().SetRow(4, {Num(3456789), Num(1000503), Num(12345678901234), Num(0), Num(0), Num(40018)});
    // Row 5 has the note 12345, five digits where seven are needed, so the row is rejected.
    Sheet().SetRow(5, {Num(12345), Num(1000503), Num(12345678901234), Num(100), Num(5), Num(40018)});
    // Row 6 is never set, yet LastRow() is 7 because row 7 is the last key in the cell map; row 6
    // is therefore read and skipped as an empty row.
    Sheet().SetRow(7, ValidRow(4567890));
  }

  test::FakeWorkbook book_;
};

TEST_F(ExcelPreviewTest, ClassesEveryRowWithItsReasonAndWorkedFields) {
  FillSheet();
  const MappingPreview preview = PreviewExcelSheet(kColumns, book_, kSheet);
  EXPECT_EQ(preview.outcome, PreviewOutcome::Rows);
  // sourceRows counts the sheet's rows up to LastRow(), the skipped and rejected ones included.
  EXPECT_EQ(preview.sourceRows, 7);
  EXPECT_EQ(preview.refusal, "");
  EXPECT_EQ(test::ShownRows(preview), (std::vector<test::Shown>{{1, PreviewClass::Skipped, "標題列"},
                                                                {2, PreviewClass::Stored, ""},
                                                                {3, PreviewClass::Rejected, "付款帳號：空白"},
                                                                {4, PreviewClass::Skipped, "金額：不大於 0"},
                                                                {5, PreviewClass::Rejected, "票據號碼：不足 7 位"},
                                                                {6, PreviewClass::Skipped, "空白列"},
                                                                {7, PreviewClass::Stored, ""}}));
  // rows holds one entry per sheet row from row 1, so index 1 is sheet row 2: the amount 1500 is
  // padded to twelve digits, the text 0040018 is kept as typed, the seventh field is empty and the
  // note comes last.
  EXPECT_EQ(preview.rows[1].item,
            (CollectionItem{"1234567", "1000503", "12345678901234", "000000001500", "50", "0040018", "", "備註"}));
  // Row 3 is rejected, yet its worked item is still filled in: its cents of 7.5 read as the two
  // digits 08.
  EXPECT_EQ(preview.rows[2].item.a5, "08");
}

// The preview runs the import's own reading: what it marks stored is what the
// import stores, and what it marks rejected is listed with the same reason.
TEST_F(ExcelPreviewTest, AgreesWithTheImportOfTheSameColumns) {
  FillSheet();
  // Row 8 writes each field as formatted text: dashes in the note and the account, a slashed date,
  // a thousands separator with a fraction, and no cents.
  Sheet().SetRow(8, {Txt("12-34567"), Txt("2011/5/3"), Txt("123-45678-901234"), Txt("1,500.75"), kEmpty, Num(40018)});
  // Row 9 has a space inside the note number.
  Sheet().SetRow(9, {Txt("1234 567"), Num(1000503), Num(12345678901234), Num(1500), kEmpty, Num(40018)});
  // Columns as a user might type them: a leading blank, lower case, a trailing blank, a column
  // given by its number and an empty cents column; the preview and the saved settings must read
  // them alike.
  const ExcelFieldColumns typed = {" a", "B ", "3", "D", "", "F", "G"};
  const MappingPreview preview = PreviewExcelSheet(typed, book_, kSheet);

  test::TempDir app;
  // The import reads its columns from the saved settings of a laid-out application folder, so the
  // same typed columns are saved there first.
  LayOutApplicationFolder(app.path());
  ASSERT_EQ(SaveExcelColumns(app.path(), typed).outcome, SaveColumnsOutcome::Saved);
  ExcelImportState state;
  ASSERT_EQ(ImportExcelSheet(app.path(), book_, kSheet, test::kAccount, state).outcome, ExcelImportOutcome::Completed);
  // The store the import wrote to, opened only after the import completed.
  auto store = CollectionStore::Open(app / "ldb/school.mdb");
  // The preview's stored rows, with the account set as the import stores it, so that the two lists
  // can be compared item by item.
  const std::vector<CollectionItem> stored = test::PreviewStored(preview, test::kStoredAccount);
  const std::vector<test::Listed> rejected = test::PreviewRejected(preview);
  const std::vector<test::Listed> listed = test::ImportRejected(state.RejectedRows);
  // Fixing both counts keeps the equality checks below from passing on two empty lists.
  EXPECT_EQ(stored.size(), 3u);
  // Every item in the store, read in order, must equal the preview's stored rows.
  EXPECT_EQ(store.ReadCollectionItems(store.CountCollectionItems()), stored);
  EXPECT_EQ(rejected.size(), 3u);
  EXPECT_EQ(listed, rejected);
}

TEST_F(ExcelPreviewTest, ColumnsAsTypedAsTheSaveWouldKeepThem) {
  struct Case {
    const char* name;
    // Index into ExcelFieldColumns: 0 is column A and 6 is column G in kColumns.
    std::size_t item;  // 0..6
    const char* typed;
    PreviewOutcome outcome;
    const char* refusal;
    const char* firstReason;  // of row 1, a valid row, when the outcome is Rows
  } cases[] = {
      {"blanks and quotes are dropped", 0, " \"A\" ", PreviewOutcome::Rows, "", ""},
      {"a required column left empty", 1, "", PreviewOutcome::SettingsMissing, "", ""},
      {"cents may be empty", 4, "", PreviewOutcome::Rows, "", ""},
      {"a star names no column", 2, "*", PreviewOutcome::Rows, "",
       "第 1 列：付款人帳號的EXCEL欄位「*」不是工作表的欄位"},
      {"zero is refused by 確定", 5, "0", PreviewOutcome::Rows, kColumnsRefusedText,
       "第 1 列：付款行代號的EXCEL欄位「0」不是工作表的欄位"},
  };
  // A single valid row, so each preview below has exactly one row to class.
  Sheet().SetRow(1, ValidRow(1234567));
  // A character that code page 950 lacks: the settings cannot be saved, and 確定 would say so.
  ExcelFieldColumns unsaveable = kColumns;
  unsaveable[6] = "G😀";
  const MappingPreview failed = PreviewExcelSheet(unsaveable, book_, kSheet);
  EXPECT_EQ(failed.outcome, PreviewOutcome::Failed);
  // The refusal is the save-failure prefix followed by the description itself, and the description
  // names the character that cannot be saved.
  EXPECT_EQ(failed.refusal, "設定更改失敗 !" + failed.description);
  EXPECT_NE(failed.description.find("😀"), std::string::npos) << failed.description;
  for (const auto& c : cases) {
    ExcelFieldColumns typed = kColumns;
    typed[c.item] = c.typed;
    // Each case changes one column of kColumns, so the other columns stay valid.
    const MappingPreview preview = PreviewExcelSheet(typed, book_, kSheet);
    EXPECT_EQ(preview.outcome, c.outcome) << c.name;
    EXPECT_EQ(preview.refusal, c.refusal) << c.name;
    // An empty required column stops the preview before any row is read, with its own description
    // and an empty refusal.
    if (c.outcome == PreviewOutcome::SettingsMissing) {
      EXPECT_EQ(preview.description, "未設定相關對應欄位，請設定後再使用此功能") << c.name;
      EXPECT_TRUE(preview.rows.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(preview.rows.size(), 1u) << c.name;
    EXPECT_EQ(preview.rows[0].reason, c.firstReason) << c.name;
    // A column that names no sheet column makes row 1 stop with that reason, otherwise the valid
    // row is stored; the 0 case shows a refusal text alongside the Rows outcome.
    EXPECT_EQ(preview.rows[0].kind, *c.firstReason ? PreviewClass::Stops : PreviewClass::Stored) << c.name;
  }
}

// A due date taken from the amount column reads as a seven-digit number: the
// import stores such rows, and the preview marks the date that names no day.
TEST_F(ExcelPreviewTest, AWrongDueDateColumnIsStoredButMarked) {
  Sheet().SetRow(1, ValidRow(1234567));
  ExcelFieldColumns typed = kColumns;
  // typed keeps the other columns of kColumns, and only the due-date column changes between
  // passes.
  for (const char* due : {"D", "B"}) {
    typed[1] = due;
    const MappingPreview preview = PreviewExcelSheet(typed, book_, kSheet);
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(preview.rows[0].kind, PreviewClass::Stored) << due;
    // With D the amount 1500 becomes the due date, padded to seven digits as 0001500; with B the
    // real date 1000503 stays.
    EXPECT_EQ(preview.rows[0].item.a2, std::string(due) == "D" ? "0001500" : "1000503");
    EXPECT_EQ(preview.rows[0].warning, std::string(due) == "D" ? "到期日：不是有效日期" : "") << due;
  }
}

TEST_F(ExcelPreviewTest, ARowTheImportFailsAtEndsTheRows) {
  Sheet().SetRow(1, ValidRow(1234567));
  // Row 2's column C is a #N/A error cell, and the import fails there with a type mismatch.
  Sheet().SetRow(2, {Num(2345678), Num(1000503), Err("#N/A"), Num(1), Num(0), Num(40018)});
  Sheet().SetRow(3, ValidRow(3456789));
  const MappingPreview preview = PreviewExcelSheet(kColumns, book_, kSheet);
  // Only two rows, because the rows end at the failing row: row 3 is not classed, though
  // sourceRows still counts it.
  ASSERT_EQ(preview.rows.size(), 2u);
  EXPECT_EQ(preview.rows[1].sourceRow, 2);
  EXPECT_EQ(preview.rows[1].kind, PreviewClass::Stops);
  EXPECT_EQ(preview.rows[1].failureNumber, fail::TypeMismatch);
  EXPECT_NE(preview.rows[1].reason.find("#N/A"), std::string::npos) << preview.rows[1].reason;
  EXPECT_EQ(preview.sourceRows, 3);
}

TEST_F(ExcelPreviewTest, ShowsTheFirstTwentyRowsOfALongerSheet) {
  // Twenty-five valid rows whose notes run from 1000001 to 1000025.
  for (int row = 1; row <= 25; ++row) Sheet().SetRow(row, ValidRow(1000000 + row));
  const MappingPreview preview = PreviewExcelSheet(kColumns, book_, kSheet);
  EXPECT_EQ(preview.sourceRows, 25);
  // Only the first twenty are classed; the last of them, sheet row 20, holds the note 1000020.
  ASSERT_EQ(preview.rows.size(), 20u);
  EXPECT_EQ(preview.rows.back().sourceRow, 20);
  EXPECT_EQ(preview.rows.back().item.a1, "1000020");
}

TEST_F(ExcelPreviewTest, AMissingSheetEndsBeforeAnyRow) {
  // The fake workbook throws a Failure for an unknown sheet name, and the preview turns it into a
  // Failed outcome that carries its number and has no rows.
  const MappingPreview preview = PreviewExcelSheet(kColumns, book_, "沒有這張");
  EXPECT_EQ(preview.outcome, PreviewOutcome::Failed);
  EXPECT_EQ(preview.number, fail::SheetNotFound);
  EXPECT_TRUE(preview.rows.empty());
}

}  // namespace
}  // namespace zivozo
