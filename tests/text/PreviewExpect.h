#pragma once
// What the preview tests compare: the rows a preview shows, and the preview
// beside what the import of the same file did.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "text/MappingPreview.h"
#include "text/RejectedRows.h"

namespace zivozo::test {

// One row as the preview shows it: its row or line, its class and its reason.
struct Shown {
  std::int64_t row;
  PreviewClass kind;
  std::string reason;
  bool operator==(const Shown&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.row << " " << PreviewClassText(s.kind) << " " << s.reason;
}

inline std::vector<Shown> ShownRows(const MappingPreview& preview) {
  std::vector<Shown> shown;
  for (const PreviewRow& row : preview.rows) shown.push_back({row.sourceRow, row.kind, row.reason});
  return shown;
}

// A row or line with the reason it was rejected for.
using Listed = std::pair<std::int64_t, std::string>;

// The rows the preview marks stored, as the import stores them with
// collector account `a7`.
inline std::vector<CollectionItem> PreviewStored(const MappingPreview& preview, const std::string& a7) {
  std::vector<CollectionItem> stored;
  for (const PreviewRow& row : preview.rows) {
    if (row.kind != PreviewClass::Stored) continue;
    stored.push_back(row.item);
    stored.back().a7 = a7;
  }
  return stored;
}

inline std::vector<Listed> PreviewRejected(const MappingPreview& preview) {
  std::vector<Listed> rejected;
  for (const PreviewRow& row : preview.rows) {
    if (row.kind == PreviewClass::Rejected) rejected.push_back({row.sourceRow, row.reason});
  }
  return rejected;
}

inline std::vector<Listed> ImportRejected(const std::vector<RejectedRow>& rows) {
  std::vector<Listed> listed;
  for (const RejectedRow& row : rows) listed.push_back({row.sourceRow, row.reason});
  return listed;
}

}  // namespace zivozo::test
