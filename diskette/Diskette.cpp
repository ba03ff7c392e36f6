#include "diskette/Diskette.h"

#include <system_error>
#include <vector>

#include "common/AppPaths.h"
#include "common/AppTitle.h"
#include "common/FileIo.h"
#include "common/TeamProc.h"
#include "diskette/Bc7Check.h"
#include "diskette/Bc7Record.h"
#include "diskette/DetailList.h"
#include "platform/DetailListPrinter.h"
#include "platform/MessageBoxes.h"
#include "store/CollectionStore.h"

namespace zivozo {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDiskTitle = "託收票據系統";

// The rows of the last import: importedRowCount - 1 of them, in insertion order.
std::vector<CollectionItem> ReadImportedRows(const fs::path& database, std::int64_t importedRowCount) {
  if (importedRowCount <= 1) {
    throw DisketteFailure(DisketteStep::Reading, fail::NoCurrentRecord,
                          "最近一次讀入沒有任何一筆資料，沒有可寫入的資料");
  }
  auto count = static_cast<std::size_t>(importedRowCount - 1);
  std::size_t stored = 0;
  try {
    CollectionStore store = CollectionStore::Open(database);
    stored = store.CountCollectionItems();
    if (stored >= count) return store.ReadCollectionItems(count);
  } catch (const Failure& f) {
    throw DisketteFailure(DisketteStep::Store, f.number(), f.description());
  }
  throw DisketteFailure(
      DisketteStep::Reading, fail::NoCurrentRecord,
      stored == 0 ? "資料庫中沒有資料"
                  : "資料庫中只有 " + std::to_string(stored) + " 筆資料，少於讀入的 " + std::to_string(count) + " 筆");
}

// Runs a file step, turning its failure into a failure of `step`.
template <typename Action>
void FileStep(DisketteStep step, Action action) {
  try {
    action();
  } catch (const DisketteFailure&) {
    throw;
  } catch (...) {
    const Failure f = CurrentFailure();
    throw DisketteFailure(step, f.number(), f.description());
  }
}

// What the user is told about the step at which the action stopped.
const char* StepText(DisketteStep step) {
  switch (step) {
    case DisketteStep::Account:
      return "託收人帳號檢核錯誤";
    case DisketteStep::Store:
      return "無法開啟資料庫";
    case DisketteStep::Reading:
      return "讀取資料失敗";
    case DisketteStep::Remarks:
      return "備註超過 20 個位元組";
    case DisketteStep::Number:
      return "數值欄位不是整數";
    case DisketteStep::Encoding:
      return "含有無法以 Big5 表示的字元";
    case DisketteStep::WriteFiles:
      return "無法寫入暫存檔 BC7 或 dskdtl.txt";
    case DisketteStep::CopyToMedium:
      return "無法將 BC7 複製到磁片";
  }
  return "";
}

// The question about printing; OK prints the list, anything else deletes it.
void PrintDetailReport(const AppPaths& paths, MessageBoxes& boxes, DetailListPrinter& printer) {
  if (boxes.Show("是否印製磁片明細報表？", kDiskTitle, MsgIcon::Information, MsgButtons::OkCancel) != MsgAnswer::Ok) {
    std::error_code ignore;
    fs::remove(paths.detailList(), ignore);
    return;
  }
  DetailListPrinter::Result result;
  try {
    result = printer.Print(DetailListPages(ReadDetailListFile(paths.detailList()), TodayRocPrintDate()));
  } catch (const Failure& f) {
    result = {false, f.description()};
  }
  if (!result.ok) {
    boxes.Show("磁片明細報表列印失敗，dskdtl.txt 保留在程式資料夾中：\n" + result.message, kAppTitle,
               MsgIcon::Critical);
  } else if (!result.message.empty()) {
    boxes.Show(result.message, kAppTitle, MsgIcon::Information);
  }
}

// Reads back the BC7 just written and, when the check finds faults, shows
// them (the first kShownFaults of them) with the records to look at. The
// diskette stays as written. Returns whether the file checked sound.
bool ShowCheckOfWrittenBc7(const fs::path& bc7, MessageBoxes& boxes) {
  constexpr std::size_t kShownFaults = 15;
  Bc7CheckResult result;
  try {
    result = CheckBc7File(bc7);
  } catch (const Failure& f) {
    boxes.Show("無法讀回磁片上的 BC7 加以檢查：\n" + f.description() + "\n錯誤代碼=" + std::to_string(f.number()),
               kAppTitle, MsgIcon::Warning);
    return false;
  }
  if (result.sound()) return true;
  std::string records;
  std::int64_t last = -1;
  for (const Bc7Fault& fault : result.faults) {
    if (fault.record == last) continue;
    last = fault.record;
    if (!records.empty()) records += "、";
    records += std::to_string(fault.record);
  }
  std::string text = "磁片已製作，但檢查磁片上的 BC7 發現 " + std::to_string(result.faults.size()) +
                     " 個錯誤，銀行可能無法處理；請核對第 " + records + " 筆資料：";
  for (std::size_t i = 0; i < result.faults.size() && i < kShownFaults; ++i) {
    text += "\n" + Bc7FaultLine(result.faults[i]);
  }
  if (result.faults.size() > kShownFaults) {
    text += "\n……其餘 " + std::to_string(result.faults.size() - kShownFaults) + " 個錯誤未列出";
  }
  boxes.Show(text, kAppTitle, MsgIcon::Warning);
  return false;
}

}  // namespace

