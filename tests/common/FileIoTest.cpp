/*
 * Tests of whole-file replacement. A write either replaces the target completely or throws Failure
 * and leaves the earlier file, a folder or a device link untouched. In every case no temporary
 * file remains, which the tests check by counting the folder's entries. Also covers CR LF line
 * encoding and the error number for reading a missing file.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/FileIo.h"

namespace zivozo {
namespace {

TEST(FileIo, AtomicWriteReplacesWholeFile) {
  test::TempDir dir;
  auto file = dir / "a.ini";
  WriteFileAtomically(file, "old content that is longer");
  // The earlier content is longer, so any leftover tail would show after the short write.
  WriteFileAtomically(file, "new");
  EXPECT_EQ(test::ReadBytes(file), "new");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileIo, FailedWriteLeavesNoFileBehind) {
  test::TempDir dir;
  EXPECT_THROW(WriteFileAtomically(dir / "missing-folder/a.ini", "x"), Failure);
  // A target that cannot be replaced (a folder) keeps what it was.
  std::filesystem::create_directories(dir / "taken/inner");
  // The target is a folder that holds a file; the write is refused and the folder's content
  // survives.
  EXPECT_THROW(WriteFileAtomically(dir / "taken", "x"), Failure);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken/inner"));
  // The one entry left is the folder itself, so no temporary file remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileIo, AWriterDroppedBeforeCommitLeavesTheEarlierFile) {
  test::TempDir dir;
  const auto file = dir / "BC7";
  WriteFileAtomically(file, "earlier");
  {
    // The writer goes out of scope without committing, so its temporary file must be discarded.
    AtomicFileWriter writer(file);
    writer.Write("half of the new");
    // The temporary file's name must be one that IsTemporaryNameOf links back to the target name.
    EXPECT_TRUE(IsTemporaryNameOf(writer.temporary().filename().string(), "BC7"));
  }
  EXPECT_EQ(test::ReadBytes(file), "earlier");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileIo, ADeviceIsNeverReplaced) {
  test::TempDir dir;
  // Through a link, so that a fault would replace the link, not the device.
  std::error_code linkError;
  std::filesystem::create_symlink("/dev/null", dir / "device", linkError);
  // Making a symbolic link can fail where links are not allowed, so the test is skipped rather
  // than failed.
  if (linkError) GTEST_SKIP() << "no symbolic links here: " << linkError.message();
  EXPECT_FAILURE(WriteFileAtomically(dir / "device", "x"), fail::PathFileAccess);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "device"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileIo, EncodeLinesUsesCrLfAndBig5) {
  // Each of the three lines ends in CR LF, including the final empty line, which gives two CR LF
  // pairs at the end.
  EXPECT_EQ(EncodeLines({"[ENV]", "票=1", ""}), "[ENV]\r\n\xB2\xBC=1\r\n\r\n");
  EXPECT_FAILURE(EncodeLines({"😀"}), fail::NotEncodable);
}

TEST(FileIo, ReadMissingFileIs53) { EXPECT_FAILURE(ReadWholeFile("/nonexistent/zivozo/file"), fail::FileNotFound); }

}  // namespace
}  // namespace zivozo
