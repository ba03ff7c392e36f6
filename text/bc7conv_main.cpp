// bc7conv: the conversions without a window, for scripted conversions. It
// runs the same import as the button "讀入檔案" of the text or the Excel
// conversion window and, when asked, writes the diskette and renders the
// detail list.
#include <QGuiApplication>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "common/FileIo.h"
#include "common/OutputFiles.h"
#include "diskette/Bc7Check.h"
#include "diskette/DetailList.h"
#include "diskette/Diskette.h"
#include "excel/ExcelImport.h"
#include "excel/Workbook.h"
#include "platform/CommandLine.h"
#include "platform/ExecutableFolder.h"
#include "platform/FolderLock.h"
#include "platform/QtDetailListPrinter.h"
#include "text/RejectedRows.h"
#include "text/TextImport.h"

namespace {
namespace fs = std::filesystem;
using namespace zivozo;

// Exit codes as the help text lists them: 0 done, 1 failed or ended early, 2 usage error.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kSynopsis =
    "用法：\n"
    "  bc7conv text --account 帳號 --file 檔名 [--app-dir 資料夾] [--medium 資料夾] [--report-pdf 檔案]\n"
    "               [--rejected 檔案]\n"
    "  bc7conv excel --account 帳號 --file 活頁簿 [--sheet 工作表] [--app-dir 資料夾] [--medium 資料夾]\n"
    "                [--report-pdf 檔案] [--rejected 檔案]\n"
    "  bc7conv check 檔案 [--list] [--report-pdf 檔案]\n"
    "  bc7conv --help\n";

constexpr const char* kDetails =
    "\n"
    "text：將程式資料夾中 transfile 資料夾內的固定位置文字檔讀入託收資料庫，與「文字檔轉檔」\n"
    "視窗的「讀入檔案」按鈕完全相同。\n"
    "excel：將 Excel 活頁簿的一個工作表依 scldata.ini 的欄位對照讀入託收資料庫，與「EXCEL轉檔」\n"
    "視窗的「讀入檔案」按鈕完全相同。\n"
    "兩者皆以 UTF-8 輸出：\n"
    "  正確筆數：N    （存入資料庫的筆數）\n"
    "  錯誤筆數：M    （錯誤資料的筆數）\n"
    "接著逐行列出錯誤資料，與錯誤訊息視窗所列相同。\n"
    "\n"
    "參數：\n"
    "  --account 帳號      11 位託收帳號\n"
    "  --file 檔名         text：文字檔名稱；只取檔名本身，檔案一律由 transfile 資料夾讀取\n"
    "                      excel：活頁簿檔案的路徑（.xlsx、.xlsm、.xls 或 .ods）\n"
    "  --sheet 工作表      excel：工作表名稱（預設為第一個工作表）\n"
    "  --app-dir 資料夾    程式資料夾（預設為 bc7conv 所在的資料夾），內有 scldata1.ini、\n"
    "                      scldata.ini、ldb/school.mdb 與 transfile/\n"
    "  --medium 資料夾     讀入完成後，將磁片檔 BC7 寫入此資料夾（磁片的根目錄），\n"
    "                      並將 dskdtl.txt 保留在程式資料夾中\n"
    "  --report-pdf 檔案   須與 --medium 一起使用：將磁片明細報表製成 PDF 檔；不會覆蓋 BC7、資料庫、\n"
    "                      設定檔、輸入檔或任何不是 PDF 的既有檔案\n"
    "  --rejected 檔案     將錯誤資料寫成 CSV 檔（UTF-8，含 BOM）：行號或列號、票據號碼、欄位、\n"
    "                      原因與該筆的各欄位\n"
    "參數值也可寫成 --file=檔名 的形式。\n"
    "\n"
    "讀入失敗或提前結束時，不會製作磁片。錯誤訊息輸出至標準錯誤輸出，失敗時寫成\n"
    "「錯誤代碼 N：說明」；不開啟任何視窗。\n"
    "同一時間只能有一個程式使用同一個程式資料夾：另一個程式（主程式或另一個 bc7conv）正在使用時，\n"
    "bc7conv 立即結束（結束代碼 1），不做任何變更。\n"
    "\n"
    "結束代碼：0 完成；1 讀入、製作磁片或報表失敗或提前結束；2 用法錯誤。\n"
    "\n"
    "check：檢查已有的磁片檔 BC7 的每一筆記錄（長度 128 位元組加 CR LF、數字欄位、到期日、\n"
    "金額、託收人帳號檢查碼、保留欄空白、備註的 Big5 字碼），每個錯誤輸出一行（第幾筆、\n"
    "哪個欄位、錯在哪裡），最後輸出總筆數、總金額、託收人帳號與最早、最晚到期日。\n"
    "  --list              先依磁片明細報表的格式列出檔案中的每一筆\n"
    "  --report-pdf 檔案   將檔案中各筆的磁片明細報表製成 PDF 檔\n"
    "結束代碼：0 每一筆都正確；1 發現錯誤或無法讀取檔案；2 用法錯誤。\n";

enum class Source { Text, Excel };

// The parsed command line; path options stay empty when not given, and appDir then falls back to
// the executable's folder.
struct Options {
  Source source = Source::Text;
  std::string account;
  std::string file;
  std::optional<std::string> sheet;  // excel only
  std::optional<fs::path> appDir, medium, reportPdf, rejected;
};

// Thrown by argument parsing and answered with the synopsis and exit code 2.
struct UsageError {
  std::string message;
};

// Reads "text" or "excel" and the options ("--name value" or "--name=value").
Options ParseArguments(int argc, char** argv) {
  // The command must be the first argument; "check" never gets here because Run sends it to
  // RunCheck first.
  if (argc < 2 || (std::string_view(argv[1]) != "text" && std::string_view(argv[1]) != "excel")) {
    throw UsageError{argc < 2 ? "缺少指令 text 或 excel" : "不明的指令「" + std::string(argv[1]) + "」"};
  }
  const Source source = std::string_view(argv[1]) == "excel" ? Source::Excel : Source::Text;
  std::map<std::string, std::string> values;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    std::string name = arg, value;
    bool inlineValue = false;
    // Only an argument starting with "--" is split, at its first '=': "--file=a=b.txt" gives name
    // "--file" and value "a=b.txt". Any other argument keeps its whole text as its name and fails
    // the check below.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    // --sheet is known only to the excel command; under text it is an unknown option.
    if (name != "--account" && name != "--file" && name != "--app-dir" && name != "--medium" &&
        name != "--report-pdf" && name != "--rejected" && !(name == "--sheet" && source == Source::Excel)) {
      throw UsageError{"不明的參數「" + arg + "」"};
    }
    if (!inlineValue) {
      if (i + 1 >= argc) throw UsageError{"參數 " + name + " 缺少值"};
      // The next argument is taken as the value whatever it holds, so "--file --medium" makes
      // "--medium" the file name.
      value = argv[++i];
    }
    // A name given twice, in either form, is a usage error rather than the last one winning.
    if (!values.emplace(name, value).second) throw UsageError{"參數 " + name + " 重複"};
  }
  Options options;
  options.source = source;
  auto take = [&](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
  auto required = [&](const char* name) {
    auto value = take(name);
    if (!value) throw UsageError{std::string("缺少參數 ") + name};
    return *value;
  };
  auto path = [&](const char* name) -> std::optional<fs::path> {
    auto value = take(name);
    if (!value) return std::nullopt;
    // An empty path, as in "--medium=", is refused here; an empty account or file passes this
    // parse.
    if (value->empty()) throw UsageError{std::string("參數 ") + name + " 不得為空白"};
    return PathFromUtf8(*value);
  };
  options.account = required("--account");
  options.file = required("--file");
  options.sheet = take("--sheet");
  options.appDir = path("--app-dir");
  options.medium = path("--medium");
  options.reportPdf = path("--report-pdf");
  options.rejected = path("--rejected");
  // The detail list is made by the writing of the diskette; without it only a
  // list left by some earlier run would be there to render.
  if (options.reportPdf && !options.medium) throw UsageError{"--report-pdf 需與 --medium 一起使用"};
  return options;
}

// A failure as the converter reports it on standard error: its number apart
// from its text, "錯誤代碼 1004：「old.xls」……".
void PrintFailure(int number, std::string_view text) { std::cerr << "錯誤代碼 " << number << "：" << text << '\n'; }

// The rejected-rows text with its CR LF line ends as this platform's line ends.
void PrintLines(std::string_view text) {
  // Only CR LF splits: a CR or LF alone stays inside a line, text after the last CR LF prints as a
  // last line, and empty text prints nothing.
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::cout << text.substr(pos, end - pos) << '\n';
    pos = end + 2;
  }
}

