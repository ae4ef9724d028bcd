#include "WindowSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "ChannelWindow.h"
#include "ChartPanel.h"
#include "CodedFormPanel.h"
#include "ConventionsButton.h"
#include "ColourSwatch.h"
#include "LineStyleComboBox.h"
#include "PropertiesPage.h"
#include "Text.h"
#include "UpDown.h"
#include "recalc/Pens.h"

torival::SessionState SessionOf(const WindowControls& controls) {
  torival::SessionState session;
  const torival::RecalcInput settings = SettingsOf(controls);
  const auto styles = torival::PenStyleKinds();
  for (std::size_t i = 0; i < controls.Sequences.size(); ++i) {
    const SequenceControls& shown = controls.Sequences[i];
    torival::SessionSequence& sequence = session.Sequences[i];
    sequence.Text = settings.Sequences[i].Text;
    sequence.Code = settings.Sequences[i].Coding.Code;
    sequence.Rules = settings.Sequences[i].Coding.Rules;
    const auto style = static_cast<std::size_t>(shown.StyleBox->LineStyle());
    sequence.Pen = {shown.Swatch->Colour().rgb() & 0xFFFFFFU,
                    styles[std::min(style, styles.size() - 1)].Key, shown.WidthStepper->Position()};
  }
  session.Commas = controls.CommasCheck->isChecked();
  session.Grid = controls.GridCheck->isChecked();
  session.Theory = controls.TheoryCheck->isChecked();
  session.Tab =
      controls.Properties->IsShown() ? torival::PropertiesTabKey : controls.Forms->ShownKey();
  session.ChannelShown = controls.Channel->isVisible();
  session.Channel = controls.Channel->Typed();
  return session;
}

void ShowSession(const WindowControls& controls, const torival::SessionState& session) {
  const auto styles = torival::PenStyleKinds();
  for (std::size_t i = 0; i < controls.Sequences.size(); ++i) {
    const SequenceControls& shown = controls.Sequences[i];
    const torival::SessionSequence& sequence = session.Sequences[i];
    shown.Edit->setText(ToQString(sequence.Text));
    ShowCode(controls, i, sequence.Code);
    shown.Rules->SetRules(sequence.Rules);
    ShowRules(shown, torival::SequenceAt(i));
    shown.Swatch->SetColour(QColor::fromRgb(sequence.Pen.Colour));
    for (std::size_t s = 0; s < styles.size(); ++s) {
      if (styles[s].Key == sequence.Pen.Style)
        shown.StyleBox->SetLineStyle(static_cast<PenStyle>(s));
    }
    shown.WidthStepper->SetPosition(sequence.Pen.Width);
    ShowPen(controls, i);
  }
  controls.CommasCheck->setChecked(session.Commas);
  controls.GridCheck->setChecked(session.Grid);
  controls.Charts->ShowGrid(session.Grid);
  controls.TheoryCheck->setChecked(session.Theory);
  if (session.Tab == torival::PropertiesTabKey) {
    controls.Properties->ShowPage();
  } else {
    controls.Forms->ShowKey(session.Tab);
  }
  controls.Channel->ShowForm(session.Channel, session.ChannelShown);
  controls.Charts->Redraw();
}
