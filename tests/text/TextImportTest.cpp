/*
 * Runs ImportTextFile end to end in a temporary application folder. Each test lays out the folder,
 * writes the Big5 positions file and an input file under transfile, runs the import, then reads
 * back the store, the rejected-row state and the progress callbacks. The fixture's state_ carries
 * over between Run calls, so tests see what an import keeps or resets in it. The cases cover
 * stored, rejected and passed-over lines, line ends, failures that stop at a line, refused paths
 * and encodings, missing or broken positions, an invalid collector account, and the message text
 * for each outcome.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "TextFixture.h"
#include "common/AppPaths.h"
#include "shell/AppFolder.h"
#include "store/CollectionStore.h"
#include "text/TextImport.h"

namespace zivozo {
namespace {

using test::kAccount;
// Every stored row carries the collector account zero-filled to 14 digits, not the 11 digits as
// entered.
constexpr const char* kA7 = test::kStoredAccount;

// Fields stand at the fixture's byte positions: kValidA has 50 in 角分 and a remark, kValidB an
// amount of 1 and no remark.
constexpr const char* kValidA = "0001234 1151231 12345678901234 000000001500 50 0040018 第一筆";
constexpr const char* kValidB = "0001236 1151231 12345678901234 000000000001 00 0040018";
// A heading whose amount area holds 金額 alone: no inner blank and no number.
const std::string kHeadingWithoutBlank =
    std::string("票據號碼") + "到期日 " + " " + "付款人帳號    " + "        金額 " + " " + "分" + " " + "行代號";

// The stored form of a fixture line: note, amount, 角分 and remark vary; due date, payer account and
// bank code are those of every fixture line.
CollectionItem Stored(const char* a1, const char* a4, const char* a5, const char* a18) {
  return {a1, "1151231", "12345678901234", a4, a5, "0040018", kA7, a18};
}

class TextImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fresh folder with its layout and an existing store at ldb/school.mdb, which
    // the missing-store test deletes.
    LayOutApplicationFolder(app_.path());
    test::WriteBytes(app_ / "scldata1.ini", test::Big5(test::kPositionsIni));
  }

  // Changes a piece of the positions file.
  void ChangePositions(std::string_view from, std::string_view to) {
    // Edits the in-memory copy and rewrites the whole file, so calls build on one another; `from`
    // must be present in the current text.
    positions_.replace(positions_.find(from), from.size(), to);
    test::WriteBytes(app_ / "scldata1.ini", test::Big5(positions_));
  }

  // The lines, in Big5, each followed by `end`.
  void WriteInput(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
    std::string bytes;
    // Each line is converted to Big5 on its own and the line end is appended as given.
    for (const auto& line : lines) bytes += test::Big5(line) + std::string(end);
    WriteInputBytes(bytes);
  }
  void WriteInputBytes(std::string_view bytes) { test::WriteBytes(app_ / "transfile/in.txt", bytes); }

  TextImportResult Run(const std::string& account = kAccount, const std::string& name = "in.txt") {
    // Records each count handed to the imported and rejected callbacks, in call order; the third
    // member is left empty.
    TextImportProgress progress{
        [this](std::int64_t n) { imported_.push_back(n); }, [this](std::int64_t n) { rejected_.push_back(n); }, {}};
    // state_ outlives the call, so its counts and rejected rows are read after Run and carried
    // into the next Run.
    return ImportTextFile(app_.path(), name, account, state_, progress);
  }

  std::vector<CollectionItem> Rows() {
    // Opens the store afresh and reads as many items as it counts, which gives every row.
    auto store = CollectionStore::Open(app_ / "ldb/school.mdb");
    return store.ReadCollectionItems(store.CountCollectionItems());
  }
  // Adds one row with note x, so a test can tell whether the import emptied the store.
  void PutEarlierRow() { CollectionStore::Open(app_ / "ldb/school.mdb").InsertCollectionItem(Stored("x", "", "", "")); }

  test::TempDir app_;
  std::string positions_ = test::kPositionsIni;
  TextImportState state_;
  std::vector<std::int64_t> imported_, rejected_;
};

TEST_F(TextImportTest, StoresValidLinesListsRejectedOnesAndPassesHeadingsAndTotals) {
  const std::string heading = std::string("票據號碼") + "到期日 " + " " + "付款人帳號    " + " 金額 (元)   " + " " +
                              "分" + " " + "行代號 " + " " + "備註";
  WriteInput({
      heading,
      kValidA,
      "AB12    1151231 12345678901234 000000002000 00 0040018",  // lettered note number
      "5678    1151231 12345678901234      3000.99 00 0040018",  // 4 digits, decimals
      "0009999 1151231 12345678901234 000000000000 00 0040018",  // amount 0
      "0001235 1151231                000000001500 00 0040018",  // blank payer account
      "123456781151231 12345678901234 000000001500 00 0040018",  // 8-digit note number
      "合計                           000000006500",             // total line
      kValidB,
  });
  // Rejected text left by an earlier import is replaced, not appended to.
  state_.RejectedRowsText = "from an earlier import\r\n";
  TextImportResult r = Run();
  EXPECT_EQ(r.outcome, TextImportOutcome::Completed) << TextImportOutcomeMessage(r);
  EXPECT_EQ(Rows(), (std::vector<CollectionItem>{Stored("0001234", "000000001500", "50", "第一筆"),
                                                 Stored("0005678", "000000003000", "00", ""),
                                                 Stored("0001236", "000000000001", "00", "")}));
  EXPECT_EQ(state_.RejectedRowsText,
            "1.AB12     1151231 12345678901234 000000002000 00 0040018\r\n"
            "2.0001235 1151231                000000001500 00 0040018\r\n");
  // Beside each rejected line: its input line and the rule it broke.
  ASSERT_EQ(state_.RejectedRows.size(), 2u);
  // sourceRow is the input line with the heading counted (3 and 6); number is the order of
  // listing, starting at 1.
  EXPECT_EQ(state_.RejectedRows[0].sourceRow, 3);
  EXPECT_EQ(state_.RejectedRows[0].reason, "票據號碼：不足 7 位");
  EXPECT_EQ(state_.RejectedRows[1].number, 2);
  EXPECT_EQ(state_.RejectedRows[1].sourceRow, 6);
  EXPECT_EQ(state_.RejectedRows[1].reason, "付款帳號：空白");
  EXPECT_EQ(state_.RejectedRows[1].item.a1, "0001235");
  // Both counts end one above what was done: 4 after three stored lines, 3 after two listed ones.
  EXPECT_EQ(state_.ImportedRowCount, 4);
  EXPECT_EQ(state_.RejectedRowCount, 3);
  // The imported callback gets 1, 2, 3 as lines are stored, the rejected one 1, 2 as lines are
  // listed.
  EXPECT_EQ(imported_, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(rejected_, (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(TextImportOutcomeMessage(r), "讀入檔案完成!");
}

// Whatever the line end, empty lines and lines of blanks add nothing, even at the end or without a
// final line end: two rows every time.
TEST_F(TextImportTest, EveryLineEndAndBlankLinesGiveTheSameRows) {
  const std::string a = test::Big5(kValidA), b = test::Big5(kValidB);
  const std::string inputs[] = {
      a + "\r\n" + b + "\r\n",
      a + "\r" + b + "\r",
      a + "\n" + b + "\n",
      a + "\r\n" + b,
      a + "\n\r\n" + b + "\r\n\r\n",              // empty lines, also at the end
      a + "\r\n   \r\n\t \r\n" + b + "\r\n    ",  // lines of blanks
  };
  for (const auto& input : inputs) {
    // Each pass rewrites in.txt and imports again into the same store, so two rows after every
    // pass means each run empties it first.
    WriteInputBytes(input);
    TextImportResult r = Run();
    EXPECT_EQ(r.outcome, TextImportOutcome::Completed) << TextImportOutcomeMessage(r);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(state_.ImportedRowCount, 3);
  }
}

TEST_F(TextImportTest, FailureStopsAtItsLineKeepingTheRowsBefore) {
  // CR CR: an empty second line, so the heading is line 4.
  WriteInputBytes(test::Big5(kValidA) + "\r\r" + test::Big5(kValidB) + "\n" + test::Big5(kHeadingWithoutBlank) +
                  "\r\n" + test::Big5(kValidA) + "\r\n");
  TextImportResult r = Run();
  EXPECT_EQ(r.outcome, TextImportOutcome::Failed);
  // The message puts the line and the rejected amount text after the numbered first line.
  EXPECT_EQ(r.number, 13);
  EXPECT_EQ(r.lineNumber, 4);
  EXPECT_EQ(TextImportFailureMessage(r), "錯誤發生;錯誤代碼=13\n第 4 行：型態不符合：金額「金額」不是數字");
  // The two rows before the failing line stay stored; the kValidA after it is never read.
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(state_.ImportedRowCount, 3);
}

TEST_F(TextImportTest, EmptyFileFailsWith62AfterTheStoreWasEmptied) {
  PutEarlierRow();
  WriteInputBytes("");
  TextImportResult r = Run();
  EXPECT_EQ(r.outcome, TextImportOutcome::Failed);
  EXPECT_EQ(r.number, 62);
  EXPECT_EQ(r.lineNumber, 0);
  EXPECT_TRUE(Rows().empty());

  // A file of line ends only completes with nothing stored, and the count is 1, one above zero.
  WriteInputBytes("\r\n\r\n");  // only line ends: nothing to import, no failure
  EXPECT_EQ(Run().outcome, TextImportOutcome::Completed);
  EXPECT_EQ(state_.ImportedRowCount, 1);
}

// Only transfile is searched, so a file of that name elsewhere in the folder is not found.
TEST_F(TextImportTest, FileNotInTransferFolderIsNamedAndNothingElseChanges) {
  PutEarlierRow();
  test::WriteBytes(app_ / "elsewhere/in.txt", test::Big5(kValidA));
  test::WriteBytes(app_ / "ErrLog.txt", "old");
  state_.RejectedRowsText = "1.kept\r\n";
  state_.ImportedRowCount = 9;
  TextImportResult r = Run(kAccount, "in.txt");
  EXPECT_EQ(r.outcome, TextImportOutcome::NoInputFile);
  // The description is the full path that was looked for, in UTF-8.
  EXPECT_EQ(r.description, PathToUtf8(AppPaths{app_.path()}.transferDir() / "in.txt"));
  EXPECT_EQ(TextImportOutcomeMessage(r), "找不到檔案!\n" + r.description + "\n要讀入的檔案必須放在 transfile 資料夾中");
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(state_.RejectedRowsText, "1.kept\r\n");
  // The imported count is set back to 1 even here, while the rejected text and the store are kept.
  EXPECT_EQ(state_.ImportedRowCount, 1);
  // The ErrLog.txt left in the application folder is removed although no file was read.
  EXPECT_FALSE(std::filesystem::exists(app_ / "ErrLog.txt"));
  // An empty name is refused the same way.
  EXPECT_EQ(Run(kAccount, "").outcome, TextImportOutcome::NoInputFile);
}

// Only regular files inside transfile are read: a link that leads out of it,
// a folder or the folder above are refused before the store is touched.
TEST_F(TextImportTest, OnlyRegularFilesInsideTheTransferFolderAreRead) {
  namespace fs = std::filesystem;
  const fs::path transfile = AppPaths{app_.path()}.transferDir();
  test::WriteBytes(app_ / "outside.txt", test::Big5(kValidA) + "\r\n");
  test::WriteBytes(transfile / "real.txt", test::Big5(kValidA) + "\r\n");
  fs::create_directories(transfile / "folder");
  std::error_code linkError;
  // Made with an error code so the test is skipped where links cannot be made; the later links
  // then throw if they fail.
  fs::create_symlink(app_ / "outside.txt", transfile / "out-link.txt", linkError);
  if (linkError) GTEST_SKIP() << "no symbolic links here: " << linkError.message();
  // A relative target is resolved from the link's folder, so ../outside.txt also leads out of
  // transfile.
  fs::create_symlink("../outside.txt", transfile / "relative-out-link.txt");
  // A link whose target stays inside transfile is read like the file it names.
  fs::create_symlink("real.txt", transfile / "in-link.txt");
  struct Case {
    const char* name;
    std::string message;  // second line of the message; empty when the file is read
  };
  const Case cases[] = {
      {"out-link.txt", "「" + PathToUtf8(transfile / "out-link.txt") + "」是連結，指向 transfile 資料夾以外的「" +
                           PathToUtf8(fs::canonical(app_ / "outside.txt")) + "」，不予讀入"},
      {"relative-out-link.txt", "「" + PathToUtf8(transfile / "relative-out-link.txt") +
                                    "」是連結，指向 transfile 資料夾以外的「" +
                                    PathToUtf8(fs::canonical(app_ / "outside.txt")) + "」，不予讀入"},
      {"folder", "「" + PathToUtf8(transfile / "folder") + "」不是一般檔案，不予讀入"},
      {"..", "「" + PathToUtf8(transfile / "..") + "」不在 transfile 資料夾中，不予讀入"},
      {"in-link.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A row is added before each case: refused cases leave x rows piling up, while the read case
    // empties the store and ends with the one imported row.
    PutEarlierRow();
    TextImportResult r = Run(kAccount, c.name);
    if (c.message.empty()) {
      EXPECT_EQ(r.outcome, TextImportOutcome::Completed) << TextImportOutcomeMessage(r);
      EXPECT_EQ(Rows().size(), 1u);
      EXPECT_EQ(Rows()[0].a1, "0001234");
    } else {
      EXPECT_EQ(TextImportOutcomeMessage(r), "路徑/檔案存取錯誤!\n" + c.message);
      // back() is the newest x row, so this holds for every refused case.
      EXPECT_EQ(Rows().back().a1, "x");  // the store was not emptied
    }
  }
}

// A path with folders is cut to its last part, so elsewhere/in.txt reads transfile/in.txt;
// ErrLog.txt is removed on a completed import too.
TEST_F(TextImportTest, OnlyTheBareNameOfTheChosenFileCounts) {
  WriteInput({kValidA});
  test::WriteBytes(app_ / "ErrLog.txt", "old");
  EXPECT_EQ(Run(kAccount, PathToUtf8(app_ / "elsewhere/in.txt")).outcome, TextImportOutcome::Completed);
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(app_ / "ErrLog.txt"));
}

// Clearing 項目11, the bank code start in the fixture, ends the import only after the store and the
// rejected text were emptied.
TEST_F(TextImportTest, RequiredPositionsMissingEndsAfterEmptyingTheStore) {
  PutEarlierRow();
  WriteInput({kValidA});
  state_.RejectedRowsText = "1.old\r\n";
  ChangePositions("項目11 = 48", "項目11 =");
  TextImportResult r = Run();
  EXPECT_EQ(r.outcome, TextImportOutcome::PositionsMissing);
  EXPECT_EQ(TextImportOutcomeMessage(r), "未設定擷取位置，請設定後再使用此功能");
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(state_.RejectedRowsText, "");
}

// Both ends of 角分 and of the remark may be left empty; the row then stores 00 and no remark,
// though kValidA holds 50 and 第一筆.
TEST_F(TextImportTest, OptionalPositionsMayBeEmpty) {
  ChangePositions("項目9 = 45\r\n項目10 = 47", "項目9 =\r\n項目10 =");
  ChangePositions("項目13 = 57\r\n項目14 = 77", "項目13 =\r\n項目14 = ");
  WriteInput({kValidA});
  EXPECT_EQ(Run().outcome, TextImportOutcome::Completed);
  EXPECT_EQ(Rows(), (std::vector<CollectionItem>{Stored("0001234", "000000001500", "00", "")}));
}

TEST_F(TextImportTest, MissingPositionsFileFailsWithTypeMismatchAtTheFirstLine) {
  std::filesystem::remove(app_ / "scldata1.ini");
  WriteInput({kValidA});
  TextImportResult r = Run();
  EXPECT_EQ(r.outcome, TextImportOutcome::Failed);
  EXPECT_EQ(r.number, 13);
  EXPECT_EQ(r.lineNumber, 1);
}

TEST_F(TextImportTest, InvalidAccountEndsAfterEmptyingTheStore) {
  WriteInput({kValidA});
  // Empty, ten digits, kAccount with another last digit, and a letter in place of the last digit.
  for (const char* account : {"", "1234567890", "12345678904", "1234567890A"}) {
    // A row is added on each pass and each refusal still empties the store.
    PutEarlierRow();
    TextImportResult r = Run(account);
    EXPECT_EQ(r.outcome, TextImportOutcome::AccountInvalid) << account;
    EXPECT_EQ(TextImportOutcomeMessage(r), "請輸入託收人帳號或帳號檢核錯誤請重新輸入");
    EXPECT_TRUE(Rows().empty());
  }
}

TEST_F(TextImportTest, PositionsThatCutBeforeByteOneFailWithCode5) {
  ChangePositions("項目4 = 9", "項目4 = 0");
  WriteInput({kValidA});
  TextImportResult r = Run();
  EXPECT_EQ(r.number, 5);
  // rfind at 0 returning 0 checks that the message starts with the numbered first line and the
  // line prefix.
  EXPECT_EQ(TextImportFailureMessage(r).rfind("錯誤發生;錯誤代碼=5\n第 1 行：", 0), 0u);
}

TEST_F(TextImportTest, MissingStoreFailsWithTheStoresNumber) {
  std::filesystem::remove(app_ / "ldb/school.mdb");
  WriteInput({kValidA});
  TextImportResult r = Run();
  EXPECT_EQ(r.outcome, TextImportOutcome::Failed);
  EXPECT_EQ(r.number, fail::DatabaseMissing);
  EXPECT_EQ(r.lineNumber, 0);
}

// Each line breaks Big5 in one field; the line is listed with the field and
// the byte, is never stored, and the import goes on.
TEST_F(TextImportTest, FieldsThatAreNoBig5TextRejectTheirLines) {
  using namespace std::string_literals;
  // The one line that must be stored, between the heading and the broken lines.
  const std::string good = test::Big5(kValidA);
  const struct {
    std::string line;
    const char* reason;
  } broken[] = {
      {"000\0"
       "234 1151231 12345678901234 000000001500 50 0040018"s,
       "票據號碼：第 4 位元組是控制字元 0x00"},
      {"0001241 \t151231 12345678901234 000000001500 50 0040018", "到期日：第 9 位元組是控制字元 0x09"},
      {"0001237 1151231 \x81\x30"
       "345678901234 000000001500 50 0040018",
       "付款帳號：第 17 位元組起的 0x81 0x30 不是 Big5 字碼"},
      // Bytes in the amount area that would otherwise stop the import as no number.
      {"0001238 1151231 12345678901234 0000000015\xFF\xFF 50 0040018", "金額：第 42 位元組 0xFF 不是 Big5 字碼"},
      {"0001239 1151231 12345678901234 000000001500 50 004001" + test::Big5("第一筆"),
       "付款行代號：欄位終點切在雙位元組字元的中間（第 54 位元組）"},
      {"0001240 1151231 12345678901234 000000000001 00 0040018 " + test::Big5("備") + "\xA4",
       "備註：第 58 位元組 0xA4 是行尾單獨的前導位元組，不成字"},
      // The remark is read from byte 56, the second byte of 第.
      {"0001242 1151231 12345678901234 000000000001 00 0040018" + test::Big5("第一筆"),
       "備註：欄位起點切在雙位元組字元的中間（第 56 位元組）"},
  };
  // A heading whose remark is cut the same way is still passed over.
  const std::string heading = std::string("票據號碼") + "到期日 " + " " + "付款人帳號    " + " 金額 (元)   " + " " +
                              "分" + " " + "行代號 " + "備註";
  std::string input = test::Big5(heading) + "\r\n" + good + "\r\n";
  for (const auto& b : broken) input += b.line + "\r\n";
  WriteInputBytes(input);
  TextImportResult r = Run();
  EXPECT_EQ(r.outcome, TextImportOutcome::Completed) << TextImportOutcomeMessage(r);
  EXPECT_EQ(Rows(), (std::vector<CollectionItem>{Stored("0001234", "000000001500", "50", "第一筆")}));
  // Every broken line is listed and none stored; after the heading and the good line, the i-th
  // broken line is input line i + 3.
  ASSERT_EQ(state_.RejectedRows.size(), std::size(broken));
  for (std::size_t i = 0; i < std::size(broken); ++i) {
    EXPECT_EQ(state_.RejectedRows[i].sourceRow, static_cast<std::int64_t>(i) + 3);
    EXPECT_EQ(state_.RejectedRows[i].reason, broken[i].reason);
  }
  EXPECT_EQ(RejectedRowNote(state_.RejectedRows[2], RejectedSource::TextLine),
            "第 5 行　付款帳號：第 17 位元組起的 0x81 0x30 不是 Big5 字碼");
  // The listed lines show what could not be read as replacement characters, never the bytes themselves.
  EXPECT_EQ(state_.RejectedRowsText.find('\0'), std::string::npos);
  // The NUL in the first broken line's note shows as U+FFFD in the listed text.
  EXPECT_EQ(state_.RejectedRowsText.substr(0, state_.RejectedRowsText.find("\r\n")),
            "1.000\uFFFD234  1151231 12345678901234 000000001500 50 0040018");
  // The rejected item keeps its field text, with one replacement character for each 0xFF byte.
  EXPECT_EQ(state_.RejectedRows[3].item.a4, "0000000015\uFFFD\uFFFD");
}

// A file in another encoding is refused before its first line, with a
// numbered message that names the encoding; the store stays empty.
TEST_F(TextImportTest, FilesInAnotherEncodingAreRefusedNamingIt) {
  using namespace std::string_literals;
  const struct {
    std::string bytes;
    const char* encoding;
  } cases[] = {
      {"\xEF\xBB\xBF" + test::Big5(kValidB) + "\r\n", "UTF-8（含位元組順序標記）"},
      {std::string(kValidA) + "\r\n" + kValidB + "\r\n", "UTF-8"},  // the remark 第一筆 in UTF-8
      {"\xFF\xFE"
       "0\0"
       "0\0"
       "0\0"
       "1\0"s,
       "UTF-16LE（含位元組順序標記）"},
  };
  for (const auto& c : cases) {
    // The earlier row is gone after each case: the store is emptied though the file is refused
    // before its first line.
    PutEarlierRow();
    WriteInputBytes(c.bytes);
    TextImportResult r = Run();
    EXPECT_EQ(r.outcome, TextImportOutcome::Failed) << c.encoding;
    EXPECT_EQ(r.number, fail::NotBig5Text);
    EXPECT_EQ(r.lineNumber, 0);
    EXPECT_EQ(r.description, "檔案「" + PathToUtf8(app_.path() / "transfile" / "in.txt") + "」的編碼是 " + c.encoding +
                                 "，不是 Big5 (950)；請將它另存為 Big5 編碼後再讀入");
    EXPECT_TRUE(Rows().empty()) << c.encoding;
    // The imported count is set back to 1 each time.
    EXPECT_EQ(state_.ImportedRowCount, 1);
  }
}

// The first line of the message depends on the number: 53, 57 and 75 have fixed texts, and the
// others get the numbered line; any description follows on a second line, after a line prefix when
// the line is above 0.
TEST(TextImportFailureMessage, TextByNumberAndLine) {
  struct Case {
    int number;
    std::int64_t line;
    const char* description;
    const char* expected;
  } cases[] = {
      {53, 0, "", "找不到檔案!"},
      {57, 2, "讀取失敗", "磁碟機存取錯誤!\n第 2 行：讀取失敗"},
      {75, 0, "無法開啟", "路徑/檔案存取錯誤!\n無法開啟"},
      {62, 0, "檔案是空的", "錯誤發生;錯誤代碼=62\n檔案是空的"},
      {19, 7, "UNIQUE", "錯誤發生;錯誤代碼=19\n第 7 行：UNIQUE"},
  };
  for (const auto& c : cases) {
    // Built in order: outcome, number, description, line.
    TextImportResult r{TextImportOutcome::Failed, c.number, c.description, c.line};
    EXPECT_EQ(TextImportFailureMessage(r), c.expected);
  }
  // The converter prints the part after the fixed line; a failure without description gets the fixed text.
  EXPECT_EQ(TextImportFailureDetail({TextImportOutcome::Failed, 13, "型態不符合", 4}), "第 4 行：型態不符合");
  // With no description the detail is the number's fixed text alone.
  EXPECT_EQ(TextImportFailureDetail({TextImportOutcome::Failed, 53, "", 0}), "找不到檔案!");
}

}  // namespace
}  // namespace zivozo
