/*
 * Shows the program's modal message boxes, each of which returns to its caller once the user
 * closes it. Errors and write failures sit over the window they concern, while notices stand
 * alone. Object names tell the boxes apart.
 */
#include "ErrorBox.h"

#include <QMessageBox>

#include "Text.h"

QString ErrorBoxText(const QString& text) {
  // "Bad code" becomes "Bad code." and a text that already ends in a full stop stays as it is.
  return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

void ShowErrorBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, ToQString(AppTitle), ErrorBoxText(text),
                  QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.exec();
}

void ShowWriteError(QWidget* parent, const QString& path, const QString& reason) {
  QMessageBox box(QMessageBox::Warning, ToQString(AppTitle),
                  ToQString(torival::Fill(torival::TextOf("file.notWritten"),
                                           {{"path", path.toStdString()}, {"reason", reason.toStdString()}})),
                  QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("WriteErrorBox"));
  box.exec();
}

void ShowNotice(const QString& text) {
  // No parent: the box centres itself on the screen, not on the window.
  QMessageBox box(QMessageBox::NoIcon, ToQString(AppTitle), text, QMessageBox::Ok);
  box.setObjectName(QStringLiteral("NoticeBox"));
  // Without a parent there is no single window to block, so the box blocks the whole application.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}
