#include "SessionFiles.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QWidget>
#include <tuple>

#include "ErrorBox.h"
#include "FileDialogs.h"
#include "Text.h"
#include "recalc/Catalogue.h"
#include "recalc/ClassTests.h"
#include "recalc/Files.h"
#include "recalc/Notices.h"
#include "signal/BitInput.h"

namespace {

QString SessionFilter() {
  return ToQString(torival::Fill(torival::TextOf("session.filter"), {{"suffix", torival::SessionSuffix}}));
}

bool IsSessionPath(const QString& path) {
  return path.endsWith(ToQString(torival::SessionSuffix), Qt::CaseInsensitive);
}

bool IsTestPath(const QString& path) {
  return path.endsWith(ToQString(torival::TestFileExtension), Qt::CaseInsensitive);
}

QString TestFilter() {
  return ToQString(torival::Fill(torival::TextOf("test.filter"), {{"suffix", torival::TestFileExtension}}));
}

/** The one local file a drag brings, or nothing. */
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

SessionFiles::SessionFiles(QWidget* window, std::array<QLineEdit*, 2> fields, Binding binding)
    : QObject(window), Window(window), Fields(fields), Bound(std::move(binding)) {
  setObjectName(QStringLiteral("SessionFiles"));
  // The keys, and the same actions in the menu of the window's background.
  const std::tuple<const char*, std::string_view, QKeySequence::StandardKey,
                   void (SessionFiles::*)()>
      actions[] = {
          {"OpenSessionAction", torival::TextOf("session.openAction"), QKeySequence::Open, &SessionFiles::AskAndOpen},
          {"SaveSessionAction", torival::TextOf("session.saveAction"), QKeySequence::Save, &SessionFiles::AskAndSave}};
  for (const auto& [name, text, key, handler] : actions) {
    auto* action = new QAction(ToQString(text), window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, handler] { RunGuarded(Window, [&] { (this->*handler)(); }); });
  }
  window->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(window, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { RunGuarded(Window, [&] { ShowMenu(at); }); });
  window->setAcceptDrops(true);
  window->installEventFilter(this);
  for (QLineEdit* field : Fields) field->installEventFilter(this);
  // What is typed is kept a moment after it stops, not only at a run and on close: a killed or
  // crashed window loses no more than that moment.
  RememberTimer.setSingleShot(true);
  RememberTimer.setInterval(RememberDelayMs);
  connect(&RememberTimer, &QTimer::timeout, this, [this] { Remember(); });
  for (QLineEdit* field : Fields) {
    connect(field, &QLineEdit::textChanged, this, [this] { RememberSoon(); });
  }
}

void SessionFiles::OpenFile(const QString& path, QLineEdit* field) {
  if (IsTestPath(path)) {
    const std::string text =
        torival::TextOfFileBytes(torival::ReadFileBytes(FileSystemPath(path), torival::MaxSessionFileBytes));
    try {
      Bound.OpenTest(text);
    } catch (const torival::TestError& error) {
      throw torival::SessionError(torival::FileNotice(QFileInfo(path).fileName().toStdString(), error.what()));
    }
    return;
  }
  if (field != nullptr && !IsSessionPath(path)) {
    LoadBitsFile(field, path);
    return;
  }
  Bound.Apply(torival::ReadSessionFile(FileSystemPath(path)));
  Bound.Recalculate();
}

