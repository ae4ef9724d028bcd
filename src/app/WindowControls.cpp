#include "WindowControls.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ChannelWindow.h"
#include "ExerciseWindow.h"
#include "StepWindow.h"
#include "ChartPanel.h"
#include "ClickLabel.h"
#include "CodedFormPanel.h"
#include "ColourSwatch.h"
#include "ConventionsButton.h"
#include "ErrorBox.h"
#include "LineStyleComboBox.h"
#include "Look.h"
#include "PropertiesPage.h"
#include "ReplacedBar.h"
#include "Text.h"
#include "UpDown.h"
#include "WrapCheckBox.h"
#include "recalc/Catalogue.h"
#include "recalc/Notices.h"
#include "recalc/Pens.h"
#include "signal/BitInput.h"

namespace {

QLabel* CaptionLabel(QWidget* parent, const QString& name, QRect geometry, std::string_view text) {
  auto* label =
      Place(new QLabel(ToQString(text), parent), name, geometry, DesignFont(13, true));
  SetTextColour(label, Navy);
  return label;
}

QComboBox* CodeBox(QWidget* parent, const QString& name, QRect geometry,
                   torival::Sequence sequence) {
  auto* box = Place(new QComboBox(parent), name, geometry, DesignFont(11));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const torival::LineCode code : torival::OfferedLineCodes(sequence)) {
    box->addItem(ToQString(torival::LineCodeText(code)));
    box->setItemData(box->count() - 1, ToQString(torival::DefinitionOf(code).Rule), Qt::ToolTipRole);
  }
  box->setCurrentIndex(-1);
  box->setEditText(QString());
  return box;
}

QLineEdit* SequenceField(QWidget* parent, const QString& name, QRect geometry) {
  auto* field = Place(new QLineEdit(parent), name, geometry, DesignFont(11));
  field->setMaxLength(static_cast<int>(torival::MaxSequenceLength));
  return field;
}

/** Where the controls of one sequence stand, and what they start with. */
struct SequenceLayout {
  torival::Sequence Which;
  const char* Number;  ///< "1" or "2", in the controls' names
  const char* CaptionText;
  QRect Caption;
  QRect Edit;
  QRect Counter;
  QRect CodeCaption;
  QRect CodeBox;
  QRect Rules;
  QRect Swatch;
  QRect Style;
  QRect WidthEdit;
  QRect Stepper;
  /** The series' pen before the first run gives them the swatch's colour. */
  QColor SeriesPen;
};

const SequenceLayout Layouts[] = {
    {torival::Sequence::First,
     "1",
     "1:",
     {6, 20, 13, 16},
     {22, 18, 700, 21},
     {380, 44, 124, 13},
     {20, 42, 134, 16},
     {156, 40, 193, 21},
     {351, 40, 22, 21},
     {728, 18, 12, 16},
     {518, 44, 145, LineStyleComboBox::ControlHeight},
     {666, 44, 39, 24},
     {705, 44, 16, 24},
     Qt::white},
    {torival::Sequence::Second,
     "2",
     "2:",
     {6, 184, 13, 16},
     {22, 182, 703, 21},
     {380, 210, 124, 13},
     {20, 208, 134, 16},
     {156, 206, 193, 21},
     {351, 206, 22, 21},
     {732, 184, 12, 16},
     {522, 206, 145, LineStyleComboBox::ControlHeight},
     {670, 206, 39, 24},
     {709, 206, 16, 24},
     Qt::blue},
};

/** A control's name: "Sequence" + "1" + "Edit". */
QString Named(const char* before, const SequenceLayout& layout, const char* after) {
  return QString::fromLatin1(before) + QString::fromLatin1(layout.Number) +
         QString::fromLatin1(after);
}

}  // namespace

