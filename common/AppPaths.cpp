/*
 * Converts between paths and UTF-8 text by way of std::u8string, and joins a settings-style tail
 * onto a base by text concatenation, turning every backslash in the result into the platform's
 * separator.
 */
#include "common/AppPaths.h"

namespace zivozo {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  // Building the path from a u8string makes the bytes be read as UTF-8 whatever the narrow
  // encoding of the platform is; a plain std::string would be taken in that narrow encoding
  // instead.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
  auto u8 = path.u8string();
  return std::string(u8.begin(), u8.end());
}

std::filesystem::path ConcatPath(const std::filesystem::path& base, std::string_view tail) {
  std::string joined = PathToUtf8(base);
  // Nothing is inserted between base and tail, so the tail must bring its own leading separator.
  joined.append(tail);
  const char sep = static_cast<char>(std::filesystem::path::preferred_separator);
  // The whole joined text is scanned, so backslashes already in the base are replaced as well. For
  // example, "/app" and "\ldb\school.mdb" give "/app/ldb/school.mdb" where the separator is '/';
  // where it is '\' the text stays as it is.
  for (char& c : joined) {
    if (c == '\\') c = sep;
  }
  return PathFromUtf8(joined);
}

}  // namespace zivozo
