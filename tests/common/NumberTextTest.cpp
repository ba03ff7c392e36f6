/*
 * Table checks for number formatting: rounded and truncated zero-filling, reading a leading
 * number, and thousands grouping.
 */
#include <gtest/gtest.h>

#include "common/NumberText.h"

namespace zivozo {
namespace {

TEST(NumberText, FormatZeroFilled) {
  struct Case {
    const char* text;
    int digits;
    const char* expected;
  } cases[] = {
      {"123", 7, "0000123"},
      {"12345678", 7, "12345678"},  // a longer number keeps its digits
      {"  42 ", 3, "042"},
      {"1500.5", 4, "1501"},  // rounds half away from zero
      {"2.4", 2, "02"},
      {"-5", 3, "-005"},
      {"123456789012345", 14, "123456789012345"},  // exact beyond double precision
      {"00000000012345678901", 14, "00012345678901"},
      {"", 7, ""},  // not a number: unchanged
      {"*", 7, "*"},
      {"12 34", 7, "12 34"},
      {"AB12", 7, "AB12"},
  };
  // The case text is streamed with each failure, so a failing row of the table can be found.
  for (const auto& c : cases) EXPECT_EQ(FormatZeroFilled(c.text, c.digits), c.expected) << c.text;
}

TEST(NumberText, TruncatedLeadingAndGrouped) {
  // This version drops the fraction instead of rounding it: 1500.75 becomes 1500, then is
  // zero-filled to 12 digits.
  EXPECT_EQ(FormatTruncatedZeroFilled("1500.75", 12), "000000001500");
  EXPECT_EQ(FormatTruncatedZeroFilled("0.99", 3), "000");
  EXPECT_EQ(LeadingNumber("000000001500"), 1500);
  // Leading blanks are skipped and reading stops at the first non-digit. A text with no leading
  // digits gives 0.
  EXPECT_EQ(LeadingNumber(" 12ab"), 12);
  EXPECT_EQ(LeadingNumber("ab"), 0);
  EXPECT_EQ(GroupThousands(0), "0");
  EXPECT_EQ(GroupThousands(4000), "4,000");
  EXPECT_EQ(GroupThousands(123456789012), "123,456,789,012");
}

}  // namespace
}  // namespace zivozo
