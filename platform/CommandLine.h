#pragma once
// The arguments of a command-line program as UTF-8 texts, like every text
// inside the program.
#include <string>
#include <vector>

namespace zivozo {

// On Windows the C run-time hands main() its arguments in the system's ANSI
// code page, which cannot hold every file or sheet name; they are taken from
// the wide command line instead. Elsewhere they are as given.
class Utf8Arguments {
 public:
  Utf8Arguments(int argc, char** argv);
  Utf8Arguments(const Utf8Arguments&) = delete;
  Utf8Arguments& operator=(const Utf8Arguments&) = delete;

  int argc() const { return static_cast<int>(texts_.size()); }
  // Null-terminated like main()'s; valid while this object lives.
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

// Lets a Windows console show the UTF-8 the program prints; nothing elsewhere.
void UseUtf8Console();

}  // namespace zivozo
