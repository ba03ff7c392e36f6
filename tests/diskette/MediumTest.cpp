// The diskette writer on a medium that runs full, and the leftovers of runs
// that were cut off.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DisketteFixture.h"
#include "common/FileIo.h"
#include "diskette/Diskette.h"
#include "platform/DetailListPrinter.h"
#include "platform/ScriptedMessageBoxes.h"

namespace zivozo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// A medium of `capacity` bytes, as a small diskette: the files in its folder
// take their sizes of it, and a copy beyond the rest writes what fits and then
// fails as a full device does. A medium that does not tell its free space
// stands for a system that cannot.
class LimitedMedium : public MediumFiles {
 public:
  // Models a medium of `capacity` bytes; `tellsSpace` chooses whether Available reports the free
  // space or returns nothing.
  LimitedMedium(std::uintmax_t capacity, bool tellsSpace) : capacity_(capacity), tellsSpace_(tellsSpace) {}

  std::optional<std::uintmax_t> Available(const fs::path& folder) override {
    if (!tellsSpace_) return std::nullopt;
    // Free space is capacity minus the sizes of regular files in the folder, never below zero.
    return Free(folder);
  }
  void Copy(const fs::path& from, const fs::path& to) override {
    const std::string bytes = ReadBytes(from);
    // Measured before writing, so a file already at `to` counts against the space.
    const std::uintmax_t free = Free(to.parent_path());
    // Writes the part that fits, then fails as a full device would, leaving a partial file behind.
    WriteBytes(to, bytes.substr(0, free));
    if (bytes.size() > free) {
      throw fs::filesystem_error("copy", from, to, std::make_error_code(std::errc::no_space_on_device));
    }
  }

 private:
  std::uintmax_t Free(const fs::path& folder) const {
    std::uintmax_t used = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) used += entry.file_size();
    }
    // Folders are not counted, and usage beyond capacity gives 0 rather than wrapping.
    return used >= capacity_ ? 0 : capacity_ - used;
  }

  std::uintmax_t capacity_;
  bool tellsSpace_;
};

class MediumTest : public test::DisketteFixture {
 protected:
  // The BC7 of `rows` rows as a medium with room to spare receives it.
  std::string ExpectedBc7(int rows) {
    // Uses a separate folder with no limit, so the medium under test stays untouched.
    const fs::path roomy = dir_ / "roomy";
    fs::create_directories(roomy);
    WriteDiskette(Import(Rows(rows)), roomy);
    return ReadBytes(roomy / "BC7");
  }

  std::size_t FilesOnMedium() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(medium_), {}));
  }

  // Returns the failure thrown by the write; without one, it records a test failure and returns a
  // placeholder.
  DisketteFailure FailureOf(const DisketteSource& source, MediumFiles& files) {
    try {
      WriteDiskette(source, medium_, files);
    } catch (const DisketteFailure& f) {
      return f;
    }
    ADD_FAILURE() << "no failure";
    return {DisketteStep::Account, 0, ""};
  }
};

TEST_F(MediumTest, AFullMediumIsReportedWithTheBytesNeededAndFreeAndTheWritingCanBeRepeated) {
  // 10 records x 130 bytes.
  const std::string expected = ExpectedBc7(10);  // 1,300 bytes
  for (bool tellsSpace : {true, false}) {
    SCOPED_TRACE(tellsSpace ? "free space told" : "free space unknown");
    fs::remove_all(medium_);
    fs::create_directories(medium_);
    const auto source = Import(Rows(10));
    // 1000 bytes cannot hold 1300, whether the shortage is known beforehand or found during the
    // copy.
    LimitedMedium small(1000, tellsSpace);
    const DisketteFailure f = FailureOf(source, small);
    EXPECT_EQ(f.step(), DisketteStep::CopyToMedium);
    EXPECT_EQ(f.number(), fail::DiskFull);
    EXPECT_NE(f.description().find(tellsSpace ? "磁片空間不足：BC7 需要 1,300 位元組，磁片只剩 1,000 位元組可用"
                                              : "磁片空間不足：BC7 需要 1,300 位元組，磁片放不下"),
              std::string::npos)
        << f.description();
    // Nothing partial on the medium; the new BC7 waits whole in the application folder.
    EXPECT_EQ(FilesOnMedium(), 0u);
    // The whole new BC7 stays in the application folder, so the write can be retried.
    EXPECT_EQ(ReadBytes(paths_.temporaryBc7()), expected);

    LimitedMedium larger(2000, tellsSpace);
    // The medium was empty, so the copy needs no replacement in place.
    EXPECT_FALSE(WriteDiskette(source, medium_, larger).replacedInPlace);
    EXPECT_EQ(ReadBytes(mediumBc7()), expected);
    EXPECT_EQ(FilesOnMedium(), 1u);
  }
}

