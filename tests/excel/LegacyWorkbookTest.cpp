// The LibreOffice fallback for workbook formats the program does not read
// itself. Most cases run a stand-in converter (a shell script found on the
// search path as "soffice"), so they take milliseconds; one case runs
// LibreOffice itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "excel/ScopedEnv.h"
#include "excel/Workbook.h"
#include "excel/WorkbookFixture.h"
#include "excel/XlsxParts.h"
#include "platform/LegacyWorkbookConverter.h"

namespace zivozo {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ScopedEnv;

// Points the system's temporary folder at a folder of the test's own while it
// lives, so the converter's scratch folders can be seen (and seen to be gone).
class OwnTemporaryFolder : public test::TempDir {
 public:
  OwnTemporaryFolder() : env_("TMPDIR", path().string()) {}

 private:
  ScopedEnv env_;
};

// True when the folder holds no scratch folder of the converter.
bool NoScratchFolder(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(kConverterFolderPrefix)) return false;
  }
  return true;
}

// An Excel 4.0 worksheet (a BIFF4 stream, records of id, length, data):
// BOF, CODEPAGE 950, DIMENSIONS, then the cells A1 LABEL "票據" (in Big5),
// B1 NUMBER 1500.75, A2 LABEL "1234567", and EOF. No program at hand writes
// this format any more (LibreOffice reads it but writes no Excel before 97),
// so the bytes are laid down here record by record.
std::string Excel4Worksheet() {
  auto record = [](int id, const std::string& data) {
    std::string r{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), static_cast<char>(data.size()), 0};
    return r + data;
  };
  using namespace std::string_literals;
  return record(0x0409, "\0\0\x10\0\0\0"s) + record(0x0042, "\xB6\x03"s) + record(0x0200, "\0\0\x02\0\0\0\x02\0\0\0"s) +
         record(0x0204, "\0\0\0\0\0\0\x04\0\xB2\xBC\xBE\xDA"s) +
         record(0x0203, "\0\0\x01\0\0\0\0\0\0\0\0\x73\x97\x40"s) +
         record(0x0204,
                "\x01\0\0\0\0\0\x07\0"s
                "1234567") +
         record(0x000A, "");
}

// A stand-in for LibreOffice: a script named soffice, first on the search
// path while it lives. It notes its arguments and the mode of its scratch
// folder in "log" beside it, then runs `body` with $out set to the output
// folder and $in to the input file.
class FakeSoffice {
 public:
  explicit FakeSoffice(const std::string& body) : path_("PATH", dir_.path().string() + ":/usr/bin:/bin") {
    test::WriteBytes(dir_ / "soffice",
                     "#!/bin/sh\nprev=\nfor a; do\n  [ \"$prev\" = --outdir ] && out=$a\n  prev=$a\n  in=$a\n"
                     "  echo \"$a\" >> '" +
                         log().string() +
                         "'\ndone\n"
                         "stat -c %a \"$out/..\" >> '" +
                         log().string() + "'\n" + body + "\n");
    fs::permissions(dir_ / "soffice", fs::perms::owner_all);
  }
  fs::path log() const { return dir_ / "log"; }
  const test::TempDir& dir() const { return dir_; }

 private:
  test::TempDir dir_;
  ScopedEnv path_;
};

void ExpectFailure(const fs::path& file, int number, const std::string& words) {
  try {
    OpenWorkbook(file);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), number) << f.description();
    EXPECT_NE(f.description().find(file.filename().string()), std::string::npos) << f.description();
    EXPECT_NE(f.description().find(words), std::string::npos) << f.description();
  }
}

bool ProcessGone(pid_t pid) {
  for (int i = 0; i < 250; ++i) {
    if (kill(pid, 0) != 0) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

class LegacyWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteBytes(files_ / "舊表.xlw", Excel4Worksheet());
    test::WriteFixtureWorkbook(files_ / "converted.xlsx");
  }
  fs::path Excel4() const { return files_ / "舊表.xlw"; }

  test::TempDir files_;
  OwnTemporaryFolder temporary_;
};

