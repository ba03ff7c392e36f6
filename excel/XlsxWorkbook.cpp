#include "excel/XlsxWorkbook.h"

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
#include "excel/IsoDates.h"
#include "excel/SheetCells.h"
#include "excel/WorkbookLimits.h"
#include "excel/ZipPackage.h"

namespace zivozo {
namespace limits = workbook_limits;
namespace {

constexpr std::int64_t kMaxColumn = limits::kMaxColumn;
constexpr std::int64_t kMaxRow = limits::kMaxRow;

// The namespaces of the spreadsheet's own elements: transitional and strict
// Open XML (and none, as a careless writer leaves them). Extensions (such as
// <x15:workbookPr>) reuse the local names of these elements in namespaces of
// their own, and are not the same element.
constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kStrictMainNs = "http://purl.oclc.org/ooxml/spreadsheetml/main";

bool IsMain(const XmlName& name, std::string_view local) {
  return name.local == local && (name.ns == kMainNs || name.ns == kStrictMainNs || name.ns.empty());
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

  void Start(const XmlName& name, const char** attributes) override {
    if (name.local != "Relationship") return;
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
  void End(const XmlName&) override {}

 private:
  std::string folder_;
};

using Relationships = std::map<std::string, Relationship, std::less<>>;

// The name of the part that holds the relationships of `part`: "<folder>/_rels/<name>.rels".
std::string RelationshipsPart(const std::string& part) {
  std::string folder = FolderOf(part);
  return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// The relationships of a part; nothing when the package holds none for it.
std::optional<Relationships> ReadRelationships(const ZipPackage& zip, const std::string& part) {
  RelationshipsHandler handler(FolderOf(part));
  if (!ParsePart(zip, RelationshipsPart(part), handler)) return std::nullopt;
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

// Gathers a cell's text as it streams, decoding the escapes "_xHHHH_" by which
// a workbook stores characters XML cannot carry ("_x000D_" a carriage return,
// "_x005F_" the underscore itself; a pair of surrogate escapes gives one
// character), and refuses it as soon as the decoded text passes the
// characters a cell may hold. Only the bytes that may begin an escape not yet
// complete (13 at most: a surrogate escape and the start of the next) wait for
// the next piece.
class EscapedText {
 public:
  explicit EscapedText(const std::string& fileName) : text_(fileName, limits::kMaxCellTextChars) {}

  void Append(std::string_view piece) {
    if (pending_.empty()) {
      pending_.assign(piece.substr(Decode(piece, false)));
    } else {
      pending_ += piece;
      pending_.erase(0, Decode(pending_, false));
    }
  }
  const std::string& text() {
    Decode(pending_, true);
    pending_.clear();
    return text_.text();
  }
  // The text gathered, leaving the buffer empty for the next cell.
  std::string Take() {
    text();
    return text_.Take();
  }
  void Clear() {
    pending_.clear();
    text_.Clear();
  }

 private:
  static constexpr std::size_t kLongestEscape = 14;  // a pair of surrogate escapes

  // Decodes `raw` from its front into the text, stopping (unless `complete`)
  // at an underscore too near the end to tell whether it begins an escape.
  // Returns the bytes of `raw` used.
  std::size_t Decode(std::string_view raw, bool complete) {
    std::size_t i = 0;
    while (i < raw.size()) {
      std::size_t underscore = std::min(raw.find('_', i), raw.size());
      if (underscore > i) text_.Append(raw.substr(i, underscore - i));
      i = underscore;
      if (i == raw.size()) break;
      if (!complete && raw.size() - i < kLongestEscape) return i;
      auto unit = EscapeAt(raw, i);
      if (!unit) {
        text_.Append('_');
        ++i;
        continue;
      }
      i += 7;
      char32_t c = *unit;
      if (c >= 0xD800 && c < 0xDC00) {
        auto low = EscapeAt(raw, i);
        if (low && *low >= 0xDC00 && *low < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (*low - 0xDC00);
          i += 7;
        } else {
          c = 0xFFFD;
        }
      } else if (c >= 0xDC00 && c < 0xE000) {
        c = 0xFFFD;
      }
      std::string utf8;
      AppendUtf8(utf8, c);
      text_.Append(utf8);
    }
    return raw.size();
  }

  BoundedText text_;
  std::string pending_;  // the start of what may be an escape, waiting for its end
};

// Collects the text of a string item (<si> or <is>): a plain <t>, or the <t>
// of each rich text run <r> in turn; the phonetic runs <rPh> are left out.
class StringItemText {
 public:
  explicit StringItemText(const std::string& fileName) : text_(fileName) {}
  void Start(std::string_view name) {
    if (name == "rPh") ++phonetic_;
    if (name == "t" && phonetic_ == 0) inText_ = true;
  }
  void End(std::string_view name) {
    if (name == "rPh") --phonetic_;
    if (name == "t") inText_ = false;
  }
  void Text(std::string_view text) {
    if (inText_) text_.Append(text);
  }
  std::string Take() {
    inText_ = false;
    phonetic_ = 0;
    return text_.Take();
  }

 private:
  EscapedText text_;
  bool inText_ = false;
  int phonetic_ = 0;
};

class SharedStringsHandler : public XmlHandler {
 public:
  explicit SharedStringsHandler(const std::string& fileName)
      : strings(std::make_shared<TextPool>(fileName, "共用字串", limits::kMaxTextBytes)), item_(fileName) {}
  std::shared_ptr<TextPool> strings;

  void Start(const XmlName& name, const char**) override {
    if (name.local == "si") {
      inItem_ = true;
    } else if (inItem_) {
      item_.Start(name.local);
    }
  }
  void End(const XmlName& name) override {
    if (name.local == "si") {
      strings->Add(item_.Take());
      inItem_ = false;
    } else if (inItem_) {
      item_.End(name.local);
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

// The number formats of <styleSheet><numFmts> and the formats of the cells,
// <styleSheet><cellXfs>. The same elements inside <dxfs> (the formats of
// conditional formatting) or <cellStyleXfs> say nothing of a cell's format.
class StylesHandler : public XmlHandler {
 public:
  std::map<int, std::string> customFormats;
  std::vector<int> cellFormatIds;  // numFmtId of each cellXfs entry, by its index

  void Start(const XmlName& name, const char** attributes) override {
    ++depth_;
    if (depth_ == 2) {
      section_ = IsMain(name, "numFmts")   ? Section::NumFmts
                 : IsMain(name, "cellXfs") ? Section::CellXfs
                                           : Section::Other;
    } else if (depth_ == 3 && section_ == Section::NumFmts && IsMain(name, "numFmt")) {
      auto id = Attribute(attributes, "numFmtId");
      auto code = Attribute(attributes, "formatCode");
      int value = 0;
      if (id && code && std::from_chars(id->data(), id->data() + id->size(), value).ec == std::errc())
        customFormats[value] = std::string(*code);
    } else if (depth_ == 3 && section_ == Section::CellXfs && IsMain(name, "xf")) {
      auto id = Attribute(attributes, "numFmtId");
      int value = 0;
      if (id) std::from_chars(id->data(), id->data() + id->size(), value);
      cellFormatIds.push_back(value);
    }
  }
  void End(const XmlName&) override {
    if (depth_-- == 2) section_ = Section::Other;
  }

 private:
  enum class Section { Other, NumFmts, CellXfs };
  int depth_ = 0;
  Section section_ = Section::Other;
};

// ---- the workbook part --------------------------------------------------------

struct SheetEntry {
  std::string name;
  std::string relationshipId;
};

class WorkbookHandler : public XmlHandler {
 public:
  std::string root;  // the local name of the part's root element
  std::vector<SheetEntry> sheets;
  bool date1904 = false;

  void Start(const XmlName& name, const char** attributes) override {
    if (root.empty()) root = name.local;
    if (IsMain(name, "sheet")) {
      auto sheetName = Attribute(attributes, "name");
      auto id = Attribute(attributes, "id");
      if (sheetName && id) sheets.push_back({std::string(*sheetName), std::string(*id)});
    } else if (IsMain(name, "workbookPr")) {
      auto value = Attribute(attributes, "date1904");
      date1904 = value && (*value == "1" || *value == "true");
    }
  }
  void End(const XmlName&) override {}
};

// ---- the worksheet -------------------------------------------------------------

// Reads a cell reference such as "B7" into its row and column; false when it
// is none. A column beyond the sheet reads as the first column past it.
bool ReadReference(std::string_view ref, std::int64_t& row, std::int64_t& column) {
  std::size_t i = 0;
  std::int64_t col = 0;
  while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) {
    col = std::min(col * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1), kMaxColumn + 1);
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
  SheetHandler(std::shared_ptr<const TextPool> shared, const std::vector<bool>& dateStyles, bool date1904,
               const std::string& fileName, const std::string& sheetName)
      : cells(fileName, sheetName, shared),
        shared_(std::move(shared)),
        dateStyles_(dateStyles),
        date1904_(date1904),
        value_(fileName),
        inline_(fileName) {}

  SheetCells cells;

  void Start(const XmlName& element, const char** attributes) override {
    std::string_view name = element.local;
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
      value_.Clear();
      hasValue_ = hasInline_ = false;
      auto ref = Attribute(attributes, "r");
      if (ref) {
        if (!ReadReference(*ref, cellRow_, cellColumn_)) Damaged("儲存格位置 " + std::string(*ref) + " 無效");
        row_ = cellRow_;
      } else {
        cellRow_ = std::max<std::int64_t>(row_, 1);
        cellColumn_ = nextColumn_;
      }
      if (cellRow_ < 1 || cellColumn_ < 1) Damaged("儲存格位置無效");
      if (cellRow_ > kMaxRow || cellColumn_ > kMaxColumn) cells.ThrowBeyondSheet();
      nextColumn_ = cellColumn_ + 1;
      auto type = Attribute(attributes, "t");
      type_ = type ? std::string(*type) : std::string();
      auto style = Attribute(attributes, "s");
      style_ = 0;
      if (style) std::from_chars(style->data(), style->data() + style->size(), style_);
    }
  }

  void End(const XmlName& element) override {
    if (!inCell_) return;
    std::string_view name = element.local;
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
    if (inValue_) value_.Append(text);
    if (inInline_) inline_.Text(text);
  }

 private:
  [[noreturn]] void Damaged(const std::string& detail) const {
    ThrowUnreadable(cells.fileName(), "工作表「" + cells.sheetName() + "」：" + detail);
  }

  std::string Place() const { return "第" + std::to_string(cellRow_) + "列第" + std::to_string(cellColumn_) + "欄"; }

  void AddOwnText(std::string text) { cells.AddText(cellRow_, cellColumn_, cells.KeepText(text)); }

  void StoreCell() {
    if (type_ == "inlineStr" || (hasInline_ && !hasValue_)) {
      AddOwnText(inline_.Take());
      return;
    }
    if (!hasValue_) return;  // a cell with a format but no value
    const std::string& value = value_.text();
    if (type_ == "str") {
      AddOwnText(value);
      return;
    }
    std::string_view text = value;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // An empty <v/> holds no value, whatever the cell's type says.
    if (text.empty()) return;
    if (type_ == "s") {
      std::uint32_t index = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
      if (ec != std::errc() || end != text.data() + text.size() || index >= shared_->size())
        Damaged(Place() + "的共用字串編號 " + value + " 不存在");
      cells.AddSharedText(cellRow_, cellColumn_, index);
    } else if (type_ == "e") {
      cells.AddError(cellRow_, cellColumn_, cells.KeepText(text));
    } else if (type_ == "b") {
      cells.AddBoolean(cellRow_, cellColumn_, !(text == "0" || text == "false"));
    } else if (type_ == "d") {
      StoreIsoDate(text);
    } else {
      if (text.front() == '+') text.remove_prefix(1);
      double number = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        Damaged(Place() + "的數值 " + value + " 無效");
      bool isDate = style_ < dateStyles_.size() && dateStyles_[style_];
      if (isDate && date1904_) number += 1462;  // 1904-01-01 is day 1462 of the 1900 date system
      cells.AddNumber(cellRow_, cellColumn_, number, isDate);
    }
  }

  // A cell of type "d": a date, a date and time, or a time alone in ISO 8601
  // form, whatever the workbook's date system. It becomes the date serial a
  // number cell would hold, so it is shown as other dates are. A time alone is
  // written on the day before the first day (1899-12-31), or on the day before
  // that by writers that count from 1899-12-30. A date before those days, which
  // no serial can count, keeps its short form as text, as does anything that is
  // no ISO date.
  void StoreIsoDate(std::string_view text) {
    std::string iso(text);
    if (iso.size() >= 5 && iso[2] == ':') iso = "1899-12-31T" + iso;
    auto date = ParseIsoDateTime(iso);
    if (date && date->year == 1899 && date->month == 12 && date->day == 30) date->day = 31;
    auto serial = date ? DateSerial1900(*date) : std::nullopt;
    if (serial) {
      cells.AddNumber(cellRow_, cellColumn_, *serial, true);
    } else {
      AddOwnText(date ? ShortDateText(*date) : std::string(text));
    }
  }

  std::shared_ptr<const TextPool> shared_;
  const std::vector<bool>& dateStyles_;
  bool date1904_;

  std::int64_t row_ = 0;
  std::int64_t nextColumn_ = 1;
  bool inCell_ = false, inValue_ = false, inInline_ = false, hasValue_ = false, hasInline_ = false;
  std::int64_t cellRow_ = 0, cellColumn_ = 0;
  std::string type_;
  std::size_t style_ = 0;
  EscapedText value_;  // the text of <v>: a number, an index, a text
  StringItemText inline_;
};

// ---- the workbook --------------------------------------------------------------

struct SheetPart {
  std::string name;
  std::string part;
};

class XlsxWorkbook : public Workbook {
 public:
  explicit XlsxWorkbook(std::unique_ptr<ZipPackage> zip) : zip_(std::move(zip)), fileName_(zip_->fileName()) {
    std::string workbookPart = "xl/workbook.xml";
    auto rootRels = ReadRelationships(*zip_, "").value_or(Relationships());
    for (const auto& [id, rel] : rootRels) {
      if (rel.type == "officeDocument") workbookPart = rel.target;
    }
    if (IsBinaryWorkbook(workbookPart))
      throw Failure(fail::WorkbookFormatNotRead, "「" + fileName_ +
                                                     "」是 Excel 二進位活頁簿（.xlsb），本程式無法直接讀取。"
                                                     "請以 Excel 開啟，另存為 .xlsx 活頁簿後再匯入");
    WorkbookHandler workbook;
    if (!ParsePart(*zip_, workbookPart, workbook)) {
      // A zip that is no Office package at all is some other kind of file.
      if (!zip_->Find("[Content_Types].xml")) throw Failure(fail::WorkbookUnreadable, UnknownFormatText(fileName_));
      ThrowUnreadable(fileName_, "缺少 " + workbookPart);
    }
    if (workbook.root != "workbook") throw Failure(fail::WorkbookUnreadable, UnknownFormatText(fileName_));
    date1904_ = workbook.date1904;

    // Without its relationships the workbook part names no sheet's part.
    auto found = ReadRelationships(*zip_, workbookPart);
    if (!found) ThrowUnreadable(fileName_, "缺少 " + RelationshipsPart(workbookPart));
    const Relationships& rels = *found;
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
    if (sheets_.empty()) ThrowUnreadable(fileName_, "活頁簿中沒有工作表");

    SharedStringsHandler strings(fileName_);
    ParsePart(*zip_, sharedPart, strings);
    strings.strings->ShrinkToFit();
    shared_ = std::move(strings.strings);

    StylesHandler styles;
    ParsePart(*zip_, stylesPart, styles);
    for (int id : styles.cellFormatIds) {
      auto custom = styles.customFormats.find(id);
      dateStyles_.push_back(IsDateFormat(id, custom == styles.customFormats.end() ? "" : custom->second));
    }
    openingBytes_ = zip_->BytesStreamed();
  }

  std::vector<std::string> SheetNames() const override {
    std::vector<std::string> names;
    for (const auto& s : sheets_) names.push_back(s.name);
    return names;
  }

  std::unique_ptr<Worksheet> LoadSheet(std::string_view name) const override {
    auto it = sheets_.begin() + static_cast<std::ptrdiff_t>(FindSheet(SheetNames(), name, fileName_));
    zip_->SetBytesStreamed(openingBytes_);
    SheetHandler handler(shared_, dateStyles_, date1904_, fileName_, it->name);
    if (!ParsePart(*zip_, it->part, handler)) ThrowUnreadable(fileName_, "缺少工作表「" + it->name + "」的內容");
    return handler.cells.Finish();
  }

 private:
  // A workbook part in the binary format, named by the package's
  // relationships or standing at its usual place.
  bool IsBinaryWorkbook(const std::string& part) const {
    std::string extension = part.substr(part.size() - std::min<std::size_t>(part.size(), 4));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool binaryName = extension == ".bin";
    return binaryName || (!zip_->Find(part) && zip_->Find("xl/workbook.bin"));
  }

  std::unique_ptr<ZipPackage> zip_;
  std::string fileName_;
  std::vector<SheetPart> sheets_;
  std::shared_ptr<const TextPool> shared_;
  std::vector<bool> dateStyles_;  // by cell format index: shows its number as a date
  bool date1904_ = false;
  std::uint64_t openingBytes_ = 0;  // what opening streamed, counted again with each sheet read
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

std::unique_ptr<Workbook> ReadXlsxWorkbook(std::unique_ptr<ZipPackage> zip) {
  return std::make_unique<XlsxWorkbook>(std::move(zip));
}

std::unique_ptr<Workbook> ReadXlsxWorkbook(std::string bytes, const std::string& fileName) {
  return ReadXlsxWorkbook(std::make_unique<ZipPackage>(std::move(bytes), fileName));
}

}  // namespace zivozo
