/*
 * Gathers the program's arguments as UTF-8 texts (on Windows from the wide command line) and lays
 * main()-style pointers over them.
 */
#include "platform/CommandLine.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, on which it builds.
#include <shellapi.h>
#endif

namespace zivozo {

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count); wide != nullptr) {
    for (int i = 0; i < count; ++i) {
      const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
      // n includes the closing null, hence n - 1 bytes; an n of 0 gives an empty text.
      std::string text(n > 0 ? static_cast<std::size_t>(n - 1) : 0, '\0');
      if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), n, nullptr, nullptr);
      texts_.push_back(std::move(text));
    }
    LocalFree(wide);
  }
  if (texts_.empty()) texts_.assign(argv, argv + argc);
#else
  texts_.assign(argv, argv + argc);
#endif
  // Pointers are taken only once texts_ is complete, so no later growth of it moves the strings
  // under them.
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

void UseUtf8Console() {
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);
#endif
}

}  // namespace zivozo
