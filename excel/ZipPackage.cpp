/*
 * Opens a zip package from a file or from memory through libzip, refusing one with two entries of
 * the same name, and streams one entry at a time in 64 KiB pieces while counting the uncompressed
 * bytes against a bound per part and a bound for all parts. ParsePart feeds those pieces to a
 * namespace-aware expat parser whose callbacks pass elements and text on to an XmlHandler, and
 * ReadSmall gathers them into one string. An exception thrown inside an expat callback is kept in
 * ParseState and thrown again only once XML_Parse has returned. The streamed total lives on the
 * package and grows over every Stream call until SetBytesStreamed resets it. BoundedText caps the
 * characters of one cell's text.
 */
#include "excel/ZipPackage.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fstream>
#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/SystemError.h"
#include "excel/Workbook.h"
#include "excel/WorkbookLimits.h"

namespace zivozo {
namespace limits = workbook_limits;
namespace {

// The same character is given to XML_ParserCreateNS and searched for by SplitXmlName, so the two
// always agree.
constexpr char kNsSeparator = '|';

// Whole mebibytes, rounded down: 5,767,168 bytes >> 20 gives "5 MiB".
std::string Mebibytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// A libzip source over a file opened as a standard stream, so the zip is read
// piece by piece from the file (and a path with any characters opens on every
// platform), never held whole in memory.
class FileSource {
 public:
  // errno is cleared first so a stale value is not reported, and EIO stands in when the open fails
  // without setting it. The size is then taken by seeking to the end and back to the start.
  FileSource(const std::filesystem::path& path, const std::string& fileName) {
    errno = 0;
    in_.open(path, std::ios::binary);
    if (!in_) {
      std::error_code ec(errno != 0 ? errno : EIO, std::generic_category());
      throw Failure(FailureNumberFor(ec), "無法開啟活頁簿「" + fileName + "」：" + SystemErrorText(ec));
    }
    in_.seekg(0, std::ios::end);
    size_ = static_cast<std::uint64_t>(in_.tellg());
    in_.seekg(0);
    zip_error_init(&error_);
  }
  ~FileSource() { zip_error_fini(&error_); }

  std::uint64_t size() const { return size_; }

