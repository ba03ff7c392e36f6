// The preview of the extraction positions: the import's cutting and classing
// of the first lines of a file, under the positions as typed, without a store
// or a positions file.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "TextFixture.h"
#include "shell/AppFolder.h"
#include "store/CollectionStore.h"
#include "text/PreviewExpect.h"
#include "text/TextImport.h"
#include "text/TextPreview.h"

namespace zivozo {
namespace {

// The positions of TextFixture.h, items 1..14, as typed in the window.
const TextFieldPositions kPositions = {"1", "9", "17", "9", "16", "31", "31", "44", "45", "47", "48", "55", "57", "77"};

// kValidA has 角分 "50" and a remark. kValidB has amount 1, just above the 0 that the preview and
// import skip.
constexpr const char* kValidA = "0001234 1151231 12345678901234 000000001500 50 0040018 第一筆";
constexpr const char* kValidB = "0001236 1151231 12345678901234 000000000001 00 0040018";

// A heading, lines the import stores, lists and skips, and a blank line.
const std::vector<std::string> kLines = {
    std::string("票據號碼") + "到期日 " + " " + "付款人帳號    " + " 金額 (元)   " + " " + "分" + " " + "行代號",
    kValidA,
    "AB12    1151231 12345678901234 000000002000 00 0040018",  // lettered note number
    "0009999 1151231 12345678901234 000000000000 00 0040018",  // amount 0
    "0001235 1151231                000000001500 00 0040018",  // blank payer account
    "   ",
    kValidB,
};

class TextPreviewTest : public ::testing::Test {
 protected:
  // The import test below opens ldb/school.mdb and reads in.txt by name from transfile, so the
  // application folder is laid out before each test.
  void SetUp() override { LayOutApplicationFolder(app_.path()); }

  std::filesystem::path Write(const std::vector<std::string>& lines) {
    std::string bytes;
    // Each line is turned into Big5 and ended with CRLF, so the preview reads the same bytes an
    // input file would hold.
    for (const auto& line : lines) bytes += test::Big5(line) + "\r\n";
    test::WriteBytes(input_, bytes);
    return input_;
  }

  test::TempDir app_;
  std::filesystem::path input_ = app_ / "transfile/in.txt";
};

TEST_F(TextPreviewTest, ClassesEveryLineWithItsReasonAndWorkedFields) {
  const MappingPreview preview = PreviewTextFile(kPositions, Write(kLines));
  EXPECT_EQ(preview.outcome, PreviewOutcome::Rows);
  // All 7 lines are counted, the blank one included, and each gets one shown row. Stored rows
  // carry no reason.
  EXPECT_EQ(preview.sourceRows, 7);
  EXPECT_EQ(preview.refusal, "");
  EXPECT_EQ(test::ShownRows(preview), (std::vector<test::Shown>{{1, PreviewClass::Skipped, "標題列"},
                                                                {2, PreviewClass::Stored, ""},
                                                                {3, PreviewClass::Rejected, "票據號碼：不足 7 位"},
                                                                {4, PreviewClass::Skipped, "金額：不大於 0"},
                                                                {5, PreviewClass::Rejected, "付款帳號：空白"},
                                                                {6, PreviewClass::Skipped, "空白列"},
                                                                {7, PreviewClass::Stored, ""}}));
  EXPECT_EQ(preview.rows[1].item,
            (CollectionItem{"0001234", "1151231", "12345678901234", "000000001500", "50", "0040018", "", "第一筆"}));
}

// What the preview marks stored is what the import stores, and what it marks
// rejected is listed by the import with the same line and reason.
TEST_F(TextPreviewTest, AgreesWithTheImportOfTheSamePositions) {
  // Item 1 has blanks the save trims, and item 9 is empty, so the 角分 become "00". The preview uses
  // these positions unsaved, while the import reads them from the file the save writes.
  TextFieldPositions typed = kPositions;
  typed[0] = " 1 ";
  typed[8] = "";  // no 角分: "00"
  const MappingPreview preview = PreviewTextFile(typed, Write(kLines));

  ASSERT_EQ(SaveTextPositions(app_.path(), typed).outcome, SavePositionsOutcome::Saved);
  TextImportState state;
  ASSERT_EQ(ImportTextFile(app_.path(), "in.txt", test::kAccount, state).outcome, TextImportOutcome::Completed);
  auto store = CollectionStore::Open(app_ / "ldb/school.mdb");
  const std::vector<CollectionItem> stored = test::PreviewStored(preview, test::kStoredAccount);
  const std::vector<test::Listed> rejected = test::PreviewRejected(preview);
  const std::vector<test::Listed> listed = test::ImportRejected(state.RejectedRows);
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].a5, "00");
  EXPECT_EQ(store.ReadCollectionItems(store.CountCollectionItems()), stored);
  EXPECT_EQ(rejected.size(), 2u);
  EXPECT_EQ(listed, rejected);
}

