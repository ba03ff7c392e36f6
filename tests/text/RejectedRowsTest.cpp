/*
 * Checks how one collection item is judged and how rejected rows are written out as a CSV file.
 * The first test runs a table of items through both JudgeItem and ClassifyItem, expecting them to
 * agree on the class and expecting the verdict's Reason() to name the field and the rule it broke.
 * The second writes two rejected rows with WriteRejectedRowsCsv and reads the bytes back through
 * the local ReadCsv. It compares every field, then checks the heading word and the note text for
 * text lines against worksheet rows.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "text/RejectedRows.h"
#include "text/TextLine.h"

namespace zivozo {
namespace {

// Fills only the five fields these cases vary; the fifth field is always "00" and the last two
// stay empty, so the remark case below spells out all eight fields.
CollectionItem Item(const char* note, const char* due, const char* payer, const char* amount, const char* bank) {
  return {note, due, payer, amount, "00", bank, "", ""};
}

// Each case pairs an item with the class it must get and the exact reason text; the valid case
// expects an empty reason.
TEST(ItemVerdictTest, EveryRowNotStoredSaysWhichFieldBrokeWhichRule) {
  struct Case {
    CollectionItem item;
    ItemClass kind;
    const char* reason;
  };
  // The cases are judged one by one, so their order does not matter. A control character outranks
  // every other verdict, so the heading with 0x7F is RejectedBytes, not Skipped.
  const std::vector<Case> cases = {
      {Item("0001234", "1151231", "12345678901234", "000000001500", "0040018"), ItemClass::Valid, ""},
      {Item("0001234", "115 231", "12345678901234", "000000001500", "0040018"), ItemClass::RejectedInnerBlank,
       "到期日：含有空白"},
      {Item("0001234", "1151231", "12345678901234", "1 500", "0040018"), ItemClass::RejectedInnerBlank,
       "金額：含有空白"},
      {Item("0001234", "1151231", "", "000000001500", "0040018"), ItemClass::RejectedEmptyField, "付款帳號：空白"},
      {Item("0001234", "1151231", "12345678901234", "000000001500", ""), ItemClass::RejectedEmptyField,
       "付款行代號：空白"},
      {Item("12345", "1151231", "12345678901234", "000000001500", "0040018"), ItemClass::RejectedShortNote,
       "票據號碼：不足 7 位"},
      {Item("", "", "", "", ""), ItemClass::Skipped, "空白列"},
      {Item("票據號碼", "到期日", "付款人帳號", "金額", "付款行代號"), ItemClass::Skipped, "標題列"},
      {Item("合計", "", "", "000000006500", ""), ItemClass::Skipped, "合計列"},
      {Item("0001234", "", "", "000000001500", "0040018"), ItemClass::Skipped, "有 2 個欄位空白"},
      {Item("0001234", "1151231", "12345678901234", "000000000000", "0040018"), ItemClass::Skipped, "金額：不大於 0"},
      {Item("0001234", "1151231", "12345678901234", "abc", "0040018"), ItemClass::Skipped, "金額：不是數字"},
      // A worksheet's amount of 0 or below is not zero-filled: still "not above 0", not "not 12 digits".
      {Item("0001234", "1151231", "12345678901234", "0", "0040018"), ItemClass::Skipped, "金額：不大於 0"},
      {Item("0001234", "1151231", "12345678901234", "-5", "0040018"), ItemClass::Skipped, "金額：不大於 0"},
      {Item("0001234", "1151231", "123456789012345", "000000001500", "0040018"), ItemClass::Skipped,
       "付款帳號：不是 14 位"},
      {Item("00012345", "1151231", "12345678901234", "000000001500", "0040018"), ItemClass::Skipped,
       "票據號碼：不是 7 位"},
      // A control character rejects even a row that would be valid, or a heading.
      {Item("0001234", "1151231", "12345678901234", "000000001500", "004\t018"), ItemClass::RejectedBytes,
       "付款行代號：含有控制字元"},
      {{"0001234", "1151231", "12345678901234", "000000001500", "00", "0040018", "", "第一\r\n第二"},
       ItemClass::RejectedBytes,
       "備註：含有控制字元"},
      {Item("票據號碼\x7F", "到期日", "付款人帳號", "金額", "付款行代號"), ItemClass::RejectedBytes,
       "票據號碼：含有控制字元"},
  };
  for (const Case& c : cases) {
    // The second argument is the same text as the heading case's note, and that case must come out
    // Skipped with reason 標題列.
    const ItemVerdict verdict = JudgeItem(c.item, "票據號碼");
    // The reason is streamed on failure so the broken case can be told apart.
    EXPECT_EQ(verdict.kind, c.kind) << c.reason;
    EXPECT_EQ(verdict.Reason(), c.reason);
    // ClassifyItem must give the same class as the full verdict, so the two cannot drift apart.
    EXPECT_EQ(ClassifyItem(c.item, "票據號碼"), c.kind) << c.reason;
  }
}

// Splits CSV text (without its byte order mark) into records of fields, as a
// spreadsheet reads it: fields in double quotes may hold commas, line ends and
// doubled quotes.
std::vector<std::vector<std::string>> ReadCsv(std::string_view text) {
  // Starts with one record holding one empty field, so every character has a field to go into and
  // empty text gives a single empty record.
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Taken afresh for each character, because either emplace_back below may reallocate and leave
    // an older reference dangling.
    std::string& field = records.back().back();
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote; the extra ++i skips the second one.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        // A lone quote only ends quoting; any characters after it and before the next comma still
        // go into the same field.
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      // No record is opened after a final CR LF, so text ending in a line end gives no trailing
      // empty record.
      if (i + 1 < text.size()) records.emplace_back(1);
    } else {
      field += c;
    }
  }
  return records;
}

// The second remark holds quotes, a comma and CR LF, so it only comes back field for field if the
// writer quotes and doubles correctly.
TEST(RejectedRowsCsvTest, ReadsBackWithEveryTextAsWritten) {
  const std::vector<RejectedRow> rows = {
      {1,
       3,
       "票據號碼",
       "票據號碼：不足 7 位",
       {"AB12", "1151231", "12345678901234", "000000002000", "00", "0040018", "", ""}},
      {2,
       9,
       "付款帳號",
       "付款帳號：空白",
       {"0001235", "1151231", "", "000000001500", "00", "0040018", "", "說 \"急件\", 請\r\n先處理"}},
  };
  test::TempDir dir;
  // Written with the worksheet source, so the first column heads 列號; the text-line source heads it
  // 行號, as checked below.
  WriteRejectedRowsCsv(dir / "錯誤資料.csv", rows, RejectedSource::WorksheetRow);
  const std::string bytes = test::ReadBytes(dir / "錯誤資料.csv");
  ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  // With n the offset of the first LF, bytes.substr(3, n - 2) runs from offset 3 through the LF:
  // the heading line with its CR LF, every heading quoted.
  EXPECT_EQ(bytes.substr(3, bytes.find('\n') - 2),
            "\"列號\",\"票據號碼\",\"欄位\",\"原因\",\"到期日\",\"付款帳號\",\"金額\",\"角分\",\"付款行代號\",\"備註\","
            "\"錯誤序號\"\r\n");
  // Each record holds the source row, the note, the field, the reason, the remaining item fields,
  // and last the row's own number.
  EXPECT_EQ(
      ReadCsv(bytes.substr(3)),
      (std::vector<std::vector<std::string>>{
          {"列號", "票據號碼", "欄位", "原因", "到期日", "付款帳號", "金額", "角分", "付款行代號", "備註", "錯誤序號"},
          {"3", "AB12", "票據號碼", "票據號碼：不足 7 位", "1151231", "12345678901234", "000000002000", "00", "0040018",
           "", "1"},
          {"9", "0001235", "付款帳號", "付款帳號：空白", "1151231", "", "000000001500", "00", "0040018",
           "說 \"急件\", 請\r\n先處理", "2"},
      }));
  // Even with no rows the heading is written; substr(3, 8) skips the mark and takes the first
  // quoted heading: a quote, two three-byte UTF-8 characters and a quote.
  EXPECT_EQ(RejectedRowsCsv({}, RejectedSource::TextLine).substr(3, 8), "\"行號\"");
  // The note joins the counted place and the reason with a full-width space; only the counting
  // word differs by source.
  EXPECT_EQ(RejectedRowNote(rows[1], RejectedSource::TextLine), "第 9 行　付款帳號：空白");
  EXPECT_EQ(RejectedRowNote(rows[1], RejectedSource::WorksheetRow), "第 9 列　付款帳號：空白");
  // A folder that cannot take the file fails with a number and keeps nothing half-written.
  EXPECT_THROW(WriteRejectedRowsCsv(dir / "no-such-folder/x.csv", rows, RejectedSource::TextLine), Failure);
}

}  // namespace
}  // namespace zivozo
