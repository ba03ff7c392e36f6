#include "excel/CompoundFile.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "common/Failure.h"
#include "excel/Workbook.h"
#include "excel/WorkbookLimits.h"
#include "excel/ZipPackage.h"

namespace zivozo {
namespace {

constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kEntryBytes = 128;
// Streams in the root storage: a workbook has a handful; a directory that
// claims more is crafted, and walking it would only cost time.
constexpr std::size_t kMaxRootStreams = 65536;

using le::U16;
using le::U32;

char16_t FoldCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool SameName(const std::u16string& a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char y) {
           return FoldCase(x) == FoldCase(static_cast<char16_t>(static_cast<unsigned char>(y)));
         });
}

}  // namespace

bool CompoundFile::HasSignature(std::string_view bytes) { return bytes.starts_with(std::string_view(kSignature, 8)); }

void CompoundFile::Damaged(const std::string& detail) const { ThrowUnreadable(fileName_, detail); }

void CompoundFile::ReadAt(std::uint64_t offset, char* out, std::size_t count) const {
  if (offset > fileSize_ || count > fileSize_ - offset) Damaged("檔案不完整");
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offset));
  in_.read(out, static_cast<std::streamsize>(count));
  if (!in_ || static_cast<std::size_t>(in_.gcount()) != count) Damaged("無法讀取檔案內容");
}

std::uint64_t CompoundFile::SectorOffset(std::uint32_t sector) const {
  return (static_cast<std::uint64_t>(sector) + 1) << sectorShift_;
}

// Follows a chain through `table` from `start`: `maxLength` sectors at most
// (the chain may end earlier), each one checked to lie inside the table and,
// for chains of the allocation table, inside the file; a sector met twice is a
// loop.
std::vector<std::uint32_t> CompoundFile::Chain(const std::vector<std::uint32_t>& table, std::uint32_t start,
                                               std::uint64_t maxLength, const char* what) const {
  std::vector<std::uint32_t> chain;
  std::vector<bool> seen(table.size());
  bool inFile = &table == &fat_;
  for (std::uint32_t s = start; s != kEndOfChain && chain.size() < maxLength; s = table[s]) {
    if (s > kMaxRegularSector || s >= table.size() || (inFile && SectorOffset(s) >= fileSize_))
      Damaged(std::string(what) + "的磁區編號超出檔案範圍");
    if (seen[s]) Damaged(std::string(what) + "的磁區鏈結成環");
    seen[s] = true;
    chain.push_back(s);
  }
  return chain;
}

// The 32-bit entries of the table held in those sectors, in order.
std::vector<std::uint32_t> CompoundFile::ReadTable(const std::vector<std::uint32_t>& sectors) const {
  std::size_t perSector = (std::size_t{1} << sectorShift_) / 4;
  std::vector<std::uint32_t> table(sectors.size() * perSector);
  std::string buffer(std::size_t{1} << sectorShift_, '\0');
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    ReadAt(SectorOffset(sectors[i]), buffer.data(), buffer.size());
    for (std::size_t j = 0; j < perSector; ++j) table[i * perSector + j] = U32(buffer.data() + 4 * j);
  }
  return table;
}

