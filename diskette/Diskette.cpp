#include "diskette/Diskette.h"

#include <optional>
#include <system_error>
#include <vector>

#include "common/AppPaths.h"
#include "common/AppTitle.h"
#include "common/Cp950.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "common/OutputFiles.h"
#include "common/SystemError.h"
#include "common/TeamProc.h"
#include "diskette/Bc7Check.h"
#include "diskette/Bc7Record.h"
#include "diskette/DetailList.h"
#include "platform/DetailListPrinter.h"
#include "platform/FileReplace.h"
#include "platform/MessageBoxes.h"
#include "store/CollectionStore.h"

namespace zivozo {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDiskTitle = "託收票據系統";

// The number of rows the last import stored, importedRowCount - 1, after
// checking that the store holds at least that many.
std::size_t ImportedRows(CollectionStore& store, std::int64_t importedRowCount) {
  if (importedRowCount <= 1) {
    throw DisketteFailure(DisketteStep::Reading, fail::NoCurrentRecord,
                          "最近一次讀入沒有任何一筆資料，沒有可寫入的資料");
  }
  auto count = static_cast<std::size_t>(importedRowCount - 1);
  std::size_t stored = 0;
  try {
    stored = store.CountCollectionItems();
  } catch (const Failure& f) {
    throw DisketteFailure(DisketteStep::Store, f.number(), f.description());
  }
  if (stored >= count) return count;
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
    result = CheckBc7File(bc7, false);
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

// The medium as the file system has it.
class SystemMedium : public MediumFiles {
 public:
  std::optional<std::uintmax_t> Available(const fs::path& folder) override {
    std::error_code ec;
    const fs::space_info space = fs::space(folder, ec);
    if (ec || space.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
    return space.available;
  }
  void Copy(const fs::path& from, const fs::path& to) override { fs::copy_file(from, to); }
};

bool IsNoSpace(const std::error_code& ec) { return ec == std::errc::no_space_on_device; }

std::string Bytes(std::uintmax_t bytes) { return GroupThousands(static_cast<std::int64_t>(bytes)) + " 位元組"; }

// What stays true after a failed copy, for every failure message of the copy.
std::string RepeatNote(const fs::path& bc7) {
  return "新的 BC7 完整保存在程式資料夾中（" + PathToUtf8(bc7) + "）；資料庫中的資料仍在，可再製作一次磁片。";
}

// "BC7 需要 1,300 位元組，磁片只剩 1,000 位元組可用" (`where` names the moment).
std::string SpaceText(std::uintmax_t needed, const std::optional<std::uintmax_t>& available, const char* where) {
  return "BC7 需要 " + Bytes(needed) + "，" + where +
         (available ? "只剩 " + Bytes(*available) + "可用" : std::string("放不下"));
}

[[noreturn]] void ThrowDiskFull(std::uintmax_t needed, const std::optional<std::uintmax_t>& available,
                                const fs::path& bc7) {
  throw DisketteFailure(DisketteStep::CopyToMedium, fail::DiskFull,
                        "磁片空間不足：" + SpaceText(needed, available, "磁片") + "。" + RepeatNote(bc7));
}

// Copies `from` over `to` through the medium's file layer, under a temporary
// name renamed over `to` only when complete. Throws fs::filesystem_error.
void CopySafely(const fs::path& from, const fs::path& to, MediumFiles& files) {
  std::error_code ec;
  CopyUnderTemporaryName(
      from, to,
      [&files](const fs::path& source, const fs::path& copy, std::error_code& error) {
        try {
          files.Copy(source, copy);
        } catch (const fs::filesystem_error& e) {
          error = e.code();
        }
      },
      ec);
  if (ec) throw fs::filesystem_error("copy", from, to, ec);
}

// Copies the complete BC7 `from` to the medium's `to`. Where the medium cannot
// hold the new file beside an earlier one, deletes the earlier one first and
// returns true. Throws DisketteFailure(CopyToMedium).
bool CopyToMedium(const fs::path& from, const fs::path& to, MediumFiles& files) {
  std::error_code ec;
  const std::uintmax_t needed = fs::file_size(from, ec);
  if (ec)
    throw DisketteFailure(DisketteStep::CopyToMedium, FailureNumberFor(ec), "無法讀取「" + PathToUtf8(from) + "」");
  const fs::file_status earlierStatus = fs::symlink_status(to, ec);
  const bool hasEarlier = fs::is_regular_file(earlierStatus);
  const std::uintmax_t earlier = hasEarlier ? fs::file_size(to, ec) : 0;
  const std::optional<std::uintmax_t> available = files.Available(to.parent_path());
  if (available && needed > *available && (!hasEarlier || needed > *available + earlier)) {
    ThrowDiskFull(needed, *available, from);
  }
  if (!available || needed <= *available) {
    try {
      CopySafely(from, to, files);
      return false;
    } catch (const fs::filesystem_error& e) {
      // The free space the system told may not hold the file once it is laid
      // out in whole clusters; that is a full medium too.
      if (!IsNoSpace(e.code())) {
        throw DisketteFailure(DisketteStep::CopyToMedium, FailureNumberFor(e.code()),
                              "無法複製到「" + PathToUtf8(to) + "」：" + SystemErrorText(e.code()));
      }
      if (!hasEarlier) ThrowDiskFull(needed, files.Available(to.parent_path()), from);
    }
  }
  // The new BC7 is complete in the application folder, so the earlier one may
  // go to make room; should the copy still fail, the store and the new file
  // are there to repeat it.
  fs::remove(to, ec);
  if (ec) {
    throw DisketteFailure(
        DisketteStep::CopyToMedium, FailureNumberFor(ec),
        "磁片空間不足以同時存放新舊兩個 BC7，且無法刪除原有的 BC7「" + PathToUtf8(to) + "」：" + SystemErrorText(ec));
  }
  try {
    CopySafely(from, to, files);
  } catch (const fs::filesystem_error& e) {
    const std::string reason =
        IsNoSpace(e.code())
            ? "磁片空間不足：" + SpaceText(needed, files.Available(to.parent_path()), "刪除原有的 BC7 後磁片")
            : SystemErrorText(e.code());
    throw DisketteFailure(DisketteStep::CopyToMedium, FailureNumberFor(e.code()),
                          "磁片空間不足以同時存放新舊兩個 BC7，磁片上原有的 BC7 已刪除，但新的 BC7 未能寫入（" +
                              reason + "）。" + RepeatNote(from));
  }
  return true;
}

}  // namespace

MediumFiles& SystemMediumFiles() {
  static SystemMedium medium;
  return medium;
}

DisketteSummary WriteDiskette(const DisketteSource& source, const fs::path& mediumRoot, MediumFiles& mediumFiles) {
  if (VerifyCollectorAccount(source.collectorAccount) != kAccountValid) {
    throw DisketteFailure(DisketteStep::Account, fail::InvalidArgument,
                          "託收人帳號「" + source.collectorAccount + "」檢核錯誤");
  }
  const AppPaths paths{source.appDir};
  RemoveLeftoversOfCutOffRuns(paths);
  RemoveLeftoverTemporaryFiles(mediumRoot, {"BC7"});

  std::optional<CollectionStore> store;
  try {
    store.emplace(CollectionStore::Open(paths.database()));
  } catch (const Failure& f) {
    throw DisketteFailure(DisketteStep::Store, f.number(), f.description());
  }
  const std::size_t count = ImportedRows(*store, source.importedRowCount);

  // Records and lines go straight to temporary files, which take the names
  // BC7 and dskdtl.txt only once complete: a bad row, a failed write or a
  // run cut off leaves the earlier files as they were.
  const std::string accountField = Bc7CollectorAccountField(source.collectorAccount);
  DisketteSummary summary;
  std::optional<AtomicFileWriter> bc7, detail;
  FileStep(DisketteStep::WriteFiles, [&] {
    bc7.emplace(paths.temporaryBc7());
    detail.emplace(paths.detailList());
  });
  auto writeLine = [&](AtomicFileWriter& file, std::string_view line) {
    file.Write(line);
    file.Write("\r\n");
  };
  try {
    store->ForEachCollectionItem(count, [&](const CollectionItem& item) {
      const std::string record = FormBc7Record(item, source.collectorAccount, summary.records + 1);
      FileStep(DisketteStep::WriteFiles, [&] {
        writeLine(*bc7, record);
        // The list shows the account as the record holds it, not the store's a7.
        writeLine(*detail, cp950::Encode(DetailLine(item, accountField)));
        writeLine(*detail, kDetailSpacerLine);
      });
      summary.amountTotal += AmountUnits(item.a4);
      ++summary.records;
    });
  } catch (const DisketteFailure&) {
    throw;
  } catch (const Failure& f) {
    throw DisketteFailure(f.number() == fail::NoCurrentRecord ? DisketteStep::Reading : DisketteStep::Store, f.number(),
                          f.description());
  }
  store.reset();
  FileStep(DisketteStep::WriteFiles, [&] {
    writeLine(*detail, cp950::Encode(DetailRuleLine()));
    writeLine(*detail, cp950::Encode(DetailSummaryLine(summary.records, summary.amountTotal)));
    bc7->Commit();
    detail->Commit();
  });

  const fs::path target = mediumRoot / "BC7";
  // The application folder itself may have been chosen as the medium: then the
  // temporary file is the medium's BC7 and stays.
  std::error_code ec;
  if (fs::equivalent(paths.temporaryBc7(), target, ec)) return summary;
  FileStep(DisketteStep::CopyToMedium,
           [&] { summary.replacedInPlace = CopyToMedium(paths.temporaryBc7(), target, mediumFiles); });
  fs::remove(paths.temporaryBc7(), ec);
  return summary;
}

MakeDisketteOutcome MakeDiskette(const DisketteSource& source, const std::optional<fs::path>& medium,
                                 MessageBoxes& boxes, DetailListPrinter& printer, const std::string& mediumName,
                                 MediumFiles& mediumFiles) {
  if (!medium || medium->empty()) {
    boxes.Show("請選擇磁碟機", kAppTitle);
    return MakeDisketteOutcome::NoMedium;
  }
  if (VerifyCollectorAccount(source.collectorAccount) != kAccountValid) {
    boxes.Show(source.accountMessage, kAppTitle);
    return MakeDisketteOutcome::InvalidAccount;
  }
  DisketteSummary summary;
  try {
    summary = WriteDiskette(source, *medium, mediumFiles);
  } catch (const DisketteFailure& f) {
    boxes.Show(std::string("製作磁片失敗（") + StepText(f.step()) + "）：\n" + f.description() +
                   "\n錯誤代碼=" + std::to_string(f.number()),
               kAppTitle, MsgIcon::Critical);
    return MakeDisketteOutcome::Failed;
  }
  const std::string written = PathToUtf8(*medium / "BC7");
  boxes.Show("將暫存檔(BC7)製作至磁片中，成功！\n寫入：" +
                 (mediumName.empty() ? written : mediumName + "（" + written + "）") +
                 (summary.replacedInPlace ? std::string("\n") + kReplacedInPlaceNote : std::string()),
             kDiskTitle, MsgIcon::Information);
  const bool sound = ShowCheckOfWrittenBc7(*medium / "BC7", boxes);
  PrintDetailReport(AppPaths{source.appDir}, boxes, printer);
  return sound ? MakeDisketteOutcome::Written : MakeDisketteOutcome::WrittenWithFaults;
}

}  // namespace zivozo
