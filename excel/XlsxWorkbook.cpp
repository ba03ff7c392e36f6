#include "excel/XlsxWorkbook.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Failure.h"

namespace zivozo {
namespace {

constexpr char kNsSeparator = '|';
constexpr std::int64_t kMaxRow = 1048576;
constexpr std::int64_t kMaxColumn = 16384;

[[noreturn]] void ThrowUnreadable(const std::string& fileName, const std::string& detail = {}) {
  std::string text = "「" + fileName + "」不是有效的 Excel 活頁簿";
  if (!detail.empty()) text += "（" + detail + "）";
  throw Failure(fail::WorkbookUnreadable, text);
}

// ---- the zip container --------------------------------------------------

// A zip archive read from memory. The bytes must outlive it.
class ZipArchive {
 public:
  ZipArchive(const std::string& bytes, const std::string& fileName) : fileName_(fileName) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) {
      zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
      if (zip_ == nullptr) zip_source_free(source);
    }
    std::string detail = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (zip_ == nullptr) ThrowUnreadable(fileName_, detail);
  }
  ~ZipArchive() {
    if (zip_ != nullptr) zip_discard(zip_);
  }
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::string& fileName() const { return fileName_; }

  // The index of the entry of that name (letter case aside when there is no
  // exact match), or nothing.
  std::optional<zip_uint64_t> Find(const std::string& name) const {
    zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
    if (index < 0) return std::nullopt;
    return static_cast<zip_uint64_t>(index);
  }

  // Hands the entry's content to `sink` piece by piece.
  template <typename Sink>
  void Stream(zip_uint64_t index, const std::string& name, Sink&& sink) const {
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip_, index, 0), zip_fclose);
    if (!file) ThrowUnreadable(fileName_, name + "：" + zip_strerror(zip_));
    std::vector<char> buffer(1 << 16);
    for (;;) {
      zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
      if (n < 0) ThrowUnreadable(fileName_, name + "：" + zip_file_strerror(file.get()));
      if (n == 0) break;
      sink(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
  }

 private:
  std::string fileName_;
  zip_t* zip_ = nullptr;
};

// ---- streaming XML --------------------------------------------------------

// Receives the elements of one XML part by their local names (namespace and
// prefix dropped), so prefixed and strict-namespace parts read the same.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(std::string_view name, const char** attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view) {}
};

std::string_view LocalName(const char* qualified) {
  std::string_view name(qualified);
  auto cut = name.rfind(kNsSeparator);
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// The value of the attribute with that local name, or nothing.
std::optional<std::string_view> Attribute(const char** attributes, std::string_view name) {
  for (const char** a = attributes; a[0] != nullptr; a += 2) {
    if (LocalName(a[0]) == name) return std::string_view(a[1]);
  }
  return std::nullopt;
}

// Streams the part `name` through `handler`. A part that is missing returns
// false; a part that is not well-formed XML throws.
bool ParsePart(const ZipArchive& zip, const std::string& name, XmlHandler& handler) {
  auto index = zip.Find(name);
  if (!index) return false;
  XML_Parser parser = XML_ParserCreateNS(nullptr, kNsSeparator);
  if (parser == nullptr) throw Failure(fail::WorkbookUnreadable, "記憶體不足，無法讀取「" + zip.fileName() + "」");
  struct Guard {
    XML_Parser p;
    ~Guard() { XML_ParserFree(p); }
  } guard{parser};
  XML_SetUserData(parser, &handler);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* element, const XML_Char** attributes) {
        static_cast<XmlHandler*>(data)->Start(LocalName(element), attributes);
      },
      [](void* data, const XML_Char* element) { static_cast<XmlHandler*>(data)->End(LocalName(element)); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    static_cast<XmlHandler*>(data)->Text(std::string_view(text, static_cast<std::size_t>(length)));
  });
  auto fail = [&] {
    ThrowUnreadable(zip.fileName(), name + " 第 " + std::to_string(XML_GetCurrentLineNumber(parser)) + " 行：" +
                                        XML_ErrorString(XML_GetErrorCode(parser)));
  };
  zip.Stream(*index, name, [&](std::string_view piece) {
    if (XML_Parse(parser, piece.data(), static_cast<int>(piece.size()), XML_FALSE) == XML_STATUS_ERROR) fail();
  });
  if (XML_Parse(parser, "", 0, XML_TRUE) == XML_STATUS_ERROR) fail();
  return true;
}

