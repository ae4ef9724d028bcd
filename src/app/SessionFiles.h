#pragma once

// Session files and files of bits in the window: opened and saved through Ctrl+O and Ctrl+S, the
// window's background menu, drops on the window or on a sequence field and the command line, and
// the state remembered between starts. It reaches the controls only through the binding it is
// given: the session they show, and setting them to one.

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <string>

#include "recalc/SessionFile.h"

class QLineEdit;
class QWidget;

class SessionFiles : public QObject {
  Q_OBJECT

 public:
  struct Binding {
    /** The session the controls show; with the window's place for the remembered state. */
    std::function<torival::SessionState(bool withPlace)> Current;
    /** The controls take a session; nothing is recalculated. */
    std::function<void(const torival::SessionState&)> Apply;
    std::function<void()> Recalculate;
    /** A class's test file opened: «Задания» sit it. Throws TestError for one that does not
     *  read. */
    std::function<void(const std::string& testFile)> OpenTest;
  };

  /** Adds the window's session actions, its background menu and its drops. */
  SessionFiles(QWidget* window, std::array<QLineEdit*, 2> fields, Binding binding);

  /** A file opened by the user: a session (".torival") takes the controls and recalculates; a
   *  class's test (".torival-test") opens in «Задания»; any other file fills `field`, when one
   *  is given, as typed text. Throws SessionError with the reason, having changed nothing, for
   *  a file that cannot be taken. */
  void OpenFile(const QString& path, QLineEdit* field = nullptr);
  /** Writes the session to a file at once or not at all; a failure is shown, naming the file
   *  and the reason. */
  bool SaveSessionFile(const QString& path);
  /** Takes the session remembered in `path`, if any, and remembers the window's session there
   *  from now on. Returns what could not be taken, in one line (empty when all was); a state
   *  that could not be read is first set aside beside it, as the line says. */
  QString RememberIn(const QString& path);
  /** Writes the remembered state whole; a failure leaves the last one whole and is said, once
   *  until remembering works again. */
  void Remember();
  /** The same when the window closes: a failure is said whatever was said before. */
  void RememberOnClose();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /** Remembers a moment from now, unless asked again before (a field still being typed in). */
  void RememberSoon();
  /** How long after the last change the inputs are remembered. */
  static constexpr int RememberDelayMs = 1000;

  /** Ctrl+O «Открыть сеанс…»: a session, or with a sequence field focused a file of bits. */
  void AskAndOpen();
  /** Ctrl+S «Сохранить сеанс…». */
  void AskAndSave();
  void ShowMenu(const QPoint& position);
  /** A text file of bits into a field, as typed; the field keeps its text if it is refused. */
  void LoadBitsFile(QLineEdit* field, const QString& path);
  /** Renames an unreadable remembered state to a free name beside it ("….bad", "….bad2"…);
   *  that name, or empty when it could not. */
  static QString SetAside(const QString& path);
  /** The sequence field `widget` is, if it is one. */
  QLineEdit* SequenceFieldOf(const QObject* widget) const;

  QWidget* Window;
  std::array<QLineEdit*, 2> Fields;
  Binding Bound;
  QString RememberedPath;
  QTimer RememberTimer;
  bool RememberFailed = false;
};
