#pragma once

// A table copied whole, tab-separated, as a spreadsheet takes it: by Ctrl+C within its owner and
// from the menus of the widgets that show it. A cell or a line alone is of no use in a report.

#include <QString>
#include <functional>
#include <initializer_list>
#include <string>

#include "texts/Texts.h"

class QAction;
class QWidget;

/** The action "name" on `owner` (Ctrl+C while the keyboard is in it) and in the menus of
 *  `shows`, putting what `table` writes on the clipboard. */
QAction* AddTableCopy(QWidget* owner, const char* name, torival::Text caption,
                      std::initializer_list<QWidget*> shows, std::function<std::string()> table);
