// Sessions in the window: the controls as a session and back, session files opened and saved
// (keys, the background's menu, drag and drop, the command line), files of bits into a field,
// and the state remembered between starts.

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QScreen>
#include <QTabWidget>

#include "ClickLabel.h"
#include "ErrorBox.h"
#include "FileDialogs.h"
#include "LineStyleComboBox.h"
#include "MainWindow.h"
#include "Text.h"
#include "UpDown.h"
#include "recalc/Catalogue.h"
#include "signal/BitInput.h"

namespace {

QString SessionFilter() {
  return QStringLiteral("Сеанс Ториваль (*%1)").arg(ToQString(torival::SessionSuffix));
}

// Case is ignored, so a file whose suffix was written in capitals still counts as a session.
bool IsSessionPath(const QString& path) {
  return path.endsWith(ToQString(torival::SessionSuffix), Qt::CaseInsensitive);
}

// Goes through UTF-16 so that Cyrillic and other non-ASCII names do not depend on the narrow
// encoding of the system.
std::filesystem::path FileSystemPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

/** The one local file a drag brings, or nothing. */
QString DraggedFile(const QMimeData* data) {
  // Several files at once count as none, since only one can be opened.
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

// The label's Window colour is the only store of the pen colour: it is both what the swatch shows
// and what a session saves.
QColor MainWindow::SwatchColour(const QLabel* swatch) {
  return swatch->palette().color(QPalette::Window);
}

void MainWindow::SetSwatchColour(QLabel* swatch, const QColor& colour) {
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, colour);
  swatch->setPalette(palette);
}

torival::SessionState MainWindow::CurrentSession(bool withPlace) const {
  torival::SessionState session;
  const torival::RecalcInput settings = Settings();
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    const torival::Sequence which = torival::SequenceAt(i);
    session.Sequences[i].Text = settings.Sequences[i].Text;
    // The code is read back from its text; a text that names no code gives the sequence's
    // fallback, so a session holds a valid code in any case.
    session.Sequences[i].Code = torival::LineCodeOfText(settings.Sequences[i].CodeText, which)
                                    .value_or(torival::FallbackLineCode(which));
  }
  session.Commas = CommasCheck->isChecked();
  session.Grid = GridCheck->isChecked();
  session.Theory = TheoryCheck->isChecked();
  for (const torival::CodedFormKind& kind : torival::CodedFormKinds()) {
    // The page is saved by key instead of by number, so a session does not depend on the order of
    // the tabs.
    if (kind.Tab == CodedFormPages->currentIndex()) session.Tab = kind.Key;
  }
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    const SequenceControls& sequence = Sequences[i];
    // Used as an index into the pen styles below, where min holds it to the last one.
    const auto style = static_cast<std::size_t>(sequence.StyleBox->LineStyle());
    // rgb() carries the alpha in its top byte; the mask drops it, turning 0xFF000080 into
    // 0x000080.
    session.Sequences[i].Pen = {
        SwatchColour(sequence.Swatch).rgb() & 0xFFFFFFU,
        torival::PenStyleKinds()[std::min(style, torival::PenStyleKinds().size() - 1)].Key,
        sequence.WidthStepper->Position()};
  }
  if (withPlace) session.Window = torival::WindowPlace{pos().x(), pos().y()};
  return session;
}

// Sets the controls in place but does not recalculate: OpenFile does that afterwards, while
// RememberIn leaves it to its caller.
void MainWindow::ApplySession(const torival::SessionState& session) {
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    Sequences[i].Edit->setText(ToQString(session.Sequences[i].Text));
    // Line codes are numbered from 1 and the box's items from 0.
    Sequences[i].CodeBox->setCurrentIndex(torival::LineCodeNumber(session.Sequences[i].Code) - 1);
  }
  CommasCheck->setChecked(session.Commas);
  GridCheck->setChecked(session.Grid);
  // setChecked sends no signal when the state stays the same, so the grid is brought into line by
  // a direct call.
  GridToggled();
  TheoryCheck->setChecked(session.Theory);
  for (const torival::CodedFormKind& kind : torival::CodedFormKinds()) {
    if (kind.Key == session.Tab) CodedFormPages->setCurrentIndex(kind.Tab);
  }
  const auto styles = torival::PenStyleKinds();
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    SequenceControls& sequence = Sequences[i];
    const torival::SessionPen& pen = session.Sequences[i].Pen;
    SetSwatchColour(sequence.Swatch, QColor::fromRgb(pen.Colour));
    for (std::size_t s = 0; s < styles.size(); ++s) {
      // A style key that is not known leaves the box as it was; the pen is then applied with the
      // style already there.
      if (styles[s].Key == pen.Style) sequence.StyleBox->SetLineStyle(static_cast<PenStyle>(s));
    }
    ApplyPenStyle(i);
    sequence.WidthStepper->SetPosition(pen.Width);
    ApplyPenWidth(i);
  }
  // The place only where a screen still shows it: a monitor may have gone since.
  if (session.Window) {
    const QPoint place(session.Window->X, session.Window->Y);
    // Tests a point 20 pixels inside the corner: a window at (-10, 0) is tested at (10, 20) and
    // still restored, though its corner is off the screen.
    if (QGuiApplication::screenAt(place + QPoint(20, 20)) != nullptr) {
      move(place);
      Placed = true;
    }
  }
}

