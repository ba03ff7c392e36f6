/*
 * Tests the Excel sheet import against a fake workbook and the real collection store in a
 * temporary application folder. Each test writes a Big5 column mapping, fills cells, calls
 * ImportExcelSheet through Run, then checks the stored items, the counters and rejected text in
 * the state, and the progress callbacks. The cases show that earlier items are gone from the store
 * after an import that is refused for its account, its columns or its sheet. They also show that a
 * failing cell stops the import and keeps the rows stored before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FakeWorkbook.h"
#include "TestSupport.h"
#include "excel/ExcelImport.h"
#include "shell/AppFolder.h"
#include "store/CollectionStore.h"
#include "text/TextFixture.h"
#include "text/TextLine.h"

namespace zivozo {
namespace {

using test::Date;
using test::Err;
using test::kAccount;
using test::Num;
using test::Txt;
// The account every stored item carries in its seventh field, which is not the kAccount text that
// Run passes in.
constexpr const char* kA7 = test::kStoredAccount;
constexpr const char* kSheet = "工作表1";
// A default CellValue stands for an empty cell.
const CellValue kEmpty{};

// The fields in columns A to G in the order of the items.
constexpr const char* kMappingIni =
    "[LDB]\r\n項目1 = A\r\n項目2 = B\r\n項目3 = C\r\n項目4 = D\r\n項目5 = E\r\n項目6 = F\r\n項目7 = G\r\n\r\n";

// 2011/5/3 as a spreadsheet counts days.
constexpr double k20110503 = 40666;

// A valid row: note, due date, payer account, amount, 角分, bank code, remark.
std::vector<CellValue> ValidRow(double note) {
  // Worked example of the stored form: amount 1500 becomes "000000001500" (twelve digits), 角分 50
  // stays "50" and the date number 1000503 is kept as its digits.
  return {Num(note), Num(1000503), Txt("12345678901234"), Num(1500), Num(50), Txt("0040018"), Txt("備註")};
}
CollectionItem StoredValid(const char* note) {
  return {note, "1000503", "12345678901234", "000000001500", "50", "0040018", kA7, "備註"};
}

// Every test gets a fresh folder, workbook and state. The state is shared by all the Run calls
// within one test, so counters carry over between them.
class ExcelImportTest : public ::testing::Test {
 protected:
  // Every field is mapped to columns A to G before each test, so a test only rewrites the mapping
  // when that mapping is its subject.
  void SetUp() override {
    LayOutApplicationFolder(app_.path());
    WriteMapping(kMappingIni);
  }

  // The UTF-8 text is converted to Big5 before writing, which is the encoding the import reads it
  // in.
  void WriteMapping(const std::string& utf8) { test::WriteBytes(app_ / "scldata.ini", test::Big5(utf8)); }
  test::FakeWorksheet& Sheet() { return book_.sheets[kSheet]; }

  // The first callback records the last row, the second records the row and the running count of
  // stored items, and the third records the running count of rejected rows. The fourth is left
  // empty.
  ExcelImportResult Run(const std::string& account = kAccount, const std::string& sheet = kSheet) {
    ExcelImportProgress progress{[this](std::int64_t last) { lastRow_ = last; },
                                 [this](std::int64_t row, std::int64_t n) {
                                   imported_.push_back({row, n});
                                 },
                                 [this](std::int64_t n) { rejected_.push_back(n); },
                                 {}};
    return ImportExcelSheet(app_.path(), book_, sheet, account, state_, progress);
  }

  // The store is reopened on each call, so every read reflects what the import committed to the
  // file.
  std::vector<CollectionItem> Rows() {
    auto store = CollectionStore::Open(app_ / "ldb/school.mdb");
    return store.ReadCollectionItems(store.CountCollectionItems());
  }
  // An item is put in the store and the counters are given values no import would produce. A test
  // can then see both the store and the counters reset.
  void PutEarlierRow() {
    CollectionStore::Open(app_ / "ldb/school.mdb").InsertCollectionItem(StoredValid("9999999"));
    state_ = {.ImportedRowCount = 2, .RejectedRowCount = 3, .RejectedRowsText = "1.x\r\n2.y\r\n", .RejectedRows = {}};
  }

  test::TempDir app_;
  test::FakeWorkbook book_;
  ExcelImportState state_;
  // -1 marks that no last row was ever reported.
  std::int64_t lastRow_ = -1;
  std::vector<std::pair<std::int64_t, std::int64_t>> imported_;
  std::vector<std::int64_t> rejected_;
};

// Trace: row 2's "12-34567" becomes "1234567", date serial 40666 becomes "1000503", "1,500.75"
// becomes "000000001500" and the remark keeps its blanks. Row 3's payer 12345 is padded to
// fourteen digits, and its empty 角分 becomes "00". Rows 5, 8, 9 and 10 are rejected in that order.
// Rows 6, 7, 11, 12 and 13 are neither stored nor listed.
TEST_F(ExcelImportTest, WorksRowsIntoItemsStoresValidOnesAndListsRejectedOnes) {
  auto& sheet = Sheet();
  sheet.SetRow(
      1, {Txt("票據號碼"), Txt("到期日"), Txt("付款人帳號"), Txt("金額"), Txt("角分"), Txt("付款行代號"), Txt("備註")});
  sheet.SetRow(2, {Txt("12-34567"), Date(k20110503), Txt("123-45678-901234"), Txt("1,500.75"), Num(75), Num(40018),
                   Txt(" 備 註 ")});
  sheet.SetRow(3, {Txt("AB1234567"), Num(1000503), Num(12345), Num(2000), kEmpty, Txt("40018")});
  // Row 4 empty.
  sheet.SetRow(5, {Num(12345), Num(1000503), Num(12345678901234), Num(100), Num(5), Num(40018)});   // short note
  sheet.SetRow(6, {Num(7654321), Num(1000503), Num(12345678901234), Num(0), Num(0), Num(40018)});   // amount 0
  sheet.SetRow(7, {Num(7654322), Num(1000503), Num(12345678901234), Num(-5), Num(0), Num(40018)});  // negative
  sheet.SetRow(8, {Num(2345678), Txt("2011/5/3"), kEmpty, Num(1500), Num(7.5), Num(40018)});        // no payer
  sheet.SetRow(9, {Txt("1234 567"), Num(1000503), Num(12345678901234), Num(1500), kEmpty, Num(40018)});
  sheet.SetRow(10, {Num(3456789), Num(1000503), Num(12345678901234), Num(1500), Num(0), kEmpty});  // no bank code
  sheet.SetRow(11, {Num(4567890), Num(1000503), Txt("123456789012345"), Num(1500), Num(0), Num(40018)});  // 15 digits
  // A heading with blanks: each field holds its heading word.
  sheet.SetRow(12, {Txt("票據 號碼"), Txt("到期日"), Txt("付款人 帳號"), Txt("金額 (元)"), kEmpty, Txt("付款行 代號")});
  sheet.SetRow(13, {Txt("合計"), kEmpty, kEmpty, Num(3500)});
  sheet.SetRow(14, ValidRow(5678901));

  const auto result = Run();
  EXPECT_EQ(result.outcome, ExcelImportOutcome::Completed);
  EXPECT_EQ(ExcelImportOutcomeMessage(result), "Excel 轉入 Access 資料庫完畢！");
  const std::vector<CollectionItem> expected{
      {"1234567", "1000503", "12345678901234", "000000001500", "75", "0040018", kA7, " 備 註 "},
      {"1234567", "1000503", "00000000012345", "000000002000", "00", "0040018", kA7, ""},
      StoredValid("5678901"),
  };
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(state_.RejectedRowsText,
            "1.12345 1000503 12345678901234 000000000100 05 0040018\r\n"
            "2.2345678 1000503  000000001500 08 0040018\r\n"
            "3.234 567 1000503 12345678901234 000000001500 00 0040018\r\n"
            "4.3456789 1000503 12345678901234 000000001500 00 \r\n");
  // Each counter reads one more than what it counts: 3 stored items give 4, and 4 rejected rows
  // give 5.
  EXPECT_EQ(state_.ImportedRowCount, 4);
  EXPECT_EQ(state_.RejectedRowCount, 5);
  EXPECT_EQ(lastRow_, 14);
  // Progress pairs are (sheet row, items stored so far), so the skipped and rejected rows between
  // them leave gaps in the rows.
  EXPECT_EQ(imported_, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 1}, {3, 2}, {14, 3}}));
  EXPECT_EQ(rejected_, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

// Rows 1 to 3 are empty, yet the last row is still found as 8, and all five rows are stored in
// order.
TEST_F(ExcelImportTest, EmptyRowsAboveTheDataAreReadUpToTheLastRow) {
  for (std::int64_t row = 4; row <= 8; ++row) Sheet().SetRow(row, ValidRow(1000000 + static_cast<double>(row)));
  ASSERT_EQ(Run().outcome, ExcelImportOutcome::Completed);
  EXPECT_EQ(lastRow_, 8);
  EXPECT_EQ(Rows().size(), 5u);
  EXPECT_EQ(Rows().back().a1, "1000008");
}

TEST_F(ExcelImportTest, LetterLowerCaseLetterAndNumberNameTheSameColumn) {
  // Lower case, upper case, a number and a number with a leading blank all select column A for the
  // due date.
  for (const char* column : {"a", "A", "1", " 1"}) {
    // The due date alone stands in column A, the note number moves to H.
    WriteMapping(std::string("[LDB]\r\n項目1 = H\r\n項目2 = ") + column +
                 "\r\n項目3 = C\r\n項目4 = D\r\n項目5 = E\r\n項目6 = F\r\n項目7 = G\r\n");
    book_.sheets.clear();
    Sheet().SetRow(1, ValidRow(0));
    // ValidRow(0) is written first, then column A is overwritten with the date. The note is placed
    // in column H, where the mapping now looks for it.
    Sheet().Set(1, 1, Date(k20110503));
    Sheet().Set(1, 8, Txt("1234567"));
    ASSERT_EQ(Run().outcome, ExcelImportOutcome::Completed) << column;
    EXPECT_EQ(Rows(), std::vector<CollectionItem>{StoredValid("1234567")}) << column;
  }
}

TEST_F(ExcelImportTest, CentsAndRemarkMayBeLeftUnset) {
  // With 項目5 and 項目7 unset, 角分 is stored as "00" and the remark as "".
  WriteMapping("[LDB]\r\n項目1 = A\r\n項目2 = B\r\n項目3 = C\r\n項目4 = D\r\n項目5 = \r\n項目6 = F\r\n項目7 =\r\n");
  Sheet().SetRow(1, ValidRow(1234567));
  ASSERT_EQ(Run().outcome, ExcelImportOutcome::Completed);
  EXPECT_EQ(Rows(), (std::vector<CollectionItem>{
                        {"1234567", "1000503", "12345678901234", "000000001500", "00", "0040018", kA7, ""}}));
}

TEST_F(ExcelImportTest, CentsAndBankCodeAreFormattedFromTheCellValue) {
  struct Case {
    CellValue cents, bank;
    const char* a5;
    const char* a6;
  } cases[] = {
      {Num(5), Num(40018), "05", "0040018"},
      {Num(7.5), Num(40017.5), "08", "0040018"},  // rounded
      {Txt(" 75 "), Txt("40018"), "75", "0040018"},
      {Num(123), Num(40018), "123", "0040018"},      // a longer number keeps every digit
      {Txt("ab"), Txt("0040018"), "ab", "0040018"},  // no number: as it is
      {kEmpty, Num(40018), "00", "0040018"},
  };
  for (const auto& c : cases) {
    auto row = ValidRow(1234567);
    row[4] = c.cents;
    row[5] = c.bank;
    book_.sheets.clear();
    Sheet().SetRow(1, row);
    ASSERT_EQ(Run().outcome, ExcelImportOutcome::Completed);
    ASSERT_EQ(Rows().size(), 1u) << c.a5 << " " << c.a6;
    EXPECT_EQ(Rows()[0].a5, c.a5);
    EXPECT_EQ(Rows()[0].a6, c.a6);
  }
}

TEST_F(ExcelImportTest, AccountRefusedAfterTheStoreIsEmptied) {
  // An empty account, an eleven-digit account and a ten-digit account are each refused. The
  // earlier item is restored before every run.
  for (const char* account : {"", "12345678904", "1234567890"}) {
    PutEarlierRow();
    Sheet().SetRow(1, ValidRow(1234567));
    const auto result = Run(account);
    EXPECT_EQ(result.outcome, ExcelImportOutcome::AccountInvalid) << account;
    EXPECT_EQ(ExcelImportOutcomeMessage(result), "請輸入託收人帳號11位或帳號檢核錯誤請重新輸入");
    EXPECT_TRUE(Rows().empty());
    // The counters follow the emptied store; no progress was reported.
    EXPECT_EQ(state_.ImportedRowCount, 1);
    EXPECT_EQ(state_.RejectedRowCount, 1);
    EXPECT_EQ(state_.RejectedRowsText, "");
    EXPECT_EQ(lastRow_, -1);
  }
}

TEST_F(ExcelImportTest, RequiredColumnsNotSet) {
  for (int item : {1, 2, 3, 4, 6}) {
    PutEarlierRow();
    std::string ini = kMappingIni;
    const std::string key = "項目" + std::to_string(item) + " = ";
    // The single character after "項目N = " is the column letter. Erasing it leaves that item unset.
    // Items 5 and 7 are left out of the loop because they may be unset.
    ini.erase(ini.find(key) + key.size(), 1);
    WriteMapping(ini);
    const auto result = Run();
    EXPECT_EQ(result.outcome, ExcelImportOutcome::ColumnsMissing) << item;
    EXPECT_EQ(ExcelImportOutcomeMessage(result), "未設定相關對應欄位，請設定後再使用此功能");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(state_.ImportedRowCount, 1);
  }
}

// Row 1 is stored, the bad row 2 stops the import, and row 3 is never reached. That is why
// ImportedRowCount is 2: one stored item plus one.
TEST_F(ExcelImportTest, FailuresNameTheRowAndTheCell) {
  struct Case {
    const char* name;
    std::vector<CellValue> row2;
    int number;
    const char* inDescription;
  } cases[] = {
      {"amount 12abc",
       {Num(1234567), Num(1000503), Num(12345678901234), Txt("12abc"), Num(0), Num(40018)},
       fail::TypeMismatch,
       "第 2 列第 4 欄（金額）：型態不符合：金額「12abc」不是數字"},
      {"date without its second separator",
       {Num(1234567), Txt("2011/0503"), Num(12345678901234), Num(1), Num(0), Num(40018)},
       fail::InvalidArgument,
       "第 2 列第 2 欄（到期日）"},
      {"error cell", {Num(1234567), Num(1000503), Err("#N/A"), Num(1), Num(0), Num(40018)}, fail::TypeMismatch, ""},
      {"error in the bank code",
       {Num(1234567), Num(1000503), Num(1), Num(1), Num(0), Err("#DIV/0!")},
       fail::TypeMismatch,
       ""},
  };
  for (const auto& c : cases) {
    book_.sheets.clear();
    Sheet().SetRow(1, ValidRow(1234567));
    Sheet().SetRow(2, c.row2);
    Sheet().SetRow(3, ValidRow(2345678));
    const auto result = Run();
    EXPECT_EQ(result.outcome, ExcelImportOutcome::Failed) << c.name;
    EXPECT_EQ(result.number, c.number) << c.name;
    EXPECT_EQ(result.rowNumber, 2) << c.name;
    EXPECT_NE(result.description.find(c.inDescription), std::string::npos) << c.name << ": " << result.description;
    EXPECT_EQ(ExcelImportOutcomeMessage(result), result.description);
    // The rows before the failure stay; the import stopped at it.
    EXPECT_EQ(Rows(), std::vector<CollectionItem>{StoredValid("1234567")}) << c.name;
    EXPECT_EQ(state_.ImportedRowCount, 2) << c.name;
  }
}

// Each mapping text for 項目3 names no column, so the import fails at row 1 with the text quoted in
// the description.
TEST_F(ExcelImportTest, ColumnTextNamingNoColumnFailsAtItsFirstCell) {
  struct Case {
    const char* column;  // for 項目3
    const char* description;
  } cases[] = {
      {"*", "第 1 列：付款人帳號的EXCEL欄位「*」不是工作表的欄位"},
      {"0", "第 1 列：付款人帳號的EXCEL欄位「0」不是工作表的欄位"},
      {"-2", "第 1 列：付款人帳號的EXCEL欄位「-2」不是工作表的欄位"},
      {"16385", "第 1 列：付款人帳號的EXCEL欄位「16385」不是工作表的欄位"},
      {"中", "第 1 列：付款人帳號的EXCEL欄位「中」不是工作表的欄位"},
  };
  for (const auto& c : cases) {
    std::string ini = kMappingIni;
    // Only 項目3 is changed, so every other field still maps to a valid column.
    ini.replace(ini.find("項目3 = C"), std::string("項目3 = C").size(), std::string("項目3 = ") + c.column);
    WriteMapping(ini);
    book_.sheets.clear();
    Sheet().SetRow(1, ValidRow(1234567));
    const auto result = Run();
    EXPECT_EQ(result.outcome, ExcelImportOutcome::Failed) << c.column;
    EXPECT_EQ(result.number, fail::InvalidArgument);
    EXPECT_EQ(result.rowNumber, 1);
    EXPECT_EQ(result.description, c.description);
  }
}

// A missing mapping file reads as "*" for every field. The first field therefore fails at row 1,
// even though the data starts at row 3 and the last row was already reported as 3.
TEST_F(ExcelImportTest, WithoutAMappingFileTheStoreIsEmptiedAndTheFirstCellFails) {
  std::filesystem::remove(app_ / "scldata.ini");
  PutEarlierRow();
  Sheet().SetRow(3, ValidRow(1234567));
  const auto result = Run();
  EXPECT_EQ(result.outcome, ExcelImportOutcome::Failed);
  EXPECT_EQ(result.description, "第 1 列：票據號碼的EXCEL欄位「*」不是工作表的欄位");
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(lastRow_, 3);
}

// The sheet lookup fails before any row is read, so the row number is 0, yet the earlier item is
// still gone.
TEST_F(ExcelImportTest, MissingSheetFailsBeforeAnyRow) {
  PutEarlierRow();
  const auto result = Run(kAccount, "沒有這張");
  EXPECT_EQ(result.outcome, ExcelImportOutcome::Failed);
  EXPECT_EQ(result.number, 9);
  EXPECT_EQ(result.rowNumber, 0);
  EXPECT_EQ(result.description, "找不到工作表「沒有這張」");
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(state_.ImportedRowCount, 1);
}

// Row 2 is not cleared, so the second run rejects it again. The rejected text holds one line,
// which shows the text was replaced, not appended.
TEST_F(ExcelImportTest, SecondImportReplacesTheFirst) {
  Sheet().SetRow(1, ValidRow(1234567));
  Sheet().SetRow(2, {Num(12345), Num(1000503), Num(12345678901234), Num(100), Num(5), Num(40018)});
  ASSERT_EQ(Run().outcome, ExcelImportOutcome::Completed);
  Sheet().SetRow(1, ValidRow(7654321));
  ASSERT_EQ(Run().outcome, ExcelImportOutcome::Completed);
  EXPECT_EQ(Rows(), std::vector<CollectionItem>{StoredValid("7654321")});
  EXPECT_EQ(state_.ImportedRowCount, 2);
  EXPECT_EQ(state_.RejectedRowCount, 2);
  EXPECT_EQ(state_.RejectedRowsText, "1.12345 1000503 12345678901234 000000000100 05 0040018\r\n");
}

// The imported counter reaches 32769, one past the stored 32768 items, and the last progress pair
// is (32768, 32768).
TEST_F(ExcelImportTest, CountsBeyondSixteenBits) {
  // More rows than a 16-bit counter holds (32,767), the last one rejected.
  constexpr std::int64_t kValid = 32768;
  for (std::int64_t row = 1; row <= kValid; ++row) Sheet().SetRow(row, ValidRow(1000000 + static_cast<double>(row)));
  Sheet().SetRow(kValid + 1, {Num(12), Num(1000503), Num(12345678901234), Num(100), Num(5), Num(40018)});
  ASSERT_EQ(Run().outcome, ExcelImportOutcome::Completed);
  EXPECT_EQ(state_.ImportedRowCount, kValid + 1);
  EXPECT_EQ(CollectionStore::Open(app_ / "ldb/school.mdb").CountCollectionItems(), 32768u);
  EXPECT_EQ(imported_.back(), (std::pair<std::int64_t, std::int64_t>{kValid, kValid}));
  EXPECT_EQ(state_.RejectedRowsText, "1.12 1000503 12345678901234 000000000100 05 0040018\r\n");
}

// The same heading item is skipped when the given heading word is "票據", but rejected for its inner
// blank when the word is "票據號碼".
TEST(ClassifyItem, NoteHeadingWordDependsOnThePath) {
  const CollectionItem heading{"票據 號碼", "1000503", "12345678901234", "000000001500", "00", "0040018", "", ""};
  EXPECT_EQ(ClassifyItem(heading, "票據"), ItemClass::Skipped);
  EXPECT_EQ(ClassifyItem(heading, "票據號碼"), ItemClass::RejectedInnerBlank);
}

}  // namespace
}  // namespace zivozo