  // libzip drives the source through this one function: `user` is the FileSource, and what `data`
  // and `length` mean depends on `command`.
  static zip_int64_t Callback(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* self = static_cast<FileSource*>(user);
    switch (command) {
      case ZIP_SOURCE_OPEN:
        self->in_.clear();
        self->in_.seekg(0);
        self->offset_ = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        // Returning 0 tells libzip the data has ended.
        if (self->offset_ >= self->size_) return 0;
        self->in_.read(static_cast<char*>(data), static_cast<std::streamsize>(length));
        auto n = self->in_.gcount();
        // A short read at the end sets eofbit and failbit; only badbit with nothing read counts as
        // an error.
        if (n <= 0 && self->in_.bad()) {
          zip_error_set(&self->error_, ZIP_ER_READ, EIO);
          return -1;
        }
        // Clears the eof state left by a short read, so a later seek or read still works.
        self->in_.clear();
        self->offset_ += static_cast<std::uint64_t>(n);
        return n;
      }
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = self->size_;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_SEEK: {
        // Reads the offset and whence from `data` and gives the new absolute position, or -1 with
        // error_ set when it falls outside 0..size_.
        zip_int64_t to = zip_source_seek_compute_offset(self->offset_, self->size_, data, length, &self->error_);
        if (to < 0) return -1;
        self->offset_ = static_cast<std::uint64_t>(to);
        self->in_.clear();
        self->in_.seekg(static_cast<std::streamoff>(to));
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(self->offset_);
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&self->error_, data, length);
      // After source creation libzip owns the FileSource, and it is deleted here when the source
      // is freed.
      case ZIP_SOURCE_FREE:
        delete self;
        return 0;
      // Declares the seekable set of commands, which are the ones handled above.
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_SEEKABLE;
      default:
        zip_error_set(&self->error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

 private:
  std::ifstream in_;
  std::uint64_t size_ = 0;
  std::uint64_t offset_ = 0;
  // Keeps the last failure for ZIP_SOURCE_ERROR to hand back to libzip.
  zip_error_t error_;
};

}  // namespace

void ThrowUnreadable(const std::string& fileName, const std::string& detail) {
  std::string text = "「" + fileName + "」不是有效的活頁簿";
  if (!detail.empty()) text += "（" + detail + "）";
  throw Failure(fail::WorkbookUnreadable, text);
}

void ThrowTooLarge(const std::string& fileName, const std::string& bound) {
  throw Failure(fail::WorkbookTooLarge, "活頁簿「" + fileName + "」超出本程式讀取的上限：" + bound);
}

// ---- the zip container --------------------------------------------------------

ZipPackage::ZipPackage(const std::filesystem::path& path, std::string fileName) : fileName_(std::move(fileName)) {
  // Held in a unique_ptr so it is deleted if the size check or the source creation throws.
  auto file = std::make_unique<FileSource>(path, fileName_);
  // The file size is checked before libzip reads anything.
  if (file->size() > limits::kMaxFileBytes) ThrowTooLarge(fileName_, "檔案大於 " + Mebibytes(limits::kMaxFileBytes));
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(&FileSource::Callback, file.get(), &error);
  zip_error_fini(&error);
  if (source == nullptr) throw Failure(fail::OutOfMemory, "記憶體不足，無法讀取「" + fileName_ + "」");
  // Released only once the source exists, because from here ZIP_SOURCE_FREE deletes it.
  file.release();  // the source owns it now
  Open(source);
}

// bytes_ is a member because the buffer source (freep 0) reads straight from it without taking it
// over. It must outlive zip_, which it does because the destructor body discards zip_ before the
// members are destroyed.
ZipPackage::ZipPackage(std::string bytes, std::string fileName)
    : fileName_(std::move(fileName)), bytes_(std::move(bytes)) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
  zip_error_fini(&error);
  if (source == nullptr) throw Failure(fail::OutOfMemory, "記憶體不足，無法讀取「" + fileName_ + "」");
  Open(source);
}

// A throwing constructor runs no destructor, so this method must free the source or archive itself
// on every failure.
void ZipPackage::Open(zip_source_t* source) {
  zip_error_t error;
  zip_error_init(&error);
  zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  // Copied before zip_error_fini, since the message belongs to `error`.
  std::string detail = zip_error_strerror(&error);
  zip_error_fini(&error);
  if (zip_ == nullptr) {
    zip_source_free(source);
    ThrowUnreadable(fileName_, detail);
  }
  // The first of two entries of one name is what libzip finds; another reader
  // may take the second. Such a package is damaged or made to deceive.
  zip_int64_t count = zip_get_num_entries(zip_, 0);
  // The views point at names owned by the open archive, which is why `duplicate` copies the name
  // before zip_discard.
  std::unordered_set<std::string_view> names;
  names.reserve(static_cast<std::size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    // ENC_RAW compares the names as stored bytes, with no conversion. A null name is skipped.
    const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name != nullptr && !names.insert(name).second) {
      std::string duplicate = name;
      zip_discard(zip_);
      zip_ = nullptr;
      ThrowUnreadable(fileName_, "壓縮檔中有兩個同名的項目 " + duplicate + "，檔案已損壞或遭變造");
    }
  }
}

ZipPackage::~ZipPackage() {
  if (zip_ != nullptr) zip_discard(zip_);
}

// An exact match is tried first. Only when there is none is a case-insensitive match taken, so
// "xl/Workbook.xml" is found for "xl/workbook.xml".
std::optional<std::uint64_t> ZipPackage::Find(const std::string& name) const {
  zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  return static_cast<std::uint64_t>(index);
}

void ZipPackage::Stream(std::uint64_t index, const std::string& name,
                        const std::function<void(std::string_view)>& sink) const {
  // Closes the entry on every way out, including a throw from the sink.
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip_, index, 0), zip_fclose);
  if (!file) {
    int code = zip_error_code_zip(zip_get_error(zip_));
    if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
      throw Failure(fail::WorkbookEncrypted, EncryptedWorkbookText(fileName_));
    ThrowUnreadable(fileName_, name + "：" + zip_strerror(zip_));
  }
  // One 64 KiB buffer is reused for every piece. The view the sink gets is valid only during that
  // call.
  std::vector<char> buffer(1 << 16);
  std::uint64_t partBytes = 0;
  for (;;) {
    zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
    if (n < 0) ThrowUnreadable(fileName_, name + "：" + zip_file_strerror(file.get()));
    if (n == 0) break;
    partBytes += static_cast<std::uint64_t>(n);
    // streamed_ is mutable so this const method can count, and it keeps growing across calls until
    // SetBytesStreamed.
    streamed_ += static_cast<std::uint64_t>(n);
    // Bytes are counted as they are actually inflated and checked before the sink, so a piece that
    // crosses a bound is never handed on, whatever sizes the zip's headers claim.
    if (partBytes > limits::kMaxPartBytes)
      ThrowTooLarge(fileName_, name + " 解壓縮後大於 " + Mebibytes(limits::kMaxPartBytes));
    if (streamed_ > limits::kMaxTotalBytes)
      ThrowTooLarge(fileName_, "讀取的內容解壓縮後合計大於 " + Mebibytes(limits::kMaxTotalBytes));
    sink(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
}

std::optional<std::string> ZipPackage::ReadSmall(const std::string& name, std::size_t maxBytes) const {
  auto index = Find(name);
  if (!index) return std::nullopt;
  std::string content;
  Stream(*index, name, [&](std::string_view piece) {
    // Checked before appending, so content never passes maxBytes: with maxBytes 100, a held 90 and
    // a piece of 20, 110 > 100 throws.
    if (content.size() + piece.size() > maxBytes)
      ThrowTooLarge(fileName_, name + " 大於 " + std::to_string(maxBytes) + " 位元組");
    content += piece;
  });
  return content;
}

// ---- streaming XML ----------------------------------------------------------------

XmlName SplitXmlName(const char* qualified) {
  // Splits at the last separator: "urn:x|row" gives ns "urn:x" and local "row", and a name without
  // one gets an empty ns. The views point into expat's string.
  std::string_view name(qualified);
  auto cut = name.rfind(kNsSeparator);
  if (cut == std::string_view::npos) return {{}, name};
  return {name.substr(0, cut), name.substr(cut + 1)};
}

// expat passes name/value pairs ending in a null name: a[0] is the name, a[1] the value. The first
// match wins.
std::optional<std::string_view> Attribute(const char** attributes, std::string_view local) {
  for (const char** a = attributes; a[0] != nullptr; a += 2) {
    if (SplitXmlName(a[0]).local == local) return std::string_view(a[1]);
  }
  return std::nullopt;
}

std::optional<std::string_view> Attribute(const char** attributes, std::string_view ns, std::string_view local) {
  for (const char** a = attributes; a[0] != nullptr; a += 2) {
    XmlName name = SplitXmlName(a[0]);
    if (name.local == local && name.ns == ns) return std::string_view(a[1]);
  }
  return std::nullopt;
}

namespace {

// What the expat callbacks share: the handler, the nesting depth, the end of
// the last token that reached a callback (to tell how much expat holds of a
// token not yet complete), and the first failure, kept to be thrown again once
// expat has returned (an exception must not cross its C frames).
struct ParseState {
  ParseState(XmlHandler& h, XML_Parser p, const std::string& file, const std::string& partName)
      : handler(h), parser(p), fileName(file), part(partName) {}

  XmlHandler& handler;
  XML_Parser parser;
  const std::string& fileName;
  const std::string& part;
  int depth = 0;
  // The byte offset in the part where the last token seen by any callback ends.
  std::uint64_t lastTokenEnd = 0;
  std::exception_ptr failure;

  // A tag starting at byte 1000 that spans 25 bytes sets 1025.
  void MarkToken() {
    lastTokenEnd = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser)) +
                   static_cast<std::uint64_t>(XML_GetCurrentByteCount(parser));
  }
  template <typename Action>
  void Guarded(Action&& action) {
    // Once a failure is kept, later callbacks skip the handler, so only the first failure is
    // thrown.
    if (failure) return;
    try {
      action();
    } catch (...) {
      failure = std::current_exception();
      // XML_StopParser makes XML_Parse return an error, and check then throws the kept failure
      // instead of that error.
      XML_StopParser(parser, XML_FALSE);
    }
  }
};

}  // namespace

