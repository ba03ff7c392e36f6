#pragma once
// Environment variables set for the life of a test object: the search path
// (which decides whether LibreOffice is found) and the temporary folder.
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TestSupport.h"

namespace zivozo::test {

// Sets an environment variable while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* earlier = std::getenv(name)) earlier_ = earlier;
    Set(name, value.c_str());
  }
  ~ScopedEnv() { Set(name_, earlier_ ? earlier_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Sets the variable, or removes it when `value` is null.
  static void Set(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
#endif
  }

  const char* name_;
  std::optional<std::string> earlier_;
};

// A search path with no programs on it, so that no converter is found and
// the formats the program does not read itself are refused at once.
class WithoutConverter {
 public:
  WithoutConverter() : path_("PATH", empty_.path().string()) {}

 private:
  TempDir empty_;
  ScopedEnv path_;
};

}  // namespace zivozo::test
