#include <gtest/gtest.h>

#include "TestSupport.h"
#include "text/TextLine.h"

namespace zivozo {
namespace {

// Note number bytes 1-8 (7 digits and the blank after them), due date 9-15,
// payer account 17-30, amount 31-43 (a blank and 12 digits), 角分 45-46, bank
// code 48-54, remark 56-75 (start position 57: the remark begins one byte earlier).
const TextFieldPositions kLayout{"1", "9", "17", "9", "16", "31", "31", "44", "45", "47", "48", "55", "57", "77"};

CollectionItem CutLine(std::string_view utf8Line, const TextFieldPositions& positions = kLayout) {
  return TextLineCutter(positions).Cut(test::Big5(utf8Line));
}

TEST(TextLineCutter, WorksOutTheFields) {
  struct Case {
    const char* line;
    CollectionItem expected;  // a7 stays empty
  } cases[] = {
      {"0001234 1151231 12345678901234 000000001500 50 0040018 備註",
       {"0001234", "1151231", "12345678901234", "000000001500", "50", "0040018", "", "備註"}},
      // Short numbers are zero-filled; the line ends before the remark.
      {"1234    1151231     5678901234         1500  5   40018",
       {"0001234", "1151231", "00005678901234", "000000001500", "05", "0040018", "", ""}},
      // Decimals of the amount are dropped, not rounded; 角分 come from their own place.
      {"0001234 1151231 12345678901234      1500.75 75 0040018",
       {"0001234", "1151231", "12345678901234", "000000001500", "75", "0040018", "", ""}},
      {"0001234 99.12.3 12345678901234 000000001500 00 0040018",
       {"0001234", "0991203", "12345678901234", "000000001500", "00", "0040018", "", ""}},
      // Texts that are no numbers stay as cut, blanks included.
      {"AB12    1151231                000000001500 00 0040018",
       {"AB12    ", "1151231", "              ", "000000001500", "00", "0040018", "", ""}},
      {"0001234 1151231 12345678901234        1 500 00 0040018",
       {"0001234", "1151231", "12345678901234", "1 500", "00", "0040018", "", ""}},
      // Twenty bytes of remark from byte 56: ten Chinese characters of the twelve.
      {"0001234 1151231 12345678901234 000000001500 00 0040018 備註一二三四五六七八九十",
       {"0001234", "1151231", "12345678901234", "000000001500", "00", "0040018", "", "備註一二三四五六七八"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CutLine(c.line), c.expected) << c.line;
}

TEST(TextLineCutter, PayerAccountAtBytesTwoToFifteen) {
  // Positions 2 and 16 take bytes 2-15; without items 9, 10, 13 and 14 the 角分
  // are "00" and the remark is empty.
  const TextFieldPositions positions{"16", "23", "2", "23", "30", "16", "30", "43", "", "", "43", "50", "", ""};
  EXPECT_EQ(CutLine("X"
                    "12345678901234"
                    "0001234"
                    "1151231"
                    "0000000001500"
                    "0040018",
                    positions),
            (CollectionItem{"0001234", "1151231", "12345678901234", "000000001500", "00", "0040018", "", ""}));
}

TEST(TextLineCutter, RemarkWindowStartsOneByteEarlierExceptAtByteOne) {
  // The other fields fill bytes 1-38; remark positions 40 and 60 take bytes 39-58.
  TextFieldPositions positions{"1", "8", "15", "8", "15", "29", "29", "32", "", "", "32", "39", "40", "60"};
  const std::string fields =
      "0001234"
      "1151231"
      "12345678901234"
      "100"
      "0040018";
  EXPECT_EQ(CutLine(fields + "[備註abcdefghijklmn]Z", positions).a18, "[備註abcdefghijklmn]");
  EXPECT_EQ(CutLine(fields + "  備註  ", positions).a18, "備註");

  positions[12] = std::string("1");  // a temporary: GCC 12 warns falsely on assigning a literal here
  positions[13] = std::string("8");
  EXPECT_EQ(CutLine(fields, positions).a18, "0001234");
}

TEST(TextLineCutter, Failures) {
  auto with = [](std::size_t index, std::string value) {
    TextFieldPositions p = kLayout;
    p[index] = std::move(value);
    return p;
  };
  const char* good = "0001234 1151231 12345678901234 000000001500 00 0040018";
  struct Case {
    const char* line;
    TextFieldPositions positions;
    int number;
  } cases[] = {
      {"0001234 1151231 12345678901234         金額 00 0040018", kLayout, fail::TypeMismatch},
      {"12", kLayout, fail::TypeMismatch},           // no amount at all
      {good, with(0, "*"), fail::TypeMismatch},      // missing key
      {good, with(8, "*"), fail::TypeMismatch},      // 角分 set, but no number
      {good, with(3, "0"), fail::InvalidArgument},   // end before start
      {good, with(0, "0"), fail::InvalidArgument},   // start 0
      {good, with(12, "0"), fail::InvalidArgument},  // remark start 0
      {"0001234 11/0503 12345678901234 000000001500 00 0040018", kLayout, fail::InvalidArgument},
  };
  for (const auto& c : cases) EXPECT_FAILURE(CutLine(c.line, c.positions), c.number);
}

// A position that is no number is named as the positions window shows its box.
TEST(TextLineCutter, APositionThatIsNoNumberIsNamedByItsRowAndColumn) {
  TextFieldPositions positions = kLayout;
  positions[11] = std::string("*");
  try {
    CutLine("0001234 1151231 12345678901234 000000001500 00 0040018", positions);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.description(), "型態不符合：擷取位置 付款行代號的資料結束位「*」不是數字");
  }
}

TEST(ClassifyTextItem, Table) {
  using C = TextLineClass;
  struct Case {
    CollectionItem item;
    TextLineClass expected;
  } cases[] = {
      {{"0001234", "1151231", "12345678901234", "000000001500", "00", "0040018", "", ""}, C::Valid},
      {{"AB12345", "1151231", "12345678901234", "000000001500", "", "0040018", "", ""}, C::Valid},
      {{"0001234", "1151231", "12345678901234", "000000000000", "00", "0040018", "", ""}, C::Skipped},
      {{"0001234", "1151231", "12345678901234", "-00000001500", "00", "0040018", "", ""}, C::Skipped},
      {{"12345678", "1151231", "12345678901234", "000000001500", "00", "0040018", "", ""}, C::Skipped},
      {{"0001234", "1151231", "12345678901234", "000000001500", "00", "004001", "", ""}, C::Skipped},
      {{"AB12    ", "1151231", "12345678901234", "000000001500", "00", "0040018", "", ""}, C::RejectedShortNote},
      {{"0001234", "1151231", "              ", "000000001500", "00", "0040018", "", ""}, C::RejectedEmptyField},
      {{"", "1151231", "12345678901234", "000000001500", "00", "0040018", "", ""}, C::RejectedEmptyField},
      {{"12", "", "12345678901234", "000000001500", "00", "0040018", "", ""}, C::RejectedEmptyField},
      {{"12", "", "", "000000001500", "00", "0040018", "", ""}, C::Skipped},
      {{"0001234", "1151231", "1234567 901234", "000000001500", "00", "0040018", "", ""}, C::RejectedInnerBlank},
      {{"0001234", "1151231", "12345678901234", "1 500", "00", "0040018", "", ""}, C::RejectedInnerBlank},
      {{"0001234", "到期日 X", "12345678901234", "000000001500", "00", "0040018", "", ""}, C::Skipped},
      {{"票據號碼", "到期日 ", "付款人帳號    ", "金額 (元)", "分", "行代號 ", "", ""}, C::Skipped},
      {{"票據號碼", "到期日 ", "付款人帳號    ", "金 額", "分", "行代號 ", "", ""}, C::RejectedInnerBlank},
      {{"合計    ", "", "              ", "000000003000", "00", "", "", ""}, C::Skipped},
      {{"票據12", "1151231", "12345678901234", "000000001500", "00", "0040018", "", ""}, C::Skipped},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyTextItem(c.item), c.expected)
        << c.item.a1 << "|" << c.item.a2 << "|" << c.item.a3 << "|" << c.item.a4 << "|" << c.item.a6;
  }
}

TEST(RejectedRowLine, FieldsAsWorkedOutWithoutRemark) {
  EXPECT_EQ(RejectedRowLine(3, {"AB12    ", "1151231", "              ", "000000001500", "05", "0040018",
                                "00012345678903", "備註"}),
            "3.AB12     1151231                000000001500 05 0040018\r\n");
}

}  // namespace
}  // namespace zivozo
