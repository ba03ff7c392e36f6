// Failures while a workbook is read never abort the program: lack of memory,
// met inside the XML parser's callbacks as much as anywhere, ends in a
// numbered failure.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "common/FileIo.h"
#include "excel/Workbook.h"
#include "excel/XlsxParts.h"

namespace zivozo {
namespace {

// The bytes of address space this process uses now.
long AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  statm >> pages;
  return pages * sysconf(_SC_PAGESIZE);
}

#if defined(__SANITIZE_ADDRESS__)
#define ZIVOZO_ADDRESS_LIMITS_WORK 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIVOZO_ADDRESS_LIMITS_WORK 0
#endif
#endif
#ifndef ZIVOZO_ADDRESS_LIMITS_WORK
#define ZIVOZO_ADDRESS_LIMITS_WORK 1
#endif

// Half a million number cells: a small file (the XML compresses well) whose
// cells need some megabytes, gathered in the parser's callbacks. In a child
// process allowed only a few megabytes more than it holds, reading it runs out
// of memory there; the child reports the failure's number as its exit code.
TEST(WorkbookFailures, LackOfMemoryWhileReadingIsANumberedFailure) {
  if (!ZIVOZO_ADDRESS_LIMITS_WORK) GTEST_SKIP() << "the sanitizer needs the address space";
  test::TempDir dir;
  // Made in a child process, so that the memory it takes is not counted in
  // the address space of this one.
  const pid_t maker = fork();
  ASSERT_GE(maker, 0);
  if (maker == 0) {
    std::string cells = "<sheetData>";
    for (int row = 1; row <= 50000; ++row) {
      cells += "<row r=\"" + std::to_string(row) + "\">";
      for (char column = 'A'; column <= 'J'; ++column)
        cells += std::string("<c r=\"") + column + std::to_string(row) + "\"><v>1</v></c>";
      cells += "</row>";
    }
    test::WriteZip(dir / "large.xlsx", test::HandMadeXlsx({{"Sheet1", cells + "</sheetData>"}}));
    std::_Exit(0);
  }
  waitpid(maker, nullptr, 0);
  EXPECT_EXIT(
      {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(AddressSpaceInUse() + (4 << 20));
        setrlimit(RLIMIT_AS, &limit);
        int number = 0;
        try {
          OpenWorkbook(dir / "large.xlsx")->LoadSheet("Sheet1");
        } catch (...) {
          number = CurrentFailure().number();
        }
        std::_Exit(number);
      },
      ::testing::ExitedWithCode(fail::OutOfMemory), "");
}

}  // namespace
}  // namespace zivozo
