#include "TableCopy.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>

#include "Text.h"

QAction* AddTableCopy(QWidget* owner, const char* name, torival::Text caption,
                      std::initializer_list<QWidget*> shows, std::function<std::string()> table) {
  auto* copy = new QAction(ToQString(caption), owner);
  copy->setObjectName(QString::fromLatin1(name));
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  owner->addAction(copy);
  for (QWidget* shown : shows) {
    if (shown == owner) continue;
    shown->setContextMenuPolicy(Qt::ActionsContextMenu);
    shown->addAction(copy);
  }
  if (shows.size() > 0 && std::find(shows.begin(), shows.end(), owner) != shows.end()) {
    owner->setContextMenuPolicy(Qt::ActionsContextMenu);
  }
  QObject::connect(copy, &QAction::triggered, owner,
                   [table = std::move(table)] { QGuiApplication::clipboard()->setText(ToQString(table())); });
  return copy;
}