// Why `target`, given as option `option`, may not take the converter's output,
// or empty: never one of `protectedFiles`, never over what is no regular file,
// and a PDF only over a PDF.
std::string RefusedTarget(const char* option, const std::optional<fs::path>& target,
                          const std::vector<ProtectedFile>& protectedFiles, bool pdf) {
  if (!target) return {};
  std::string refusal = RefusalOfOutputTarget(*target, protectedFiles);
  if (refusal.empty() && pdf) refusal = RefusalOfPdfTarget(*target);
  // The option name is put in front of a real refusal only, so an empty result still means the
  // target is accepted.
  return refusal.empty() ? refusal : std::string(option) + "：" + refusal;
}

// Renders the pages made by `pages` into the PDF file `pdf`.
template <typename Pages>
int RenderPdf(int argc, char** argv, const fs::path& pdf, Pages pages) {
  // Rendering is prepared before the QGuiApplication is made, and the application lives until the
  // pages are printed.
  PrepareRenderingWithoutScreen();
  QGuiApplication app(argc, argv);
  DetailListPrinter::Result result;
  try {
    result = PdfDetailListPrinter(pdf).Print(pages());
  } catch (const Failure& f) {
    // A Failure thrown while making or printing the pages is reported like a printer refusal, with
    // exit code 1.
    result = {false, f.description()};
  }
  if (!result.ok) {
    std::cerr << "磁片明細報表製作失敗：" << result.message << '\n';
    return kExitFailed;
  }
  if (!result.message.empty()) std::cout << result.message << '\n';
  return kExitOk;
}

