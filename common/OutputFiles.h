#pragma once
// Checks on the files the program writes at a place the user names (the
// detail list as PDF, the rejected rows as CSV): never over one of the
// program's own files or the input, never over something that is no regular
// file, and a PDF only over a PDF.
#include <filesystem>
#include <string>
#include <vector>

#include "common/AppPaths.h"

namespace zivozo {

// A file that output must never replace, with what messages call it.
struct ProtectedFile {
  std::filesystem::path path;
  std::string name;  // "資料庫"
};

// The application folder's own files: the BC7 written there, dskdtl.txt, the
// store, the settings files and the error log.
std::vector<ProtectedFile> ApplicationFiles(const AppPaths& paths);

// Removes what runs that were cut off left in the application folder under
// the temporary names of its files (".BC7.tmp123456", ".dskdtl.txt.tmp…",
// the settings files' in Env). Call it only while holding the folder's lock,
// so that no other run's file being written is taken.
void RemoveLeftoversOfCutOffRuns(const AppPaths& paths);

// Why output may not go to `target`, or empty when it may: it is one of
// `protectedFiles` (the same file, or the same path once links and relative
// parts are resolved), or it exists and is no regular file (a folder, a device).
std::string RefusalOfOutputTarget(const std::filesystem::path& target,
                                  const std::vector<ProtectedFile>& protectedFiles);

// Why a PDF may not replace what is at `target`, or empty when it may: an
// existing file must itself be a PDF (begin with "%PDF-").
std::string RefusalOfPdfTarget(const std::filesystem::path& target);

// Whether the file at `path` has the form of a whole PDF document: it begins
// with "%PDF-" and ends with the line "%%EOF" (blank lines after it allowed).
// A file cut short by a full disk fails this.
bool IsWholePdfFile(const std::filesystem::path& path);

}  // namespace zivozo
