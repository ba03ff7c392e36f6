#pragma once
// Hand-made .ods files: the tables of content.xml written as a spreadsheet
// program writes them, packed with their mimetype and manifest. Free of the
// test framework, so the benchmark and the fuzz target can use it too.
#include <string>
#include <vector>

#include "XlsxParts.h"

namespace zivozo::test {

inline constexpr const char* kOdsNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\"";

// The parts of a spreadsheet with these tables (each body the rows inside
// <table:table>), in document order. With `encrypted` the manifest marks
// content.xml as encrypted (its content is then left as it is).
inline ZipEntries HandMadeOds(const std::vector<HandSheet>& tables, bool encrypted = false) {
  std::string content = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content") +
                        kOdsNamespaces + " office:version=\"1.3\"><office:body><office:spreadsheet>";
  for (const auto& t : tables) content += "<table:table table:name=\"" + t.name + "\">" + t.body + "</table:table>";
  content += "</office:spreadsheet></office:body></office:document-content>";
  std::string manifest =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
      "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
      "<manifest:file-entry manifest:full-path=\"/\" "
      "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
      "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">";
  if (encrypted)
    manifest +=
        "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"AAAA\">"
        "<manifest:algorithm manifest:algorithm-name=\"Blowfish CFB\" manifest:initialisation-vector=\"AAAA\"/>"
        "</manifest:encryption-data>";
  manifest += "</manifest:file-entry></manifest:manifest>";
  return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
          {"content.xml", content},
          {"META-INF/manifest.xml", manifest}};
}

// One cell of a table row: the attributes of <table:table-cell> and what it holds.
inline std::string OdsCell(const std::string& attributes, const std::string& inside = {}) {
  return "<table:table-cell " + attributes + (inside.empty() ? "/>" : ">" + inside + "</table:table-cell>");
}
inline std::string OdsRow(const std::string& cells, const std::string& attributes = {}) {
  return "<table:table-row" + (attributes.empty() ? "" : " " + attributes) + ">" + cells + "</table:table-row>";
}
inline std::string OdsFloat(const std::string& value) {
  return OdsCell("office:value-type=\"float\" office:value=\"" + value + "\"", "<text:p>" + value + "</text:p>");
}
inline std::string OdsString(const std::string& paragraphs) {
  return OdsCell("office:value-type=\"string\"", paragraphs);
}

}  // namespace zivozo::test
