#pragma once
// Bounds on the work a workbook file may cause. Every reader checks them while
// it streams, so a crafted or damaged file is refused before it costs memory or
// time, and the refusal names the workbook and the bound it broke. Together
// they keep the memory a refused file can take under 200 MB.
#include <cstddef>
#include <cstdint>

namespace zivozo::workbook_limits {

// Excel's own sheet size.
constexpr std::int64_t kMaxRow = 1048576;
constexpr std::int64_t kMaxColumn = 16384;

// Characters in one cell's text (Excel's own limit), checked while the text
// is being gathered, never after.
constexpr std::size_t kMaxCellTextChars = 32767;

// Depth of nested XML elements in any part of a package.
constexpr int kMaxXmlDepth = 256;

// Bytes of one XML token (a tag with its attributes, a comment) that the XML
// parser must hold whole.
constexpr std::uint64_t kMaxXmlTokenBytes = std::uint64_t{8} << 20;  // 8 MiB

// Uncompressed bytes of one part of a package, and of all parts read together.
constexpr std::uint64_t kMaxPartBytes = std::uint64_t{1} << 30;   // 1 GiB
constexpr std::uint64_t kMaxTotalBytes = std::uint64_t{2} << 30;  // 2 GiB

// Cells that hold a value in one sheet: a sheet of the 32,767 rows an import
// reads, filled to column DX, while a refused sheet stays within 100 MB.
constexpr std::uint64_t kMaxCellsPerSheet = 4'000'000;

// Bytes of the texts kept for one sheet's cells, and of a workbook's shared
// strings: each text counts its bytes and 8 more for its place.
constexpr std::uint64_t kMaxTextBytes = std::uint64_t{32} << 20;  // 32 MiB

// Bytes of the container file itself (.xls compound file or zip package).
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;  // 1 GiB

}  // namespace zivozo::workbook_limits
