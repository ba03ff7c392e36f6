/*
 * Tests reading and saving the fourteen extraction positions kept in scldata1.ini in the
 * application folder. ReadTextPositions returns the boxes by index, item N at index N-1, with "*"
 * for any item it cannot find. SaveTextPositions reports Saved, Refused or Failed with a
 * description. Before anything is written, the save checks the two fixed-length pairs: the payer
 * account at indices 2 and 5, and the bank code at 10 and 11. A refused or failed save leaves an
 * earlier file as it was, and a saved file reads back with trimmed values.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "text/TextPositions.h"

namespace zivozo {
namespace {

// Boxes with the two fixed-length pairs filled in; the rest as given or empty.
TextFieldPositions Boxes(const char* payerStart, const char* payerEnd, const char* bankStart, const char* bankEnd) {
  // Indices 2 and 5 are items 3 and 6, the payer account start and end; 10 and 11 are items 11 and
  // 12, the bank code. Every other box is empty, which the save accepts.
  return {"", "", payerStart, "", "", payerEnd, "", "", "", "", bankStart, bankEnd, "", ""};
}

class TextPositionsTest : public ::testing::Test {
 protected:
  // The positions file sits directly in the folder passed to ReadTextPositions and
  // SaveTextPositions.
  std::filesystem::path File() const { return app_ / "scldata1.ini"; }
  test::TempDir app_;
};

TEST_F(TextPositionsTest, MissingFileReadsAsStars) {
  // With no file, each of the fourteen items reads "*", the same marker an item missing from an
  // existing file gets (items[13] below).
  TextFieldPositions items = ReadTextPositions(app_.path());
  for (const auto& item : items) EXPECT_EQ(item, "*");
}

TEST_F(TextPositionsTest, ReadsHandEditedFileWithAnySpacingAndCase) {
  // The section name matches whatever its case, and blanks around key and value are trimmed. "項目9
  // =" with nothing after it reads as an empty box, not a star.
  test::WriteBytes(File(), test::Big5("[ldb]\r\n項目3=2\r\n項目1 =  1 \r\n項目9 =\r\n"));
  TextFieldPositions items = ReadTextPositions(app_.path());
  EXPECT_EQ(items[0], "1");
  EXPECT_EQ(items[2], "2");
  EXPECT_EQ(items[8], "");
  EXPECT_EQ(items[13], "*");
}

TEST_F(TextPositionsTest, ConfirmChecks) {
  // A pair is saved only when end minus start is exactly 14 for the payer account and 7 for the
  // bank code: "1"/"15" and "40"/"47" pass, "1"/"14" and "1"/"7" are refused. Decimals pass when
  // the difference is exact, 1.1 to 15.1 included. Blanks around a value are dropped; an empty
  // box, a star or a letter in a checked pair fails.
  struct Case {
    TextFieldPositions boxes;
    SavePositionsOutcome outcome;
  } cases[] = {
      {Boxes("1", "15", "1", "8"), SavePositionsOutcome::Saved},
      {Boxes("2", "16", "40", "47"), SavePositionsOutcome::Saved},
      {Boxes("1", "14", "1", "8"), SavePositionsOutcome::Refused},  // last byte of the field given as end
      {Boxes("1", "15", "1", "7"), SavePositionsOutcome::Refused},
      {Boxes("1", "15", "1.5", "8.5"), SavePositionsOutcome::Saved},
      {Boxes("1.1", "15.1", "1.1", "8.1"), SavePositionsOutcome::Saved},  // no binary rounding error
      {Boxes(" 1 ", "15 ", "1", "8"), SavePositionsOutcome::Saved},
      {Boxes("", "15", "1", "8"), SavePositionsOutcome::Failed},
      {Boxes("1", "15", "1", "*"), SavePositionsOutcome::Failed},
      {Boxes("1", "15", "a", "8"), SavePositionsOutcome::Failed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaveTextPositions(app_.path(), c.boxes).outcome, c.outcome)
        << c.boxes[2] << "/" << c.boxes[5] << " " << c.boxes[10] << "/" << c.boxes[11];
  }
}

// "00", " 0" and "" are all saved, so the zero check compares the box text with "0" as typed,
// before any trimming, not its numeric value.
TEST_F(TextPositionsTest, OnlyABoxOfExactlyZeroIsRefused) {
  struct Case {
    const char* box1;
    SavePositionsOutcome outcome;
  } cases[] = {
      {"0", SavePositionsOutcome::Refused},
      {"00", SavePositionsOutcome::Saved},
      {" 0", SavePositionsOutcome::Saved},
      {"", SavePositionsOutcome::Saved},
  };
  for (const auto& c : cases) {
    TextFieldPositions boxes = Boxes("1", "15", "1", "8");
    boxes[0] = c.box1;
    EXPECT_EQ(SaveTextPositions(app_.path(), boxes).outcome, c.outcome) << "[" << c.box1 << "]";
  }
}

TEST_F(TextPositionsTest, TheFirstBoxThatIsNoNumberIsNamedInOrderTwelveElevenSixThree) {
  TextFieldPositions boxes;
  // With every box a star, the description names item 12, the bank code end, first. In the second
  // case items 3, 6 and 11 are not numbers, item 12 is "8", and item 11 "z" is named ahead of
  // items 6 and 3.
  boxes.fill("*");
  SavePositionsResult r = SaveTextPositions(app_.path(), boxes);
  EXPECT_EQ(r.outcome, SavePositionsOutcome::Failed);
  EXPECT_EQ(r.description, "型態不符合：付款行代號的資料結束位「*」不是數字");

  boxes = Boxes("x", "y", "z", "8");
  EXPECT_EQ(SaveTextPositions(app_.path(), boxes).description, "型態不符合：付款行代號的資料起始位「z」不是數字");
  // A failed save creates no file.
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(TextPositionsTest, WritesTheWholeFileWithTrimmedValues) {
  // Item 14 is in no checked pair, so "七十七" is written as given. The file is Big5 with CRLF line
  // ends: the "[LDB]" header, one "項目N = value" line for every item even when empty, and a closing
  // blank line.
  TextFieldPositions boxes{" 1", "9 ", "17", "9", "16", "31", "31", "44", "", "", "1.5", "8.5", "57 ", "七十七"};
  ASSERT_EQ(SaveTextPositions(app_.path(), boxes).outcome, SavePositionsOutcome::Saved);
  EXPECT_EQ(test::ReadBytes(File()), test::Big5("[LDB]\r\n"
                                                "項目1 = 1\r\n"
                                                "項目2 = 9\r\n"
                                                "項目3 = 17\r\n"
                                                "項目4 = 9\r\n"
                                                "項目5 = 16\r\n"
                                                "項目6 = 31\r\n"
                                                "項目7 = 31\r\n"
                                                "項目8 = 44\r\n"
                                                "項目9 = \r\n"
                                                "項目10 = \r\n"
                                                "項目11 = 1.5\r\n"
                                                "項目12 = 8.5\r\n"
                                                "項目13 = 57\r\n"
                                                "項目14 = 七十七\r\n"
                                                "\r\n"));
  // Reading back gives the trimmed values; an empty value reads as "", not "*".
  TextFieldPositions back = ReadTextPositions(app_.path());
  EXPECT_EQ(back[0], "1");
  EXPECT_EQ(back[8], "");
  EXPECT_EQ(back[13], "七十七");
}

TEST_F(TextPositionsTest, RefusedOrFailedSaveLeavesTheEarlierFile) {
  // The earlier content is no positions listing at all; it is compared byte for byte after three
  // saves that must not write.
  test::WriteBytes(File(), "[LDB]\r\nkeep\r\n");
  EXPECT_EQ(SaveTextPositions(app_.path(), Boxes("1", "14", "1", "8")).outcome, SavePositionsOutcome::Refused);
  EXPECT_EQ(SaveTextPositions(app_.path(), Boxes("1", "15", "1", "")).outcome, SavePositionsOutcome::Failed);
  TextFieldPositions unencodable = Boxes("1", "15", "1", "8");
  unencodable[12] = "😀";  // no code page 950 form: the write fails as a whole
  SavePositionsResult r = SaveTextPositions(app_.path(), unencodable);
  EXPECT_EQ(r.outcome, SavePositionsOutcome::Failed);
  // The failure description quotes the character that has no code page 950 form.
  EXPECT_NE(r.description.find("😀"), std::string::npos);
  EXPECT_EQ(test::ReadBytes(File()), "[LDB]\r\nkeep\r\n");
}

TEST_F(TextPositionsTest, UnwritableFolderFailsWithADescription) {
  // The folder does not exist; the description names the file that could not be written.
  SavePositionsResult r = SaveTextPositions(app_ / "no-such-folder", Boxes("1", "15", "1", "8"));
  EXPECT_EQ(r.outcome, SavePositionsOutcome::Failed);
  EXPECT_NE(r.description.find("scldata1.ini"), std::string::npos) << r.description;
}

}  // namespace
}  // namespace zivozo
