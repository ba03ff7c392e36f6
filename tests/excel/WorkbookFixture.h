#pragma once
// The workbook the reader's tests open, written with libxlsxwriter as a
// spreadsheet program would write it.
#include <xlsxwriter.h>

#include <filesystem>
#include <stdexcept>

namespace zivozo::test {

// Three sheets, in the order 乙表, 甲表, Sheet2 (neither sorted nor reverse sorted):
// 乙表: a heading row, notes in rows 2, 5, 6 and 7 with empty rows 3 and 4
//       between them; numbers, texts, dates, booleans and formula results.
// 甲表: empty rows 1 to 3, values in rows 4 and 6, a formatted empty row 10
//       and a formatted blank cell in row 12.
// Sheet2: no cells.
// With `constantMemory` the texts are written as inline strings instead of
// shared strings.
inline void WriteFixtureWorkbook(const std::filesystem::path& path, bool constantMemory = false) {
  lxw_workbook_options options = {};
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(path.string().c_str(), &options);
  if (book == nullptr) throw std::runtime_error("cannot create " + path.string());
  lxw_format* builtInDate = workbook_add_format(book);
  format_set_num_format_index(builtInDate, 14);
  lxw_format* chineseDate = workbook_add_format(book);
  format_set_num_format(chineseDate, "yyyy\"年\"m\"月\"d\"日\"");
  lxw_format* dateTime = workbook_add_format(book);
  format_set_num_format(dateTime, "yyyy/m/d h:mm");
  lxw_format* time = workbook_add_format(book);
  format_set_num_format_index(time, 20);
  lxw_format* money = workbook_add_format(book);
  format_set_num_format(money, "#,##0.00");
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);

  lxw_worksheet* notes = workbook_add_worksheet(book, "乙表");
  const char* headings[] = {"票據號碼", "到期日", "付款人帳號", "金額", "備註"};
  for (int c = 0; c < 5; ++c) worksheet_write_string(notes, 0, static_cast<lxw_col_t>(c), headings[c], nullptr);
  lxw_datetime may3 = {2011, 5, 3, 0, 0, 0};
  lxw_datetime may3Afternoon = {2011, 5, 3, 15, 30, 0};
  worksheet_write_string(notes, 1, 0, "12-34567", nullptr);
  worksheet_write_datetime(notes, 1, 1, &may3, builtInDate);
  worksheet_write_number(notes, 1, 2, 12345678901234.0, nullptr);
  worksheet_write_number(notes, 1, 3, 1500.75, money);
  worksheet_write_string(notes, 1, 4, "台北市　分行", nullptr);
  worksheet_write_number(notes, 4, 0, 1234567, nullptr);
  worksheet_write_datetime(notes, 4, 1, &may3, chineseDate);
  worksheet_write_string(notes, 4, 2, "00012345678901", nullptr);
  worksheet_write_number(notes, 4, 3, 1500, money);
  worksheet_write_boolean(notes, 4, 4, 1, nullptr);
  worksheet_write_number(notes, 5, 0, 0.1, nullptr);
  worksheet_write_boolean(notes, 5, 1, 0, nullptr);
  worksheet_write_formula_num(notes, 5, 2, "=1+2", nullptr, 3);
  worksheet_write_formula_str(notes, 5, 3, "=\"a\"&\"b\"", nullptr, "ab");
  worksheet_write_datetime(notes, 5, 4, &may3Afternoon, dateTime);
  worksheet_write_number(notes, 6, 0, 0.75, time);
  worksheet_write_number(notes, 6, 1, -1500.5, nullptr);

  lxw_worksheet* lower = workbook_add_worksheet(book, "甲表");
  worksheet_write_string(lower, 3, 0, "第四列", nullptr);
  worksheet_write_number(lower, 5, 1, 42, nullptr);
  worksheet_set_row(lower, 9, 30, bold);
  worksheet_write_blank(lower, 11, 2, bold);

  workbook_add_worksheet(book, "Sheet2");
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace zivozo::test
