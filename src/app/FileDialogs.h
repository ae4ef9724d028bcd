#pragma once

// The file dialogs of the window: the same dialog on every desktop, starting in the user's
// documents, and one that tests can answer; and the files the window writes, whole or not at all.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string_view>

class QWidget;

/** Asks for a file to write; empty when the user cancels. `chosen`, when given, gets the filter
 *  the user chose. */
QString AskSavePath(QWidget* parent, const QString& caption, const QString& fileName,
                    const QStringList& filters, const QString& suffix, QString* chosen = nullptr);

/** Asks for a file to read; empty when the user cancels. */
QString AskOpenPath(QWidget* parent, const QString& caption, const QStringList& filters);

/** The path as the core's files take it. */
std::filesystem::path FileSystemPath(const QString& path);

/** Writes a file whole, through a temporary file and a rename, or leaves it as it was and says
 *  why, naming it; whether it was written. */
bool WriteFileOrSay(QWidget* parent, const QString& path, std::string_view bytes);
