#pragma once
// The preview of the extraction positions on a text file.
#include <filesystem>

#include "text/MappingPreview.h"
#include "text/TextPositions.h"

namespace zivozo {

// What the text import would do with the first `rowCount` lines of `file`
// under the fourteen position texts `boxes` as typed in the positions window:
// each line cut, worked out and classed as the import does it once "確定" has
// saved the boxes, a line at which the import fails ends the rows. Reads the
// file and writes nothing: neither the positions file nor the store.
MappingPreview PreviewTextFile(const TextFieldPositions& boxes, const std::filesystem::path& file,
                               std::int64_t rowCount = kPreviewRowCount);

}  // namespace zivozo