// A file goes into the field as bits only when there is a field and the name lacks the session
// suffix; with no field, any file is read as a session. The session is read in full before it is
// applied, so a failed read changes no control.
void MainWindow::OpenFile(const QString& path, QLineEdit* field) {
  if (field != nullptr && !IsSessionPath(path)) {
    LoadBitsFile(field, path);
    return;
  }
  ApplySession(torival::ReadSessionFile(FileSystemPath(path)));
  Recalculate();
}

void MainWindow::LoadBitsFile(QLineEdit* field, const QString& path) {
  const QString name = QStringLiteral("«%1»: ").arg(QFileInfo(path).fileName());
  QFile file(path);
  // Checked before reading, so an oversized file is not taken into memory. A missing file has size
  // 0 and is reported by open below.
  if (file.size() > static_cast<qint64>(torival::MaxSessionFileBytes)) {
    throw torival::SessionError(torival::TooLargeFileNotice(
        QFileInfo(path).fileName().toStdString(), torival::MaxSessionFileBytes));
  }
  if (!file.open(QIODevice::ReadOnly)) {
    throw torival::SessionError((name + file.errorString()).toStdString());
  }
  const QByteArray bytes = file.readAll();
  const std::string_view line = torival::WithoutFinalLineBreak(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  // setText would silently cut the text to the field's limit, so a longer one is refused and the
  // field keeps its old content. The length is that of the decoded text, without the final line
  // break.
  if (text.size() > field->maxLength()) {
    const int number = field == Sequences[0].Edit ? 1 : 2;
    throw torival::SessionError(torival::TooLongForFieldNotice(
        std::to_string(number), std::to_string(text.size()), std::to_string(field->maxLength())));
  }
  field->setText(text);
}

bool MainWindow::SaveSessionFile(const QString& path) {
  // The text is built before the file is opened, so a failure here leaves the disk untouched.
  const std::string text = torival::WriteSession(CurrentSession());
  // Written beside the target and renamed over it at the end: a failure leaves no half file.
  QSaveFile file(path);
  // The conditions run in order: commit, which replaces the target, is reached only after every
  // byte was accepted.
  if (file.open(QIODevice::WriteOnly) &&
      file.write(text.data(), static_cast<qint64>(text.size())) ==
          static_cast<qint64>(text.size()) &&
      file.commit()) {
    return true;
  }
  // Taken before cancelWriting, so that it still tells of the first failure.
  const QString reason = file.errorString();
  file.cancelWriting();
  ShowWriteError(this, path, reason);
  return false;
}

void MainWindow::AskAndOpen() {
  // Asked before the dialog opens, because the dialog takes the focus away from the field.
  QLineEdit* field = SequenceFieldOf(focusWidget());
  QStringList filters = {SessionFilter()};
  if (field != nullptr) filters << QStringLiteral("Биты в поле (*)");
  const QString path = AskOpenPath(this, QStringLiteral("Открыть сеанс"), filters);
  if (!path.isEmpty()) OpenFile(path, field);
}

void MainWindow::AskAndSave() {
  // The last argument is the suffix without its first character.
  const QString path =
      AskSavePath(this, QStringLiteral("Сохранить сеанс"),
                  ToQString(torival::SessionFileName) + ToQString(torival::SessionSuffix),
                  {SessionFilter()}, ToQString(torival::SessionSuffix).mid(1));
  // An empty path means that nothing was chosen. The result is not needed, as SaveSessionFile
  // shows its own error.
  if (!path.isEmpty()) SaveSessionFile(path);
}

void MainWindow::SessionMenuRequested(const QPoint& position) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("SessionMenu"));
  // popup returns at once, so the menu must outlive this method and delete itself when closed. The
  // actions belong to the window and survive it.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : actions()) menu->addAction(action);
  menu->popup(mapToGlobal(position));
}

QLineEdit* MainWindow::SequenceFieldOf(const QObject* widget) const {
  for (const SequenceControls& sequence : Sequences) {
    if (widget == sequence.Edit) return sequence.Edit;
  }
  return nullptr;
}

// Returns an empty string both when there was nothing to restore and when all went well, and
// otherwise the message to show. The path is kept first, so Remember writes there even after a
// failed restore.
QString MainWindow::RememberIn(const QString& path) {
  RememberedPath = path;
  if (!QFileInfo::exists(path)) return {};
  try {
    ApplySession(torival::ReadSessionFile(FileSystemPath(path)));
  } catch (const std::exception& error) {
    return QStringLiteral("Сохраненный сеанс не восстановлен, окно начинает заново: ") +
           QString::fromUtf8(error.what());
  }
  return {};
}

void MainWindow::Remember() const {
  // Without a path from RememberIn nothing is written.
  if (RememberedPath.isEmpty()) return;
  try {
    const std::string text = torival::WriteSession(CurrentSession(true));
    QSaveFile file(RememberedPath);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) ==
            static_cast<qint64>(text.size())) {
      // If this is not reached, QSaveFile drops its temporary file and the target keeps its
      // earlier content.
      file.commit();
    }
  } catch (const std::exception&) {
    // Not remembered this time; the last state written stays whole.
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The state is taken while the window still stands, so that its place is saved with it.
  Remember();
  QWidget::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only where the drag was accepted, so other drags are turned away here.
  if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // A drop over a sequence field fills that field; elsewhere this is null and the file is read as
  // a session.
  QLineEdit* field = SequenceFieldOf(childAt(event->position().toPoint()));
  RunGuarded(this, [&] { OpenFile(path, field); });
}
