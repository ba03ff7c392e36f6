/*
 * Checks IsWholePdfFile, which accepts only a file that starts with the PDF header and ends with a
 * %%EOF line. Also checks the two refusal functions, which return an empty text for an allowed
 * target and a reason otherwise.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/OutputFiles.h"

namespace zivozo {
namespace {

namespace fs = std::filesystem;

TEST(OutputFiles, AWholePdfBeginsWithItsHeaderAndEndsWithEof) {
  test::TempDir dir;
  const std::string whole = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool whole;
  };
  // Every case rewrites the same a.pdf; WriteBytes truncates, so no case sees bytes left from an
  // earlier one.
  for (const Case& c : std::vector<Case>{
           {"whole", whole, true},
           {"without the last line end", whole.substr(0, whole.size() - 1), true},
           {"cut short", whole.substr(0, 20), false},
           {"cut inside the end mark", whole.substr(0, whole.size() - 3), false},
           {"not a pdf", "%%EOF\n", false},
           {"end mark inside a line", "%PDF-1.4\nxx%%EOF\n", false},
           {"empty", "", false},
       }) {
    SCOPED_TRACE(c.name);
    test::WriteBytes(dir / "a.pdf", c.bytes);
    EXPECT_EQ(IsWholePdfFile(dir / "a.pdf"), c.whole);
  }
  // A missing file is reported as not whole, with no exception.
  EXPECT_FALSE(IsWholePdfFile(dir / "missing.pdf"));
}

TEST(OutputFiles, RefusedTargets) {
  test::TempDir dir;
  const AppPaths paths{dir / "app"};
  // The database file only needs to exist here; its content is a short placeholder text.
  test::WriteBytes(paths.database(), "SQLite format 3");
  test::WriteBytes(dir / "text.txt", "text");
  test::WriteBytes(dir / "old.pdf", "%PDF-1.7 ...");
  const auto files = ApplicationFiles(paths);
  // The same file by another way of writing it, and one not yet made.
  EXPECT_NE(RefusalOfOutputTarget(dir / "app/Env/../ldb/school.mdb", files).find("資料庫"), std::string::npos);
  // The ini file was never written, yet it is refused by its path, and the reason names it.
  EXPECT_NE(RefusalOfOutputTarget(paths.sysEnvIni(), files).find("SysEnv3.ini"), std::string::npos);
  EXPECT_NE(RefusalOfOutputTarget(dir.path(), files), "");
  EXPECT_EQ(RefusalOfOutputTarget(dir / "text.txt", files), "");
  EXPECT_EQ(RefusalOfOutputTarget(dir / "new.pdf", files), "");

  // A PDF target may be new or an existing PDF, which would be overwritten. An existing non-PDF
  // file or a folder is refused.
  EXPECT_NE(RefusalOfPdfTarget(dir / "text.txt"), "");
  EXPECT_NE(RefusalOfPdfTarget(dir.path()), "");
  EXPECT_EQ(RefusalOfPdfTarget(dir / "old.pdf"), "");
  EXPECT_EQ(RefusalOfPdfTarget(dir / "new.pdf"), "");
}

}  // namespace
}  // namespace zivozo
