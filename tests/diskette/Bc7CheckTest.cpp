/*
 * Tests of the BC7 file checker. Each case builds records with FormBc7Record from a sound row and
 * damages chosen bytes. It expects exactly one fault, with the record number, field name, byte
 * range and problem text. Further tests check the printed fault and totals lines and the calendar
 * check on ROC dates. The last test makes sure a diskette written by the program passes the check
 * and yields the same detail list.
 */
#include <gtest/gtest.h>

#include "DisketteFixture.h"
#include "common/TeamProc.h"
#include "diskette/Bc7Check.h"
#include "diskette/Bc7Record.h"
#include "diskette/DetailList.h"

namespace zivozo {
namespace {

using test::kValidAccount;

// A record the program writes for a sound row.
std::string SoundRecord(const std::string& note = "N000001") {
  // A sound row: due date 1151231, amount 1500 with 00 cents, an empty a7 and the remark 備註. The
  // collector account is passed separately, and the record number is 1.
  return FormBc7Record({note, "1151231", "00012345678901", "000000001500", "00", "0040018", "", "備註"}, kValidAccount,
                       1);
}

// `record` with the bytes from 1-based position `from` replaced by `bytes`.
std::string Patched(std::string record, std::size_t from, const std::string& bytes) {
  // from - 1 turns the 1-based byte position into an index. The replaced length equals the patch
  // length, so the record keeps its 128 bytes.
  return record.replace(from - 1, bytes.size(), bytes);
}

TEST(Bc7CheckTest, EachFaultIsNamedWithItsRecordAndField) {
  // The damaged record always sits between sound ones. Faults point at record 2, and the sound
  // neighbours must add no fault of their own.
  const std::string good = SoundRecord() + "\r\n";
  struct Case {
    const char* what;
    std::string file;
    Bc7Fault expected;
  };
  // Line-end faults name the record whose ending is wrong, so the missing final CR LF points at
  // record 3. An empty file gets record 0 and the field 檔案.
  const std::vector<Case> cases = {
      {"short record",
       good + SoundRecord().substr(0, 100) + "\r\n" + good,
       {2, "長度", "", "有 100 個位元組，應為 128 個"}},
      {"letters in the amount",
       good + Patched(SoundRecord(), 36, "00000000A500") + "\r\n" + good,
       {2, "金額", "36-47", "不是數字「00000000A500」"}},
      {"13th month",
       good + Patched(SoundRecord(), 8, "1151331") + "\r\n" + good,
       {2, "到期日", "8-14", "不是有效日期「1151331」"}},
      {"29 February of a common year",
       good + Patched(SoundRecord(), 8, "1140229") + "\r\n" + good,
       {2, "到期日", "8-14", "不是有效日期「1140229」"}},
      {"bad control digit",
       good + Patched(SoundRecord(), 57, "00012313456785") + "\r\n" + good,
       {2, "託收人帳號", "57-70", "檢查碼不符「00012313456785」"}},
      {"account beyond 11 digits",
       good + Patched(SoundRecord(), 57, "10012313456784") + "\r\n" + good,
       {2, "託收人帳號", "57-70", "超過 11 位數「10012313456784」"}},
      {"non-blank reserved field",
       good + Patched(SoundRecord(), 80, "X") + "\r\n" + good,
       {2, "保留欄", "78-97", "不是空白「  X                 」"}},
      {"invalid Big5 remark",
       good + Patched(SoundRecord(), 113, "\xA4 ") + "\r\n" + good,
       {2, "備註", "109-128", "不是有效的 Big5 (950) 字碼（第 113 位元組 0xA4）"}},
      {"lone lead byte ending the remark",
       good + Patched(SoundRecord(), 128, "\xA4") + "\r\n" + good,
       {2, "備註", "109-128", "不是有效的 Big5 (950) 字碼（第 128 位元組 0xA4）"}},
      {"zero amount", good + Patched(SoundRecord(), 36, "000000000000") + "\r\n" + good, {2, "金額", "36-47", "為 0"}},
      {"blank note number",
       good + Patched(SoundRecord(), 1, "       ") + "\r\n" + good,
       {2, "票據號碼", "1-7", "空白"}},
      {"missing CR LF at the end", good + good + SoundRecord(), {3, "行尾", "", "缺少 CR LF"}},
      {"LF alone", good + SoundRecord() + "\n" + good, {2, "行尾", "", "只有 LF，缺少 CR"}},
      {"no record at all", "", {0, "檔案", "", "沒有任何一筆記錄"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bc7CheckResult result = CheckBc7(c.file);
    // ASSERT stops the case before the fault is indexed; the message shows the first fault found,
    // if any.
    ASSERT_EQ(result.faults.size(), 1u) << (result.faults.empty() ? "" : Bc7FaultLine(result.faults[0]));
    const Bc7Fault& f = result.faults[0];
    EXPECT_EQ(f.record, c.expected.record);
    EXPECT_EQ(f.field, c.expected.field);
    EXPECT_EQ(f.bytes, c.expected.bytes);
    EXPECT_EQ(f.problem, c.expected.problem);
  }
}

TEST(Bc7CheckTest, FaultLinesAndTotalsReadAsPrinted) {
  // Record 2 has month 13 and amount 2500; record 3 is due 1000503 and has a bad collector
  // account.
  const std::string file = SoundRecord("A000001") + "\r\n" +
                           Patched(Patched(SoundRecord("A000002"), 8, "1001399"), 36, "000000002500") + "\r\n" +
                           Patched(Patched(SoundRecord("A000003"), 8, "1000503"), 57, "00099999999999") + "\r\n";
  // The totals still count the faulty records: the amounts are 1500 + 2500 + 1500 = 5,500 over 3
  // records, and both collector accounts are listed.
  Bc7CheckResult result = CheckBc7(file);
  ASSERT_EQ(result.faults.size(), 2u);
  EXPECT_EQ(Bc7FaultLine(result.faults[0]), "第 2 筆 到期日（第 8-14 位元組）：不是有效日期「1001399」");
  EXPECT_EQ(Bc7FaultLine(result.faults[1]), "第 3 筆 託收人帳號（第 57-70 位元組）：檢查碼不符「00099999999999」");
  // A record 0 fault prints with neither a record number nor a byte range.
  EXPECT_EQ(Bc7FaultLine({0, "檔案", "", "沒有任何一筆記錄"}), "檔案：沒有任何一筆記錄");
  EXPECT_EQ(Bc7TotalsLines(result), (std::vector<std::string>{
                                        "總筆數：3",
                                        "總金額：5,500",
                                        "託收人帳號：00012313456784、00099999999999",
                                        "最早到期日：1000503",
                                        "最晚到期日：1151231",
                                        "檢查結果：發現 2 個錯誤",
                                    }));
  EXPECT_EQ(result.items[1].a1, "A000002");
  // The remark read back is the 20-byte field without its padding blanks.
  EXPECT_EQ(result.items[1].a18, "備註");
}

TEST(Bc7CheckTest, RealRocDates) {
  // Dates are seven characters with the ROC year first (113 + 1911 = 2024). Year 0, six characters
  // or an inner blank all fail.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"1151231", true},  {"1130229", true},  {"0890229", true},  // 2024 and 2000 are leap years
      {"1140229", false}, {"1890229", false},                     // 2025 is not, nor is 2100
      {"1151331", false}, {"1150000", false}, {"1150431", false}, {"0000101", false},
      {"1001399", false}, {"115123", false},  {"115 231", false},
  };
  for (const auto& [date, real] : cases) EXPECT_EQ(IsRealRocDate(date), real) << date;
}

class Bc7CheckOfWrittenDisketteTest : public test::DisketteFixture {};

TEST_F(Bc7CheckOfWrittenDisketteTest, WrittenBc7ChecksCleanWithTheTotalsOfItsDetailList) {
  // 45 fixture rows, varied by a tiny amount, an earlier due date, and a remark that fills all 20
  // bytes.
  auto rows = Rows(45);
  rows[3].a4 = "000000000007";
  rows[7].a2 = "1000503";
  rows[9].a18 = "甲乙丙丁戊己庚辛壬癸";  // 20 bytes
  const DisketteSummary summary = WriteDiskette(Import(rows), medium_);

  const Bc7CheckResult result = CheckBc7File(mediumBc7());
  // Each fault is reported on its own line, so a failure shows every record that was rejected.
  for (const Bc7Fault& f : result.faults) ADD_FAILURE() << Bc7FaultLine(f);
  EXPECT_EQ(result.totals.records, summary.records);
  EXPECT_EQ(result.totals.amountUnits, summary.amountTotal);
  EXPECT_EQ(result.totals.collectorAccounts, std::vector<std::string>{"00012313456784"});
  EXPECT_EQ(result.totals.earliestDue, "1000503");
  EXPECT_EQ(result.totals.latestDue, "1151231");
  // Read back, the records give the very detail list the writer left.
  EXPECT_EQ(DetailListLines(result.items), ReadDetailListFile(paths_.detailList()));
}

}  // namespace
}  // namespace zivozo