TEST_F(MediumTest, AnEarlierBc7ThatLeavesNoRoomIsReplacedInPlace) {
  // 12 records x 130 bytes.
  const std::string expected = ExpectedBc7(12);  // 1,560 bytes
  for (bool tellsSpace : {true, false}) {
    SCOPED_TRACE(tellsSpace ? "free space told" : "free space unknown");
    LimitedMedium medium(2000, tellsSpace);
    // 1300 bytes leave 700 free, which cannot hold 1560 beside the earlier file, but 2000 can once
    // it is deleted.
    WriteDiskette(Import(Rows(10)), medium_, medium);  // 1,300 bytes: not room for both
    const DisketteSummary summary = WriteDiskette(Import(Rows(12)), medium_, medium);
    EXPECT_TRUE(summary.replacedInPlace);
    EXPECT_EQ(ReadBytes(mediumBc7()), expected);
    EXPECT_EQ(FilesOnMedium(), 1u);
    // The temporary copy is removed after the replacement.
    EXPECT_FALSE(fs::exists(paths_.temporaryBc7()));
  }
}

TEST_F(MediumTest, AnEarlierBc7StaysWhenTheNewOneWouldNotFitEvenWithoutIt) {
  LimitedMedium medium(2000, true);
  WriteDiskette(Import(Rows(10)), medium_, medium);
  const std::string earlier = ReadBytes(mediumBc7());
  // 2600 exceeds the whole 2000, so deleting the earlier file would not help and it is kept; 2000
  // - 1300 leaves 700.
  const DisketteFailure f = FailureOf(Import(Rows(20)), medium);  // 2,600 bytes
  EXPECT_EQ(f.number(), fail::DiskFull);
  EXPECT_NE(f.description().find("BC7 需要 2,600 位元組，磁片只剩 700 位元組可用"), std::string::npos)
      << f.description();
  EXPECT_EQ(ReadBytes(mediumBc7()), earlier);
  EXPECT_EQ(FilesOnMedium(), 1u);
}

TEST_F(MediumTest, AFailureAfterTheEarlierBc7WasDeletedSaysSoAndKeepsTheNewOne) {
  // The system cannot tell the free space, and after deleting the earlier file
  // the medium still holds too little: the copy fails twice.
  WriteBytes(mediumBc7(), std::string(1300, 'x'));
  // 100 bytes are free beside the earlier file and 1400 without it, both short of 1560.
  LimitedMedium medium(1400, false);
  const DisketteFailure f = FailureOf(Import(Rows(12)), medium);
  EXPECT_EQ(f.number(), fail::DiskFull);
  EXPECT_NE(f.description().find("磁片上原有的 BC7 已刪除，但新的 BC7 未能寫入"), std::string::npos) << f.description();
  EXPECT_NE(f.description().find("資料庫中的資料仍在"), std::string::npos) << f.description();
  // The partial copy is removed, so the medium is left empty.
  EXPECT_EQ(FilesOnMedium(), 0u);
  // The new BC7 stays whole in the application folder.
  EXPECT_EQ(ReadBytes(paths_.temporaryBc7()).size(), 12u * 130);
}

class SilentPrinter : public DetailListPrinter {
 public:
  // Reports success with no message, so it adds no message box.
  Result Print(const std::vector<PrintedPage>&) override { return {true, ""}; }
};