CompoundFile::CompoundFile(const std::filesystem::path& path, std::string fileName)
    : fileName_(std::move(fileName)), in_(path, std::ios::binary) {
  if (!in_) throw Failure(fail::PathFileAccess, "無法開啟檔案「" + fileName_ + "」");
  std::error_code ec;
  fileSize_ = std::filesystem::file_size(path, ec);
  if (ec) throw Failure(fail::PathFileAccess, "無法讀取檔案「" + fileName_ + "」的大小");
  if (fileSize_ > workbook_limits::kMaxFileBytes)
    ThrowTooLarge(fileName_, "檔案大於 " + std::to_string(workbook_limits::kMaxFileBytes >> 20) + " MiB");
  if (fileSize_ < 512) Damaged("檔案太短");
  char header[512];
  ReadAt(0, header, sizeof header);
  if (!HasSignature(std::string_view(header, 8))) Damaged("不是複合文件");
  sectorShift_ = U16(header + 30);
  miniShift_ = U16(header + 32);
  if (U16(header + 28) != 0xFFFE || (sectorShift_ != 9 && sectorShift_ != 12) || miniShift_ != 6)
    Damaged("複合文件的檔頭無效");
  const std::uint64_t sectorBytes = std::uint64_t{1} << sectorShift_;
  const std::uint64_t fileSectors = (fileSize_ + sectorBytes - 1) / sectorBytes;
  const std::size_t perSector = sectorBytes / 4;
  miniCutoff_ = U32(header + 56);

  // The sectors of the allocation table: 109 in the header, the rest in the
  // chain of extension sectors. Only as many as can describe the file's own
  // sectors are read; entries beyond those could only point outside the file.
  std::uint64_t fatSectors =
      std::min<std::uint64_t>(U32(header + 44), (fileSectors * 4 + sectorBytes - 1) / sectorBytes);
  std::vector<std::uint32_t> fatSectorList;
  for (int i = 0; i < 109 && fatSectorList.size() < fatSectors; ++i) fatSectorList.push_back(U32(header + 76 + 4 * i));
  std::uint32_t difat = U32(header + 68);
  std::vector<bool> seenDifat;
  std::string buffer(sectorBytes, '\0');
  while (fatSectorList.size() < fatSectors) {
    if (difat > kMaxRegularSector || SectorOffset(difat) >= fileSize_) Damaged("配置表延伸區的磁區編號超出檔案範圍");
    if (seenDifat.empty()) seenDifat.resize(fileSectors);
    if (seenDifat[difat]) Damaged("配置表延伸區的磁區鏈結成環");
    seenDifat[difat] = true;
    ReadAt(SectorOffset(difat), buffer.data(), buffer.size());
    for (std::size_t j = 0; j + 1 < perSector && fatSectorList.size() < fatSectors; ++j)
      fatSectorList.push_back(U32(buffer.data() + 4 * j));
    difat = U32(buffer.data() + 4 * (perSector - 1));
  }
  for (std::uint32_t s : fatSectorList) {
    if (s > kMaxRegularSector || SectorOffset(s) >= fileSize_) Damaged("配置表的磁區編號超出檔案範圍");
  }
  fat_ = ReadTable(fatSectorList);

  // The directory: its chain is kept, its entries read when they are needed.
  std::vector<std::uint32_t> directory = Chain(fat_, U32(header + 48), fileSectors, "目錄");
  if (directory.empty()) Damaged("缺少目錄");
  std::size_t entryCount = directory.size() * (sectorBytes / kEntryBytes);
  auto readEntry = [&](std::size_t index) {
    char raw[kEntryBytes];
    std::uint64_t position = index * kEntryBytes;
    ReadAt(SectorOffset(directory[position >> sectorShift_]) + (position & (sectorBytes - 1)), raw, kEntryBytes);
    Entry e;
    std::size_t nameBytes = std::min<std::size_t>(U16(raw + 64), 64);
    for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
      char16_t c = static_cast<char16_t>(U16(raw + i));
      if (c == 0) break;
      e.name += c;
    }
    e.type = static_cast<std::uint8_t>(raw[66]);
    e.left = U32(raw + 68);
    e.right = U32(raw + 72);
    e.child = U32(raw + 76);
    e.start = U32(raw + 116);
    // Version 3 files keep only the low 32 bits of the size; the high ones may hold anything.
    e.size = sectorShift_ == 9 ? U32(raw + 120) : U32(raw + 120) | (std::uint64_t{U32(raw + 124)} << 32);
    return e;
  };
  Entry root = readEntry(0);
  if (root.type != 5) Damaged("缺少根目錄");
  miniStreamSize_ = root.size;
  if (miniStreamSize_ > fileSize_) Damaged("迷你資料流的大小超過檔案大小");
  miniStreamStart_ = root.start;
  miniFatStart_ = U32(header + 60);
  miniFatSectors_ = U32(header + 64);

  // The streams of the root storage: the tree of siblings below the root's
  // child, walked with every entry visited once at most.
  std::vector<bool> seen(entryCount);
  std::vector<std::uint32_t> pending;
  if (root.child != kNoStream) pending.push_back(root.child);
  while (!pending.empty()) {
    std::uint32_t index = pending.back();
    pending.pop_back();
    if (index >= entryCount) Damaged("目錄項目編號超出範圍");
    if (seen[index]) Damaged("目錄結構成環");
    seen[index] = true;
    Entry e = readEntry(index);
    if (e.left != kNoStream) pending.push_back(e.left);
    if (e.right != kNoStream) pending.push_back(e.right);
    if (e.type == 2) {
      if (entries_.size() >= kMaxRootStreams) Damaged("目錄項目過多");
      entries_.push_back(std::move(e));
    }
  }
}

