#include "MainWindow.h"

#include <qcustomplot.h>

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "ChartPanel.h"
#include "ClickLabel.h"
#include "CodedFormPanel.h"
#include "ErrorBox.h"
#include "LineStyleComboBox.h"
#include "Look.h"
#include "ResultField.h"
#include "Text.h"
#include "UpDown.h"
#include "WrapCheckBox.h"
#include "recalc/Catalogue.h"
#include "signal/BitInput.h"

// Where every control of the window stands, how it looks, and which handler it calls.

namespace {

QLabel* CaptionLabel(QWidget* parent, const QString& name, QRect geometry, const char* text) {
  auto* label =
      Place(new QLabel(QString::fromUtf8(text), parent), name, geometry, DesignFont(13, true));
  SetTextColour(label, Navy);
  return label;
}

ClickLabel* Swatch(QWidget* parent, const QString& name, QRect geometry, const QColor& colour) {
  auto* swatch =
      Place(new ClickLabel(QStringLiteral("    "), parent), name, geometry, DesignFont(13));
  // A label takes the window's background role (a 3-D face); the swatch paints its own colour.
  swatch->setBackgroundRole(QPalette::Window);
  swatch->setAutoFillBackground(true);
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::red);
  swatch->setPalette(palette);
  return swatch;
}

QComboBox* CodeBox(QWidget* parent, const QString& name, QRect geometry,
                   torival::Sequence sequence) {
  auto* box = Place(new QComboBox(parent), name, geometry, DesignFont(11));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  const std::vector<std::string_view> texts = torival::LineCodeTexts(sequence);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    box->addItem(ToQString(texts[i]));
    box->setItemData(static_cast<int>(i), ToQString(torival::LineCodeKinds().at(i).Rule()),
                     Qt::ToolTipRole);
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

}  // namespace