// Each case changes one box. An empty required item gives SettingsMissing and no rows. A star in
// the payer pair still cuts the line, but refusal carries the save's failure text and row 1
// carries the import's failure 13. A bank code end of 54 is refused as the save would refuse it,
// yet the line is still cut.
TEST_F(TextPreviewTest, PositionsAsTypedAsTheSaveWouldKeepThem) {
  struct Case {
    const char* name;
    std::size_t item;  // 0..13
    const char* typed;
    PreviewOutcome outcome;
    const char* refusal;
    const char* firstReason;  // of line 1, a valid line, when the outcome is Rows
  } cases[] = {
      {"blanks are dropped", 1, " 9 ", PreviewOutcome::Rows, "", ""},
      {"a required position left empty", 0, "", PreviewOutcome::SettingsMissing, "", ""},
      {"a star in a checked pair", 2, "*", PreviewOutcome::Rows, "設定更改失敗 !型態不符合：付款人帳號的資料起始位「*」不是數字",
       "錯誤發生;錯誤代碼=13\n第 1 行：型態不符合：擷取位置 付款人帳號的資料起始位「*」不是數字"},
      {"a bank code of six bytes is refused", 11, "54", PreviewOutcome::Rows, kPositionsRefusedText, ""},
  };
  // One one-line file is written once and previewed by every case.
  Write({kValidA});
  for (const auto& c : cases) {
    TextFieldPositions typed = kPositions;
    typed[c.item] = c.typed;
    const MappingPreview preview = PreviewTextFile(typed, input_);
    EXPECT_EQ(preview.outcome, c.outcome) << c.name;
    EXPECT_EQ(preview.refusal, c.refusal) << c.name;
    if (c.outcome == PreviewOutcome::SettingsMissing) {
      EXPECT_EQ(preview.description, "未設定擷取位置，請設定後再使用此功能") << c.name;
      EXPECT_TRUE(preview.rows.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(preview.rows.size(), 1u) << c.name;
    EXPECT_EQ(preview.rows[0].reason, c.firstReason) << c.name;
  }
  // The six-byte bank code is cut as typed: it loses its last digit.
  TextFieldPositions sixBytes = kPositions;
  // Positions 48 to 54 take six bytes, "004001" of "0040018", which zero-filled to seven digits
  // gives "0004001".
  sixBytes[11] = "54";
  EXPECT_EQ(PreviewTextFile(sixBytes, input_).rows[0].item.a6, "0004001");
}

TEST_F(TextPreviewTest, ALineTheImportFailsAtEndsTheRows) {
  Write({kValidA, "0001237 1151231 12345678901234 12abc        00 0040018", kValidB});
  const MappingPreview preview = PreviewTextFile(kPositions, input_);
  EXPECT_EQ(preview.sourceRows, 3);
  ASSERT_EQ(preview.rows.size(), 2u);
  EXPECT_EQ(preview.rows[1].kind, PreviewClass::Stops);
  EXPECT_EQ(preview.rows[1].failureNumber, 13);
  EXPECT_EQ(preview.rows[1].reason, "錯誤發生;錯誤代碼=13\n第 2 行：型態不符合：金額「12abc」不是數字");
}

TEST_F(TextPreviewTest, ShowsTheFirstTwentyLinesOfALongerFile) {
  Write(std::vector<std::string>(25, kValidA));
  const MappingPreview preview = PreviewTextFile(kPositions, input_);
  EXPECT_EQ(preview.sourceRows, 25);
  ASSERT_EQ(preview.rows.size(), 20u);
  EXPECT_EQ(preview.rows.back().sourceRow, 20);
}

TEST_F(TextPreviewTest, AFileTheImportCannotReadEndsBeforeAnyLine) {
  struct Case {
    const char* name;
    bool write;
    int number;
    const char* message;
  } cases[] = {{"missing", false, 53, "找不到檔案!\n"}, {"empty", true, 62, "錯誤發生;錯誤代碼=62\n"}};
  for (const auto& c : cases) {
    // Each case starts from no file, so the missing case cannot see one left by an earlier case.
    // Removing an absent file does not throw.
    std::filesystem::remove(input_);
    if (c.write) test::WriteBytes(input_, "");
    const MappingPreview preview = PreviewTextFile(kPositions, input_);
    EXPECT_EQ(preview.outcome, PreviewOutcome::Failed) << c.name;
    EXPECT_EQ(preview.number, c.number) << c.name;
    // A missing file fails with 53 and an empty one with 62. rfind at 0 checks that the
    // description starts with the message, and no rows are given.
    EXPECT_EQ(preview.description.rfind(c.message, 0), 0u) << c.name << ": " << preview.description;
    EXPECT_TRUE(preview.rows.empty()) << c.name;
  }
}

}  // namespace
}  // namespace zivozo
