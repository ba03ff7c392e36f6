// Lays out an application folder for a fresh installation without touching the
// files a user already has there. Usage: zivozo_appinit DIR
#include <iostream>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "platform/CommandLine.h"
#include "shell/AppFolder.h"

int main(int argc, char** argv) {
  zivozo::Utf8Arguments args(argc, argv);
  if (args.argc() != 2) {
    std::cerr << "usage: zivozo_appinit APPLICATION-FOLDER\n";
    return 2;
  }
  try {
    zivozo::LayOutApplicationFolder(zivozo::PathFromUtf8(args.argv()[1]));
  } catch (const zivozo::Failure& f) {
    std::cerr << "zivozo_appinit: " << f.description() << " (" << f.number() << ")\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "zivozo_appinit: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