void SessionFiles::LoadBitsFile(QLineEdit* field, const QString& path) {
  const std::string bytes =
      torival::TextOfFileBytes(torival::ReadFileBytes(FileSystemPath(path), torival::MaxSessionFileBytes));
  const std::string_view line = torival::WithoutFinalLineBreak(bytes);
  const std::size_t count = torival::CharacterCount(line);
  if (count > static_cast<std::size_t>(field->maxLength())) {
    const int number = field == Fields[0] ? 1 : 2;
    throw torival::SessionError(torival::TooLongForFieldNotice(
        std::to_string(number), std::to_string(count), std::to_string(field->maxLength())));
  }
  field->setText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

bool SessionFiles::SaveSessionFile(const QString& path) {
  return WriteFileOrSay(Window, path, torival::WriteSession(Bound.Current(false)));
}

void SessionFiles::AskAndOpen() {
  QLineEdit* field = SequenceFieldOf(Window->focusWidget());
  QStringList filters = {SessionFilter(), TestFilter()};
  if (field != nullptr) filters << ToQString(torival::TextOf("session.bitsFilter"));
  const QString path = AskOpenPath(Window, ToQString(torival::TextOf("session.open")), filters);
  if (!path.isEmpty()) OpenFile(path, field);
}

void SessionFiles::AskAndSave() {
  const QString path =
      AskSavePath(Window, ToQString(torival::TextOf("session.save")),
                  ToQString(torival::TextOf("file.session")) + ToQString(torival::SessionSuffix),
                  {SessionFilter()}, ToQString(torival::SessionSuffix).mid(1));
  if (!path.isEmpty()) SaveSessionFile(path);
}

void SessionFiles::ShowMenu(const QPoint& position) {
  auto* menu = new QMenu(Window);
  menu->setObjectName(QStringLiteral("SessionMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : Window->actions()) menu->addAction(action);
  menu->popup(Window->mapToGlobal(position));
}

QLineEdit* SessionFiles::SequenceFieldOf(const QObject* widget) const {
  for (QLineEdit* field : Fields) {
    if (widget == field) return field;
  }
  return nullptr;
}

QString SessionFiles::RememberIn(const QString& path) {
  RememberedPath = path;
  if (!QFileInfo::exists(path)) return {};
  try {
    Bound.Apply(torival::ReadSessionFile(FileSystemPath(path)));
  } catch (const std::exception& error) {
    QString notice = ToQString(
        torival::Fill(torival::TextOf("session.notRestored"), {{"reason", error.what()}}));
    // What could not be read is the learner's all the same (a newer version's, say): it is set
    // aside before the first run writes over it.
    const QString aside = SetAside(path);
    if (!aside.isEmpty()) {
      notice += QLatin1Char(' ') +
                ToQString(torival::Fill(torival::TextOf("session.setAside"),
                                        {{"path", QDir::toNativeSeparators(aside).toStdString()}}));
    } else {
      // Nothing is written over a state that could neither be read nor kept.
      RememberedPath.clear();
      notice += QLatin1Char(' ') + ToQString(torival::TextOf("session.notSetAside"));
    }
    return notice;
  }
  return {};
}

QString SessionFiles::SetAside(const QString& path) {
  for (int n = 1; n < 1000; ++n) {
    const QString aside = path + QStringLiteral(".bad") + (n > 1 ? QString::number(n) : QString());
    if (QFileInfo::exists(aside)) continue;
    return QFile::rename(path, aside) ? aside : QString();
  }
  return {};
}

void SessionFiles::Remember() {
  if (RememberedPath.isEmpty()) return;
  std::string reason;
  try {
    reason = torival::WriteFileWhole(FileSystemPath(RememberedPath),
                                     torival::WriteSession(Bound.Current(true)));
  } catch (const std::bad_alloc&) {
    reason = torival::TextOf("error.outOfMemory");
  }
  // Said once until it works again: a full disk would otherwise speak after every run.
  if (!reason.empty() && !RememberFailed) ShowWriteError(Window, RememberedPath, ToQString(reason));
  RememberFailed = !reason.empty();
}

void SessionFiles::RememberOnClose() {
  RememberFailed = false;
  Remember();
}

void SessionFiles::RememberSoon() {
  if (!RememberedPath.isEmpty()) RememberTimer.start();
}

bool SessionFiles::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QObject::eventFilter(watched, event);
  }
  auto& drag = static_cast<QDropEvent&>(*event);
  // A field would insert a dropped file's address as text: a file fills it instead (a session
  // opens). The window takes one local file anywhere else.
  QLineEdit* field = SequenceFieldOf(watched);
  if (field == nullptr && watched != Window) return QObject::eventFilter(watched, event);
  if (field != nullptr ? !drag.mimeData()->hasUrls() : DraggedFile(drag.mimeData()).isEmpty()) {
    return QObject::eventFilter(watched, event);
  }
  drag.acceptProposedAction();
  if (type == QEvent::Drop) {
    const QString path = DraggedFile(drag.mimeData());
    if (field == nullptr) field = SequenceFieldOf(Window->childAt(drag.position().toPoint()));
    if (!path.isEmpty()) RunGuarded(Window, [&] { OpenFile(path, field); });
  }
  return true;
}