// Each kind the program's readers leave to LibreOffice gets its own import
// filter: an Excel 4.0 worksheet, an Excel 5.0 worksheet (a BIFF5 stream) and
// a binary workbook (.xlsb).
TEST_F(LegacyWorkbook, ConvertedWithTheFilterOfItsKindInAPrivateFolderThatIsRemoved) {
  using namespace std::string_literals;
  test::WriteBytes(files_ / "excel5.xls", "\x09\x08\x08\0\0\x05\x10\0\0\0\0\0\x0A\0\0\0"s);
  test::WriteZip(files_ / "binary.xlsb",
                 {{"_rels/.rels", std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") +
                                      "http://schemas.openxmlformats.org/package/2006/relationships\">"
                                      "<Relationship Id=\"rId1\" Type=\"" +
                                      test::kRelNs + "/officeDocument\" Target=\"xl/workbook.bin\"/></Relationships>"},
                  {"xl/workbook.bin", "\x83\x01\x00"s}});
  const std::pair<fs::path, const char*> cases[] = {{Excel4(), "MS Excel 4.0"},
                                                    {files_ / "excel5.xls", "MS Excel 5.0/95"},
                                                    {files_ / "binary.xlsb", "Calc MS Excel 2007 Binary"}};
  for (const auto& [file, filter] : cases) {
    SCOPED_TRACE(filter);
    FakeSoffice soffice("cp '" + (files_ / "converted.xlsx").string() + "' \"$out/input.xlsx\"");
    auto book = OpenWorkbook(file);
    EXPECT_EQ(book->SheetNames(), (std::vector<std::string>{"乙表", "甲表", "Sheet2"}));
    const std::string log = test::ReadBytes(soffice.log());
    EXPECT_NE(log.find("\n--infilter=" + std::string(filter) + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n700\n"), std::string::npos) << log;
    EXPECT_TRUE(NoScratchFolder(temporary_.path()));
  }
}

// Each failure names the file and leaves no scratch folder behind.
TEST_F(LegacyWorkbook, ConverterFailures) {
  struct Case {
    const char* what;
    std::string script;
    const char* words;
  } cases[] = {
      {"no output", "exit 0", "無法轉換"},
      {"output no workbook", "echo garbage > \"$out/input.xlsx\"", "結果無法讀取"},
      {"output without a worksheet", "", "沒有工作表"},
  };
  test::WriteZip(files_ / "nosheets.xlsx", test::HandMadeXlsx({}));
  cases[2].script = "cp '" + (files_ / "nosheets.xlsx").string() + "' \"$out/input.xlsx\"";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSoffice soffice(c.script);
    ExpectFailure(Excel4(), fail::ConversionFailed, c.words);
    EXPECT_TRUE(NoScratchFolder(temporary_.path()));
  }
}

TEST_F(LegacyWorkbook, WithoutLibreOfficeTheMessageSaysHowToSaveTheWorkbook) {
  test::WithoutConverter noConverter;
  ExpectFailure(Excel4(), fail::WorkbookFormatNotRead, "另存為 .xlsx");
  ExpectFailure(Excel4(), fail::WorkbookFormatNotRead, "Excel 或 LibreOffice");
}

TEST_F(LegacyWorkbook, AMissingTemporaryFolderIsAMessage) {
  FakeSoffice soffice("exit 0");
  ScopedEnv tmpdir("TMPDIR", (temporary_ / "gone").string());
  ExpectFailure(Excel4(), fail::PathNotFound, "TMPDIR=");
}

// A compound file (the program reads those itself), the first four bytes of
// one with a text behind them, or a text: never handed to LibreOffice, which
// would read a damaged file as text.
TEST_F(LegacyWorkbook, FilesOfNoKnownKindAreRefusedWithoutRunningTheConverter) {
  FakeSoffice soffice("exit 0");
  for (const char* bytes : {"\xD0\xCF\x11\xE0",
                            "\xD0\xCF\x11\xE0"
                            "a,b,c\n1,2,3\n",
                            "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
                            "a,b,c\n1,2,3\n",
                            "a,b,c\n1,2,3\n"}) {
    test::WriteBytes(files_ / "假.xls", bytes);
    EXPECT_FAILURE(ConvertLegacyWorkbook(files_ / "假.xls"), fail::ConversionFailed);
  }
  EXPECT_FALSE(fs::exists(soffice.log()));
  EXPECT_TRUE(NoScratchFolder(temporary_.path()));
}

// The converter's helpers (here a sleep it started) end with it on time-out.
TEST_F(LegacyWorkbook, TimeOutKillsTheConverterAndItsHelpers) {
  FakeSoffice soffice("sleep 30 & echo $! > '" + (files_ / "helper").string() + "'\nsleep 30");
  EXPECT_FAILURE(ConvertLegacyWorkbook(Excel4(), {.timeout = 500ms}), fail::ConversionFailed);
  EXPECT_TRUE(ProcessGone(std::stoi(test::ReadBytes(files_ / "helper"))));
  EXPECT_TRUE(NoScratchFolder(temporary_.path()));
}

// A program killed in the middle of a conversion (kill -9) takes the converter
// and its helpers with it, and its scratch folder goes too.
TEST_F(LegacyWorkbook, AKilledProgramLeavesNoConverterAndNoCopy) {
  FakeSoffice soffice("sleep 30 & echo $! > '" + (files_ / "helper").string() + "'\nsleep 30");
  pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    try {
      ConvertLegacyWorkbook(Excel4());
    } catch (...) {
    }
    _exit(0);
  }
  for (int i = 0; i < 500 && test::ReadBytes(files_ / "helper").empty(); ++i) std::this_thread::sleep_for(10ms);
  const std::string helper = test::ReadBytes(files_ / "helper");
  ASSERT_FALSE(helper.empty());
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  EXPECT_TRUE(ProcessGone(std::stoi(helper)));
  for (int i = 0; i < 250 && !NoScratchFolder(temporary_.path()); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(NoScratchFolder(temporary_.path()));
}

// Scratch folders are named after their process: the next conversion removes
// the old ones of processes that no longer run and keeps the others.
TEST_F(LegacyWorkbook, LeftoversOfAKilledRunAreRemovedAtTheNextConversion) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const fs::path abandoned = temporary_ / (kConverterFolderPrefix + std::to_string(gone) + "-1");
  const fs::path running = temporary_ / (kConverterFolderPrefix + std::to_string(getpid()) + "-1");
  const fs::path young = temporary_ / (kConverterFolderPrefix + std::to_string(gone) + "-2");
  for (const fs::path& folder : {abandoned, running, young}) test::WriteBytes(folder / "input", "copy of a workbook");
  // Older than any conversion lasts, except the young one: a conversion may
  // still be running in a process this one cannot see.
  for (const fs::path& folder : {abandoned, running})
    fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
  FakeSoffice soffice("exit 0");
  EXPECT_FAILURE(OpenWorkbook(Excel4()), fail::ConversionFailed);
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(young));
}

// LibreOffice itself reads the Excel 4.0 worksheet, Big5 text included.
TEST_F(LegacyWorkbook, OpensAnExcel4WorksheetThroughLibreOffice) {
  if (!LegacyConverterAvailable()) GTEST_SKIP() << "LibreOffice is not installed";
  auto book = OpenWorkbook(Excel4());
  ASSERT_EQ(book->SheetNames().size(), 1u);
  auto sheet = book->LoadSheet(book->SheetNames().front());
  EXPECT_EQ(sheet->LastRow(), 2);
  EXPECT_EQ(CellText(sheet->Cell(1, 1), 1, 1), "票據");
  EXPECT_EQ(CellText(sheet->Cell(1, 2), 1, 2), "1500.75");
  EXPECT_EQ(CellText(sheet->Cell(2, 1), 2, 1), "1234567");
  EXPECT_TRUE(NoScratchFolder(temporary_.path()));
}

}  // namespace
}  // namespace zivozo
