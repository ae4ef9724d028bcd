// The window's controls as a session and back: what SessionFiles saves, opens and remembers.

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "ClickLabel.h"
#include "CodedFormPanel.h"
#include "LineStyleComboBox.h"
#include "MainWindow.h"
#include "Text.h"
#include "UpDown.h"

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
    session.Sequences[i].Code = torival::LineCodeOfText(settings.Sequences[i].CodeText, which)
                                    .value_or(torival::FallbackLineCode(which));
  }
  session.Commas = CommasCheck->isChecked();
  session.Grid = GridCheck->isChecked();
  session.Theory = TheoryCheck->isChecked();
  session.Tab = Forms->ShownKey();
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    const SequenceControls& sequence = Sequences[i];
    const auto style = static_cast<std::size_t>(sequence.StyleBox->LineStyle());
    session.Sequences[i].Pen = {
        SwatchColour(sequence.Swatch).rgb() & 0xFFFFFFU,
        torival::PenStyleKinds()[std::min(style, torival::PenStyleKinds().size() - 1)].Key,
        sequence.WidthStepper->Position()};
  }
  if (withPlace) session.Window = torival::WindowPlace{pos().x(), pos().y()};
  return session;
}

void MainWindow::ApplySession(const torival::SessionState& session) {
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    Sequences[i].Edit->setText(ToQString(session.Sequences[i].Text));
    Sequences[i].CodeBox->setCurrentIndex(torival::LineCodeNumber(session.Sequences[i].Code) - 1);
  }
  CommasCheck->setChecked(session.Commas);
  GridCheck->setChecked(session.Grid);
  GridToggled();
  TheoryCheck->setChecked(session.Theory);
  Forms->ShowKey(session.Tab);
  const auto styles = torival::PenStyleKinds();
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    SequenceControls& sequence = Sequences[i];
    const torival::SessionPen& pen = session.Sequences[i].Pen;
    SetSwatchColour(sequence.Swatch, QColor::fromRgb(pen.Colour));
    for (std::size_t s = 0; s < styles.size(); ++s) {
      if (styles[s].Key == pen.Style) sequence.StyleBox->SetLineStyle(static_cast<PenStyle>(s));
    }
    ApplyPenStyle(i);
    sequence.WidthStepper->SetPosition(pen.Width);
    ApplyPenWidth(i);
  }
  // The place only where a screen still shows it: a monitor may have gone since.
  if (session.Window) {
    const QPoint place(session.Window->X, session.Window->Y);
    if (QGuiApplication::screenAt(place + QPoint(20, 20)) != nullptr) {
      move(place);
      Placed = true;
    }
  }
}
