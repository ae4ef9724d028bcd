#pragma once

// What the window's text fields take from the keyboard. A typed character outside a field's set
// is dropped; commands (paste, undo, arrows, Tab) always pass, and what they paste follows the
// rules of any pasted text.

#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

/** Keys the bit fields let through: backspace, Enter, Esc, "0" and "1". */
inline constexpr const char* BitKeys =
    "\b\r\x1b"
    "01";
/** Keys the pen-width fields let through: as the bit fields, plus "2" to "5". */
inline constexpr const char* WidthKeys =
    "\b\r\x1b"
    "012345";

/** A key's DOM name (`KeyboardEvent.key`), as the application layer names the keys its views
 *  move by in both editions: the arrows, Home, End, PageUp, PageDown, Delete and Backspace; empty
 *  for others. */
QString DomKeyName(int key);

/** The character a key press types, as a key-press handler sees it; none for commands and for
 *  keys such as arrows, Delete or Tab. */
bool TypedCharacter(const QKeyEvent& key, QChar& typed);

/** Drops the typed characters a field does not take; one filter serves any number of fields. */
class FieldKeyFilter : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  /** The field takes, of typed characters, those in `keys` only. */
  void Restrict(QLineEdit* field, const char* keys);

 signals:
  /** A typed character was dropped from `field`: the window says so, for a moment. */
  void Dropped(QLineEdit* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

/** Escape, where no control of `window` takes it, closes the window, as a dialog's does. */
void CloseOnEscape(QWidget* window);

/**
 * A blinking cursor in a long sequence field repaints its whole line at every blink, so there the
 * cursor stays steady; everywhere else it blinks at the desktop's rate, which is restored when
 * this goes.
 */
class SteadyCursorOnLongText : public QObject {
  Q_OBJECT

 public:
  explicit SteadyCursorOnLongText(QObject* parent);
  ~SteadyCursorOnLongText() override;

  /** A field whose cursor stops blinking while it holds a long text. */
  void Watch(QLineEdit* field);

 private:
  void Apply();

  int DesktopFlashTime;
};