namespace {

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
     {156, 40, 217, 21},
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
     {156, 206, 217, 21},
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
void MainWindow::CreateControls() {
  auto each = [this](auto make) {
    for (std::size_t i = 0; i < Sequences.size(); ++i) make(Sequences[i], Layouts[i], i);
  };
  Sequences[0].CodeCaption =
      CaptionLabel(this, "Code1Caption", Layouts[0].CodeCaption, "Тип кодирования:");
  Sequences[0].CodeCaption->setToolTip(
      QStringLiteral("Значение по умолчанию \"Потенциальный код NRZ\""));
  SequencesCaption =
      CaptionLabel(this, "SequencesCaption", {0, 0, 226, 16}, "Входная последовательность:");
  each([this](SequenceControls& sequence, const SequenceLayout& layout, std::size_t i) {
    sequence.Swatch = Swatch(this, Named("Colour", layout, "Swatch"), layout.Swatch,
                             QColor::fromRgb(torival::DesignSequences.at(i).Colour));
  });
  each([this](SequenceControls& sequence, const SequenceLayout& layout, std::size_t) {
    sequence.Caption = CaptionLabel(this, Named("Sequence", layout, "Caption"), layout.Caption,
                                    layout.CaptionText);
  });
  Sequences[1].CodeCaption =
      CaptionLabel(this, "Code2Caption", Layouts[1].CodeCaption, "Тип кодирования:");
  RandomBitsLink = Place(new ClickLabel(QStringLiteral("Произвольно"), this), "RandomBitsLink",
                         {620, 0, 101, 16}, DesignFont(13, true));
  SetTextColour(RandomBitsLink, Navy);
  each([this](SequenceControls& sequence, const SequenceLayout& layout, std::size_t) {
    sequence.Counter = CaptionLabel(this, Named("Sequence", layout, "Counter"), layout.Counter,
                                    torival::CounterText("0").c_str());
    sequence.Counter->setFont(DesignFont(11, true));
  });

  Charts = new ChartPanel(this, {Layouts[0].SeriesPen, Layouts[1].SeriesPen});

  RecalculateButton = Place(new QPushButton(QStringLiteral("Расчет спектра"), this),
                            "RecalculateButton", {576, 576, 129, 25}, DesignFont(11));
  SetTextColour(RecalculateButton, Qt::black);
  QuitButton = Place(new QPushButton(QStringLiteral("Выход"), this), "QuitButton",
                     {710, 576, 75, 25}, DesignFont(11));
  PrintButton = Place(new QPushButton(QStringLiteral("Печать результатов"), this), "PrintButton",
                      {8, 576, 143, 25}, DesignFont(11));
  for (QPushButton* button : {RecalculateButton, QuitButton, PrintButton})
    button->setAutoDefault(true);

  Sequences[0].CodeBox = CodeBox(this, "Code1Box", Layouts[0].CodeBox, Layouts[0].Which);
  Sequences[0].CodeBox->setToolTip(QStringLiteral("Выберите тип кодирования"));
  each([this](SequenceControls& sequence, const SequenceLayout& layout, std::size_t) {
    sequence.Edit = SequenceField(this, Named("Sequence", layout, "Edit"), layout.Edit);
  });
  Sequences[1].CodeBox = CodeBox(this, "Code2Box", Layouts[1].CodeBox, Layouts[1].Which);

  CommasCheck = Place(new WrapCheckBox(QStringLiteral("ставить запятые"), this), "CommasCheck",
                      {724, 38, 67, 33}, DesignFont(11));
  CommasCheck->setChecked(true);

  each([this](SequenceControls& sequence, const SequenceLayout& layout, std::size_t) {
    sequence.StyleBox = Place(new LineStyleComboBox(this), Named("Style", layout, "Box"),
                              layout.Style, DesignFont(13));
    sequence.StyleBox->SetLineStyle(PenStyle::Solid);
  });
  each([this](SequenceControls& sequence, const SequenceLayout& layout, std::size_t) {
    sequence.WidthEdit = Place(new QLineEdit(this), Named("Width", layout, "Edit"),
                               layout.WidthEdit, DesignFont(13));
  });
  each([this](SequenceControls& sequence, const SequenceLayout& layout, std::size_t i) {
    sequence.WidthStepper =
        Place(new UpDown(sequence.WidthEdit, torival::DesignSequences.at(i).Width, this),
              Named("Width", layout, "Stepper"), layout.Stepper, DesignFont(13));
  });

  GridCheck = Place(new QCheckBox(QStringLiteral("показывать сетку"), this), "GridCheck",
                    {168, 580, 159, 17}, DesignFont(13, true));
  SetTextColour(GridCheck, Navy);
  GridCheck->setChecked(true);
  // Off at start-up, so that the window looks as it always has until a learner asks.
  TheoryCheck = Place(new QCheckBox(ToQString(torival::TheoryCaption), this), "TheoryCheck",
                      {336, 580, 90, 17}, DesignFont(13, true));
  SetTextColour(TheoryCheck, Navy);
  TheoryCheck->setToolTip(ToQString(torival::TheoryExplanation));

  Forms = new CodedFormPanel(this, Calc, Sequences[1].Edit);

  ColourDialog = new QColorDialog(this);
  ColourDialog->setObjectName(QStringLiteral("ColourDialog"));
  // The same picker on every desktop, and one that tests can answer.
  ColourDialog->setOption(QColorDialog::DontUseNativeDialog);

  const SequenceControls& first = Sequences[0];
  const SequenceControls& second = Sequences[1];
  QWidget* order[] = {Charts->Spectrum(), Charts->Signal(),    RecalculateButton, QuitButton,
                      PrintButton,        first.CodeBox,       first.Edit,        second.Edit,
                      second.CodeBox,     CommasCheck,         first.StyleBox,    second.StyleBox,
                      first.WidthStepper, second.WidthStepper, first.WidthEdit,   second.WidthEdit,
                      GridCheck,          TheoryCheck,         Forms->Pages()};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void MainWindow::WireHandlers() {
  connect(RecalculateButton, &QPushButton::clicked, this, Guarded(this, [this] { Recalculate(); }));
  connect(CommasCheck, &QCheckBox::clicked, this, Guarded(this, [this] { Recalculate(); }));
  connect(QuitButton, &QPushButton::clicked, this, Guarded(this, [this] { close(); }));
  connect(PrintButton, &QPushButton::clicked, this, Guarded(this, [this] { PrintWindow(); }));
  connect(RandomBitsLink, &ClickLabel::Click, this, Guarded(this, [this] { FillRandom(); }));
  connect(GridCheck, &QCheckBox::clicked, this, Guarded(this, [this] { GridToggled(); }));
  connect(TheoryCheck, &QCheckBox::clicked, this, Guarded(this, [this] {
            ShowTheory();
            Charts->Redraw();
          }));
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    const SequenceControls& sequence = Sequences[i];
    connect(sequence.CodeBox, &QComboBox::activated, this,
            Guarded(this, [this] { Recalculate(); }));
    connect(sequence.CodeBox->lineEdit(), &QLineEdit::textEdited, this,
            Guarded(this, [this] { Recalculate(); }));
    connect(sequence.Edit, &QLineEdit::textChanged, this,
            Guarded(this, [this, i] { SequenceEdited(i); }));
    connect(sequence.Swatch, &ClickLabel::Click, this,
            Guarded(this, [this, i] { ChooseColour(i); }));
    connect(sequence.StyleBox, &LineStyleComboBox::Change, this,
            Guarded(this, [this, i] { ApplyPenStyle(i); }));
    // Pressed or clicked, an arrow sets the width the stepper shows.
    for (auto signal : {&UpDown::Changing, &UpDown::Click}) {
      connect(sequence.WidthStepper, signal, this, Guarded(this, [this, i] { ApplyPenWidth(i); }));
    }
  }
}
