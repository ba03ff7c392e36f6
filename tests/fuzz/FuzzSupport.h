#pragma once
// What the workbook fuzz targets share: the input cut into parts, a scratch
// file, and what is done with a workbook that opened.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Failure.h"
#include "excel/Workbook.h"

namespace zivozo::fuzz {

// Loads each sheet and turns its first cells into text, as the import does.
inline void ReadEveryCell(const Workbook& book, std::int64_t rows = 200, std::int64_t columns = 10) {
  for (const std::string& name : book.SheetNames()) {
    auto sheet = book.LoadSheet(name);
    const std::int64_t last = std::min<std::int64_t>(sheet->LastRow(), rows);
    for (std::int64_t row = 1; row <= last; ++row) {
      for (std::int64_t column = 1; column <= columns; ++column) {
        try {
          CellText(sheet->Cell(row, column), row, column);
        } catch (const Failure&) {
        }
      }
    }
  }
}

// A file of its own for each fuzzing process, in memory where the system has it.
inline std::filesystem::path ScratchFile(const std::string& name, long process) {
  std::filesystem::path folder =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  return folder / ("zivozo-fuzz-" + std::to_string(process) + "-" + name);
}

// The input cut at each byte 1 into `count` parts at most (the last part
// keeps any further byte 1).
inline std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 1 && parts.size() < count) {
      parts.emplace_back();
    } else {
      parts.back().push_back(static_cast<char>(data[i]));
    }
  }
  parts.resize(count);
  return parts;
}

}  // namespace zivozo::fuzz
