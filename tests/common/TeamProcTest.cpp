#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/TeamProc.h"

namespace zivozo {
namespace {

TEST(AnsiMid, CutsByCodePage950Bytes) {
  struct Case {
    const char* text;
    double start, length;
    const char* expected;
  } cases[] = {
      {"票據ABC", 5, 2, "AB"},                               // two Chinese characters take bytes 1-4
      {"票據ABC", 3, 2, "據"},    {"ABCDEF", 4, 10, "DEF"},  // fewer bytes left: the rest
      {"ABC", 4, 1, ""},                                     // start just past the end
      {"ABC", 99, 1, ""},         {"ABCDEF", 2.5, 1, "B"},   // halves round to the even neighbour
      {"ABCDEF", 3.5, 1.5, "DE"}, {"ABCDEF", 1, 0, ""},     {"", 1, 5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiMid(c.text, c.start, c.length), c.expected) << c.text << " " << c.start;
}

TEST(AnsiMid, StartBelowOneOrNegativeLengthFails) {
  EXPECT_FAILURE(AnsiMid("ABC", 0, 1), fail::InvalidArgument);
  EXPECT_FAILURE(AnsiMid("ABC", 1, -1), fail::InvalidArgument);
  EXPECT_FAILURE(AnsiMid("ABC", 0.4, 1), fail::InvalidArgument);  // rounds to 0
}

TEST(AnsiMid, CutInsideACharacterLeavesASubstitute) {
  // Byte 2 is the lead byte of 票 alone: something stands for it, not 票 itself.
  std::string half = AnsiMid("A票", 1, 2);
  EXPECT_EQ(half.front(), 'A');
  EXPECT_GT(half.size(), 1u);
  EXPECT_EQ(half.find("票"), std::string::npos);
}

TEST(VerifyCollectorAccount, Codes) {
  struct Case {
    const char* account;
    int code;
  } cases[] = {
      {"00000000000", 1},
      {"12345678903", 1},  // mod 11, control 3
      {"12345678904", 4},
      {"00014123458", 1},  // "14": mod 11 rule, control 8
      {"00014123453", 4},
      {"00013123453", 1},  // "13": weights 7,9,7,3,1 on 6-10, mod 10
      {"00013123458", 4},
      {"00063123453", 1},  // "63" as "13"
      {"00000000060", 4},  // remainder 1 needs control 1
      {"00000000061", 1},
      {"1234567890", 2},    // 10 characters
      {"123456789012", 2},  // 12 characters
      {"", 2},
      {"1234567890A", 0},  // non-digit control digit
      {"A2345678903", 0},  // letter under the mod 11 rule: 0, not 4
      {"AB013123453", 1},  // "13" rule does not use characters 1-3
      {"   13123453", 1},  // leading blanks are trimmed away unnoticed
      {"1 013123453", 3},  // inner blank, digits used are fine
      {"1 013123454", 4},
      {"0001312345 ", 0},    // blank as control digit
      {"票據13123453", 2},   // 10 characters
      {"票據013123453", 1},  // 11 characters; the "13" rule ignores 1-3
  };
  for (const auto& c : cases) EXPECT_EQ(VerifyCollectorAccount(c.account), c.code) << "'" << c.account << "'";
}

TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanning) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"12-34-56", "-", "", "123456"}, {"1,234,567", ",", "", "1234567"}, {"aa", "a", "aa", "aaaa"},
      {"票-據", "-", "", "票據"},      {"abc", "x", "", "abc"},           {"", "-", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.expected) << c.text;
}

TEST(ReplaceAll, TextBeyond32767CharactersFails) {
  EXPECT_EQ(ReplaceAll(std::string(32767, 'a'), "b", "").size(), 32767u);
  EXPECT_FAILURE(ReplaceAll(std::string(32768, 'a'), "b", ""), fail::Overflow);
}

TEST(NormalizeDate, Forms) {
  struct Case {
    const char* date;
    const char* expected;
  } cases[] = {
      {"2011/5/3", "1000503"},
      {"2011.05.03", "1000503"},
      {"99.12.31", "0991231"},
      {"100/05/03", "1000503"},
      {"1000503", "1000503"},
      {"991231", "0991231"},
      {"12", "0000012"},
      {"", ""},
      {"abc", "abc"},
      {"民國100", "民國100"},    // 7 bytes, no separator
      {"1000503 ", "1000503 "},  // 8 bytes
      {"12345678", "12345678"},
      {"2011 5 3", "2011 5 3"},  // inner blank
      {"5/3/2011", "5/3/2011"},  // one-character year part
      {"1999/12/31", "0881231"},
      {"1911/1/1", "0000101"},
      {"1900/1/1", "-0110101"},
      {"2011/031/5", "1003105"},
      {"2011//5",
       "100"
       "05"},  // empty month part stays empty
      {"100/ab/3", "100ab03"},
      {"10000/1/1", "10000/1/1"},  // five-character year: unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeDate(c.date), c.expected) << c.date;
}

TEST(NormalizeDate, Failures) {
  EXPECT_FAILURE(NormalizeDate("2011/0503"), fail::InvalidArgument);
  EXPECT_FAILURE(NormalizeDate("2011/05.03"), fail::InvalidArgument);
  EXPECT_FAILURE(NormalizeDate("20XX/1/1"), fail::TypeMismatch);
}

}  // namespace
}  // namespace zivozo
