#pragma once
// Printing of the diskette detail list, behind an interface so that tests and
// the command-line converter need no printer.
#include <string>
#include <vector>

namespace zivozo {

// One printed page: its lines, each printed from the left margin in a
// monospaced Ming face at 14 points.
using PrintedPage = std::vector<std::string>;

class DetailListPrinter {
 public:
  struct Result {
    bool ok = false;
    std::string message;  // on failure: what failed; on success to a file: where it went
  };
  virtual ~DetailListPrinter() = default;
  virtual Result Print(const std::vector<PrintedPage>& pages) = 0;
};

}  // namespace zivozo
