/*
 * Checks the exact 128 bytes FormBc7Record writes for one CollectionItem. The fields, in order,
 * are note number 7, due date 7, payer account 14, seven blanks, amount 12, cents 2, bank code 7,
 * collector account 14, reserved 38 and remarks 20 bytes. Golden cases cover padding, zero-filling
 * and cutting. Failure cases expect a DisketteFailure naming the step, number, row and field.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "diskette/Bc7Record.h"
#include "diskette/Diskette.h"

namespace zivozo {
namespace {

// A collector account whose control digit verifies ("13" in places 4-5).
constexpr const char* kAccount = "12313456784";

// Fields 9 to 13 (bytes 71-108) and an empty field 14 (bytes 109-128).
constexpr const char* kReserved38 = "                                      ";
// An empty remark field: 20 blanks.
constexpr const char* kBlank20 = "                    ";

// Every field defaults to a sound value. a7 stays empty because the collector account comes from
// FormBc7Record's second argument, not from the item.
CollectionItem Item(std::string a1, std::string a2 = "1151231", std::string a3 = "00012345678901",
                    std::string a4 = "000000001500", std::string a5 = "05", std::string a6 = "0040018",
                    std::string a18 = "") {
  return {std::move(a1), std::move(a2), std::move(a3), std::move(a4), std::move(a5), std::move(a6), "", std::move(a18)};
}

struct GoldenCase {
  const char* name;
  CollectionItem item;
  std::string expected;
};

// Names the case, not its bytes, in test listings.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class Bc7RecordGolden : public ::testing::TestWithParam<GoldenCase> {};

// Record number 1 is used here; it only appears in failure messages.
TEST_P(Bc7RecordGolden, FormsExactBytes) {
  const GoldenCase& c = GetParam();
  std::string record = FormBc7Record(c.item, kAccount, 1);
  // From the cases: 51231 becomes 0051231 and 1500 becomes 000000001500. An empty or blank cents
  // field writes 00. A 15-digit payer account keeps its first 14 digits instead of being refused.
  EXPECT_EQ(record.size(), kBc7RecordBytes);
  EXPECT_EQ(record, c.expected);
}

// One record per line of the table, its fields written apart as they stand in the record.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Bc7RecordGolden,
    ::testing::Values(
        GoldenCase{"FullNoteNumber", Item("A123456"),
                   std::string("A123456" "1151231" "00012345678901" "       " "000000001500" "05" "0040018"
                               "00012313456784") + kReserved38 + kBlank20},
        GoldenCase{"ShortNoteNumberPadded", Item("12345"),
                   std::string("12345  " "1151231" "00012345678901" "       " "000000001500" "05" "0040018"
                               "00012313456784") + kReserved38 + kBlank20},
        GoldenCase{"LongNoteNumberCut", Item("123456789"),
                   std::string("1234567" "1151231" "00012345678901" "       " "000000001500" "05" "0040018"
                               "00012313456784") + kReserved38 + kBlank20},
        // 票12345 is 6 characters but 7 bytes: it fills the field exactly.
        GoldenCase{"ChineseNoteNumberCountsBytes", Item("票12345"),
                   std::string("\xB2\xBC" "12345" "1151231" "00012345678901" "       " "000000001500" "05"
                               "0040018" "00012313456784") + kReserved38 + kBlank20},
        // A Chinese character that would straddle byte 7 is dropped whole.
        GoldenCase{"ChineseCharacterNotSplit", Item("123456票"),
                   std::string("123456 " "1151231" "00012345678901" "       " "000000001500" "05" "0040018"
                               "00012313456784") + kReserved38 + kBlank20},
        GoldenCase{"ShortNumbersZeroFilled", Item("A123456", "51231", "12345678901", "1500", "5", "40018"),
                   std::string("A123456" "0051231" "00012345678901" "       " "000000001500" "05" "0040018"
                               "00012313456784") + kReserved38 + kBlank20},
        GoldenCase{"EmptyCentsWriteZeros", Item("A123456", "1151231", "00012345678901", "1500", ""),
                   std::string("A123456" "1151231" "00012345678901" "       " "000000001500" "00" "0040018"
                               "00012313456784") + kReserved38 + kBlank20},
        GoldenCase{"BlankCentsWriteZeros", Item("A123456", "1151231", "00012345678901", "1500", "  "),
                   std::string("A123456" "1151231" "00012345678901" "       " "000000001500" "00" "0040018"
                               "00012313456784") + kReserved38 + kBlank20},
        GoldenCase{"FifteenDigitPayerAccountKeepsFirst14", Item("A123456", "1151231", "123456789012345"),
                   std::string("A123456" "1151231" "12345678901234" "       " "000000001500" "05" "0040018"
                               "00012313456784") + kReserved38 + kBlank20},
        GoldenCase{"ChineseRemarksTrimmedAndPadded",
                   Item("A123456", "1151231", "00012345678901", "000000001500", "05", "0040018", "  票據  "),
                   std::string("A123456" "1151231" "00012345678901" "       " "000000001500" "05" "0040018"
                               "00012313456784") + kReserved38 + "\xB2\xBC\xBE\xDA" "                "},
        GoldenCase{"RemarksOfExactly20Bytes",
                   Item("A123456", "1151231", "00012345678901", "000000001500", "05", "0040018", "備註 A 1234567890123"),
                   std::string("A123456" "1151231" "00012345678901" "       " "000000001500" "05" "0040018"
                               "00012313456784") + kReserved38 + "\xB3\xC6\xB5\xF9" " A 1234567890123"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct FailureCase {
  const char* name;
  CollectionItem item;
  // Which stage of forming the record is expected to refuse the row.
  DisketteStep step;
  int number;
  // Every message must also contain the row number 第 7 筆, checked separately.
  const char* descriptionPart;  // what the message must name
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class Bc7RecordFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Bc7RecordFailure, NamesRowNoteNumberAndField) {
  const FailureCase& c = GetParam();
  try {
    // Row number 7 is passed so the message can be checked for that row.
    FormBc7Record(c.item, kAccount, 7);
    ADD_FAILURE() << "no failure";
  } catch (const DisketteFailure& f) {
    EXPECT_EQ(f.step(), c.step);
    EXPECT_EQ(f.number(), c.number);
    EXPECT_NE(f.description().find("第 7 筆"), std::string::npos) << f.description();
    EXPECT_NE(f.description().find(c.descriptionPart), std::string::npos) << f.description();
  }
}

// Unlike the payer account, a 13-digit amount is refused with Overflow, not cut. The amount must
// be whole digits with no fraction or sign. Ten Chinese characters (20 bytes) plus X make 21 bytes
// and overflow the remark. Encoding faults split into NotEncodable and, for control characters,
// NotBig5Text.
INSTANTIATE_TEST_SUITE_P(
    Refused, Bc7RecordFailure,
    ::testing::Values(
        FailureCase{"RemarksOf21Bytes",
                    Item("N000001", "1151231", "00012345678901", "1500", "05", "0040018", "備註備註備註備註備註X"),
                    DisketteStep::Remarks, fail::Overflow, "票據號碼 N000001）的備註"},
        FailureCase{"AmountWithLetters", Item("N000002", "1151231", "00012345678901", "15a0"), DisketteStep::Number,
                    fail::TypeMismatch, "的金額「15a0」不是整數"},
        FailureCase{"AmountWithFraction", Item("N000003", "1151231", "00012345678901", "1500.5"), DisketteStep::Number,
                    fail::TypeMismatch, "的金額「1500.5」"},
        FailureCase{"AmountWithSign", Item("N000004", "1151231", "00012345678901", "-1500"), DisketteStep::Number,
                    fail::TypeMismatch, "的金額「-1500」"},
        FailureCase{"AmountTooLongToCut", Item("N000005", "1151231", "00012345678901", "1234567890123"),
                    DisketteStep::Number, fail::Overflow, "超過 12 位數"},
        FailureCase{"CentsNotANumber", Item("N000006", "1151231", "00012345678901", "1500", "5X"), DisketteStep::Number,
                    fail::TypeMismatch, "的角分「5X」"},
        FailureCase{"CentsOfThreeDigits", Item("N000007", "1151231", "00012345678901", "1500", "125"),
                    DisketteStep::Number, fail::Overflow, "的角分「125」"},
        FailureCase{"EmptyDueDate", Item("N000008", ""), DisketteStep::Number, fail::TypeMismatch, "的到期日「」"},
        FailureCase{"BankCodeWithInnerBlank", Item("N000009", "1151231", "00012345678901", "1500", "05", "004 018"),
                    DisketteStep::Number, fail::TypeMismatch, "的付款行代號"},
        FailureCase{"UnencodableRemarks",
                    Item("N000010", "1151231", "00012345678901", "1500", "05", "0040018", "備註😀"),
                    DisketteStep::Encoding, fail::NotEncodable, "的備註含有無法以 Big5"},
        FailureCase{"UnencodableNoteNumber", Item("N가00011"), DisketteStep::Encoding, fail::NotEncodable,
                    "的票據號碼含有"},
        // Control characters would break the fixed record; NUL never reaches the file.
        FailureCase{"NulInNoteNumber",
                    Item(std::string("N00\0"
                                     "012",
                                     7)),
                    DisketteStep::Encoding, fail::NotBig5Text, "的票據號碼含有控制字元"},
        FailureCase{"LineBreakInRemarks",
                    Item("N000013", "1151231", "00012345678901", "1500", "05", "0040018", "備註\n第二行"),
                    DisketteStep::Encoding, fail::NotBig5Text, "的備註含有控制字元"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bc7Record, CollectorAccountFieldIsZeroFilledTo14) {
  // An 11-digit account is zero-filled in front to the 14-byte field; a letter among the digits
  // throws.
  EXPECT_EQ(Bc7CollectorAccountField("12313456784"), "00012313456784");
  EXPECT_THROW(Bc7CollectorAccountField("1231345678X"), DisketteFailure);
}

}  // namespace
}  // namespace zivozo
