#include "text/MappingPreview.h"

#include "common/TeamProc.h"

namespace zivozo {

const char* PreviewClassText(PreviewClass kind) {
  switch (kind) {
    case PreviewClass::Stored:
      return "存入";
    case PreviewClass::Rejected:
      return "錯誤";
    case PreviewClass::Skipped:
      return "略過";
    case PreviewClass::Stops:
      break;
  }
  return "中止";
}

PreviewRow PreviewRowOf(std::int64_t sourceRow, ClassedItem classed) {
  const ItemClass kind = classed.verdict.kind;
  PreviewRow row;
  row.sourceRow = sourceRow;
  row.kind = kind == ItemClass::Valid ? PreviewClass::Stored
             : IsRejected(kind)       ? PreviewClass::Rejected
                                      : PreviewClass::Skipped;
  row.reason = classed.verdict.Reason();
  if (row.kind == PreviewClass::Stored && !IsRealRocDate(classed.item.a2)) row.warning = "到期日：不是有效日期";
  row.item = std::move(classed.item);
  return row;
}

PreviewRow StoppedRow(std::int64_t sourceRow, int number, std::string message) {
  PreviewRow row;
  row.sourceRow = sourceRow;
  row.kind = PreviewClass::Stops;
  row.reason = std::move(message);
  row.failureNumber = number;
  return row;
}

}  // namespace zivozo
