#include <gtest/gtest.h>

#include "TestSupport.h"
#include "excel/ExcelColumns.h"

namespace zivozo {
namespace {

TEST(ExcelColumnNumber, Table) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"", std::nullopt},                                                // no column set
      {"A", 1},           {"a", 1},   {"AB", 1},                         // only the first character counts
      {"c", 3},           {"Z", 26},  {"[", 27},                         // any one-byte character from "A" on
      {"1", 1},           {"12", 12}, {" 3", 3}, {"7x", 7}, {"2.5", 2},  // rounded, halves to even
      {"3.5", 4},         {"*", 0},   {"0", 0},  {"00", 0}, {"-1", -1},
      {"中文", 0},  // a double-byte character is no letter
      {"１", 0},    // nor is a full-width digit
  };
  for (const auto& c : cases) EXPECT_EQ(ExcelColumnNumber(c.text), c.expected) << c.text;
}

class ExcelColumnsFileTest : public ::testing::Test {
 protected:
  std::filesystem::path Ini() const { return app_ / "scldata.ini"; }
  test::TempDir app_;
};

TEST_F(ExcelColumnsFileTest, MissingFileReadsStars) {
  const ExcelFieldColumns stars{"*", "*", "*", "*", "*", "*", "*"};
  EXPECT_EQ(ReadExcelColumns(app_.path()), stars);
}

TEST_F(ExcelColumnsFileTest, SavesTheWholeFileTrimmedAndReadsItBack) {
  auto result = SaveExcelColumns(app_.path(), {" A", "b ", "12", "00", "", "*", " 備 註 "});
  EXPECT_EQ(result.outcome, SaveColumnsOutcome::Saved);
  EXPECT_EQ(test::ReadBytes(Ini()),
            test::Big5("[LDB]\r\n項目1 = A\r\n項目2 = b\r\n項目3 = 12\r\n項目4 = 00\r\n項目5 = \r\n"
                       "項目6 = *\r\n項目7 = 備 註\r\n\r\n"));
  const ExcelFieldColumns expected{"A", "b", "12", "00", "", "*", "備 註"};
  EXPECT_EQ(ReadExcelColumns(app_.path()), expected);
}

TEST_F(ExcelColumnsFileTest, ReadsHandEditedSpacingAndOrder) {
  test::WriteBytes(Ini(), test::Big5("[ldb]\r\n項目3=C\r\n  項目1   =   A  \r\n項目2 =\r\n"));
  const ExcelFieldColumns expected{"A", "", "C", "*", "*", "*", "*"};
  EXPECT_EQ(ReadExcelColumns(app_.path()), expected);
}

TEST_F(ExcelColumnsFileTest, OnlyAnExactZeroIsRefused) {
  test::WriteBytes(Ini(), "before");
  for (std::size_t i = 0; i < 7; ++i) {
    ExcelFieldColumns boxes{"A", "B", "C", "D", "E", "F", "G"};
    boxes[i] = std::string("0");  // a temporary: GCC 12 warns falsely on assigning a literal here
    EXPECT_EQ(SaveExcelColumns(app_.path(), boxes).outcome, SaveColumnsOutcome::Refused) << i;
  }
  EXPECT_EQ(test::ReadBytes(Ini()), "before");
  // A zero with a blank beside it is not refused, and is stored trimmed.
  EXPECT_EQ(SaveExcelColumns(app_.path(), {"0 ", "00", "", "", "", "", ""}).outcome, SaveColumnsOutcome::Saved);
  EXPECT_EQ(ReadExcelColumns(app_.path())[0], "0");
}

TEST_F(ExcelColumnsFileTest, UnwritableFolderFailsWithADescriptionAndLeavesTheFile) {
  // The application folder is a file: nothing can be written inside it.
  test::WriteBytes(app_ / "notafolder", "x");
  auto result = SaveExcelColumns(app_ / "notafolder", {"A", "B", "C", "D", "E", "F", "G"});
  EXPECT_EQ(result.outcome, SaveColumnsOutcome::Failed);
  EXPECT_FALSE(result.description.empty());
  EXPECT_EQ(test::ReadBytes(app_ / "notafolder"), "x");
}

TEST_F(ExcelColumnsFileTest, UnencodableCharacterFailsWithoutWriting) {
  auto result = SaveExcelColumns(app_.path(), {"A", "B", "C", "D", "E", "F", "😀"});
  EXPECT_EQ(result.outcome, SaveColumnsOutcome::Failed);
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

}  // namespace
}  // namespace zivozo
