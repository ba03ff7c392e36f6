/*
 * Turns the program's bar-separated file filters into Qt's filter syntax and opens the platform's
 * file and folder dialogs over the active window, reporting Cancel as an empty optional.
 */
#include "platform/QtFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "common/AppPaths.h"

namespace zivozo {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

std::string QtFilterFrom(std::string_view filter) {
  std::string out;
  size_t pos = 0;
  while (pos < filter.size()) {
    size_t bar = filter.find('|', pos);
    std::string_view caption = filter.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos);
    std::string patterns;
    if (bar != std::string_view::npos) {
      size_t next = filter.find('|', bar + 1);
      patterns =
          std::string(filter.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1));
      pos = next == std::string_view::npos ? filter.size() : next + 1;
    } else {
      pos = filter.size();
    }
    for (char& c : patterns) {
      if (c == ';') c = ' ';
    }
    // Qt's "*.*" would pass only names with a dot, so it becomes "*".
    if (patterns == "*.*") patterns = "*";
    if (!out.empty()) out += ";;";
    out += std::string(caption) + " (" + patterns + ")";
  }
  return out;
}

std::optional<ChosenFile> QtFileDialog::OpenFile(std::string_view title, std::string_view filter,
                                                 const std::filesystem::path& initialFolder) {
  QString file =
      QFileDialog::getOpenFileName(QApplication::activeWindow(), Q(title),
                                   QString::fromStdString(PathToUtf8(initialFolder)), Q(QtFilterFrom(filter)));
  if (file.isEmpty()) return std::nullopt;
  QFileInfo info(file);
  // The full path comes back with the platform's separators, beside the bare file name.
  return ChosenFile{QDir::toNativeSeparators(info.absoluteFilePath()).toStdString(), info.fileName().toStdString()};
}

std::optional<std::filesystem::path> QtFileDialog::ChooseFolder(std::string_view title,
                                                                const std::filesystem::path& initialFolder) {
  QString dir = QFileDialog::getExistingDirectory(QApplication::activeWindow(), Q(title),
                                                  QString::fromStdString(PathToUtf8(initialFolder)));
  // An empty string means the dialog was cancelled.
  if (dir.isEmpty()) return std::nullopt;
  return PathFromUtf8(dir.toStdString());
}

}  // namespace zivozo
