// Runs the built bc7conv on scratch application folders and checks its exit
// status, its output and the files it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "TextFixture.h"
#include "common/AppPaths.h"
#include "diskette/Diskette.h"
#include "platform/FolderLock.h"
#include "shell/AppFolder.h"
#include "store/CollectionStore.h"
#include "text/TextImport.h"

namespace zivozo {
namespace {

using test::kAccount;

// The first and third lines are accepted and the second, whose note number is too short, is
// rejected, giving the counts 2 and 1 that the tests expect. Their amounts, 1500 and 1, give the
// total 1,501 that check reports. Only the first line carries a remark.
constexpr const char* kNotes =
    "0001234 1151231 12345678901234 000000001500 50 0040018 第一筆\r\n"
    "AB12    1151231 12345678901234 000000002000 00 0040018\r\n"
    "0001236 1151231 12345678901234 000000000001 00 0040018\r\n";

// Wraps an argument in single quotes for the shell and turns each embedded quote into '\'' (close,
// escaped quote, reopen), so blanks, quotes and Chinese reach the program unchanged. Example: it's
// becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// exitCode stays -1 when the program did not end by exiting.
struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

class Bc7convTest : public ::testing::Test {
 protected:
  // Every test starts with a laid-out folder, the positions file, the notes in transfile and an
  // empty medium folder.
  void SetUp() override {
    LayOutApplicationFolder(app_.path());
    test::WriteBytes(app_ / "scldata1.ini", test::Big5(test::kPositionsIni));
    test::WriteBytes(app_ / "transfile/notes.txt", test::Big5(kNotes));
    std::filesystem::create_directories(medium());
  }

  std::string App() const { return PathToUtf8(app_.path()); }
  // The medium lives in the scratch folder, apart from the application folder.
  std::filesystem::path medium() const { return scratch_ / "medium"; }

  // `prefix` goes before the program (such as "env -u NAME").
  Outcome Run(const std::vector<std::string>& args, const std::string& program = BC7CONV_PATH,
              const std::string& prefix = "") {
    // Builds one shell command from the prefix, the quoted program, the quoted arguments and
    // redirections of standard output and standard error to files in scratch, which are read back
    // once std::system returns.
    std::string command = prefix;
    command += ' ';
    command += Quote(program);
    for (const auto& arg : args) {
      command += ' ';
      command += Quote(arg);
    }
    command += " >";
    command += Quote(PathToUtf8(scratch_ / "out"));
    command += " 2>";
    command += Quote(PathToUtf8(scratch_ / "err"));
    // std::system returns a wait status here: WIFEXITED and WEXITSTATUS take the exit code from
    // it, and a program killed by a signal gives -1.
    int status = std::system(command.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The out and err files are overwritten by each run, so an Outcome holds its own run's output
    // only.
    o.out = test::ReadBytes(scratch_ / "out");
    o.err = test::ReadBytes(scratch_ / "err");
    return o;
  }

  // A text import into this test's folder; callers append further options after these.
  std::vector<std::string> Import(const std::string& account = kAccount, const std::string& file = "notes.txt") {
    return {"text", "--account", account, "--file", file, "--app-dir", App()};
  }

  test::TempDir app_, scratch_;
};

TEST_F(Bc7convTest, HelpAndUsageErrors) {
  Outcome help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("bc7conv text --account"), std::string::npos);
  EXPECT_NE(help.out.find("--report-pdf"), std::string::npos);

  // The usage errors, in order: no command, an unknown command, a missing file, a missing account,
  // an unknown option, an option without its value, a repeated option, and a PDF report without a
  // medium. Each must exit with 2, print nothing on standard output and show the usage text on
  // standard error.
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"convert", "--account", kAccount, "--file", "notes.txt"},
      {"text", "--account", kAccount},
      {"text", "--file", "notes.txt"},
      {"text", "--account", kAccount, "--file", "notes.txt", "--bogus", "1"},
      {"text", "--account", kAccount, "--file"},
      {"text", "--account", kAccount, "--file", "notes.txt", "--file", "other.txt"},
      {"text", "--account", kAccount, "--file", "notes.txt", "--report-pdf", "r.pdf"},  // needs --medium
  };
  for (const auto& args : wrong) {
    Outcome o = Run(args);
    // args.back() labels the failing case, and the empty argument list has no last element.
    EXPECT_EQ(o.exitCode, 2) << (args.empty() ? "" : args.back());
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("用法"), std::string::npos);
  }
}

