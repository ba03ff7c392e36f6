#pragma once
// Hand-made .xls files: BIFF8 or BIFF5 records put together one by one and
// packed into a compound file, so each case holds exactly the records it
// needs (shared strings cut over CONTINUE records, formula results, chart
// sheets, damaged chains...). Free of the test framework, so the benchmark
// and the fuzz target can use it too.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zivozo::test::xls {

// ---- bytes --------------------------------------------------------------------

inline std::string U8(unsigned v) { return std::string(1, static_cast<char>(v & 0xFF)); }
inline std::string U16(unsigned v) { return U8(v) + U8(v >> 8); }
inline std::string U32(std::uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
inline std::string F64(double v) {
  auto bits = std::bit_cast<std::uint64_t>(v);
  return U32(static_cast<std::uint32_t>(bits)) + U32(static_cast<std::uint32_t>(bits >> 32));
}

inline std::string Record(unsigned type, const std::string& data) {
  return U16(type) + U16(static_cast<unsigned>(data.size())) + data;
}

// UTF-8 to UTF-16 (enough for the tests' texts).
inline std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += 1 + extra;
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

inline bool Compressible(const std::u16string& text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

inline std::string Chars(const std::u16string& text, bool twoBytes) {
  std::string out;
  for (char16_t c : text) out += twoBytes ? U16(c) : U8(c);
  return out;
}

// A BIFF8 string with a 16-bit count (8-bit with `shortCount`), an option byte
// and the characters, one byte each where they all allow it.
inline std::string String8(const std::string& utf8, bool shortCount = false) {
  auto text = Utf16(utf8);
  bool twoBytes = !Compressible(text);
  return (shortCount ? U8(static_cast<unsigned>(text.size())) : U16(static_cast<unsigned>(text.size()))) +
         U8(twoBytes ? 1 : 0) + Chars(text, twoBytes);
}

// ---- cell records (the same in BIFF5 and BIFF8) ---------------------------------

inline std::string Cell(unsigned row, unsigned column, unsigned xf) { return U16(row) + U16(column) + U16(xf); }
inline std::string Number(unsigned row, unsigned column, double v, unsigned xf = 0) {
  return Record(0x0203, Cell(row, column, xf) + F64(v));
}
inline std::string Rk(unsigned row, unsigned column, std::uint32_t rk, unsigned xf = 0) {
  return Record(0x027E, Cell(row, column, xf) + U32(rk));
}
// An RK value holding a 30-bit integer, optionally to be divided by 100.
inline std::uint32_t RkInt(std::int32_t v, bool hundredths = false) {
  return (static_cast<std::uint32_t>(v) << 2) | 0x02 | (hundredths ? 0x01 : 0);
}
// An RK value holding the high 30 bits of a double.
inline std::uint32_t RkDouble(double v, bool hundredths = false) {
  return (static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(v) >> 32) & 0xFFFFFFFCu) | (hundredths ? 0x01 : 0);
}
inline std::string MulRk(unsigned row, unsigned firstColumn,
                         const std::vector<std::pair<unsigned, std::uint32_t>>& cells) {
  std::string data = U16(row) + U16(firstColumn);
  for (auto [xf, rk] : cells) data += U16(xf) + U32(rk);
  return Record(0x00BD, data + U16(firstColumn + static_cast<unsigned>(cells.size()) - 1));
}
inline std::string LabelSst(unsigned row, unsigned column, std::uint32_t index, unsigned xf = 0) {
  return Record(0x00FD, Cell(row, column, xf) + U32(index));
}
// LABEL: `text` is UTF-8 (BIFF8) or the code-page bytes (BIFF5).
inline std::string Label8(unsigned row, unsigned column, const std::string& text) {
  return Record(0x0204, Cell(row, column, 0) + String8(text));
}
inline std::string Label5(unsigned row, unsigned column, const std::string& bytes) {
  return Record(0x0204, Cell(row, column, 0) + U16(static_cast<unsigned>(bytes.size())) + bytes);
}
inline std::string BoolErr(unsigned row, unsigned column, unsigned value, bool error) {
  return Record(0x0205, Cell(row, column, 0) + U8(value) + U8(error ? 1 : 0));
}
inline std::string Blank(unsigned row, unsigned column) { return Record(0x0201, Cell(row, column, 0)); }
// FORMULA with its cached result (8 bytes), flags, and a formula of one token.
inline std::string FormulaWith(unsigned row, unsigned column, const std::string& result, unsigned xf = 0) {
  return Record(0x0006, Cell(row, column, xf) + result + U16(0) + U32(0) + U16(1) + U8(0x1D) /* TRUE */);
}
inline std::string FormulaNumber(unsigned row, unsigned column, double v, unsigned xf = 0) {
  return FormulaWith(row, column, F64(v), xf);
}
// A result that is no number: 0 a string (in the STRING record after it), 1 a
// boolean, 2 an error, 3 the empty string.
inline std::string FormulaSpecial(unsigned row, unsigned column, unsigned kind, unsigned value = 0) {
  return FormulaWith(row, column, U8(kind) + U8(0) + U8(value) + U8(0) + U16(0) + U16(0xFFFF));
}
inline std::string StringRecord8(const std::string& utf8) { return Record(0x0207, String8(utf8)); }
inline std::string StringRecord5(const std::string& bytes) {
  return Record(0x0207, U16(static_cast<unsigned>(bytes.size())) + bytes);
}

// ---- workbook globals -----------------------------------------------------------

inline std::string Format8(unsigned id, const std::string& code) { return Record(0x041E, U16(id) + String8(code)); }
inline std::string Format5(unsigned id, const std::string& bytes) {
  return Record(0x041E, U16(id) + U8(static_cast<unsigned>(bytes.size())) + bytes);
}
inline std::string Xf(unsigned formatId) { return Record(0x00E0, U16(0) + U16(formatId) + std::string(16, '\0')); }
inline std::string DateMode1904() { return Record(0x0022, U16(1)); }
inline std::string CodePage(unsigned cp) { return Record(0x0042, U16(cp)); }
inline std::string FilePass() { return Record(0x002F, U16(0) + U16(0x1234) + U16(0x5678)); }

// One string of the shared-string table: rich-text runs and a phonetic part may
// follow its characters.
struct SstString {
  SstString(std::string text, unsigned runs = 0, std::string phonetic = {})
      : text(std::move(text)), runs(runs), phonetic(std::move(phonetic)) {}
  std::string text;  // UTF-8
  unsigned runs;
  std::string phonetic;
};

// The SST record and its CONTINUE records, each record's data at most
// `maxRecord` bytes: a string cut inside its characters carries on after an
// option byte, in one byte a character where that part allows it, else two.
inline std::string Sst(const std::vector<SstString>& strings, std::size_t maxRecord = 8224) {
  std::vector<std::string> records(
      1, U32(static_cast<std::uint32_t>(strings.size())) + U32(static_cast<std::uint32_t>(strings.size())));
  auto room = [&] { return maxRecord - records.back().size(); };
  auto raw = [&](std::string bytes) {  // bytes that may be cut anywhere
    while (!bytes.empty()) {
      if (room() == 0) records.emplace_back();
      std::size_t n = std::min(room(), bytes.size());
      records.back() += bytes.substr(0, n);
      bytes.erase(0, n);
    }
  };
  auto widthFor = [](const std::u16string& rest, std::size_t space) {
    return Compressible(rest.substr(0, space)) ? 1u : 2u;
  };
  for (const auto& s : strings) {
    auto text = Utf16(s.text);
    unsigned flags = (s.runs > 0 ? 0x08 : 0) | (!s.phonetic.empty() ? 0x04 : 0);
    std::string header = U16(static_cast<unsigned>(text.size()));
    std::string extra = (s.runs > 0 ? U16(s.runs) : "") + (!s.phonetic.empty() ? U32(s.phonetic.size()) : "");
    if (room() < 3 + extra.size() + 2) records.emplace_back();  // the header is never cut
    unsigned width = widthFor(text, room() - 3 - extra.size());
    records.back() += header + U8(flags | (width == 2 ? 1 : 0)) + extra;
    std::size_t done = 0;
    while (done < text.size()) {
      if (room() < width) {  // the record is full: the characters go on after an option byte
        records.emplace_back();
        width = widthFor(text.substr(done), maxRecord - 1);
        records.back() += U8(width == 2 ? 1 : 0);
      }
      std::size_t n = std::min(room() / width, text.size() - done);
      records.back() += Chars(text.substr(done, n), width == 2);
      done += n;
    }
    raw(std::string(s.runs * 4, '\x01') + s.phonetic);
  }
  std::string out = Record(0x00FC, records[0]);
  for (std::size_t i = 1; i < records.size(); ++i) out += Record(0x003C, records[i]);
  return out;
}

// ---- the workbook stream ----------------------------------------------------------

struct Sheet {
  std::string name;            // UTF-8 (BIFF8) or code-page bytes (BIFF5)
  std::string records;         // the sheet's records between its BOF and EOF
  unsigned kind = 0;           // in BOUNDSHEET: 0 worksheet or dialog, 1 macro sheet, 2 chart, 6 module
  unsigned streamType = 0x10;  // in the sheet's BOF: 0x10 worksheet, 0x20 chart, 0x40 macro sheet
  bool dialog = false;         // marked as a dialog sheet in its WSBOOL
  unsigned visibility = 0;     // 0 visible, 1 hidden, 2 very hidden
};

inline std::string Bof(bool biff8, unsigned type) {
  return Record(0x0809, U16(biff8 ? 0x0600 : 0x0500) + U16(type) + U16(0x0DBB) + U16(0x07CC) +
                            (biff8 ? U32(0) + U32(0x06) : std::string()));
}
inline std::string Eof() { return Record(0x000A, ""); }

// The workbook stream: globals (BOF, `globals`, the sheets' BOUNDSHEET records,
// EOF) followed by each sheet's BOF, records and EOF.
inline std::string WorkbookStream(const std::vector<Sheet>& sheets, const std::string& globals = {},
                                  bool biff8 = true) {
  auto boundSheet = [&](const Sheet& s, std::uint32_t position) {
    std::string name = biff8 ? String8(s.name, true) : U8(static_cast<unsigned>(s.name.size())) + s.name;
    return Record(0x0085, U32(position) + U8(s.visibility) + U8(s.kind) + name);
  };
  std::string head = Bof(biff8, 0x0005) + globals;
  std::size_t globalsSize = head.size() + Eof().size();
  for (const auto& s : sheets) globalsSize += boundSheet(s, 0).size();
  std::string body;
  std::string list;
  for (const auto& s : sheets) {
    list += boundSheet(s, static_cast<std::uint32_t>(globalsSize + body.size()));
    std::string options = s.dialog ? Record(0x0081, U16(0x0411)) : Record(0x0081, U16(0x0401));
    body += Bof(biff8, s.streamType) + (s.streamType == 0x10 ? options : "") + s.records + Eof();
  }
  return head + list + Eof() + body;
}

// ---- the compound file --------------------------------------------------------------

constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;

// A compound file (version 3, 512-byte sectors) holding these streams in its
// root storage. Streams under 4096 bytes go into the mini stream, as the format
// asks. The first stream of 4096 bytes or more starts at sector 0.
inline std::string CompoundFile(const std::vector<std::pair<std::string, std::string>>& streams) {
  // Appends a chain of `unit`-byte units holding `bytes` to `data`, linked in `table`.
  auto chain = [](std::vector<std::uint32_t>& table, std::string& data, const std::string& bytes,
                  std::size_t unit) -> std::uint32_t {
    if (bytes.empty()) return kEnd;
    std::uint32_t first = static_cast<std::uint32_t>(table.size());
    std::size_t count = (bytes.size() + unit - 1) / unit;
    for (std::size_t i = 0; i < count; ++i)
      table.push_back(i + 1 < count ? first + static_cast<std::uint32_t>(i) + 1 : kEnd);
    data += bytes + std::string(count * unit - bytes.size(), '\0');
    return first;
  };
  std::vector<std::uint32_t> fat, miniFat;
  std::string sectors, mini;  // the data of the sectors and of the mini stream, in order
  auto addChain = [&](const std::string& bytes) { return chain(fat, sectors, bytes, 512); };
  std::vector<std::pair<std::uint32_t, std::uint64_t>> starts;  // start and size of each stream
  for (const auto& [name, bytes] : streams) {
    starts.emplace_back(bytes.size() >= 4096 ? addChain(bytes) : chain(miniFat, mini, bytes, 64), bytes.size());
  }
  std::uint32_t miniStart = addChain(mini);
  std::string miniFatBytes;
  for (auto v : miniFat) miniFatBytes += U32(v);
  std::uint32_t miniFatStart = addChain(miniFatBytes);
  std::uint32_t miniFatCount = static_cast<std::uint32_t>((miniFatBytes.size() + 511) / 512);

  auto entry = [](const std::string& name, unsigned type, std::uint32_t right, std::uint32_t child, std::uint32_t start,
                  std::uint64_t size) {
    std::u16string n = Utf16(name);
    std::string e = Chars(n, true);
    e.resize(64, '\0');
    e += U16(static_cast<unsigned>((n.size() + 1) * 2)) + U8(type) + U8(1) + U32(kFree) + U32(right) + U32(child);
    e += std::string(16 + 4 + 16, '\0') + U32(start) + U32(static_cast<std::uint32_t>(size)) + U32(0);
    return e;
  };
  std::string directory = entry("Root Entry", 5, kFree, streams.empty() ? kFree : 1, miniStart, mini.size());
  for (std::size_t i = 0; i < streams.size(); ++i)
    directory += entry(streams[i].first, 2, i + 1 < streams.size() ? static_cast<std::uint32_t>(i) + 2 : kFree, kFree,
                       starts[i].first, starts[i].second);
  while (directory.size() % 512 != 0) directory += entry("", 0, kFree, kFree, 0, 0);
  std::uint32_t directoryStart = addChain(directory);

  // The allocation table covers every sector, its own included, and the
  // sectors of its extension: the header lists the first 109 sectors of the
  // table, each extension sector 127 more and the next extension sector.
  std::size_t fatCount = 1, extensionCount = 0;
  for (;;) {
    extensionCount = fatCount > 109 ? (fatCount - 109 + 126) / 127 : 0;
    if (fat.size() + fatCount + extensionCount <= fatCount * 128) break;
    ++fatCount;
  }
  std::uint32_t fatStart = static_cast<std::uint32_t>(fat.size());
  for (std::size_t i = 0; i < fatCount; ++i) fat.push_back(kFatSector);
  std::uint32_t extensionStart = static_cast<std::uint32_t>(fat.size());
  for (std::size_t i = 0; i < extensionCount; ++i) fat.push_back(0xFFFFFFFC);
  std::string fatBytes;
  for (auto v : fat) fatBytes += U32(v);
  fatBytes.resize(fatCount * 512, '\xFF');
  sectors += fatBytes;
  for (std::size_t i = 0; i < extensionCount; ++i) {
    for (std::size_t k = 0; k < 127; ++k) {
      std::size_t listed = 109 + i * 127 + k;
      sectors += U32(listed < fatCount ? fatStart + static_cast<std::uint32_t>(listed) : kFree);
    }
    sectors += U32(i + 1 < extensionCount ? extensionStart + static_cast<std::uint32_t>(i) + 1 : kEnd);
  }

  std::string header = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(16, '\0');
  header += U16(0x3E) + U16(3) + U16(0xFFFE) + U16(9) + U16(6) + std::string(6, '\0');
  header += U32(0) + U32(static_cast<std::uint32_t>(fatCount)) + U32(directoryStart) + U32(0) + U32(4096);
  header += U32(miniFatCount > 0 ? miniFatStart : kEnd) + U32(miniFatCount) +
            U32(extensionCount > 0 ? extensionStart : kEnd) + U32(static_cast<std::uint32_t>(extensionCount));
  for (std::size_t i = 0; i < 109; ++i) header += U32(i < fatCount ? fatStart + static_cast<std::uint32_t>(i) : kFree);
  return header + sectors;
}

// The file offset of the allocation-table entry of `sector` in a file made by CompoundFile.
inline std::size_t FatEntryOffset(const std::string& file, std::uint32_t sector) {
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(file[at]) |
                                      (static_cast<unsigned char>(file[at + 1]) << 8) |
                                      (static_cast<unsigned char>(file[at + 2]) << 16) |
                                      (static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 3])) << 24));
  };
  std::uint32_t fatSector = u32(76 + 4 * (sector / 128));
  return (static_cast<std::size_t>(fatSector) + 1) * 512 + (sector % 128) * 4;
}

// A BIFF8 .xls file of these sheets.
inline std::string Xls8(const std::vector<Sheet>& sheets, const std::string& globals = {}) {
  return CompoundFile({{"Workbook", WorkbookStream(sheets, globals, true)}});
}
// A BIFF5 .xls file of these sheets (names and texts in code-page bytes).
inline std::string Xls5(const std::vector<Sheet>& sheets, const std::string& globals = {}) {
  return CompoundFile({{"Book", WorkbookStream(sheets, globals, false)}});
}

}  // namespace zivozo::test::xls
