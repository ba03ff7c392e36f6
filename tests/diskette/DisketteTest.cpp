/*
 * Tests WriteDiskette, which reads the imported rows from the store, builds the BC7 file of
 * 130-byte records and the dskdtl.txt detail list in the application folder, then copies BC7 to
 * the medium. It also tests MakeDiskette, the button action that checks the account, reports
 * success or failure in message boxes, asks whether to print, and either prints the paged list or
 * deletes it. The fixture's Import stores rows and returns a source whose row count is one more
 * than the rows stored. A failure table checks that every kind of failure leaves an earlier BC7 on
 * the medium untouched.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DisketteFixture.h"
#include "common/AppTitle.h"
#include "diskette/DetailList.h"
#include "diskette/Diskette.h"
#include "platform/DetailListPrinter.h"
#include "platform/ScriptedMessageBoxes.h"

namespace zivozo {
namespace {

namespace fs = std::filesystem;
using test::Big5;
using test::ReadBytes;
using test::WriteBytes;

// The UTF-8 line padded with blanks to 200 characters, in code page 950 with CR LF.
std::string FileLine200(const std::string& utf8) {
  std::size_t chars = 0;
  // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so each Chinese character
  // counts once however many bytes it takes.
  for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
  // Pads by characters, then encodes; callers pass lines of at most 200 characters. An input of
  // two Chinese characters gets 198 blanks.
  return Big5(utf8) + std::string(200 - chars, ' ') + "\r\n";
}

class WriteDisketteTest : public test::DisketteFixture {};

TEST_F(WriteDisketteTest, WritesGoldenBc7AndDetailListThenRemovesTemporaryFile) {
  // Short fields show the padding: due date "51231" becomes "0051231", note "B12" is blank-padded
  // to 7, amount "2500" becomes twelve digits, "5" becomes "05", and an empty field gives "00".
  // The second row's 15-digit payer account is cut to 14 bytes in BC7 but printed whole in the
  // list.
  auto source = Import({
      {"A123456", "51231", "00012345678901", "000000001500", "5", "0040018", "00099999999999", "  票據  "},
      {"B12", "1151231", "123456789012345", "2500", "", "0040018", "00099999999999", ""},
  });
  DisketteSummary summary = WriteDiskette(source, medium_);
  EXPECT_EQ(summary.records, 2);
  // 1500 + 2500.
  EXPECT_EQ(summary.amountTotal, 4000);

  // Field 8 comes from the account box, not from column a7.
  // clang-format off
  EXPECT_EQ(ReadBytes(mediumBc7()),
            "A123456" "0051231" "00012345678901" "       " "000000001500" "05" "0040018" "00012313456784"
            "                                      " "\xB2\xBC\xBE\xDA" "                " "\r\n"
            "B12    " "1151231" "12345678901234" "       " "000000002500" "00" "0040018" "00012313456784"
            "                                      " "                    " "\r\n");
  // clang-format on
  EXPECT_EQ(ReadBytes(paths_.detailList()),
            FileLine200(" 51231 A123456   0040018    1500  00012345678901 00012313456784    票據  ") + "     \r\n" +
                FileLine200(" 1151231 B12   0040018    2500  123456789012345 00012313456784  ") + "     \r\n" +
                FileLine200("-------------------------------------------------------------------") +
                FileLine200("          總筆數 : 2           總金額 :4,000"));
  // The temporary BC7 in the application folder is removed after a successful copy.
  EXPECT_FALSE(fs::exists(paths_.temporaryBc7()));
  // Only BC7 itself is on the medium: no temporary copy is left there.
  EXPECT_EQ(std::distance(fs::directory_iterator(medium_), {}), 1);
}

TEST_F(WriteDisketteTest, TheApplicationFolderChosenAsTheMediumKeepsItsBc7) {
  // Here the medium is the application folder itself, so removing the temporary copy must not
  // remove BC7 there; 2 records of 130 bytes.
  WriteDiskette(Import(Rows(2)), paths_.appDir);
  EXPECT_EQ(test::ReadBytes(paths_.appDir / "BC7").size(), 2u * 130u);
}

TEST_F(WriteDisketteTest, WritingTwiceWithoutImportGivesIdenticalFiles) {
  auto source = Import(Rows(3));
  WriteDiskette(source, medium_);
  std::string bc7 = ReadBytes(mediumBc7());
  std::string detail = ReadBytes(paths_.detailList());
  // The same source written again must give byte-identical files.
  WriteDiskette(source, medium_);
  EXPECT_EQ(ReadBytes(mediumBc7()), bc7);
  EXPECT_EQ(ReadBytes(paths_.detailList()), detail);
  EXPECT_EQ(bc7.size(), 3u * 130);
}

TEST_F(WriteDisketteTest, WritesOnlyTheRowsOfTheImportCount) {
  auto source = Import(Rows(3));
  // Three rows are stored, but a count of 3 means two rows, so only two are written.
  source.importedRowCount = 3;
  EXPECT_EQ(WriteDiskette(source, medium_).records, 2);
  EXPECT_EQ(ReadBytes(mediumBc7()).size(), 2u * 130);
}

// Each way the action can fail, set up on a fresh folder whose medium holds an
// earlier BC7 and whose application folder holds an earlier dskdtl.txt.
struct FailureSetup {
  const char* name;
  DisketteStep step;
  // Each arrange may replace or adjust the source before the write and returns the folder used as
  // the medium.
  std::function<fs::path(test::DisketteFixture&, DisketteSource&)> arrange;  // returns the medium root
};

CollectionItem RowWith(std::string a4, std::string a18) {
  return {"N000001", "1151231", "00012345678901", std::move(a4), "00", "0040018", "", std::move(a18)};
}

const FailureSetup kFailureSetups[] = {
    {"NoRowsStored", DisketteStep::Reading,
     [](auto& f, auto& s) {
       // The store is empty but the count asks for two rows.
       s.importedRowCount = 3;
       return f.medium_;
     }},
    {"FewerRowsThanImported", DisketteStep::Reading,
     [](auto& f, auto& s) {
       // One row is stored but the count asks for two.
       s = f.Import(f.Rows(1));
       s.importedRowCount = 3;
       return f.medium_;
     }},
    {"ImportAcceptedNoRow", DisketteStep::Reading,
     [](auto& f, auto& s) {
       s = f.Import(f.Rows(2));
       // A count of 1 means no row was imported, which is refused even though rows are stored.
       s.importedRowCount = 1;
       return f.medium_;
     }},
    {"StoreMissing", DisketteStep::Store,
     [](auto& f, auto& s) {
       s = f.Import(f.Rows(1));
       fs::remove(f.paths_.database());
       return f.medium_;
     }},
    {"AccountDoesNotVerify", DisketteStep::Account,
     [](auto& f, auto& s) {
       s = f.Import(f.Rows(1));
       // Only the last digit differs from the valid account, so the check digit fails.
       s.collectorAccount = "12313456785";
       return f.medium_;
     }},
    {"RemarksTooLongInLastRow", DisketteStep::Remarks,
     [](auto& f, auto& s) {
       auto rows = f.Rows(2);
       // Ten double-byte characters plus X make 21 bytes in code page 950; the first two rows are
       // fine, so every row must be checked before anything is written.
       rows.push_back(RowWith("1500", "備註備註備註備註備註X"));
       s = f.Import(rows);
       return f.medium_;
     }},
    {"AmountNotWhole", DisketteStep::Number,
     [](auto& f, auto& s) {
       s = f.Import({RowWith("1500.25", "")});
       return f.medium_;
     }},
    {"UnencodableRemarks", DisketteStep::Encoding,
     [](auto& f, auto& s) {
       // A Hangul syllable has no code page 950 encoding.
       s = f.Import({RowWith("1500", "가")});
       return f.medium_;
     }},
    {"MediumFolderMissing", DisketteStep::CopyToMedium,
     [](auto& f, auto& s) {
       s = f.Import(f.Rows(1));
       // A medium folder that does not exist fails only at the copy, after the list and temporary
       // BC7 are written.
       return f.dir_ / "no-such-medium";
     }},
    {"MediumRootIsAFile", DisketteStep::CopyToMedium,
     [](auto& f, auto& s) {
       s = f.Import(f.Rows(1));
       test::WriteBytes(f.dir_ / "plain-file", "x");
       return f.dir_ / "plain-file";
     }},
};

TEST_F(WriteDisketteTest, EveryFailureLeavesTheMediumsEarlierBc7AsItWas) {
  for (const FailureSetup& setup : kFailureSetups) {
    SCOPED_TRACE(setup.name);
    // A fresh store and folders for each case.
    fs::remove_all(dir_.path());
    fs::create_directories(paths_.database().parent_path());
    fs::create_directories(medium_);
    CollectionStore::Create(paths_.database());
    WriteBytes(mediumBc7(), "EARLIER BC7");
    WriteBytes(paths_.detailList(), "EARLIER LIST");

    // A count of 1 with no rows; each arrange sets up its own case from here.
    DisketteSource source{paths_.appDir, test::kValidAccount, 1};
    fs::path mediumRoot = setup.arrange(*this, source);
    try {
      WriteDiskette(source, mediumRoot);
      ADD_FAILURE() << "no failure";
    } catch (const DisketteFailure& f) {
      EXPECT_EQ(f.step(), setup.step) << f.description();
      EXPECT_FALSE(f.description().empty());
    }
    EXPECT_EQ(ReadBytes(mediumBc7()), "EARLIER BC7");
    // The medium still holds only the earlier BC7, with no temporary copy beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(medium_), {}), 1);
    // Copy failures come after the list and temporary BC7 were written, so those two files are
    // checked only for earlier steps.
    if (setup.step != DisketteStep::CopyToMedium) {
      // Nothing was written at all before the failure.
      EXPECT_EQ(ReadBytes(paths_.detailList()), "EARLIER LIST");
      EXPECT_FALSE(fs::exists(paths_.temporaryBc7()));
    }
  }
}

TEST_F(WriteDisketteTest, FailedCopyOverAnEarlierBc7LeavesItInPlace) {
  // A folder named BC7 on the medium cannot be replaced by the file; the
  // failure must leave it, and no temporary copy, behind.
  fs::create_directories(medium_ / "BC7" / "inside");
  auto source = Import(Rows(1));
  try {
    WriteDiskette(source, medium_);
    ADD_FAILURE() << "no failure";
  } catch (const DisketteFailure& f) {
    EXPECT_EQ(f.step(), DisketteStep::CopyToMedium);
  }
  EXPECT_TRUE(fs::is_directory(medium_ / "BC7" / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(medium_), {}), 1);
}

// ---- the button action ---------------------------------------------------

// Remembers the pages it was asked to print and answers as told.
class FakePrinter : public DetailListPrinter {
 public:
  // Records each call's pages and returns the preset answer.
  Result Print(const std::vector<PrintedPage>& pages) override {
    printed.push_back(pages);
    return answer;
  }
  // Success with an empty message, so by default printing adds no message box.
  Result answer{true, ""};
  std::vector<std::vector<PrintedPage>> printed;
};

class MakeDisketteTest : public test::DisketteFixture {
 protected:
  ScriptedMessageBoxes boxes_;
  FakePrinter printer_;
};

TEST_F(MakeDisketteTest, NoMediumAsksForADriveAndWritesNothing) {
  auto source = Import(Rows(1));
  // With no medium chosen, one plain message asks for a drive and nothing is written.
  EXPECT_EQ(MakeDiskette(source, std::nullopt, boxes_, printer_), MakeDisketteOutcome::NoMedium);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "請選擇磁碟機");
  EXPECT_EQ(boxes_.shown[0].title, kAppTitle);
  EXPECT_EQ(boxes_.shown[0].icon, MsgIcon::None);
  EXPECT_FALSE(fs::exists(paths_.detailList()));
}

TEST_F(MakeDisketteTest, AccountThatDoesNotVerifyIsRefusedBeforeWriting) {
  // Empty, ten digits, a failing check digit, and a valid-length entry with a trailing blank are
  // all refused.
  for (const char* account : {"", "1231345678", "12313456785", "1231345678 "}) {
    boxes_.shown.clear();
    auto source = Import(Rows(1));
    source.collectorAccount = account;
    EXPECT_EQ(MakeDiskette(source, medium_, boxes_, printer_), MakeDisketteOutcome::InvalidAccount) << account;
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "請輸入託收人帳號或帳號檢核錯誤請重新輸入");
    EXPECT_EQ(boxes_.shown[0].title, kAppTitle);
    // The account is checked before any file reaches the medium.
    EXPECT_FALSE(fs::exists(mediumBc7()));
  }
}

TEST_F(MakeDisketteTest, FailureIsShownNamingStepAndNoteNumber) {
  auto rows = Rows(1);
  rows[0].a18 = "備註備註備註備註備註X";
  auto source = Import(rows);
  EXPECT_EQ(MakeDiskette(source, medium_, boxes_, printer_), MakeDisketteOutcome::Failed);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].title, kAppTitle);
  EXPECT_EQ(boxes_.shown[0].icon, MsgIcon::Critical);
  // The message names the failing step and the note number of the offending row.
  EXPECT_NE(boxes_.shown[0].text.find("備註超過 20 個位元組"), std::string::npos) << boxes_.shown[0].text;
  EXPECT_NE(boxes_.shown[0].text.find("N000001"), std::string::npos) << boxes_.shown[0].text;
  EXPECT_FALSE(fs::exists(mediumBc7()));
}

TEST_F(MakeDisketteTest, CopyFailureIsShownAsSuch) {
  auto source = Import(Rows(1));
  // A medium folder that does not exist fails at the copy.
  EXPECT_EQ(MakeDiskette(source, dir_ / "gone", boxes_, printer_), MakeDisketteOutcome::Failed);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_NE(boxes_.shown[0].text.find("無法將 BC7 複製到磁片"), std::string::npos) << boxes_.shown[0].text;
}

TEST_F(MakeDisketteTest, CancelDeletesTheDetailList) {
  auto source = Import(Rows(1));
  // Answers are consumed in the order the boxes are shown.
  boxes_.SetNextAnswer(MsgAnswer::Ok);      // the success message
  boxes_.SetNextAnswer(MsgAnswer::Cancel);  // the printing question
  EXPECT_EQ(MakeDiskette(source, medium_, boxes_, printer_), MakeDisketteOutcome::Written);
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[0].text, "將暫存檔(BC7)製作至磁片中，成功！\n寫入：" + PathToUtf8(mediumBc7()));
  EXPECT_EQ(boxes_.shown[0].title, "託收票據系統");
  EXPECT_EQ(boxes_.shown[0].icon, MsgIcon::Information);
  EXPECT_EQ(boxes_.shown[1].text, "是否印製磁片明細報表？");
  EXPECT_EQ(boxes_.shown[1].title, "託收票據系統");
  EXPECT_EQ(boxes_.shown[1].icon, MsgIcon::Information);
  EXPECT_EQ(boxes_.shown[1].buttons, MsgButtons::OkCancel);
  EXPECT_TRUE(printer_.printed.empty());
  // Cancel removes the detail list but leaves BC7 on the medium.
  EXPECT_FALSE(fs::exists(paths_.detailList()));
  EXPECT_TRUE(fs::exists(mediumBc7()));
}

// The import lets an impossible due date through; the check of the BC7 read
// back from the medium names the records, and the diskette stays written.
TEST_F(MakeDisketteTest, FaultsFoundInTheWrittenBc7AreShownBeforeThePrintingQuestion) {
  auto rows = Rows(3);
  // Month 13, day 99, and February 30: both pass the import but are not valid dates.
  rows[1].a2 = "1001399";
  rows[2].a2 = "1150230";
  auto source = Import(rows);
  boxes_.SetNextAnswer(MsgAnswer::Ok);      // the success message
  boxes_.SetNextAnswer(MsgAnswer::Ok);      // the faults
  boxes_.SetNextAnswer(MsgAnswer::Cancel);  // the printing question
  EXPECT_EQ(MakeDiskette(source, medium_, boxes_, printer_), MakeDisketteOutcome::WrittenWithFaults);
  ASSERT_EQ(boxes_.shown.size(), 3u);
  EXPECT_EQ(boxes_.shown[0].text.rfind("將暫存檔(BC7)製作至磁片中，成功！", 0), 0u);
  EXPECT_EQ(boxes_.shown[1].text,
            "磁片已製作，但檢查磁片上的 BC7 發現 2 個錯誤，銀行可能無法處理；請核對第 2、3 筆資料：\n"
            "第 2 筆 到期日（第 8-14 位元組）：不是有效日期「1001399」\n"
            "第 3 筆 到期日（第 8-14 位元組）：不是有效日期「1150230」");
  EXPECT_EQ(boxes_.shown[1].title, kAppTitle);
  EXPECT_EQ(boxes_.shown[1].icon, MsgIcon::Warning);
  EXPECT_EQ(boxes_.shown[2].text, "是否印製磁片明細報表？");
  // All three records stay written despite the faults.
  EXPECT_EQ(ReadBytes(mediumBc7()).size(), 3u * 130u);
}

TEST_F(MakeDisketteTest, OkPrintsThePagesOfTheFileWithTodaysDate) {
  auto source = Import(Rows(20));
  // The date is taken before and after the call so a run across midnight still passes.
  std::string before = TodayRocPrintDate();
  EXPECT_EQ(MakeDiskette(source, medium_, boxes_, printer_), MakeDisketteOutcome::Written);
  std::string after = TodayRocPrintDate();
  ASSERT_EQ(printer_.printed.size(), 1u);
  const auto& pages = printer_.printed[0];
  ASSERT_EQ(pages.size(), 2u);
  // The test may straddle midnight: the date is the one of either moment.
  std::string date = pages[0][2].substr(std::string("     印表日期 : ").size(), before.size());
  EXPECT_TRUE(date == before || date == after) << pages[0][2];
  // The printed pages must equal the paging of the file read back, with the same date.
  EXPECT_EQ(pages, DetailListPages(ReadDetailListFile(paths_.detailList()), date));
  EXPECT_EQ(boxes_.shown.size(), 2u);  // a printer that says nothing adds no message
  // After printing the list is kept, unlike after Cancel.
  EXPECT_TRUE(fs::exists(paths_.detailList()));
}

TEST_F(MakeDisketteTest, PrintingOutcomeIsToldAndTheListKept) {
  struct Case {
    DetailListPrinter::Result answer;
    MsgIcon icon;
    const char* textPart;
  };
  for (const Case& c :
       {Case{{false, "印表機離線"}, MsgIcon::Critical, "印表機離線"},
        Case{{true, "磁片明細報表已存成 PDF 檔：/x/dskdtl.pdf"}, MsgIcon::Information, "/x/dskdtl.pdf"}}) {
    boxes_.shown.clear();
    printer_.answer = c.answer;
    auto source = Import(Rows(1));
    EXPECT_EQ(MakeDiskette(source, medium_, boxes_, printer_), MakeDisketteOutcome::Written);
    ASSERT_EQ(boxes_.shown.size(), 3u);
    EXPECT_EQ(boxes_.shown[2].icon, c.icon);
    EXPECT_NE(boxes_.shown[2].text.find(c.textPart), std::string::npos) << boxes_.shown[2].text;
    EXPECT_TRUE(fs::exists(paths_.detailList()));
  }
}

}  // namespace
}  // namespace zivozo