TEST_F(Bc7convTest, ImportPrintsTheCountsAndTheRejectedRows) {
  // Without --medium no BC7 is written, yet the accepted rows still go into the store.
  Outcome o = Run(Import());
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out,
            "正確筆數：2\n"
            "錯誤筆數：1\n"
            "1.AB12     1151231 12345678901234 000000002000 00 0040018\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(CollectionStore::Open(app_ / "ldb/school.mdb").CountCollectionItems(), 2u);
  EXPECT_FALSE(std::filesystem::exists(medium() / "BC7"));
}

// Two runs on one folder: while the first (this test, holding the folder as
// the program or bc7conv would) has imported its notes and not yet written
// its diskette, a second bc7conv with other notes is refused at once and
// changes nothing, so the first diskette holds only the first run's rows.
TEST_F(Bc7convTest, SecondRunOnAFolderInUseIsRefusedAndTheFirstDisketteHoldsOnlyItsRows) {
  // The first run's note number appears nowhere in kNotes, so the diskette's first bytes show
  // whose rows it holds.
  test::WriteBytes(app_ / "transfile/first.txt",
                   test::Big5("1111111 1151231 12345678901234 000000000100 00 0040018\r\n"));
  const auto lockFile = AppPaths{app_.path()}.folderLock();
  // This process takes the folder under another program name before importing its own file.
  FolderLock first = FolderLock::Acquire(lockFile, "託收票據系統");
  const std::string lockText = test::ReadBytes(lockFile);
  TextImportState state;
  ASSERT_EQ(ImportTextFile(app_.path(), "first.txt", kAccount, state).outcome, TextImportOutcome::Completed);
  // The store bytes are taken after the first import, so the refused run can be shown to change
  // nothing.
  const std::string storeBefore = test::ReadBytes(app_ / "ldb/school.mdb");

  std::vector<std::string> second = Import();
  second.insert(second.end(), {"--medium", PathToUtf8(medium())});
  Outcome o = Run(second);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.out, "");
  // The message names the holder and this test's process id, since the lock is held here, and the
  // folder exactly as given by --app-dir.
  EXPECT_EQ(o.err, "錯誤代碼 " + std::to_string(fail::FolderInUse) + "：另一個程式（託收票據系統，程序編號 " +
                       std::to_string(::getpid()) + "）正在使用程式資料夾「" + App() + "」，請等它結束後再試。\n");
  EXPECT_EQ(test::ReadBytes(app_ / "ldb/school.mdb"), storeBefore);
  EXPECT_EQ(test::ReadBytes(lockFile), lockText);
  EXPECT_FALSE(std::filesystem::exists(medium() / "BC7"));

  // Written from the first run's imported count. 130 bytes is one record of 128 bytes plus CR LF,
  // and it starts with the first run's note number.
  WriteDiskette({app_.path(), kAccount, state.ImportedRowCount}, medium());
  const std::string bc7 = test::ReadBytes(medium() / "BC7");
  EXPECT_EQ(bc7.size(), 130u);
  EXPECT_EQ(bc7.substr(0, 7), "1111111");

  // Another folder is never blocked by this one.
  test::TempDir other;
  // A second folder laid out the same way; bc7conv on it succeeds while this folder is still held.
  LayOutApplicationFolder(other.path());
  test::WriteBytes(other / "scldata1.ini", test::Big5(test::kPositionsIni));
  test::WriteBytes(other / "transfile/notes.txt", test::Big5(kNotes));
  Outcome elsewhere =
      Run({"text", "--account", kAccount, "--file", "notes.txt", "--app-dir", PathToUtf8(other.path())});
  EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
}

