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
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (earlier_) {
      setenv(name_, earlier_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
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