// The controls are made kind by kind, both sequences at a time: later ones lie above earlier
// ones where a growing counter reaches them.
WindowControls BuildControls(QWidget* window, const CalcState& calc) {
  WindowControls made{};
  auto& Sequences = made.Sequences;
  auto each = [&Sequences](auto make) {
    for (std::size_t i = 0; i < Sequences.size(); ++i) make(Sequences[i], Layouts[i], i);
  };
  Sequences[0].CodeCaption =
      CaptionLabel(window, "Code1Caption", Layouts[0].CodeCaption, torival::TextOf("input.code"));
  Sequences[0].CodeCaption->setToolTip(
      ToQString(torival::TextOf("input.codeDefault")));
  made.SequencesCaption =
      CaptionLabel(window, "SequencesCaption", {0, 0, 226, 16},
                   torival::TextOf("input.sequences"));
  each([window](SequenceControls& sequence, const SequenceLayout& layout, std::size_t i) {
    sequence.Swatch =
        Place(new ColourSwatch(QColor::fromRgb(torival::DesignSequences.at(i).Colour), window),
              Named("Colour", layout, "Swatch"), layout.Swatch, DesignFont(13));
  });
  each([window](SequenceControls& sequence, const SequenceLayout& layout, std::size_t) {
    sequence.Caption = CaptionLabel(window, Named("Sequence", layout, "Caption"), layout.Caption,
                                    layout.CaptionText);
  });
  Sequences[1].CodeCaption =
      CaptionLabel(window, "Code2Caption", Layouts[1].CodeCaption, torival::TextOf("input.code"));
  made.RandomBitsLink = Place(new ClickLabel(ToQString(torival::TextOf("input.randomBits")), window),
                              "RandomBitsLink", {620, 0, 101, 16}, DesignFont(13, true));
  SetTextColour(made.RandomBitsLink, Navy);
  each([window](SequenceControls& sequence, const SequenceLayout& layout, std::size_t) {
    sequence.Counter = CaptionLabel(window, Named("Sequence", layout, "Counter"), layout.Counter,
                                    torival::CounterText("0"));
    sequence.Counter->setFont(DesignFont(11, true));
  });

  made.Charts = new ChartPanel(window, {Layouts[0].SeriesPen, Layouts[1].SeriesPen});

  made.RecalculateButton = Place(new QPushButton(ToQString(torival::TextOf("button.recalculate")), window),
                                 "RecalculateButton", {576, 576, 129, 25}, DesignFont(11));
  SetTextColour(made.RecalculateButton, Qt::black);
  made.QuitButton = Place(new QPushButton(ToQString(torival::TextOf("button.quit")), window), "QuitButton",
                          {710, 576, 75, 25}, DesignFont(11));
  made.PrintButton = Place(new QPushButton(ToQString(torival::TextOf("button.print")), window),
                           "PrintButton", {8, 576, 143, 25}, DesignFont(11));
  // «Шаги…», «Канал…» and «Задания…» share the room between the theory's check box and «Расчет
  // спектра», each as wide as its text.
  made.StepButton = Place(new QPushButton(ToQString(torival::TextOf("step.open")), window),
                          "StepButton", {389, 576, 54, 25}, DesignFont(11));
  made.StepButton->setToolTip(ToQString(torival::TextOf("step.openTip")));
  made.ChannelButton = Place(new QPushButton(ToQString(torival::TextOf("channel.button")), window),
                             "ChannelButton", {446, 576, 60, 25}, DesignFont(11));
  made.ChannelButton->setToolTip(ToQString(torival::TextOf("channel.explanation")));
  made.Channel = new ChannelWindow(window, made.Charts, made.ChannelButton);
  made.ExerciseButton = Place(new QPushButton(ToQString(torival::TextOf("exercise.open")), window),
                              "ExerciseButton", {509, 576, 64, 25}, DesignFont(11));
  // «Сравнить коды…» and «Отчёт…» beside «Произвольно», in its look: a link of the top line that the keyboard reaches.
  made.ReportButton = Place(new QPushButton(ToQString(torival::TextOf("report.open")), window),
                            "ReportButton", {520, 0, 92, 16}, DesignFont(13, true));
  made.ReportButton->setFlat(true);
  made.ReportButton->setStyleSheet(QStringLiteral(
      "QPushButton { border: none; color: navy; text-align: right; padding: 0; }"
      "QPushButton:focus { text-decoration: underline; }"));
  made.ReportButton->setToolTip(ToQString(torival::TextOf("report.openTip")));
  made.CompareButton = Place(new QPushButton(ToQString(torival::TextOf("compare.open")), window),
                             "CompareButton", {388, 0, 128, 16}, DesignFont(13, true));
  made.CompareButton->setFlat(true);
  made.CompareButton->setStyleSheet(made.ReportButton->styleSheet());
  made.CompareButton->setToolTip(ToQString(torival::TextOf("compare.openTip")));
  for (QPushButton* button : {made.RecalculateButton, made.QuitButton, made.PrintButton,
                              made.StepButton, made.ChannelButton, made.ExerciseButton})
    button->setAutoDefault(true);

  Sequences[0].CodeBox = CodeBox(window, "Code1Box", Layouts[0].CodeBox, Layouts[0].Which);
  Sequences[0].CodeBox->setToolTip(ToQString(torival::TextOf("input.chooseCode")));
  each([window](SequenceControls& sequence, const SequenceLayout& layout, std::size_t) {
    sequence.Edit = SequenceField(window, Named("Sequence", layout, "Edit"), layout.Edit);
  });
  Sequences[1].CodeBox = CodeBox(window, "Code2Box", Layouts[1].CodeBox, Layouts[1].Which);
  each([window](SequenceControls& sequence, const SequenceLayout& layout, std::size_t i) {
    sequence.Rules = Place(new ConventionsButton(i, window), Named("Conventions", layout, "Button"),
                           layout.Rules, DesignFont(11));
  });

  made.CommasCheck = Place(new WrapCheckBox(ToQString(torival::TextOf("input.commas")), window),
                           "CommasCheck", {724, 38, 67, 33}, DesignFont(11));
  made.CommasCheck->setChecked(true);

  each([window](SequenceControls& sequence, const SequenceLayout& layout, std::size_t) {
    sequence.StyleBox = Place(new LineStyleComboBox(window), Named("Style", layout, "Box"),
                              layout.Style, DesignFont(13));
    sequence.StyleBox->SetLineStyle(PenStyle::Solid);
  });
  each([window](SequenceControls& sequence, const SequenceLayout& layout, std::size_t) {
    sequence.WidthEdit = Place(new QLineEdit(window), Named("Width", layout, "Edit"),
                               layout.WidthEdit, DesignFont(13));
  });
  each([window](SequenceControls& sequence, const SequenceLayout& layout, std::size_t i) {
    sequence.WidthStepper =
        Place(new UpDown(sequence.WidthEdit, torival::DesignSequences.at(i).Width, window),
              Named("Width", layout, "Stepper"), layout.Stepper, DesignFont(13));
  });

  made.GridCheck = Place(new QCheckBox(ToQString(torival::TextOf("button.grid")), window), "GridCheck",
                         {158, 580, 153, 17}, DesignFont(13, true));
  SetTextColour(made.GridCheck, Navy);
  made.GridCheck->setChecked(true);
  // Off at start-up, so that the window looks as it always has until a learner asks.
  made.TheoryCheck = Place(new QCheckBox(ToQString(torival::TextOf("chart.theory")), window), "TheoryCheck",
                           {314, 580, 72, 17}, DesignFont(13, true));
  SetTextColour(made.TheoryCheck, Navy);
  made.TheoryCheck->setToolTip(ToQString(torival::TextOf("chart.theoryExplanation")));

  made.Replaced = Place(new ReplacedBar(window, {Sequences[0].Edit, Sequences[1].Edit},
                                        Sequences[0].CodeBox),
                        "ReplacedBar", {8, 232, 777, 22}, DesignFont(11));
  made.Replaced->hide();
  made.Forms = new CodedFormPanel(window, calc, Sequences[1].Edit, made.Replaced);
  made.Properties = new PropertiesPage(made.Forms->Pages());
  made.Forms->FitCaptions();

  made.ColourDialog = new QColorDialog(window);
  made.ColourDialog->setObjectName(QStringLiteral("ColourDialog"));
  // The same picker on every desktop, and one that tests can answer.
  made.ColourDialog->setOption(QColorDialog::DontUseNativeDialog);

  made.Exercises = new ExerciseWindow(
      window, made.ExerciseButton,
      {Sequences[0].Edit, Sequences[0].CodeBox, Sequences[0].Rules, made.Forms->Pages(),
       made.RecalculateButton, made.Replaced});

  made.Steps = new StepWindow(window, made.StepButton, made.Charts, made.Forms);

  const SequenceControls& first = Sequences[0];
  const SequenceControls& second = Sequences[1];
  QWidget* order[] = {made.Charts->Spectrum(),
                      made.Charts->Signal(),
                      made.RecalculateButton,
                      made.QuitButton,
                      made.PrintButton,
                      first.CodeBox,
                      first.Rules,
                      first.Edit,
                      second.Edit,
                      second.CodeBox,
                      second.Rules,
                      made.CommasCheck,
                      first.StyleBox,
                      second.StyleBox,
                      first.WidthStepper,
                      second.WidthStepper,
                      first.WidthEdit,
                      second.WidthEdit,
                      made.GridCheck,
                      made.TheoryCheck,
                      made.StepButton,
                      made.ChannelButton,
                      made.ExerciseButton,
                      made.CompareButton,
                      made.ReportButton,
                      made.Forms->Pages()};
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  return made;
}

