#pragma once
// Printing of the diskette detail list with Qt: on the system's default
// printer, or as a PDF file.
//
// Every page is A3 portrait with 10 mm margins, in the Ming face "細明體" (or
// "AR PL UMing TW" where it is missing) at 14 points, on a fixed grid of
// half-width columns: an ASCII character takes one column, a Chinese
// character two, so the columns of the list stand under their heads. A3
// holds the 7 heading lines and 41 body lines of up to 110 columns.
#include <filesystem>

#include "platform/DetailListPrinter.h"

namespace zivozo {

// Prints on the default printer. Where no printer is set up, writes the pages
// as dskdtl.pdf in the application folder and says so in the result's message.
// Sets the toolkit up, before its application object is made, to render
// without a screen (bc7conv). On Windows the usual platform draws without
// showing a window and finds the system's fonts, which the offscreen one does
// not; elsewhere the offscreen platform is taken, with a runtime folder of its
// own, so that the toolkit does not warn of a missing desktop session.
void PrepareRenderingWithoutScreen();

class QtDetailListPrinter : public DetailListPrinter {
 public:
  explicit QtDetailListPrinter(std::filesystem::path appDir);
  Result Print(const std::vector<PrintedPage>& pages) override;

 private:
  std::filesystem::path appDir_;
};

// Writes the pages as a PDF file at the given path, replacing an earlier file
// only when the new one is complete; the result's message names the file.
class PdfDetailListPrinter : public DetailListPrinter {
 public:
  explicit PdfDetailListPrinter(std::filesystem::path pdfPath);
  Result Print(const std::vector<PrintedPage>& pages) override;

 private:
  std::filesystem::path pdfPath_;
};

}  // namespace zivozo
