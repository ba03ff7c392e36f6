#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/Cp950.h"

namespace zivozo {
namespace {

TEST(Cp950, EncodesWithTheWindowsTable) {
  // The euro sign and the ETEN characters exist only in the Windows table.
  EXPECT_EQ(cp950::Encode("€"), "\xA3\xE1");
  EXPECT_EQ(cp950::Encode("碁"), "\xF9\xD6");
  EXPECT_EQ(cp950::Encode("恒"), "\xF9\xDA");
  EXPECT_EQ(cp950::Encode("票據A1"),
            "\xB2\xBC\xBE\xDA"
            "A1");
  EXPECT_EQ(cp950::Decode("\xB2\xBC\xBE\xDA"
                          "A1"),
            "票據A1");
}

TEST(Cp950, UnencodableCharacterIsReportedNotReplaced) {
  std::string out, bad;
  EXPECT_FALSE(cp950::TryEncode("票😀據", out, &bad));
  EXPECT_EQ(bad, "😀");
  try {
    cp950::Encode("Ab한");
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), fail::NotEncodable);
    EXPECT_NE(f.description().find("한"), std::string::npos) << f.description();
  }
  // The converter is usable again after a failure.
  EXPECT_EQ(cp950::Encode("據"), "\xBE\xDA");
}

TEST(Cp950, ByteLengthCountsChineseAsTwo) {
  EXPECT_EQ(cp950::ByteLength(""), 0u);
  EXPECT_EQ(cp950::ByteLength("abc"), 3u);
  EXPECT_EQ(cp950::ByteLength("票12345"), 7u);
  EXPECT_EQ(cp950::ByteLength("民國100"), 7u);
  EXPECT_EQ(cp950::ByteLength("😀"), 1u);
}

}  // namespace
}  // namespace zivozo