torival::RecalcInput SettingsOf(const WindowControls& controls) {
  torival::RecalcInput settings;
  for (std::size_t i = 0; i < controls.Sequences.size(); ++i) {
    const SequenceControls& sequence = controls.Sequences[i];
    settings.Sequences[i].Text = sequence.Edit->text().toStdString();
    settings.Sequences[i].Coding = {torival::LineCodeOfTyped(sequence.CodeBox->currentText().toStdString(), torival::SequenceAt(i)),
                                    sequence.Rules->Rules()};
    settings.Sequences[i].Parts = {.Waveform = false, .Spectrum = false};
  }
  settings.Commas = controls.CommasCheck->isChecked();
  return settings;
}

void ShowCount(const SequenceControls& sequence) {
  const auto characters = static_cast<std::size_t>(sequence.Edit->text().length());
  sequence.Counter->setText(ToQString(torival::CounterText(std::to_string(characters))));
  sequence.Counter->resize(sequence.Counter->sizeHint().width(), sequence.Counter->height());
}

void ShowCode(const WindowControls& controls, std::size_t which, torival::LineCode code) {
  QComboBox* box = controls.Sequences.at(which).CodeBox;
  const QSignalBlocker blocker(box);
  box->setCurrentIndex(torival::OfferedIndex(code, torival::SequenceAt(which)));
}

