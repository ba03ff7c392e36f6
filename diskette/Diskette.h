#pragma once
// The make-diskette action shared by both conversion windows and the
// command-line converter: the rows of the last import written as the
// fixed-record file BC7 on the chosen medium, with the detail list dskdtl.txt.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/Failure.h"

namespace zivozo {

class MessageBoxes;
class DetailListPrinter;

// What the action needs of the window that runs it.
struct DisketteSource {
  std::filesystem::path appDir;       // the application folder
  std::string collectorAccount;       // the current text of the window's account box Text1
  std::int64_t importedRowCount = 1;  // the window's ImportedRowCount: rows of the last import + 1
  // What the window's own import says of an account that does not verify.
  std::string accountMessage = "請輸入託收人帳號或帳號檢核錯誤請重新輸入";
};

// The step of the action at which a failure happened.
enum class DisketteStep {
  Account,       // the collector account does not verify
  Store,         // the store could not be opened
  Reading,       // no rows, or fewer rows than the import stored
  Remarks,       // remarks longer than 20 bytes
  Number,        // a numeric field that does not read as a whole number
  Encoding,      // a character that code page 950 cannot hold
  WriteFiles,    // writing BC7 or dskdtl.txt in the application folder
  CopyToMedium,  // copying BC7 to the medium
};

// A failure of the action, with the step and (where there is one) the row's
// 1-based place and note number.
class DisketteFailure : public Failure {
 public:
  DisketteFailure(DisketteStep step, int number, std::string description)
      : Failure(number, std::move(description)), step_(step) {}
  DisketteStep step() const noexcept { return step_; }

 private:
  DisketteStep step_;
};

struct DisketteSummary {
  std::int64_t records = 0;
  std::int64_t amountTotal = 0;  // whole units, summed exactly
  // The medium could not hold the new BC7 beside the earlier one, so the
  // earlier one was deleted before the new one was copied (kReplacedInPlaceNote).
  bool replacedInPlace = false;
};

// What the user is told when the earlier BC7 was replaced in place.
inline constexpr const char* kReplacedInPlaceNote =
    "磁片空間不足以同時存放新舊兩個 BC7：新的 BC7 在程式資料夾中完整備妥後，已先刪除磁片上原有的 BC7，再寫入新的 "
    "BC7。";

// The file operations the writer makes on the medium, behind an interface so
// that a full or failing medium can be stood in for.
class MediumFiles {
 public:
  virtual ~MediumFiles() = default;
  // The bytes a new file may take in `folder`; nullopt when the system cannot tell.
  virtual std::optional<std::uintmax_t> Available(const std::filesystem::path& folder) = 0;
  // Copies `from` to the new file `to`. Throws std::filesystem::filesystem_error;
  // a copy cut short may leave a partial `to`.
  virtual void Copy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
};

// The medium as the file system has it.
MediumFiles& SystemMediumFiles();

// Writes BC7 and dskdtl.txt in the application folder, streaming record by
// record to temporary files that take their names only when complete, then
// copies BC7 to mediumRoot/BC7 and deletes the temporary BC7. The copy is
// made under a temporary name and renamed over an earlier BC7 only when
// complete; when the medium cannot hold both, the earlier BC7 is deleted
// first (the summary says so). Leftover temporary files of an earlier run that
// was cut off are removed first, in the application folder and on the medium.
// Throws DisketteFailure at the first failure; the medium's earlier BC7 is then
// left as it was, except where the failure says it was deleted. A medium too
// small fails with fail::DiskFull, naming the bytes needed and free. The store
// is never changed, so the writing can be repeated.
DisketteSummary WriteDiskette(const DisketteSource& source, const std::filesystem::path& mediumRoot,
                              MediumFiles& mediumFiles = SystemMediumFiles());

// How the whole button action ended.
enum class MakeDisketteOutcome {
  NoMedium,        // "請選擇磁碟機" shown; the window puts the focus on its drive list
  InvalidAccount,  // the account message shown; the window puts the focus on Text1
  Failed,          // a failure message shown naming the step
  Written,         // success shown, then the printing question answered
  // As Written, but the check of the BC7 read back from the medium found
  // faults, shown with the records to look at between the two.
  WrittenWithFaults,
};

// The button "製作磁片(BC7)": with no medium chosen shows "請選擇磁碟機" under
// the application's title; verifies the account; runs WriteDiskette; shows
// "將暫存檔(BC7)製作至磁片中，成功！" under "託收票據系統" (information icon); then
// asks "是否印製磁片明細報表？" and prints the list through `printer` or deletes
// dskdtl.txt. Between the two, the BC7 on the medium is read back and checked
// (Bc7Check.h); faults are shown with the records they are in, and the
// diskette stays written. Every failure is shown through `boxes`, naming the step.
// The success message names the medium by `mediumName` (as the drive list
// shows it) and the file written.
MakeDisketteOutcome MakeDiskette(const DisketteSource& source, const std::optional<std::filesystem::path>& medium,
                                 MessageBoxes& boxes, DetailListPrinter& printer, const std::string& mediumName = {},
                                 MediumFiles& mediumFiles = SystemMediumFiles());

}  // namespace zivozo