TEST_F(MediumTest, TheButtonTellsOfAFullMediumAndOfAnInPlaceReplacement) {
  ScriptedMessageBoxes boxes;
  SilentPrinter printer;
  LimitedMedium medium(1000, true);
  // The two trailing arguments are left at their defaults, then this medium is passed in.
  EXPECT_EQ(MakeDiskette(Import(Rows(10)), medium_, boxes, printer, {}, medium), MakeDisketteOutcome::Failed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("磁片空間不足"), std::string::npos) << boxes.shown[0].text;

  LimitedMedium larger(2000, true);
  // Places a 1300-byte BC7 so that the next 1560-byte one must replace it in place.
  WriteDiskette(Import(Rows(10)), medium_, larger);
  boxes.shown.clear();
  EXPECT_EQ(MakeDiskette(Import(Rows(12)), medium_, boxes, printer, {}, larger), MakeDisketteOutcome::Written);
  ASSERT_FALSE(boxes.shown.empty());
  // The success message mentions the replacement in place.
  EXPECT_NE(boxes.shown[0].text.find(kReplacedInPlaceNote), std::string::npos) << boxes.shown[0].text;
}

TEST_F(MediumTest, LeftoversOfACutOffRunAreRemovedAndNothingElse) {
  // Hidden names of the four working files, followed by ".tmp" and digits, on the medium or in the
  // application folder.
  const std::vector<fs::path> leftovers = {medium_ / ".BC7.tmp123456", paths_.appDir / ".BC7.tmp7",
                                           paths_.appDir / ".dskdtl.txt.tmp42", paths_.appDir / ".dskdtl.pdf.tmp9",
                                           paths_.appDir / ".scldata1.ini.tmp5"};
  // Kept: a non-digit suffix, a name not starting with the dot, an unknown base name, seven
  // digits, and a name without the leading dot.
  const std::vector<fs::path> others = {medium_ / ".BC7.tmpX",      medium_ / "notes.BC7.tmp1",
                                        medium_ / ".other.tmp1",    medium_ / ".BC7.tmp1234567",
                                        paths_.appDir / "BC7.tmp1", paths_.appDir / ".notes.txt.tmp5"};
  for (const fs::path& file : leftovers) WriteBytes(file, "partial");
  for (const fs::path& file : others) WriteBytes(file, "kept");
  WriteDiskette(Import(Rows(1)), medium_);
  for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
  for (const fs::path& file : others) EXPECT_TRUE(fs::exists(file)) << file;
}

// A real small file system, where the tests run with the right to mount one.
class TmpfsMediumTest : public test::DisketteFixture {
 protected:
  // Mounts a 64 KiB tmpfs; on Windows, or when mounting is refused, the test is skipped.
  void SetUp() override {
    mount_ = dir_ / "tmpfs";
    fs::create_directories(mount_);
#ifdef _WIN32
    GTEST_SKIP() << "a small file system is mounted on Linux only";
#endif
    const std::string command = "mount -t tmpfs -o size=64k zivozo-test " + mount_.string() + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no right to mount a small file system";
    // Set only after a successful mount, so TearDown unmounts only what was mounted.
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) std::system(("umount " + mount_.string()).c_str());
  }
  fs::path mount_;
  bool mounted_ = false;
};

TEST_F(TmpfsMediumTest, AFullMediumAndAnInPlaceReplacementOnARealFileSystem) {
  // 300 records take 39,000 bytes: one fits in 64 KiB, two do not.
  const auto first = Import(Rows(300));
  // The first write lands on an empty file system, so nothing is replaced.
  EXPECT_FALSE(WriteDiskette(first, mount_).replacedInPlace);
  // The same BC7 again does not fit beside the first, so it replaces it in place.
  EXPECT_TRUE(WriteDiskette(first, mount_).replacedInPlace);
  EXPECT_EQ(ReadBytes(mount_ / "BC7").size(), 39000u);
  try {
    // 600 records x 130 = 78000 bytes, more than the whole file system.
    WriteDiskette(Import(Rows(600)), mount_);
    ADD_FAILURE() << "no failure";
  } catch (const DisketteFailure& f) {
    EXPECT_EQ(f.number(), fail::DiskFull) << f.description();
    EXPECT_NE(f.description().find("磁片空間不足：BC7 需要 78,000 位元組"), std::string::npos) << f.description();
  }
  // The earlier BC7 survives and is the only entry.
  EXPECT_EQ(ReadBytes(mount_ / "BC7").size(), 39000u);
  EXPECT_EQ(std::distance(fs::directory_iterator(mount_), {}), 1);
}

}  // namespace
}  // namespace zivozo