void ShowRules(const SequenceControls& sequence, torival::Sequence which) {
  QComboBox* box = sequence.CodeBox;
  // A changed item puts the current item's text back into the field: what is typed there stays.
  const QSignalBlocker blocker(box);
  const QString typed = box->currentText();
  const std::vector<torival::LineCode> codes = torival::OfferedLineCodes(which);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    box->setItemData(static_cast<int>(i),
                     ToQString(torival::RuleOf({codes[i], sequence.Rules->Rules()})),
                     Qt::ToolTipRole);
  }
  box->setEditText(typed);
}

void ShowPen(const WindowControls& controls, std::size_t which) {
  const SequenceControls& sequence = controls.Sequences.at(which);
  controls.Charts->SetStyle(which, ToQtPenStyle(sequence.StyleBox->LineStyle()));
  controls.Charts->SetWidth(which, sequence.WidthStepper->Position());
}

void SetPens(const WindowControls& controls) {
  for (std::size_t i = 0; i < controls.Sequences.size(); ++i) {
    const SequenceControls& sequence = controls.Sequences[i];
    controls.Charts->SetWidth(i, sequence.WidthStepper->Position());
    controls.Charts->SetColour(i, sequence.Swatch->Colour());
    sequence.WidthStepper->SetPosition(sequence.WidthStepper->Position());
  }
}

void ShowInputs(const WindowControls& controls, const torival::RecalcResult& run) {
  const auto show = [&controls, &run](std::size_t i) {
    controls.Replaced->Replace(i, ToQString(run.Sequences[i].Text),
                               torival::ReplacedBy::DefaultPattern);
  };
  if (run.BothDefaulted) {
    show(0);
    show(1);
  } else if (run.Sequence1WasShort) {
    ShowNotice(ToQString(torival::ShortSequenceMessage));
    show(0);
  }
}
