#pragma once
// A bounded reader of the compound-file container (the file system inside
// .xls workbooks and encrypted Office packages): the header, the sector
// allocation table and its extension, the directory, the mini stream, and the
// streams of the root storage. The file is read with seeks, never whole; every
// sector chain is checked for loops and for sectors outside the file, and
// every size against the file's size, so a damaged or crafted file ends in a
// Failure, never in a hang or a huge allocation.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zivozo {

// Little-endian integers, as compound files and the records inside them hold them.
namespace le {
inline std::uint16_t U16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}
inline std::uint32_t U32(const char* p) { return U16(p) | (static_cast<std::uint32_t>(U16(p + 2)) << 16); }
}  // namespace le

class CompoundFile;

// One stream of a compound file, read piece by piece at any offset.
class CompoundStream {
 public:
  std::uint64_t size() const { return size_; }
  // Reads `count` bytes at `offset` into `out`. Throws
  // Failure(fail::WorkbookUnreadable) when they lie beyond the stream or
  // beyond the file.
  void Read(std::uint64_t offset, char* out, std::size_t count) const;

 private:
  friend class CompoundFile;
  const CompoundFile* file_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint32_t unitShift_ = 0;        // log2 of the bytes of one unit: a sector, or a mini sector
  std::vector<std::uint64_t> unitAt_;  // the file offset of each unit of the stream, in order
};

class CompoundFile {
 public:
  // Opens the file and reads its header, allocation tables and directory.
  // `fileName` names the file in failure descriptions. Throws
  // Failure(fail::WorkbookUnreadable) when it is no compound file or a damaged
  // one, Failure(fail::WorkbookTooLarge) when the file is larger than the
  // bound on container files.
  CompoundFile(const std::filesystem::path& path, std::string fileName);
  ~CompoundFile();
  CompoundFile(const CompoundFile&) = delete;
  CompoundFile& operator=(const CompoundFile&) = delete;

  // True when the first bytes of `bytes` are the compound-file signature.
  static bool HasSignature(std::string_view bytes);

  // True when the root storage holds a stream of that name (letter case aside).
  bool HasStream(std::string_view name) const;
  // The stream of that name (letter case aside) in the root storage, or nothing.
  std::optional<CompoundStream> OpenStream(std::string_view name) const;

  const std::string& fileName() const { return fileName_; }
  // Reads `count` bytes at file offset `offset`; throws when the file is shorter.
  void ReadAt(std::uint64_t offset, char* out, std::size_t count) const;
  [[noreturn]] void Damaged(const std::string& detail) const;

 private:
  struct Entry {
    std::u16string name;
    std::uint8_t type = 0;  // 1 storage, 2 stream, 5 root
    std::uint32_t left = 0, right = 0, child = 0, start = 0;
    std::uint64_t size = 0;
  };

  std::vector<std::uint32_t> Chain(const std::vector<std::uint32_t>& table, std::uint32_t start,
                                   std::uint64_t maxLength, const char* what) const;
  std::uint64_t SectorOffset(std::uint32_t sector) const;
  std::vector<std::uint32_t> ReadTable(const std::vector<std::uint32_t>& sectors) const;

  std::string fileName_;
  mutable std::ifstream in_;
  std::uint64_t fileSize_ = 0;
  std::uint32_t sectorShift_ = 9;
  std::uint32_t miniShift_ = 6;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_;
  std::uint32_t miniStreamStart_ = 0;  // the mini stream is held in the root entry
  std::uint64_t miniStreamSize_ = 0;
  std::uint32_t miniFatStart_ = 0;
  std::uint32_t miniFatSectors_ = 0;
  std::vector<Entry> entries_;  // the streams of the root storage
};

}  // namespace zivozo
