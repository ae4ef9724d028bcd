#include "FieldKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleHints>

namespace {

/** The set of keys a field takes, kept on the field itself. */
constexpr const char* KeysProperty = "torivalKeys";

/** Marks a field whose cursor SteadyCursorOnLongText governs. */
constexpr const char* SteadyProperty = "torivalSteadyCursor";

/** Above this many characters a sequence field's cursor stops blinking. */
constexpr qsizetype SteadyCursorLength = 4096;

bool InSet(QChar key, const char* accepted) {
  if (key.unicode() > 127) return false;
  for (const char* c = accepted; *c != '\0'; ++c) {
    if (key.unicode() == static_cast<unsigned char>(*c)) return true;
  }
  return false;
}

}  // namespace

bool TypedCharacter(const QKeyEvent& key, QChar& typed) {
  // Editing shortcuts type a control character (or, simulated, a letter) but are commands: the
  // field carries them out.
  for (QKeySequence::StandardKey command :
       {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo,
        QKeySequence::Redo, QKeySequence::SelectAll}) {
    if (key.matches(command)) return false;
  }
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return false;
    default:
      break;
  }
  if (key.text().isEmpty()) return false;
  typed = key.text().front();
  return true;
}

void FieldKeyFilter::Restrict(QLineEdit* field, const char* keys) {
  field->setProperty(KeysProperty, QByteArray(keys));
  field->installEventFilter(this);
}

bool FieldKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  QChar typed;
  if (!TypedCharacter(static_cast<const QKeyEvent&>(*event), typed)) return false;
  const QByteArray keys = watched->property(KeysProperty).toByteArray();
  if (InSet(typed, keys.constData())) return false;
  emit Dropped(qobject_cast<QLineEdit*>(watched));
  return true;
}

namespace {

/** Closes its window on an Escape that reached the window itself: no control took it. */
class EscapeCloser : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<const QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
      static_cast<QWidget*>(watched)->close();
      return true;
    }
    return false;
  }
};

}  // namespace

void CloseOnEscape(QWidget* window) {
  window->installEventFilter(new EscapeCloser(window));
}

SteadyCursorOnLongText::SteadyCursorOnLongText(QObject* parent)
    : QObject(parent), DesktopFlashTime(QGuiApplication::styleHints()->cursorFlashTime()) {
  connect(qApp, &QApplication::focusChanged, this, [this] { Apply(); });
}

SteadyCursorOnLongText::~SteadyCursorOnLongText() {
  QGuiApplication::styleHints()->setCursorFlashTime(DesktopFlashTime);
}

void SteadyCursorOnLongText::Watch(QLineEdit* field) {
  field->setProperty(SteadyProperty, true);
  connect(field, &QLineEdit::textChanged, this, [this] { Apply(); });
}

void SteadyCursorOnLongText::Apply() {
  const auto* focused = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
  const bool steady = focused != nullptr && focused->property(SteadyProperty).toBool() &&
                      focused->text().size() > SteadyCursorLength;
  const int flashTime = steady ? 0 : DesktopFlashTime;
  if (QGuiApplication::styleHints()->cursorFlashTime() != flashTime) {
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
  }
}

QString DomKeyName(int key) {
  switch (key) {
    case Qt::Key_Left:
      return QStringLiteral("ArrowLeft");
    case Qt::Key_Right:
      return QStringLiteral("ArrowRight");
    case Qt::Key_Up:
      return QStringLiteral("ArrowUp");
    case Qt::Key_Down:
      return QStringLiteral("ArrowDown");
    case Qt::Key_Home:
      return QStringLiteral("Home");
    case Qt::Key_End:
      return QStringLiteral("End");
    case Qt::Key_PageUp:
      return QStringLiteral("PageUp");
    case Qt::Key_PageDown:
      return QStringLiteral("PageDown");
    case Qt::Key_Delete:
      return QStringLiteral("Delete");
    case Qt::Key_Backspace:
      return QStringLiteral("Backspace");
    default:
      return {};
  }
}