// ---- relationships ----------------------------------------------------------

struct Relationship {
  std::string type;    // the last segment of the type, such as "worksheet"
  std::string target;  // the full name of the part inside the zip
};

// The folder of a part's name, with its trailing slash ("xl/" for "xl/workbook.xml").
std::string FolderOf(const std::string& part) {
  auto cut = part.rfind('/');
  return cut == std::string::npos ? std::string() : part.substr(0, cut + 1);
}

// A relationship target resolved against the folder of its source part: an
// absolute target ("/xl/worksheets/sheet1.xml") from the root, a relative one
// from the folder, with "." and ".." segments worked out.
std::string ResolveTarget(const std::string& folder, std::string_view target) {
  std::string joined =
      !target.empty() && target.front() == '/' ? std::string(target.substr(1)) : folder + std::string(target);
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= joined.size()) {
    auto end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string segment = joined.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string resolved;
  for (const auto& s : segments) resolved += (resolved.empty() ? "" : "/") + s;
  return resolved;
}

class RelationshipsHandler : public XmlHandler {
 public:
  explicit RelationshipsHandler(std::string folder) : folder_(std::move(folder)) {}
  std::map<std::string, Relationship, std::less<>> byId;

  void Start(std::string_view name, const char** attributes) override {
    if (name != "Relationship") return;
    auto mode = Attribute(attributes, "TargetMode");
    if (mode && *mode == "External") return;
    auto id = Attribute(attributes, "Id");
    auto type = Attribute(attributes, "Type");
    auto target = Attribute(attributes, "Target");
    if (!id || !type || !target) return;
    auto cut = type->rfind('/');
    byId[std::string(*id)] = {std::string(cut == std::string_view::npos ? *type : type->substr(cut + 1)),
                              ResolveTarget(folder_, *target)};
  }
  void End(std::string_view) override {}

 private:
  std::string folder_;
};

// The relationships of a part, from "<folder>/_rels/<name>.rels".
std::map<std::string, Relationship, std::less<>> ReadRelationships(const ZipArchive& zip, const std::string& part) {
  std::string folder = FolderOf(part);
  RelationshipsHandler handler(folder);
  ParsePart(zip, folder + "_rels/" + part.substr(folder.size()) + ".rels", handler);
  return std::move(handler.byId);
}

// ---- texts ----------------------------------------------------------------

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The UTF-16 code unit of an escape "_xHHHH_" at `pos`, or nothing.
std::optional<char32_t> EscapeAt(std::string_view text, std::size_t pos) {
  if (pos + 7 > text.size() || text[pos] != '_' || text[pos + 1] != 'x' || text[pos + 6] != '_') return std::nullopt;
  unsigned value = 0;
  auto digits = text.substr(pos + 2, 4);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + 4, value, 16);
  if (ec != std::errc() || end != digits.data() + 4) return std::nullopt;
  return static_cast<char32_t>(value);
}