// Renders the detail list that the diskette writer left in the application folder.
int RenderReport(int argc, char** argv, const fs::path& appDir, const fs::path& pdf) {
  return RenderPdf(argc, argv, pdf, [&] {
    // The pages are made inside the lambda, so the detail-list file is read only once RenderPdf
    // has created its application, and a Failure from reading it becomes a report failure.
    return DetailListPages(ReadDetailListFile(AppPaths{appDir}.detailList()), TodayRocPrintDate());
  });
}

// "check FILE [--list] [--report-pdf FILE]": checks every record of an existing
// BC7 and prints one line per fault, then the totals.
int RunCheck(int argc, char** argv) {
  std::optional<fs::path> file, pdf;
  bool list = false;
  try {
    for (int i = 2; i < argc; ++i) {
      std::string arg = argv[i];
      if (arg == "--list") {
        list = true;
      } else if (arg == "--report-pdf" || arg.rfind("--report-pdf=", 0) == 0) {
        std::string value;
        // A bare "--report-pdf" is 12 bytes, so a longer argument is the "=" form:
        // "--report-pdf=a.pdf" (18 bytes) gives "a.pdf" from byte 13 on.
        if (arg.size() > 12) {
          value = arg.substr(13);
        } else if (i + 1 < argc) {
          value = argv[++i];
        } else {
          throw UsageError{"參數 --report-pdf 缺少值"};
        }
        if (value.empty()) throw UsageError{"參數 --report-pdf 不得為空白"};
        if (pdf) throw UsageError{"參數 --report-pdf 重複"};
        pdf = PathFromUtf8(value);
      } else if (arg.rfind("--", 0) == 0 || file) {
        throw UsageError{"不明的參數「" + arg + "」"};
      } else {
        file = PathFromUtf8(arg);
      }
    }
    if (!file || file->empty()) throw UsageError{"缺少要檢查的檔案"};
  } catch (const UsageError& e) {
    std::cerr << "bc7conv: " << e.message << "\n" << kSynopsis << "說明請見 bc7conv --help\n";
    return kExitUsage;
  }
  // The file being checked is the only protected file here, so the PDF can never be written over
  // it.
  if (std::string refusal = RefusedTarget("--report-pdf", pdf, {{*file, "要檢查的檔案"}}, true); !refusal.empty()) {
    std::cerr << refusal << '\n';
    return kExitFailed;
  }

  Bc7CheckResult result;
  try {
    result = CheckBc7File(*file);
  } catch (const Failure& f) {
    PrintFailure(f.number(), "無法讀取「" + PathToUtf8(*file) + "」：" + f.description());
    return kExitFailed;
  }
  // The pages are made from the items the check read, once for --list and again for the PDF.
  auto pages = [&] { return DetailListPages(DetailListLines(result.items), TodayRocPrintDate()); };
  if (list) {
    bool first = true;
    for (const PrintedPage& page : pages()) {
      // A form feed line separates pages, none before the first.
      if (!first) std::cout << "\f\n";
      first = false;
      // Trailing blanks are cut from each line; an all-blank line gives npos + 1, that is 0, and
      // prints empty.
      for (const std::string& line : page) std::cout << line.substr(0, line.find_last_not_of(' ') + 1) << '\n';
    }
  }
  for (const Bc7Fault& fault : result.faults) std::cout << Bc7FaultLine(fault) << '\n';
  for (const std::string& line : Bc7TotalsLines(result)) std::cout << line << '\n';
  const int verdict = result.sound() ? kExitOk : kExitFailed;
  if (!pdf) return verdict;
  // Flushed so the check's lines come out before anything the renderer prints.
  std::cout.flush();
  const int rendered = RenderPdf(argc, argv, *pdf, pages);
  // The check's verdict is kept while the PDF is rendered; a render failure overrides a sound
  // verdict.
  return rendered != kExitOk ? rendered : verdict;
}