bool ParsePart(const ZipPackage& zip, const std::string& name, XmlHandler& handler) {
  auto index = zip.Find(name);
  if (!index) return false;
  XML_Parser parser = XML_ParserCreateNS(nullptr, kNsSeparator);
  if (parser == nullptr) throw Failure(fail::OutOfMemory, "記憶體不足，無法讀取「" + zip.fileName() + "」");
  // Frees the parser on every way out, including a rethrow from check.
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> guard(parser, XML_ParserFree);
  ParseState state{handler, parser, zip.fileName(), name};
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* element, const XML_Char** attributes) {
        auto& s = *static_cast<ParseState*>(data);
        // The token is marked before Guarded, so the position stays current even after a failure.
        s.MarkToken();
        s.Guarded([&] {
          // The depth is raised before the handler runs, so an element one past kMaxXmlDepth
          // throws before it reaches the handler.
          if (++s.depth > limits::kMaxXmlDepth)
            ThrowTooLarge(s.fileName, s.part + " 的元素巢狀超過 " + std::to_string(limits::kMaxXmlDepth) + " 層");
          s.handler.Start(SplitXmlName(element), attributes);
        });
      },
      [](void* data, const XML_Char* element) {
        auto& s = *static_cast<ParseState*>(data);
        s.MarkToken();
        --s.depth;
        s.Guarded([&] { s.handler.End(SplitXmlName(element)); });
      });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    auto& s = *static_cast<ParseState*>(data);
    s.MarkToken();
    s.Guarded([&] { s.handler.Text(std::string_view(text, static_cast<std::size_t>(length))); });
  });
  // Comments and processing instructions only mark the token end, so a completed one is not taken
  // for a token still being gathered.
  XML_SetCommentHandler(parser, [](void* data, const XML_Char*) { static_cast<ParseState*>(data)->MarkToken(); });
  XML_SetProcessingInstructionHandler(
      parser, [](void* data, const XML_Char*, const XML_Char*) { static_cast<ParseState*>(data)->MarkToken(); });
  // The parts of a workbook declare no entities; a part that does is refused
  // rather than expanded.
  XML_SetEntityDeclHandler(parser, [](void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                      const XML_Char*, const XML_Char*, const XML_Char*) {
    // Guarded turns the throw into a stored failure that stops the parse, as for the handler's own
    // throws.
    auto& s = *static_cast<ParseState*>(data);
    s.Guarded([&] { ThrowUnreadable(s.fileName, s.part + " 宣告了實體（entity）"); });
  });

  // The kept failure is tested first, because a stopped parser also reports an error that would
  // otherwise hide the real cause.
  auto check = [&](XML_Status status) {
    if (state.failure) std::rethrow_exception(state.failure);
    // The parser's own lack of memory is no fault of the file.
    if (status == XML_STATUS_ERROR && XML_GetErrorCode(parser) == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
    if (status == XML_STATUS_ERROR)
      ThrowUnreadable(zip.fileName(), name + " 第 " + std::to_string(XML_GetCurrentLineNumber(parser)) + " 行：" +
                                          XML_ErrorString(XML_GetErrorCode(parser)));
  };
  std::uint64_t fed = 0;
  zip.Stream(*index, name, [&](std::string_view piece) {
    // Pieces are at most 64 KiB, so the int cast holds.
    check(XML_Parse(parser, piece.data(), static_cast<int>(piece.size()), XML_FALSE));
    // fed minus lastTokenEnd is what expat holds unreported: with 200,000 bytes fed and the last
    // token ending at 150,000, 50,000 bytes belong to one open token.
    fed += piece.size();
    // What expat holds beyond the last token it reported is one token still
    // being gathered (a tag, a comment): refuse it before it grows without end.
    if (fed - state.lastTokenEnd > limits::kMaxXmlTokenBytes)
      ThrowTooLarge(zip.fileName(), name + " 中有一個標記大於 " + Mebibytes(limits::kMaxXmlTokenBytes));
  });
  // Ends the input, so an unclosed element or an empty part is reported as an error.
  check(XML_Parse(parser, "", 0, XML_TRUE));
  return true;
}

