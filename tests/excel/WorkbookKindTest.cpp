// The kind of a workbook file is told by its first bytes and then by what its
// zip package holds, never by its name.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "excel/ScopedEnv.h"
#include "excel/Workbook.h"
#include "excel/WorkbookExpect.h"
#include "excel/WorkbookFixture.h"
#include "excel/XlsxParts.h"

namespace zivozo {
namespace {

using test::ExpectFailureNaming;

const std::string kContentTypes = "<?xml version=\"1.0\"?><Types/>";

std::string OfficeDocumentRels(const std::string& target) {
  return std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") +
         "http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
         test::kRelNs + "/officeDocument\" Target=\"" + target + "\"/></Relationships>";
}

// Writes the entries as a zip, then renames the entry `from` to `to` (of the
// same length) in the zip's headers: libzip itself refuses to write two
// entries of one name.
void WriteZipRenaming(const std::filesystem::path& path, const test::ZipEntries& entries, const std::string& from,
                      const std::string& to) {
  test::WriteZip(path, entries);
  std::string bytes = test::ReadBytes(path);
  for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
    bytes.replace(at, from.size(), to);
  test::WriteBytes(path, bytes);
}

TEST(WorkbookKind, FilesOfOtherKindsAreRefusedNamingTheFormatsRead) {
  const std::vector<std::tuple<const char*, std::string, int, const char*>> cases = {
      {"notes.xlsx", "票據號碼,金額\r\n", fail::WorkbookUnreadable,
       ".xlsx、.xlsm、.xls）與 OpenDocument 試算表（.ods）"},
      {"empty.xls", "", fail::WorkbookUnreadable, "不是本程式能讀取的活頁簿"},
      {"pk.xlsx", "PK is no zip", fail::WorkbookUnreadable, "不是本程式能讀取的活頁簿"},
      // A BOF record at the start: the worksheets of Excel 2.x, 3.0 and 4.0.
      {"excel2.xls", std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8), fail::WorkbookFormatNotRead,
       "Excel 2.x 至 4.0"},
      {"excel3.xls", std::string("\x09\x02\x06\x00\x00\x00\x10\x00", 8), fail::WorkbookFormatNotRead,
       "Excel 2.x 至 4.0"},
      {"excel4.xls", std::string("\x09\x04\x06\x00\x00\x00\x10\x00", 8), fail::WorkbookFormatNotRead, "另存為 .xlsx"},
      {"biff.xls", std::string("\x09\x08\x10\x00\x00\x06\x10\x00", 8), fail::WorkbookFormatNotRead, "biff.xls"},
  };
  test::TempDir dir;
  test::WithoutConverter noConverter;  // with one, the formats not read are converted
  for (const auto& [name, bytes, number, words] : cases) {
    SCOPED_TRACE(name);
    test::WriteBytes(dir / name, bytes);
    ExpectFailureNaming([&] { OpenWorkbook(dir / name); }, number, name);
    ExpectFailureNaming([&] { OpenWorkbook(dir / name); }, number, words);
  }
}

TEST(WorkbookKind, ZipPackagesAreToldApartByWhatTheyHold) {
  test::TempDir dir;
  // An .xlsx under any name reads as one.
  test::WriteFixtureWorkbook(dir / "notes.ods");
  EXPECT_EQ(OpenWorkbook(dir / "notes.ods")->SheetNames().size(), 3u);

  const std::vector<std::tuple<const char*, test::ZipEntries, int, const char*>> cases = {
      {"readme.xlsx", {{"readme.txt", "not a workbook"}}, fail::WorkbookUnreadable, "不是本程式能讀取的活頁簿"},
      {"binary.xlsx",
       {{"[Content_Types].xml", kContentTypes},
        {"_rels/.rels", OfficeDocumentRels("xl/workbook.bin")},
        {"xl/workbook.bin", std::string("\x83\x01\x00", 3)}},
       fail::WorkbookFormatNotRead,
       ".xlsb"},
      {"letter.xlsx",
       {{"[Content_Types].xml", kContentTypes},
        {"_rels/.rels", OfficeDocumentRels("word/document.xml")},
        {"word/document.xml", "<w:document xmlns:w=\"urn:w\"><w:body/></w:document>"}},
       fail::WorkbookUnreadable,
       "不是本程式能讀取的活頁簿"},
  };
  test::WithoutConverter noConverter;  // with one, the formats not read are converted
  for (const auto& [name, entries, number, words] : cases) {
    SCOPED_TRACE(name);
    test::WriteZip(dir / name, entries);
    ExpectFailureNaming([&] { OpenWorkbook(dir / name); }, number, words);
  }
}

TEST(WorkbookKind, ZipWithTwoEntriesOfOneNameIsRefused) {
  test::TempDir dir;
  test::ZipEntries entries = test::HandMadeXlsx({{"S", "<sheetData/>"}});
  entries.emplace_back("xl/worksheets/sheetX.xml", "<worksheet/>");
  WriteZipRenaming(dir / "twice.xlsx", entries, "xl/worksheets/sheetX.xml", "xl/worksheets/sheet1.xml");
  ExpectFailureNaming([&] { OpenWorkbook(dir / "twice.xlsx"); }, fail::WorkbookUnreadable, "兩個同名的項目");
}

}  // namespace
}  // namespace zivozo