CompoundFile::~CompoundFile() = default;

bool CompoundFile::HasStream(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return SameName(e.name, name); });
}

std::optional<CompoundStream> CompoundFile::OpenStream(std::string_view name) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return SameName(e.name, name); });
  if (it == entries_.end()) return std::nullopt;
  const std::string streamName(name);
  if (it->size > fileSize_) Damaged("資料流 " + streamName + " 的大小超過檔案大小");
  CompoundStream stream;
  stream.file_ = this;
  stream.size_ = it->size;
  const std::uint64_t sectorBytes = std::uint64_t{1} << sectorShift_;
  if (it->size >= miniCutoff_) {
    stream.unitShift_ = sectorShift_;
    std::uint64_t needed = (it->size + sectorBytes - 1) / sectorBytes;
    auto chain = Chain(fat_, it->start, needed, ("資料流 " + streamName).c_str());
    if (chain.size() < needed) Damaged("資料流 " + streamName + " 不完整");
    stream.unitAt_.reserve(chain.size());
    for (std::uint32_t s : chain) stream.unitAt_.push_back(SectorOffset(s));
    return stream;
  }
  // A small stream lives in the mini stream, in units of 64 bytes listed by
  // the mini allocation table.
  stream.unitShift_ = miniShift_;
  const std::uint64_t miniBytes = std::uint64_t{1} << miniShift_;
  auto miniStream = Chain(fat_, miniStreamStart_, (miniStreamSize_ + sectorBytes - 1) / sectorBytes, "迷你資料流");
  std::uint64_t miniFatNeeded = ((miniStreamSize_ / miniBytes) * 4 + sectorBytes - 1) / sectorBytes;
  auto miniFat =
      ReadTable(Chain(fat_, miniFatStart_, std::min<std::uint64_t>(miniFatSectors_, miniFatNeeded), "迷你配置表"));
  std::uint64_t needed = (it->size + miniBytes - 1) / miniBytes;
  auto chain = Chain(miniFat, it->start, needed, ("資料流 " + streamName).c_str());
  if (chain.size() < needed) Damaged("資料流 " + streamName + " 不完整");
  for (std::uint32_t m : chain) {
    std::uint64_t position = std::uint64_t{m} << miniShift_;
    if (position + miniBytes > miniStreamSize_ || (position >> sectorShift_) >= miniStream.size())
      Damaged("資料流 " + streamName + " 超出迷你資料流");
    stream.unitAt_.push_back(SectorOffset(miniStream[position >> sectorShift_]) + (position & (sectorBytes - 1)));
  }
  return stream;
}

void CompoundStream::Read(std::uint64_t offset, char* out, std::size_t count) const {
  if (offset > size_ || count > size_ - offset) file_->Damaged("資料流中的紀錄超出資料流的結尾");
  const std::uint64_t unitBytes = std::uint64_t{1} << unitShift_;
  while (count > 0) {
    std::size_t unit = static_cast<std::size_t>(offset >> unitShift_);
    std::uint64_t within = offset & (unitBytes - 1);
    std::uint64_t start = unitAt_[unit] + within;
    std::uint64_t length = std::min<std::uint64_t>(count, unitBytes - within);
    // Units that follow each other in the file are read in one go.
    while (length < count && unit + 1 < unitAt_.size() && unitAt_[unit + 1] == unitAt_[unit] + unitBytes) {
      ++unit;
      length = std::min<std::uint64_t>(count, length + unitBytes);
    }
    file_->ReadAt(start, out, static_cast<std::size_t>(length));
    out += length;
    offset += length;
    count -= static_cast<std::size_t>(length);
  }
}

}  // namespace zivozo