int Run(int argc, char** argv) {
  // --help or -h anywhere on the line, even after another command, prints the full help and exits
  // 0 before anything else is parsed.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kSynopsis << kDetails;
      return kExitOk;
    }
  }
  // check has its own argument rules and takes no application folder, lock or import.
  if (argc >= 2 && std::string_view(argv[1]) == "check") return RunCheck(argc, argv);
  Options options;
  try {
    options = ParseArguments(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "bc7conv: " << e.message << "\n" << kSynopsis << "說明請見 bc7conv --help\n";
    return kExitUsage;
  }
  const fs::path appDir = options.appDir ? *options.appDir : ExecutableFolder(argv[0]);
  // The output files are refused before anything is read or written.
  std::vector<ProtectedFile> protectedFiles = ApplicationFiles(AppPaths{appDir});
  // For text the input is the copy in transfile under the file's bare name, since the text import
  // reads from there; for excel it is the path as given.
  protectedFiles.push_back({options.source == Source::Text
                                ? AppPaths{appDir}.transferDir() / PathFromUtf8(options.file).filename()
                                : PathFromUtf8(options.file),
                            "輸入檔"});
  // BC7 on the medium is protected too, so neither output can be aimed at the diskette file about
  // to be written.
  if (options.medium) protectedFiles.push_back({*options.medium / "BC7", "磁片上的 BC7"});
  for (std::string refusal : {RefusedTarget("--report-pdf", options.reportPdf, protectedFiles, true),
                              RefusedTarget("--rejected", options.rejected, protectedFiles, false)}) {
    if (!refusal.empty()) {
      std::cerr << refusal << '\n';
      return kExitFailed;
    }
  }

  // One run at a time per application folder: the folder stays locked from
  // before the store is emptied to the end of the diskette and its report,
  // and a run that finds it locked changes nothing.
  std::optional<FolderLock> folderLock;
  // A Failure from taking the lock, as when another program holds the folder, ends the run with
  // exit code 1 before anything changes.
  try {
    folderLock.emplace(FolderLock::Acquire(AppPaths{appDir}.folderLock(), "bc7conv"));
  } catch (const Failure& f) {
    PrintFailure(f.number(), f.description());
    return kExitFailed;
  }
  // Cleanup of cut-off runs happens only once the lock is held, so it never overlaps another run
  // on the same folder.
  RemoveLeftoversOfCutOffRuns(AppPaths{appDir});

  // What an import leaves for the diskette: its counters and rejected rows.
  std::int64_t importedRowCount = 1, rejectedRowCount = 1;
  std::string rejectedRows;
  std::vector<RejectedRow> rejectedReasons;
  // Both branches fill the same four values; any outcome other than Completed ends with exit code
  // 1 and no diskette.
  if (options.source == Source::Text) {
    TextImportState state;
    TextImportResult result = ImportTextFile(appDir, options.file, options.account, state);
    // A Failed outcome carries a failure number and prints as a numbered failure; other incomplete
    // outcomes print their message alone.
    if (result.outcome == TextImportOutcome::Failed) {
      PrintFailure(result.number, TextImportFailureDetail(result));
      return kExitFailed;
    }
    if (result.outcome != TextImportOutcome::Completed) {
      std::cerr << TextImportOutcomeMessage(result) << '\n';
      return kExitFailed;
    }
    importedRowCount = state.ImportedRowCount;
    rejectedRowCount = state.RejectedRowCount;
    rejectedRows = std::move(state.RejectedRowsText);
    rejectedReasons = std::move(state.RejectedRows);
  } else {
    ExcelImportState state;
    ExcelImportResult result;
    try {
      std::unique_ptr<Workbook> workbook = OpenWorkbook(PathFromUtf8(options.file));
      // Without --sheet the first sheet is used; a workbook with no sheet names leaves the name
      // empty for ImportExcelSheet.
      std::string sheet = options.sheet.value_or("");
      if (!options.sheet) {
        auto names = workbook->SheetNames();
        if (!names.empty()) sheet = names.front();
      }
      result = ImportExcelSheet(appDir, *workbook, sheet, options.account, state);
    } catch (...) {
      // Anything at all (lack of memory, a file-system error) ends in a
      // numbered message, never in an abort.
      const Failure f = CurrentFailure();
      PrintFailure(f.number(), f.description());
      return kExitFailed;
    }
    if (result.outcome == ExcelImportOutcome::Failed) {
      PrintFailure(result.number, ExcelImportOutcomeMessage(result));
      return kExitFailed;
    }
    if (result.outcome != ExcelImportOutcome::Completed) {
      std::cerr << ExcelImportOutcomeMessage(result) << '\n';
      return kExitFailed;
    }
    importedRowCount = state.ImportedRowCount;
    rejectedRowCount = state.RejectedRowCount;
    rejectedRows = std::move(state.RejectedRowsText);
    rejectedReasons = std::move(state.RejectedRows);
  }
  // The printed counts are the counters less one, matching their start value of 1 above;
  // WriteDiskette is given importedRowCount unchanged.
  std::cout << "正確筆數：" << importedRowCount - 1 << '\n' << "錯誤筆數：" << rejectedRowCount - 1 << '\n';
  PrintLines(rejectedRows);
  // The CSV is written before the diskette, so a failure to write it ends the run with no diskette
  // made.
  if (options.rejected) {
    try {
      WriteRejectedRowsCsv(*options.rejected, rejectedReasons,
                           options.source == Source::Text ? RejectedSource::TextLine : RejectedSource::WorksheetRow);
    } catch (const Failure& f) {
      PrintFailure(f.number(), "無法寫入錯誤資料檔：" + f.description());
      return kExitFailed;
    }
  }

  // Without --medium the import alone is the run; --report-pdf cannot be set here, since parsing
  // requires --medium with it.
  if (!options.medium) return kExitOk;
  DisketteSummary summary;
  try {
    summary = WriteDiskette({appDir, options.account, importedRowCount}, *options.medium);
  } catch (const DisketteFailure& f) {
    PrintFailure(f.number(), "製作磁片失敗：" + f.description());
    return kExitFailed;
  }
  std::cout << "將暫存檔(BC7)製作至磁片中，成功！" << '\n';
  // When the diskette file was replaced in place, an extra note follows the success line.
  if (summary.replacedInPlace) std::cout << kReplacedInPlaceNote << '\n';

  if (!options.reportPdf) return kExitOk;
  std::cout.flush();
  return RenderReport(argc, argv, appDir, *options.reportPdf);
}

}  // namespace

int main(int argc, char** argv) {
  // The console is switched to UTF-8 and the arguments are read again as UTF-8 before Run, which
  // takes every argument text as UTF-8.
  UseUtf8Console();
  Utf8Arguments args(argc, argv);
  return Run(args.argc(), args.argv());
}