// ---- cell texts -----------------------------------------------------------------------

namespace {
// Counts each byte that is not a UTF-8 continuation byte (10xxxxxx): "é" (C3 A9) counts 1, and
// "ab" counts 2.
std::size_t Utf8Chars(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}
[[noreturn]] void ThrowTextTooLong(const std::string& fileName) {
  ThrowTooLarge(fileName, "有儲存格的文字超過 " + std::to_string(limits::kMaxCellTextChars) + " 個字元");
}
}  // namespace

// The count is raised and checked before the piece is appended, so text_ never holds more than
// maxChars_ characters.
void BoundedText::Append(std::string_view piece) {
  chars_ += Utf8Chars(piece);
  if (chars_ > maxChars_) ThrowTextTooLong(fileName_);
  text_ += piece;
}

void BoundedText::AppendRepeated(char c, std::uint64_t count) {
  // Compares against the room left rather than forming chars_ + count, which could overflow. With
  // maxChars_ 10 and chars_ 7 the room is 3: a count of 4 throws and 3 passes.
  if (count > maxChars_ - std::min(chars_, maxChars_)) ThrowTextTooLong(fileName_);
  chars_ += count;
  // The cast cannot truncate here, since count is no more than maxChars_, a size_t.
  text_.append(static_cast<std::size_t>(count), c);
}

std::string BoundedText::Take() {
  // Moving out leaves text_ in an unspecified state, and Clear sets it empty and resets the count
  // for the next cell.
  std::string out = std::move(text_);
  Clear();
  return out;
}

void BoundedText::Clear() {
  text_.clear();
  chars_ = 0;
}

}  // namespace zivozo
