#pragma once
// Checks shared by the tests of the workbook readers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Failure.h"
#include "excel/Workbook.h"

namespace zivozo::test {

struct ExpectedCell {
  std::int64_t row, column;
  CellValue::Kind kind;
  const char* text;  // CellText of the cell
};

inline void ExpectCells(const Worksheet& sheet, const std::vector<ExpectedCell>& cells) {
  for (const auto& e : cells) {
    SCOPED_TRACE(testing::Message() << "row " << e.row << " column " << e.column);
    CellValue value = sheet.Cell(e.row, e.column);
    EXPECT_EQ(value.kind, e.kind);
    if (value.kind == CellValue::Kind::Error) {
      EXPECT_EQ(value.text, e.text);
    } else {
      EXPECT_EQ(CellText(value, e.row, e.column), e.text);
    }
  }
}

// Expects `action` to throw a Failure of that number whose description holds `words`.
inline void ExpectFailureNaming(const std::function<void()>& action, int number, const std::string& words) {
  try {
    action();
    ADD_FAILURE() << "expected Failure " << number;
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), number) << f.description();
    EXPECT_NE(f.description().find(words), std::string::npos) << f.description();
  }
}

// Runs `read`, which opens a workbook and checks what it reads. With
// `failure` 0 it must not fail; otherwise it must fail with that number and a
// description that holds `words`.
inline void ExpectReadOrFailure(const std::function<void()>& read, int failure, const std::string& words) {
  try {
    read();
    EXPECT_EQ(failure, 0) << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), failure) << f.description();
    EXPECT_NE(f.description().find(words), std::string::npos) << f.description();
  }
}

}  // namespace zivozo::test
