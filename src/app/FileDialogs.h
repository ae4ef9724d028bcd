#pragma once

// The file dialogs of the window: the same dialog on every desktop, starting in the user's
// documents, and one that tests can answer.

#include <QString>
#include <QStringList>

class QWidget;

/** Asks for a file to write; empty when the user cancels. */
QString AskSavePath(QWidget* parent, const QString& caption, const QString& fileName,
                    const QStringList& filters, const QString& suffix);

/** Asks for a file to read; empty when the user cancels. */
QString AskOpenPath(QWidget* parent, const QString& caption, const QStringList& filters);