TEST_F(Bc7convTest, EarlyEndsAndFailuresGoToStandardErrorAndNeverToTheDiskette) {
  test::WriteBytes(app_ / "transfile/bad.txt",
                   test::Big5("0001234 1151231 12345678901234 000000001500 50 0040018\r\n"
                              "0001235 1151231 12345678901234         金額 00 0040018\r\n"));
  // The three bytes before the Big5 text are the UTF-8 byte order mark, which the import refuses
  // with its own error number and message.
  test::WriteBytes(app_ / "transfile/bom.txt", "\xEF\xBB\xBF" + test::Big5(kNotes));
  // The account, the file and the exact standard-error text of each case. An empty account and a
  // wrong one get the same prompt, and a missing file is named by its full path under transfile.
  struct Case {
    std::string account, file, err;
  } cases[] = {
      {"", "notes.txt", "請輸入託收人帳號或帳號檢核錯誤請重新輸入\n"},
      {"12345678904", "notes.txt", "請輸入託收人帳號或帳號檢核錯誤請重新輸入\n"},
      {kAccount, "missing.txt",
       "找不到檔案!\n" + PathToUtf8(AppPaths{app_.path()}.transferDir() / "missing.txt") +
           "\n要讀入的檔案必須放在 transfile 資料夾中\n"},
      {kAccount, "bad.txt", "錯誤代碼 13：第 2 行：型態不符合：金額「金額」不是數字\n"},
      {kAccount, "bom.txt",
       "錯誤代碼 1951：檔案「" + PathToUtf8(AppPaths{app_.path()}.transferDir() / "bom.txt") +
           "」的編碼是 UTF-8（含位元組順序標記），不是 Big5 (950)；請將它另存為 Big5 編碼後再讀入\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = Import(c.account, c.file);
    args.insert(args.end(), {"--medium", PathToUtf8(medium())});
    Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 1) << c.file;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
    // Even with --medium given, none of these may leave a BC7 on the medium.
    EXPECT_FALSE(std::filesystem::exists(medium() / "BC7"));
  }
}

TEST_F(Bc7convTest, WritesTheDisketteAndKeepsTheDetailList) {
  std::vector<std::string> args = Import();
  args.insert(args.end(), {"--medium", PathToUtf8(medium())});
  Outcome o = Run(args);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  // Only the tail from the success message on is compared; the counts printed before it are
  // checked in another test.
  EXPECT_EQ(o.out.substr(o.out.find("將暫存檔")), "將暫存檔(BC7)製作至磁片中，成功！\n");
  std::string bc7 = test::ReadBytes(medium() / "BC7");
  ASSERT_EQ(bc7.size(), 2u * 130u);  // two 128-byte records, each ended by CR LF
  EXPECT_EQ(bc7.substr(128, 2), "\r\n");
  // The detail list stays in the application folder, while BC7 is only on the medium and not in
  // the folder.
  EXPECT_TRUE(std::filesystem::exists(app_ / "dskdtl.txt"));
  EXPECT_FALSE(std::filesystem::exists(app_ / "BC7"));
}

TEST_F(Bc7convTest, DisketteFailureExitsWithItsDescription) {
  std::vector<std::string> args = Import();
  // A medium folder that does not exist makes the diskette step fail after the import. The message
  // starts with the error-code prefix and names the medium.
  args.insert(args.end(), {"--medium", PathToUtf8(scratch_ / "no-such-medium")});
  Outcome o = Run(args);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err.rfind("錯誤代碼 ", 0), 0u) << o.err;
  EXPECT_NE(o.err.find("：製作磁片失敗："), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("no-such-medium"), std::string::npos) << o.err;
}