DisketteSummary WriteDiskette(const DisketteSource& source, const fs::path& mediumRoot) {
  if (VerifyCollectorAccount(source.collectorAccount) != kAccountValid) {
    throw DisketteFailure(DisketteStep::Account, fail::InvalidArgument,
                          "託收人帳號「" + source.collectorAccount + "」檢核錯誤");
  }
  const AppPaths paths{source.appDir};
  std::vector<CollectionItem> items = ReadImportedRows(paths.database(), source.importedRowCount);

  // Every record and line is formed before any file is touched, so a bad row
  // leaves the earlier files as they were.
  const std::string accountField = Bc7CollectorAccountField(source.collectorAccount);
  DisketteSummary summary;
  std::string bc7;
  bc7.reserve(items.size() * (kBc7RecordBytes + 2));
  for (CollectionItem& item : items) {
    bc7 += FormBc7Record(item, source.collectorAccount, summary.records + 1);
    bc7 += "\r\n";
    summary.amountTotal += AmountUnits(item.a4);
    ++summary.records;
    // The list shows the account as the record holds it, not the store's a7.
    item.a7 = accountField;
  }
  const std::vector<std::string> detail = DetailListLines(items);

  FileStep(DisketteStep::WriteFiles, [&] {
    WriteFileAtomically(paths.temporaryBc7(), bc7);
    WriteFileAtomically(paths.detailList(), EncodeLines(detail));
  });
  const fs::path target = mediumRoot / "BC7";
  FileStep(DisketteStep::CopyToMedium, [&] { CopyFileAtomically(paths.temporaryBc7(), target); });
  // The application folder itself may have been chosen as the medium: then the
  // temporary file is the medium's BC7 and stays.
  std::error_code ec;
  if (!fs::equivalent(paths.temporaryBc7(), target, ec)) fs::remove(paths.temporaryBc7(), ec);
  return summary;
}

MakeDisketteOutcome MakeDiskette(const DisketteSource& source, const std::optional<fs::path>& medium,
                                 MessageBoxes& boxes, DetailListPrinter& printer, const std::string& mediumName) {
  if (!medium || medium->empty()) {
    boxes.Show("請選擇磁碟機", kAppTitle);
    return MakeDisketteOutcome::NoMedium;
  }
  if (VerifyCollectorAccount(source.collectorAccount) != kAccountValid) {
    boxes.Show(source.accountMessage, kAppTitle);
    return MakeDisketteOutcome::InvalidAccount;
  }
  try {
    WriteDiskette(source, *medium);
  } catch (const DisketteFailure& f) {
    boxes.Show(std::string("製作磁片失敗（") + StepText(f.step()) + "）：\n" + f.description() +
                   "\n錯誤代碼=" + std::to_string(f.number()),
               kAppTitle, MsgIcon::Critical);
    return MakeDisketteOutcome::Failed;
  }
  const std::string written = PathToUtf8(*medium / "BC7");
  boxes.Show(
      "將暫存檔(BC7)製作至磁片中，成功！\n寫入：" + (mediumName.empty() ? written : mediumName + "（" + written + "）"),
      kDiskTitle, MsgIcon::Information);
  const bool sound = ShowCheckOfWrittenBc7(*medium / "BC7", boxes);
  PrintDetailReport(AppPaths{source.appDir}, boxes, printer);
  return sound ? MakeDisketteOutcome::Written : MakeDisketteOutcome::WrittenWithFaults;
}

}  // namespace zivozo
