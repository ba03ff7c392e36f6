#pragma once
// The one failure type of the core. Every failure carries the number and the
// description that the program's messages show.
#include <stdexcept>
#include <string>

namespace zivozo {

// Failure numbers the program gives its own failures. Where the classic
// run-time numbers exist (53 file not found, 13 type mismatch, ...) they are used,
// so the windows can map them to their fixed messages.
namespace fail {
constexpr int InvalidArgument = 5;  // e.g. a start position below 1
constexpr int Overflow = 6;         // a number too large for its place
constexpr int OutOfMemory = 7;
constexpr int TypeMismatch = 13;  // a text that must be a number is not
constexpr int Internal = 51;      // an unexpected failure of the program itself
constexpr int FileNotFound = 53;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIo = 57;      // device input/output error
constexpr int DiskFull = 61;      // no space left on the device
constexpr int InputPastEnd = 62;  // reading past the end of a file
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;  // path/file access error
constexpr int PathNotFound = 76;
constexpr int NotEncodable = 1950;     // a character code page 950 cannot hold
constexpr int NotBig5Text = 1951;      // text in another encoding, or with control characters
constexpr int NoCurrentRecord = 3021;  // reading past the last stored row
constexpr int DatabaseMissing = 3024;  // the database file does not exist
constexpr int FolderInUse = 3045;      // another run holds the application folder
constexpr int TableMissing = 3078;     // a database without the table (or columns) the program needs
}  // namespace fail

class Failure : public std::runtime_error {
 public:
  Failure(int number, std::string description);

  int number() const noexcept { return number_; }
  const std::string& description() const noexcept { return description_; }

 private:
  int number_;
  std::string description_;
};

}  // namespace zivozo