TEST_F(Bc7convTest, RendersTheDetailListAsPdfWithoutADisplay) {
  const std::string pdf = PathToUtf8(scratch_ / "明細.pdf");
  std::vector<std::string> args = Import();
  // The joined form "--report-pdf=path", where the other tests pass the value as a separate
  // argument.
  args.insert(args.end(), {"--medium", PathToUtf8(medium()), "--report-pdf=" + pdf});
  // No platform named: the converter must choose the offscreen one itself.
  Outcome o = Run(args, BC7CONV_PATH, "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(o.exitCode, 0) << o.err;
  // Only the header is checked: the file must begin with "%PDF-".
  EXPECT_EQ(test::ReadBytes(PathFromUtf8(pdf)).substr(0, 5), "%PDF-");
}

TEST_F(Bc7convTest, OutputNeverReplacesTheProgramsFilesTheInputOrWhatIsNoPdf) {
  namespace fs = std::filesystem;
  test::WriteBytes(scratch_ / "notes.txt", "not a pdf");
  fs::create_directories(scratch_ / "folder");
  const AppPaths paths{app_.path()};
  struct Case {
    const char* option;
    fs::path target;
  };
  // Every target is refused. The targets are the BC7 on the medium, the temporary BC7, the store,
  // the settings and positions files, the input, an existing file that is no PDF, a folder and a
  // device. The last --rejected target reaches the login file through a ".." step.
  const std::vector<Case> cases = {
      {"--report-pdf", medium() / "BC7"},
      {"--report-pdf", paths.temporaryBc7()},
      {"--report-pdf", paths.database()},
      {"--report-pdf", paths.sysEnvIni()},
      {"--report-pdf", paths.textPositionsIni()},
      {"--report-pdf", paths.transferDir() / "notes.txt"},
      {"--report-pdf", scratch_ / "notes.txt"},
      {"--report-pdf", scratch_ / "folder"},
      {"--report-pdf", "/dev/full"},
      {"--rejected", paths.database()},
      {"--rejected", "/dev/full"},
      {"--rejected", app_ / "ldb/../Env/IdPass3.ini"},
  };
  const std::string store = test::ReadBytes(paths.database());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.string());
    std::vector<std::string> args = Import();
    args.insert(args.end(), {"--medium", PathToUtf8(medium()), c.option, PathToUtf8(c.target)});
    Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    // Standard error must start with the option's name, so the refusal says which option it
    // concerns.
    EXPECT_EQ(o.err.rfind(c.option, 0), 0u) << o.err;
    EXPECT_EQ(o.out, "");
    // Refused before anything was read or written.
    EXPECT_FALSE(fs::exists(medium() / "BC7"));
    EXPECT_EQ(test::ReadBytes(paths.database()), store);
  }
  // The existing non-PDF file is untouched, and /dev/full is still a character device.
  EXPECT_EQ(test::ReadBytes(scratch_ / "notes.txt"), "not a pdf");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  // check: never over the file it checks; an earlier PDF is replaced.
  std::vector<std::string> args = Import();
  args.insert(args.end(), {"--medium", PathToUtf8(medium())});
  // A good run first, so there is a BC7 to check.
  ASSERT_EQ(Run(args).exitCode, 0);
  const std::string bc7 = test::ReadBytes(medium() / "BC7");
  // check with the report aimed at the very BC7 it reads is refused and leaves the file's bytes as
  // they were.
  Outcome overChecked = Run({"check", PathToUtf8(medium() / "BC7"), "--report-pdf", PathToUtf8(medium() / "BC7")});
  EXPECT_EQ(overChecked.exitCode, 1);
  EXPECT_EQ(test::ReadBytes(medium() / "BC7"), bc7);
  const std::string pdf = PathToUtf8(scratch_ / "list.pdf");
  // A file that merely starts like a PDF is replaced; the new size of over 1000 bytes shows it was
  // rewritten.
  test::WriteBytes(PathFromUtf8(pdf), "%PDF-1.4 earlier");
  Outcome again = Run({"check", PathToUtf8(medium() / "BC7"), "--report-pdf", pdf});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_GT(test::ReadBytes(PathFromUtf8(pdf)).size(), 1000u);
}

TEST_F(Bc7convTest, WorksInTheFolderOfTheExecutableByDefault) {
  // A copy of the executable in the application folder, run with no --app-dir, takes its own
  // folder as the application folder.
  const std::filesystem::path copy = app_ / "bc7conv";
  std::filesystem::copy_file(BC7CONV_PATH, copy);
  Outcome o = Run({"text", "--account", kAccount, "--file", "notes.txt"}, PathToUtf8(copy));
  EXPECT_EQ(o.exitCode, 0) << o.err;
  // Only the first output line is compared.
  EXPECT_EQ(o.out.substr(0, o.out.find('\n')), "正確筆數：2");
}

// A workbook whose second sheet "票據" holds a heading, two notes and one
// short note number, in columns A to E as the mapping below says.
void MakeNotesWorkbook(const std::filesystem::path& file) {
  // The first sheet is left empty. The rows go to the second sheet, with a heading row and one
  // amount written with a thousands comma.
  lxw_workbook* book = workbook_new(file.string().c_str());
  workbook_add_worksheet(book, "說明");
  lxw_worksheet* sheet = workbook_add_worksheet(book, "票據");
  const char* rows[][5] = {{"票據號碼", "到期日", "付款人帳號", "金額", "付款行代號"},
                           {"0001234", "1151231", "12345678901234", "1,500", "0040018"},
                           {"AB12", "1151231", "12345678901234", "2000", "0040018"},
                           {"0001236", "1151231", "12345678901234", "1", "0040018"}};
  for (lxw_row_t r = 0; r < 4; ++r) {
    for (lxw_col_t c = 0; c < 5; ++c) worksheet_write_string(sheet, r, c, rows[r][c], nullptr);
  }
  workbook_close(book);
}

