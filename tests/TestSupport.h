/*
 * Shared test helpers. TempDir gives each test its own folder under the system's temporary folder
 * and deletes it recursively when the test ends. WriteBytes and ReadBytes move files as raw bytes,
 * and Big5 turns UTF-8 test text into code page 950 bytes. EXPECT_FAILURE checks both that a
 * zivozo::Failure is thrown and its number.
 */
#pragma once
// Shared helpers for the tests: a scratch folder and byte-exact files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "common/Cp950.h"
#include "common/Failure.h"

namespace zivozo::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    // Two random_device draws go into the folder name, so test processes running at the same time
    // are unlikely to pick the same folder.
    path_ = std::filesystem::temp_directory_path() / ("zivozo-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // Uses the error_code overload so the destructor never throws. If removal fails, the folder
    // stays behind and is not reported.
    std::filesystem::remove_all(path_, ec);
  }
  // Copying is deleted because two copies would each remove the same folder on destruction.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const {
    // The name's bytes are taken as UTF-8 through u8string, so Chinese file names become the same
    // path on every platform, whatever its narrow encoding.
    return path_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
  }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  // Parent folders are created first, so a test can write straight to a nested path such as the
  // application's database.
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps CR LF and code page 950 bytes exact. trunc means a shorter rewrite of the
  // same file leaves no tail of the earlier bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // If the file is missing, the stream fails and the result is an empty string, not an exception.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The UTF-8 text in code page 950 bytes.
inline std::string Big5(std::string_view utf8) { return cp950::Encode(utf8); }

}  // namespace zivozo::test

// Checks that `statement` throws zivozo::Failure with the given number.
#define EXPECT_FAILURE(statement, expectedNumber)                                  \
  do {                                                                             \
    try {                                                                          \
      statement;                                                                   \
      ADD_FAILURE() << "expected Failure " << (expectedNumber) << ", none thrown"; \
    } catch (const ::zivozo::Failure& f) {                                         \
      EXPECT_EQ(f.number(), (expectedNumber)) << f.description();                  \
    }                                                                              \
  } while (0)
