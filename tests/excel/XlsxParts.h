#pragma once
// Hand-made .xlsx files: a zip of XML parts written with libzip, for the cases
// a workbook writer library does not produce (rich text runs, cells without a
// reference, a wrong <dimension>, the 1904 date system, cached error values).
// Free of the test framework, so the benchmark can use it too.
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zivozo::test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Writes a zip file holding the entries (name, content) in that order.
inline void WriteZip(const std::filesystem::path& path, const ZipEntries& entries) {
  int error = 0;
  zip_t* zip = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) throw std::runtime_error("cannot create " + path.string());
  for (const auto& [name, content] : entries) {
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    if (source == nullptr || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      zip_discard(zip);
      throw std::runtime_error("cannot add " + name);
    }
  }
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    throw std::runtime_error("cannot write " + path.string());
  }
}

inline constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct HandSheet {
  std::string name;
  std::string body;  // what stands inside <worksheet>, such as "<sheetData>...</sheetData>"
};

// The parts of a workbook with these sheets (xl/worksheets/sheetN.xml), the
// shared strings (each the inside of one <si>), the inside of <styleSheet>, and
// the attributes of <workbookPr>.
inline ZipEntries HandMadeXlsx(const std::vector<HandSheet>& sheets, const std::vector<std::string>& sharedStrings = {},
                               const std::string& styles = {}, const std::string& workbookPr = {}) {
  std::string rels = std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") +
                     "http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::string workbook = std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs +
                         "\"><workbookPr " + workbookPr + "/><sheets>";
  ZipEntries entries;
  entries.emplace_back("_rels/.rels", rels + "<Relationship Id=\"rId1\" Type=\"" + kRelNs +
                                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    std::string n = std::to_string(i + 1);
    workbook += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRelNs + "/worksheet\" Target=\"worksheets/sheet" + n +
            ".xml\"/>";
    entries.emplace_back("xl/worksheets/sheet" + n + ".xml", std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") +
                                                                 kMainNs + "\">" + sheets[i].body + "</worksheet>");
  }
  rels += "<Relationship Id=\"rS\" Type=\"" + std::string(kRelNs) + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  rels += "<Relationship Id=\"rT\" Type=\"" + std::string(kRelNs) + "/styles\" Target=\"styles.xml\"/>";
  entries.emplace_back("xl/workbook.xml", workbook + "</sheets></workbook>");
  entries.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
  std::string sst = std::string("<?xml version=\"1.0\"?><sst xmlns=\"") + kMainNs + "\">";
  for (const auto& si : sharedStrings) sst += "<si>" + si + "</si>";
  entries.emplace_back("xl/sharedStrings.xml", sst + "</sst>");
  entries.emplace_back("xl/styles.xml", std::string("<?xml version=\"1.0\"?><styleSheet xmlns=\"") + kMainNs + "\">" +
                                            styles + "</styleSheet>");
  return entries;
}

}  // namespace zivozo::test