// Decodes the escapes "_xHHHH_" by which a workbook stores characters XML
// cannot carry ("_x000D_" a carriage return, "_x005F_" the underscore itself);
// a pair of surrogate escapes gives one character.
std::string DecodeEscapes(std::string text) {
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto unit = EscapeAt(text, i);
    if (!unit) {
      out += text[i++];
      continue;
    }
    i += 7;
    char32_t c = *unit;
    if (c >= 0xD800 && c < 0xDC00) {
      auto low = EscapeAt(text, i);
      if (low && *low >= 0xDC00 && *low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (*low - 0xDC00);
        i += 7;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xDC00 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// Collects the text of a string item (<si> or <is>): a plain <t>, or the <t>
// of each rich text run <r> in turn; the phonetic runs <rPh> are left out.
class StringItemText {
 public:
  void Start(std::string_view name) {
    if (name == "rPh") ++phonetic_;
    if (name == "t" && phonetic_ == 0) inText_ = true;
  }
  void End(std::string_view name) {
    if (name == "rPh") --phonetic_;
    if (name == "t") inText_ = false;
  }
  void Text(std::string_view text) {
    if (inText_) text_ += text;
  }
  std::string Take() {
    std::string out = DecodeEscapes(std::move(text_));
    text_.clear();
    inText_ = false;
    phonetic_ = 0;
    return out;
  }

 private:
  std::string text_;
  bool inText_ = false;
  int phonetic_ = 0;
};

class SharedStringsHandler : public XmlHandler {
 public:
  std::vector<std::string> strings;

  void Start(std::string_view name, const char** attributes) override {
    if (name == "sst") {
      auto count = Attribute(attributes, "uniqueCount");
      std::size_t n = 0;
      if (count && std::from_chars(count->data(), count->data() + count->size(), n).ec == std::errc())
        strings.reserve(std::min<std::size_t>(n, 1 << 20));
    } else if (name == "si") {
      inItem_ = true;
    } else if (inItem_) {
      item_.Start(name);
    }
  }
  void End(std::string_view name) override {
    if (name == "si") {
      strings.push_back(item_.Take());
      inItem_ = false;
    } else if (inItem_) {
      item_.End(name);
    }
  }
  void Text(std::string_view text) override { item_.Text(text); }

 private:
  StringItemText item_;
  bool inItem_ = false;
};

// ---- number formats ---------------------------------------------------------

bool IsBuiltInDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58) ||
         (id >= 71 && id <= 81);
}

// True when the bracketed part of a format code (without the brackets) is an
// elapsed-time part such as [h], [mm] or [ss].
bool IsElapsedTime(std::string_view inside) {
  if (inside.empty()) return false;
  char first = static_cast<char>(std::tolower(static_cast<unsigned char>(inside.front())));
  if (first != 'h' && first != 'm' && first != 's') return false;
  return std::all_of(inside.begin(), inside.end(),
                     [&](char c) { return std::tolower(static_cast<unsigned char>(c)) == first; });
}

class StylesHandler : public XmlHandler {
 public:
  std::map<int, std::string> customFormats;
  std::vector<int> cellFormatIds;  // numFmtId of each cellXfs entry, by its index

  void Start(std::string_view name, const char** attributes) override {
    if (name == "numFmt") {
      auto id = Attribute(attributes, "numFmtId");
      auto code = Attribute(attributes, "formatCode");
      int value = 0;
      if (id && code && std::from_chars(id->data(), id->data() + id->size(), value).ec == std::errc())
        customFormats[value] = std::string(*code);
    } else if (name == "cellXfs") {
      inCellXfs_ = true;
    } else if (name == "xf" && inCellXfs_) {
      auto id = Attribute(attributes, "numFmtId");
      int value = 0;
      if (id) std::from_chars(id->data(), id->data() + id->size(), value);
      cellFormatIds.push_back(value);
    }
  }
  void End(std::string_view name) override {
    if (name == "cellXfs") inCellXfs_ = false;
  }

 private:
  bool inCellXfs_ = false;
};

// ---- the workbook part --------------------------------------------------------

struct SheetEntry {
  std::string name;
  std::string relationshipId;
};

class WorkbookHandler : public XmlHandler {
 public:
  std::vector<SheetEntry> sheets;
  bool date1904 = false;

  void Start(std::string_view name, const char** attributes) override {
    if (name == "sheet") {
      auto sheetName = Attribute(attributes, "name");
      auto id = Attribute(attributes, "id");
      if (sheetName && id) sheets.push_back({std::string(*sheetName), std::string(*id)});
    } else if (name == "workbookPr") {
      auto value = Attribute(attributes, "date1904");
      date1904 = value && (*value == "1" || *value == "true");
    }
  }
  void End(std::string_view) override {}
};

// ---- the worksheet -------------------------------------------------------------

// One stored cell: 16 bytes, so a sheet of a million cells stays small.
struct StoredCell {
  enum Kind : std::uint8_t { Number, Boolean, SharedText, OwnText, Error };
  std::uint32_t row;
  std::uint16_t column;
  Kind kind;
  bool isDate;
  union {
    double number;       // Number, Boolean
    std::uint32_t text;  // SharedText: index into the shared strings; OwnText, Error: into the sheet's own texts
  };

  std::uint64_t Key() const { return (static_cast<std::uint64_t>(row) << 16) | column; }
};

class XlsxWorksheet : public Worksheet {
 public:
  XlsxWorksheet(std::shared_ptr<const std::vector<std::string>> shared, std::vector<std::string> own,
                std::vector<StoredCell> cells, std::int64_t lastRow)
      : shared_(std::move(shared)), own_(std::move(own)), cells_(std::move(cells)), lastRow_(lastRow) {}

  std::int64_t LastRow() const override { return lastRow_; }

  CellValue Cell(std::int64_t row, std::int64_t column) const override {
    CellValue value;
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn) return value;
    std::uint64_t key = (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(column);
    auto it = std::lower_bound(cells_.begin(), cells_.end(), key,
                               [](const StoredCell& c, std::uint64_t k) { return c.Key() < k; });
    if (it == cells_.end() || it->Key() != key) return value;
    switch (it->kind) {
      case StoredCell::Number:
        value.kind = CellValue::Kind::Number;
        value.number = it->number;
        value.isDate = it->isDate;
        break;
      case StoredCell::Boolean:
        value.kind = CellValue::Kind::Boolean;
        value.number = it->number;
        break;
      case StoredCell::SharedText:
        value.kind = CellValue::Kind::Text;
        value.text = (*shared_)[it->text];
        break;
      case StoredCell::OwnText:
        value.kind = CellValue::Kind::Text;
        value.text = own_[it->text];
        break;
      case StoredCell::Error:
        value.kind = CellValue::Kind::Error;
        value.text = own_[it->text];
        break;
    }
    return value;
  }

 private:
  std::shared_ptr<const std::vector<std::string>> shared_;
  std::vector<std::string> own_;
  std::vector<StoredCell> cells_;
  std::int64_t lastRow_;
};

// Reads a cell reference such as "B7" into its row and column; false when it is none.
bool ReadReference(std::string_view ref, std::int64_t& row, std::int64_t& column) {
  std::size_t i = 0;
  std::int64_t col = 0;
  while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) {
    col = col * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
    if (col > kMaxColumn) return false;
    ++i;
  }
  while (i < ref.size() && ref[i] == '$') ++i;
  std::int64_t r = 0;
  auto [end, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
  if (col == 0 || ec != std::errc() || end != ref.data() + ref.size()) return false;
  row = r;
  column = col;
  return true;
}

class SheetHandler : public XmlHandler {
 public:
  SheetHandler(const std::vector<std::string>& shared, const std::vector<bool>& dateStyles, bool date1904,
               std::string fileName, std::string sheetName)
      : shared_(shared),
        dateStyles_(dateStyles),
        date1904_(date1904),
        fileName_(std::move(fileName)),
        sheetName_(std::move(sheetName)) {}

  std::vector<std::string> own;
  std::vector<StoredCell> cells;
  std::int64_t lastRow = 0;

  void Start(std::string_view name, const char** attributes) override {
    if (inCell_) {
      if (name == "v") {
        inValue_ = true;
      } else if (name == "is") {
        inInline_ = true;
        hasInline_ = true;
      } else if (inInline_) {
        inline_.Start(name);
      }
      return;
    }
    if (name == "row") {
      auto r = Attribute(attributes, "r");
      std::int64_t value = 0;
      if (r && std::from_chars(r->data(), r->data() + r->size(), value).ec == std::errc()) {
        row_ = value;
      } else {
        ++row_;
      }
      nextColumn_ = 1;
    } else if (name == "c") {
      inCell_ = true;
      value_.clear();
      hasValue_ = hasInline_ = false;
      auto ref = Attribute(attributes, "r");
      if (ref) {
        if (!ReadReference(*ref, cellRow_, cellColumn_)) Damaged("儲存格位置 " + std::string(*ref) + " 無效");
        row_ = cellRow_;
      } else {
        cellRow_ = std::max<std::int64_t>(row_, 1);
        cellColumn_ = nextColumn_;
      }
      if (cellRow_ < 1 || cellRow_ > kMaxRow || cellColumn_ < 1 || cellColumn_ > kMaxColumn)
        Damaged("儲存格位置超出工作表範圍");
      nextColumn_ = cellColumn_ + 1;
      auto type = Attribute(attributes, "t");
      type_ = type ? std::string(*type) : std::string();
      auto style = Attribute(attributes, "s");
      style_ = 0;
      if (style) std::from_chars(style->data(), style->data() + style->size(), style_);
    }
  }

  void End(std::string_view name) override {
    if (!inCell_) return;
    if (name == "v") {
      inValue_ = false;
      hasValue_ = true;
    } else if (name == "is") {
      inInline_ = false;
    } else if (inInline_) {
      inline_.End(name);
    } else if (name == "c") {
      inCell_ = false;
      StoreCell();
    }
  }

  void Text(std::string_view text) override {
    if (inValue_) value_ += text;
    if (inInline_) inline_.Text(text);
  }

  // Puts the cells in row and column order (a later cell at the same place wins).
  void Finish() {
    if (!unordered_) return;
    std::stable_sort(cells.begin(), cells.end(),
                     [](const StoredCell& a, const StoredCell& b) { return a.Key() < b.Key(); });
    std::vector<StoredCell> unique;
    unique.reserve(cells.size());
    for (const auto& c : cells) {
      if (!unique.empty() && unique.back().Key() == c.Key()) {
        unique.back() = c;
      } else {
        unique.push_back(c);
      }
    }
    cells = std::move(unique);
  }

 private:
  [[noreturn]] void Damaged(const std::string& detail) const {
    ThrowUnreadable(fileName_, "工作表「" + sheetName_ + "」：" + detail);
  }

  void Add(StoredCell::Kind kind, double number, bool isDate, bool nonEmpty) {
    StoredCell cell{};
    cell.row = static_cast<std::uint32_t>(cellRow_);
    cell.column = static_cast<std::uint16_t>(cellColumn_);
    cell.kind = kind;
    cell.isDate = isDate;
    cell.number = number;
    if (!cells.empty() && cells.back().Key() >= cell.Key()) unordered_ = true;
    cells.push_back(cell);
    if (nonEmpty) lastRow = std::max(lastRow, cellRow_);
  }

  void AddText(StoredCell::Kind kind, std::uint32_t index, bool nonEmpty) {
    Add(kind, 0, false, nonEmpty);
    cells.back().text = index;
  }

  void AddOwnText(StoredCell::Kind kind, std::string text) {
    bool nonEmpty = !text.empty();
    own.push_back(std::move(text));
    AddText(kind, static_cast<std::uint32_t>(own.size() - 1), nonEmpty);
  }

  void StoreCell() {
    if (type_ == "inlineStr" || (hasInline_ && !hasValue_)) {
      AddOwnText(StoredCell::OwnText, inline_.Take());
      return;
    }
    if (!hasValue_) return;  // a cell with a format but no value
    if (type_ == "s") {
      std::uint32_t index = 0;
      auto [end, ec] = std::from_chars(value_.data(), value_.data() + value_.size(), index);
      if (ec != std::errc() || end != value_.data() + value_.size() || index >= shared_.size())
        Damaged("第" + std::to_string(cellRow_) + "列第" + std::to_string(cellColumn_) + "欄的共用字串編號 " + value_ +
                " 不存在");
      AddText(StoredCell::SharedText, index, !shared_[index].empty());
    } else if (type_ == "str") {
      AddOwnText(StoredCell::OwnText, DecodeEscapes(value_));
    } else if (type_ == "e") {
      AddOwnText(StoredCell::Error, value_);
    } else if (type_ == "b") {
      Add(StoredCell::Boolean, value_ == "0" || value_ == "false" ? 0 : 1, false, true);
    } else if (type_ == "d") {
      // An ISO 8601 date as text; kept as that text.
      AddOwnText(StoredCell::OwnText, value_);
    } else {
      std::string_view text = value_;
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
      if (text.empty()) return;
      if (text.front() == '+') text.remove_prefix(1);
      double number = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        Damaged("第" + std::to_string(cellRow_) + "列第" + std::to_string(cellColumn_) + "欄的數值 " + value_ +
                " 無效");
      bool isDate = style_ < dateStyles_.size() && dateStyles_[style_];
      if (isDate && date1904_) number += 1462;  // 1904-01-01 is day 1462 of the 1900 date system
      Add(StoredCell::Number, number, isDate, true);
    }
  }

  const std::vector<std::string>& shared_;
  const std::vector<bool>& dateStyles_;
  bool date1904_;
  std::string fileName_;
  std::string sheetName_;

  std::int64_t row_ = 0;
  std::int64_t nextColumn_ = 1;
  bool inCell_ = false, inValue_ = false, inInline_ = false, hasValue_ = false, hasInline_ = false;
  bool unordered_ = false;
  std::int64_t cellRow_ = 0, cellColumn_ = 0;
  std::string type_;
  std::size_t style_ = 0;
  std::string value_;
  StringItemText inline_;
};

// ---- the workbook --------------------------------------------------------------

struct SheetPart {
  std::string name;
  std::string part;
};

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

class XlsxWorkbook : public Workbook {
 public:
  XlsxWorkbook(std::string bytes, const std::string& fileName)
      : bytes_(std::move(bytes)), zip_(bytes_, fileName), fileName_(fileName) {
    std::string workbookPart = "xl/workbook.xml";
    auto rootRels = ReadRelationships(zip_, "");
    for (const auto& [id, rel] : rootRels) {
      if (rel.type == "officeDocument") workbookPart = rel.target;
    }
    WorkbookHandler workbook;
    if (!ParsePart(zip_, workbookPart, workbook)) ThrowUnreadable(fileName_, "缺少 " + workbookPart);
    date1904_ = workbook.date1904;

    auto rels = ReadRelationships(zip_, workbookPart);
    std::string folder = FolderOf(workbookPart);
    std::string sharedPart = folder + "sharedStrings.xml";
    std::string stylesPart = folder + "styles.xml";
    for (const auto& [id, rel] : rels) {
      if (rel.type == "sharedStrings") sharedPart = rel.target;
      if (rel.type == "styles") stylesPart = rel.target;
    }
    for (const auto& sheet : workbook.sheets) {
      auto rel = rels.find(sheet.relationshipId);
      if (rel == rels.end() || rel->second.type != "worksheet") continue;  // chart and macro sheets
      sheets_.push_back({sheet.name, rel->second.target});
    }

    SharedStringsHandler strings;
    ParsePart(zip_, sharedPart, strings);
    shared_ = std::make_shared<const std::vector<std::string>>(std::move(strings.strings));

    StylesHandler styles;
    ParsePart(zip_, stylesPart, styles);
    for (int id : styles.cellFormatIds) {
      auto custom = styles.customFormats.find(id);
      dateStyles_.push_back(IsDateFormat(id, custom == styles.customFormats.end() ? "" : custom->second));
    }
  }

  std::vector<std::string> SheetNames() const override {
    std::vector<std::string> names;
    for (const auto& s : sheets_) names.push_back(s.name);
    return names;
  }

  std::unique_ptr<Worksheet> LoadSheet(std::string_view name) const override {
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const SheetPart& s) { return s.name == name; });
    if (it == sheets_.end())
      it = std::find_if(sheets_.begin(), sheets_.end(),
                        [&](const SheetPart& s) { return SameNameIgnoringCase(s.name, name); });
    if (it == sheets_.end())
      throw Failure(fail::SheetNotFound, "活頁簿「" + fileName_ + "」中沒有名為「" + std::string(name) + "」的工作表");
    SheetHandler handler(*shared_, dateStyles_, date1904_, fileName_, it->name);
    if (!ParsePart(zip_, it->part, handler)) ThrowUnreadable(fileName_, "缺少工作表「" + it->name + "」的內容");
    handler.Finish();
    handler.cells.shrink_to_fit();
    return std::make_unique<XlsxWorksheet>(shared_, std::move(handler.own), std::move(handler.cells), handler.lastRow);
  }

 private:
  std::string bytes_;  // the file's content, read by zip_
  ZipArchive zip_;
  std::string fileName_;
  std::vector<SheetPart> sheets_;
  std::shared_ptr<const std::vector<std::string>> shared_;
  std::vector<bool> dateStyles_;  // by cell format index: shows its number as a date
  bool date1904_ = false;
};

}  // namespace

bool IsDateFormat(int numFmtId, const std::string& formatCode) {
  if (formatCode.empty()) return IsBuiltInDateFormat(numFmtId);
  std::string_view code = formatCode;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    switch (c) {
      case '"': {  // quoted text
        auto close = code.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
        break;
      }
      case '\\':  // an escaped character
      case '_':   // the width of the next character
      case '*':   // fill with the next character
        ++i;
        break;
      case '[': {  // colour, condition, locale; elapsed time [h] [mm] [ss] counts
        auto close = code.find(']', i + 1);
        if (close == std::string_view::npos) return false;
        if (IsElapsedTime(code.substr(i + 1, close - i - 1))) return true;
        i = close;
        break;
      }
      default:
        switch (std::tolower(static_cast<unsigned char>(c))) {
          case 'y':
          case 'm':
          case 'd':
          case 'h':
          case 's':
            return true;
          default:
            break;
        }
    }
  }
  return false;
}

std::unique_ptr<Workbook> ReadXlsxWorkbook(std::string bytes, const std::string& fileName) {
  return std::make_unique<XlsxWorkbook>(std::move(bytes), fileName);
}

}  // namespace zivozo
