/*
 * Formats rejected rows for display and for a spreadsheet. A note prefixes the reason with the
 * row's number and a unit that depends on the source. The CSV text is a byte order mark, a heading
 * record, then one record per row, every value quoted. The whole text is built in memory and then
 * handed to an atomic write.
 */
#include "text/RejectedRows.h"

#include "common/FileIo.h"

namespace zivozo {
namespace {

const char* SourceUnit(RejectedSource source) { return source == RejectedSource::TextLine ? "行" : "列"; }

void AppendQuoted(std::string& out, std::string_view value) {
  out += '"';
  for (char c : value) {
    // A quote inside a value is doubled, so a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRecord(std::string& out, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    AppendQuoted(out, values[i]);
  }
  // Every record ends in CR LF, the heading and the last record included.
  out += "\r\n";
}

}  // namespace

std::string RejectedRowNote(const RejectedRow& row, RejectedSource source) {
  return "第 " + std::to_string(row.sourceRow) + " " + SourceUnit(source) + "　" + row.reason;
}

std::vector<std::string> RejectedRowNotes(const std::vector<RejectedRow>& rows, RejectedSource source) {
  std::vector<std::string> notes;
  notes.reserve(rows.size());
  for (const RejectedRow& row : rows) notes.push_back(RejectedRowNote(row, source));
  return notes;
}

std::string RejectedRowsCsv(const std::vector<RejectedRow>& rows, RejectedSource source) {
  // The UTF-8 byte order mark comes before the heading.
  std::string out = "\xEF\xBB\xBF";
  // The heading has 11 columns in the order the records below use; the two lists must change
  // together.
  AppendRecord(out, {source == RejectedSource::TextLine ? "行號" : "列號", "票據號碼", "欄位", "原因", "到期日",
                     "付款帳號", "金額", "角分", "付款行代號", "備註", "錯誤序號"});
  for (const RejectedRow& row : rows) {
    const CollectionItem& item = row.item;
    // The collector account a7 is not written; the running number comes last, after the remarks.
    AppendRecord(out, {std::to_string(row.sourceRow), item.a1, row.field, row.reason, item.a2, item.a3, item.a4,
                       item.a5, item.a6, item.a18, std::to_string(row.number)});
  }
  return out;
}

void WriteRejectedRowsCsv(const std::filesystem::path& path, const std::vector<RejectedRow>& rows,
                          RejectedSource source) {
  WriteFileAtomically(path, RejectedRowsCsv(rows, source));
}

}  // namespace zivozo