TEST_F(Bc7convTest, ConvertsAWorksheetToo) {
  // The mapping gives columns A to E to items 1, 2, 3, 4 and 6, leaving items 5 and 7 empty.
  test::WriteBytes(app_ / "scldata.ini",
                   test::Big5("[LDB]\r\n項目1 = A\r\n項目2 = B\r\n項目3 = C\r\n項目4 = D\r\n項目5 = \r\n"
                              "項目6 = E\r\n項目7 = \r\n\r\n"));
  const std::filesystem::path book = scratch_ / "notes.xlsx";
  MakeNotesWorkbook(book);
  const std::vector<std::string> excel = {"excel",          "--account", kAccount, "--file",
                                          PathToUtf8(book), "--app-dir", App()};

  // The first sheet by default: it holds no notes.
  Outcome first = Run(excel);
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, "正確筆數：0\n錯誤筆數：0\n");

  std::vector<std::string> args = excel;
  args.insert(args.end(), {"--sheet", "票據", "--medium", PathToUtf8(medium())});
  Outcome o = Run(args);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  // The same counts as the text import, with the amount "1,500" accepted. The rejected row is
  // printed from its cells, and the diskette message follows.
  EXPECT_EQ(o.out,
            "正確筆數：2\n錯誤筆數：1\n1.AB12 1151231 12345678901234 000000002000 00 0040018\n"
            "將暫存檔(BC7)製作至磁片中，成功！\n");
  EXPECT_EQ(test::ReadBytes(medium() / "BC7").size(), 2u * 130u);

  args = excel;
  args.insert(args.end(), {"--sheet", "沒有這個"});
  // A sheet name the workbook lacks fails with exit 1 and a message that names it.
  Outcome missing = Run(args);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("沒有這個"), std::string::npos) << missing.err;

  // --sheet belongs to excel only.
  std::vector<std::string> text = Import();
  text.insert(text.end(), {"--sheet", "票據"});
  // --sheet with the text command is a usage error, exit 2.
  EXPECT_EQ(Run(text).exitCode, 2);
}

// A workbook that only LibreOffice reads (an Excel 4.0 worksheet: a BIFF4
// BOF record, then EOF) fails with a numbered message and exit status 1 when
// LibreOffice is missing or the temporary folder does not exist.
TEST_F(Bc7convTest, ConverterFailuresAreNumberedMessages) {
  using namespace std::string_literals;
  const std::filesystem::path book = scratch_ / "old.xls";
  // The string literal suffix keeps the embedded zero bytes; a plain C string would end at the
  // first zero.
  test::WriteBytes(book, "\x09\x04\x06\0\0\0\x10\0\0\0\x0A\0\0\0"s);
  const std::vector<std::string> excel = {"excel",          "--account", kAccount, "--file",
                                          PathToUtf8(book), "--app-dir", App()};
  // PATH holds only the scratch folder, where no converter is found.
  Outcome noOffice = Run(excel, BC7CONV_PATH, "env PATH=" + Quote(PathToUtf8(scratch_.path())));
  EXPECT_EQ(noOffice.exitCode, 1);
  EXPECT_EQ(noOffice.err.rfind("錯誤代碼 1006：「old.xls」", 0), 0u) << noOffice.err;
  EXPECT_NE(noOffice.err.find("另存為"), std::string::npos) << noOffice.err;
  // A stand-in converter, so that the case does not depend on LibreOffice.
  test::WriteBytes(scratch_ / "bin/soffice", "#!/bin/sh\nexit 0\n");
  // The script must be executable for the shell to run it from PATH.
  std::filesystem::permissions(scratch_ / "bin/soffice", std::filesystem::perms::owner_all);
  // TMPDIR names a folder that does not exist, so the conversion fails with error 76 and a message
  // that names the workbook.
  Outcome noTemporary =
      Run(excel, BC7CONV_PATH,
          "env PATH=" + Quote(PathToUtf8(scratch_ / "bin")) + " TMPDIR=" + Quote(PathToUtf8(scratch_ / "gone")));
  EXPECT_EQ(noTemporary.exitCode, 1);
  EXPECT_EQ(noTemporary.err.rfind("錯誤代碼 76：", 0), 0u) << noTemporary.err;
  EXPECT_NE(noTemporary.err.find("old.xls"), std::string::npos) << noTemporary.err;
}

