#include "FileDialogs.h"

#include "ErrorBox.h"
#include "recalc/Files.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

/** Where file dialogs start: the user's documents folder, or home where there is none. */
QString StartFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(documents).exists() ? documents : QDir::homePath();
}

QString Ask(QFileDialog& dialog, const QStringList& filters, QString* chosen = nullptr) {
  dialog.setObjectName(QStringLiteral("ChartFileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  if (chosen != nullptr) *chosen = dialog.selectedNameFilter();
  return dialog.selectedFiles().front();
}

}  // namespace

QString AskSavePath(QWidget* parent, const QString& caption, const QString& fileName,
                    const QStringList& filters, const QString& suffix, QString* chosen) {
  QFileDialog dialog(parent, caption, StartFolder());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(fileName);
  return Ask(dialog, filters, chosen);
}

QString AskOpenPath(QWidget* parent, const QString& caption, const QStringList& filters) {
  QFileDialog dialog(parent, caption, StartFolder());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return Ask(dialog, filters);
}

std::filesystem::path FileSystemPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

bool WriteFileOrSay(QWidget* parent, const QString& path, std::string_view bytes) {
  const std::string reason = torival::WriteFileWhole(FileSystemPath(path), bytes);
  if (reason.empty()) return true;
  ShowWriteError(parent, path, QString::fromStdString(reason));
  return false;
}
