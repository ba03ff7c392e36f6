#pragma once
// The application folder and the paths the program forms inside it.
#include <filesystem>
#include <string>
#include <string_view>

namespace zivozo {

// Forms a path by plain concatenation of its pieces, as the settings hold them
// ("\ldb" + "\school.mdb"): nothing is inserted between the pieces, and each
// "\" stands for the platform's separator.
std::filesystem::path ConcatPath(const std::filesystem::path& base, std::string_view tail);

// A UTF-8 text as a path, and back.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// The fixed places inside the application folder.
struct AppPaths {
  std::filesystem::path appDir;

  std::filesystem::path envDir() const { return ConcatPath(appDir, "\\Env"); }
  std::filesystem::path sysEnvIni() const { return ConcatPath(appDir, "\\Env\\SysEnv3.ini"); }
  std::filesystem::path idPassIni() const { return ConcatPath(appDir, "\\Env\\IdPass3.ini"); }
  std::filesystem::path database() const { return ConcatPath(appDir, "\\ldb\\school.mdb"); }
  std::filesystem::path excelMappingIni() const { return ConcatPath(appDir, "\\scldata.ini"); }
  // The positions file is written as SCLDATA1.INI and read as scldata1.ini; on a
  // file system that tells case apart both names must be the same file, so the
  // one lower-case name is used for both.
  std::filesystem::path textPositionsIni() const { return ConcatPath(appDir, "\\scldata1.ini"); }
  std::filesystem::path transferDir() const { return ConcatPath(appDir, "\\transfile"); }
  std::filesystem::path errLog() const { return ConcatPath(appDir, "\\ErrLog.txt"); }
  std::filesystem::path temporaryBc7() const { return ConcatPath(appDir, "\\BC7"); }
  std::filesystem::path detailList() const { return ConcatPath(appDir, "\\dskdtl.txt"); }
  // Held locked by the one run that uses the folder (the program, or bc7conv).
  std::filesystem::path folderLock() const { return ConcatPath(appDir, "\\zivozo.lock"); }
};

}  // namespace zivozo