TEST_F(Bc7convTest, ChecksTheBc7ItWroteAndWritesTheRejectedRowsAsCsv) {
  std::vector<std::string> args = Import();
  // A Chinese file name, so the CSV target is a non-ASCII path.
  const std::string csv = PathToUtf8(scratch_ / "錯誤資料.csv");
  args.insert(args.end(), {"--medium", PathToUtf8(medium()), "--rejected", csv});
  Outcome written = Run(args);
  ASSERT_EQ(written.exitCode, 0) << written.err;
  // The CSV starts with the UTF-8 byte order mark, quotes every field and ends lines with CR LF.
  // It keeps the note number as read, trailing blanks included, and gives the line number, the
  // field, the reason and a running error number.
  EXPECT_EQ(
      test::ReadBytes(PathFromUtf8(csv)),
      "\xEF\xBB\xBF\"行號\",\"票據號碼\",\"欄位\",\"原因\",\"到期日\",\"付款帳號\",\"金額\",\"角分\",\"付款行代號\","
      "\"備註\",\"錯誤序號\"\r\n"
      "\"2\",\"AB12    \",\"票據號碼\",\"票據號碼：不足 7 位\",\"1151231\",\"12345678901234\",\"000000002000\","
      "\"00\",\"0040018\",\"\",\"1\"\r\n");

  const std::string bc7 = PathToUtf8(medium() / "BC7");
  // check reads the BC7 alone and reports two records, the total 1,501 from amounts 1500 and 1,
  // the account and the range of due dates.
  Outcome check = Run({"check", bc7});
  EXPECT_EQ(check.exitCode, 0) << check.err;
  EXPECT_EQ(check.out,
            "總筆數：2\n總金額：1,501\n託收人帳號：00012345678903\n最早到期日：1151231\n最晚到期日：1151231\n"
            "檢查結果：每一筆都正確\n");

  const std::string pdf = PathToUtf8(scratch_ / "check.pdf");
  // --list prints the detail list on standard output and also writes it as a PDF.
  Outcome listed = Run({"check", bc7, "--list", "--report-pdf", pdf});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out.find("                            應收票據作業託收磁片資料明細表\n"), 0u) << listed.out;
  EXPECT_NE(listed.out.find("      1151231 0001234   0040018    1500  12345678901234 00012345678903  第一筆\n"),
            std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("總筆數 : 2           總金額 :1,501\n"), std::string::npos) << listed.out;
  EXPECT_EQ(test::ReadBytes(PathFromUtf8(pdf)).substr(0, 5), "%PDF-");

  // A record spoilt on the medium is named with its field; the totals still follow.
  std::string bytes = test::ReadBytes(medium() / "BC7");
  // Offset 130 is the start of record 2, and the 12-byte amount lies 35 bytes into it. The message
  // counts from 1, so it reports bytes 36 to 47.
  bytes.replace(130 + 35, 12, "0000000000X1");
  test::WriteBytes(medium() / "BC7", bytes);
  Outcome faulty = Run({"check", bc7});
  EXPECT_EQ(faulty.exitCode, 1);
  EXPECT_EQ(faulty.out.substr(0, faulty.out.find('\n')), "第 2 筆 金額（第 36-47 位元組）：不是數字「0000000000X1」");
  EXPECT_NE(faulty.out.find("檢查結果：發現 1 個錯誤"), std::string::npos);

  // A BC7 that does not exist fails with error 53 before any record is checked.
  Outcome missing = Run({"check", PathToUtf8(scratch_ / "none")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err.rfind("錯誤代碼 53：無法讀取「", 0), 0u) << missing.err;

  // The usage errors of check: no file, two files, an unknown option, and --report-pdf without its
  // value.
  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"check"}, {"check", bc7, bc7}, {"check", bc7, "--bogus"}, {"check", bc7, "--report-pdf"}}) {
    Outcome o = Run(wrong);
    EXPECT_EQ(o.exitCode, 2) << wrong.back();
    EXPECT_NE(o.err.find("用法"), std::string::npos);
  }
}

}  // namespace
}  // namespace zivozo
