#pragma once
// The zip container of the XML workbook formats (.xlsx, .xlsm, .ods) and the
// streaming of its XML parts through expat, so that a large part is never held
// whole. Both enforce the bounds of excel/WorkbookLimits.h while they stream:
// the uncompressed bytes of each part and of all parts (counted as they come,
// never trusted from the zip's headers), the nesting of elements and the bytes
// one XML token may take.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct zip;
struct zip_source;

namespace zivozo {

// Throws Failure(fail::WorkbookUnreadable) saying that the file is no valid
// workbook, with the detail in brackets when there is one.
[[noreturn]] void ThrowUnreadable(const std::string& fileName, const std::string& detail = {});

// Throws Failure(fail::WorkbookTooLarge) naming the file and the bound it breaks.
[[noreturn]] void ThrowTooLarge(const std::string& fileName, const std::string& bound);

class ZipPackage {
 public:
  // Opens the zip file at `path`; its entries are read from the file as they
  // are streamed. `fileName` names the file in failure descriptions. Throws
  // Failure(fail::WorkbookUnreadable) for a file that is no zip, or a zip that
  // holds two entries of the same name (damaged or crafted).
  ZipPackage(const std::filesystem::path& path, std::string fileName);
  // Opens a zip held in memory.
  ZipPackage(std::string bytes, std::string fileName);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  const std::string& fileName() const { return fileName_; }

  // The index of the entry of that name (letter case aside when there is no
  // exact match), or nothing.
  std::optional<std::uint64_t> Find(const std::string& name) const;

  // Hands the uncompressed content of the entry to `sink` piece by piece.
  // Throws Failure(fail::WorkbookTooLarge) as soon as the entry, or all
  // entries streamed since the count was last set, pass their bound.
  void Stream(std::uint64_t index, const std::string& name, const std::function<void(std::string_view)>& sink) const;

  // The whole content of the entry of that name (nothing when there is none),
  // for small parts: more than `maxBytes` throws Failure(fail::WorkbookTooLarge).
  std::optional<std::string> ReadSmall(const std::string& name, std::size_t maxBytes) const;

  // The uncompressed bytes streamed so far, counted against the bound of all
  // parts; a workbook sets it back to what its opening took before each sheet
  // it reads, so reading a sheet again and again is no growing total.
  std::uint64_t BytesStreamed() const { return streamed_; }
  void SetBytesStreamed(std::uint64_t bytes) const { streamed_ = bytes; }

 private:
  void Open(zip_source* source);

  std::string fileName_;
  std::string bytes_;  // the zip's content when it is held in memory
  zip* zip_ = nullptr;
  mutable std::uint64_t streamed_ = 0;
};

// ---- streaming XML ------------------------------------------------------------

// The name of an element or attribute: its namespace URI (empty when it has
// none) and its local name.
struct XmlName {
  std::string_view ns;
  std::string_view local;
};

// Receives the elements of one XML part as expat streams it.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(const XmlName& name, const char** attributes) = 0;
  virtual void End(const XmlName& name) = 0;
  virtual void Text(std::string_view) {}
};

// Splits expat's "namespace|local" form.
XmlName SplitXmlName(const char* qualified);

// The value of the attribute with that local name, whatever its namespace, or nothing.
std::optional<std::string_view> Attribute(const char** attributes, std::string_view local);
// The value of the attribute with that namespace and local name, or nothing.
std::optional<std::string_view> Attribute(const char** attributes, std::string_view ns, std::string_view local);

// Streams the part `name` through `handler`. A part that is missing returns
// false; a part that is not well-formed XML, or that declares entities, throws
// Failure(fail::WorkbookUnreadable); one nested deeper than the bound, or with
// one token (a tag, a comment) larger than the bound, throws
// Failure(fail::WorkbookTooLarge). A Failure the handler throws ends the
// parsing and is passed on as it is.
bool ParsePart(const ZipPackage& zip, const std::string& name, XmlHandler& handler);

// Gathers the text of one cell while it streams, and refuses it as soon as it
// passes `maxChars` characters (counted in UTF-8, not in bytes).
class BoundedText {
 public:
  BoundedText(std::string fileName, std::size_t maxChars) : fileName_(std::move(fileName)), maxChars_(maxChars) {}
  void Append(std::string_view piece);
  void Append(char c) { Append(std::string_view(&c, 1)); }
  // Appends `count` times the character `c` (one byte), checked before it is made.
  void AppendRepeated(char c, std::uint64_t count);
  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  // The text gathered, leaving the buffer empty for the next cell.
  std::string Take();
  void Clear();

 private:
  std::string fileName_;
  std::size_t maxChars_;
  std::string text_;
  std::size_t chars_ = 0;
};

}  // namespace zivozo
