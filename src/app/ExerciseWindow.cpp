#include "ExerciseWindow.h"

#include "ReplacedBar.h"

#include "ConventionsButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ErrorBox.h"
#include "FieldKeys.h"
#include "LevelGridView.h"
#include "Look.h"
#include "Text.h"
#include "recalc/Catalogue.h"
#include "tool/Design.h"

ExerciseWindow::ExerciseWindow(QWidget* owner, QPushButton* opener, const SolutionTargets& targets)
    : QWidget(owner, Qt::Window), Targets(targets) {
  setObjectName(QStringLiteral("ExerciseWindow"));
  setWindowTitle(ToQString(torival::TextOf("exercise.title")));
  BuildControls();
  CloseOnEscape(this);
  connect(opener, &QPushButton::clicked, this, Guarded(this, [this] {
            if (Sitting.Current() == nullptr)
              Start(QRandomGenerator::global()->bounded(1, torival::DrawnVariants + 1));
            show();
            raise();
            activateWindow();
          }));
}

ExerciseWindow::~ExerciseWindow() {
  for (QObject* control : {static_cast<QObject*>(KindBox), static_cast<QObject*>(VariantBox)}) {
    control->disconnect(this);
  }
}

void ExerciseWindow::BuildControls() {
  setFont(DesignFont(13));
  auto* layout = new QVBoxLayout(this);
  auto* choice = new QHBoxLayout;
  auto* kindCaption = new QLabel(ToQString(torival::TextOf("exercise.kind")));
  KindBox = new QComboBox;
  KindBox->setObjectName(QStringLiteral("ExerciseKindBox"));
  KindBox->addItem(ToQString(torival::TextOf("exercise.any")), ToQString(torival::AnyExerciseKey));
  for (const torival::ExerciseKind& kind : torival::ExerciseKinds()) {
    KindBox->addItem(ToQString(kind.Name), ToQString(kind.Key));
  }
  kindCaption->setBuddy(KindBox);
  auto* variantCaption = new QLabel(ToQString(torival::TextOf("exercise.variant")));
  VariantBox = new QSpinBox;
  VariantBox->setObjectName(QStringLiteral("ExerciseVariantBox"));
  VariantBox->setRange(1, torival::LargestVariant);
  variantCaption->setBuddy(VariantBox);
  NewButton = new QPushButton(ToQString(torival::TextOf("exercise.new")));
  NewButton->setObjectName(QStringLiteral("NewExerciseButton"));
  choice->addWidget(kindCaption);
  choice->addWidget(KindBox, 1);
  choice->addWidget(variantCaption);
  choice->addWidget(VariantBox);
  choice->addWidget(NewButton);
  layout->addLayout(choice);

  Question = new QLabel;
  Question->setObjectName(QStringLiteral("ExerciseQuestion"));
  Question->setWordWrap(true);
  Question->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Question->setMinimumWidth(560);
  layout->addWidget(Question);

  AnswerArea = new QWidget;
  AnswerArea->setObjectName(QStringLiteral("ExerciseAnswerArea"));
  AnswerLayout = new QVBoxLayout(AnswerArea);
  AnswerLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(AnswerArea);

  auto* actions = new QHBoxLayout;
  CheckButton = new QPushButton(ToQString(torival::TextOf("exercise.check")));
  CheckButton->setObjectName(QStringLiteral("CheckExerciseButton"));
  CheckButton->setDefault(true);
  SolutionButton = new QPushButton(ToQString(torival::TextOf("exercise.solution")));
  SolutionButton->setObjectName(QStringLiteral("ExerciseSolutionButton"));
  Count = new QLabel;
  Count->setObjectName(QStringLiteral("ExerciseCount"));
  actions->addWidget(CheckButton);
  actions->addWidget(SolutionButton);
  actions->addStretch(1);
  actions->addWidget(Count);
  layout->addLayout(actions);

  Result = new QLabel;
  Result->setObjectName(QStringLiteral("ExerciseResult"));
  Result->setWordWrap(true);
  Result->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(Result);
  layout->addStretch(1);
  Count->setText(ToQString(Sitting.CountText()));

  connect(NewButton, &QPushButton::clicked, this, Guarded(this, [this] {
            Start(QRandomGenerator::global()->bounded(1, torival::DrawnVariants + 1));
          }));
  connect(KindBox, &QComboBox::currentIndexChanged, this,
          Guarded(this, [this] { Start(static_cast<std::uint64_t>(VariantBox->value())); }));
  connect(
      VariantBox, &QSpinBox::editingFinished, this, Guarded(this, [this] {
        const torival::Exercise* shown = Sitting.Current();
        if (shown == nullptr || shown->Seed != static_cast<std::uint64_t>(VariantBox->value())) {
          Start(static_cast<std::uint64_t>(VariantBox->value()));
        }
      }));
  connect(CheckButton, &QPushButton::clicked, this, Guarded(this, [this] { Check(); }));
  connect(SolutionButton, &QPushButton::clicked, this, Guarded(this, [this] { ShowSolution(); }));
}

void ExerciseWindow::Start(std::uint64_t variant) {
  const torival::Exercise* exercise =
      Sitting.Start(KindBox->currentData().toString().toStdString(), variant,
                    Targets.Rules1->Rules());
  if (exercise == nullptr) return;
  const QSignalBlocker quiet(VariantBox);
  VariantBox->setValue(static_cast<int>(variant));
  Question->setText(ToQString(exercise->Text));
  BuildAnswerArea();
  Result->clear();
  FitHeight();
  if (Grid != nullptr) {
    Grid->setFocus();
  } else if (!Inputs.empty()) {
    Inputs.front()->setFocus();
  }
}

void ExerciseWindow::FitHeight() {
  // A grid or a longer question needs more height than the window has: it grows to hold them,
  // rather than laying the answer's rows over each other. (A window keeps to its minimum size
  // only, which the question's wrapped lines are no part of.)
  layout()->activate();
  const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                   : layout()->totalSizeHint().height();
  if (height() < needed) resize(width(), needed);
}

void ExerciseWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitHeight();
}

void ExerciseWindow::BuildAnswerArea() {
  for (QWidget* input : Inputs) {
    // Out of the window at once, deleted once the event that started the exercise is done.
    QWidget* row = input->parentWidget();
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
  }
  Inputs.clear();
  Grid = nullptr;
  for (const torival::AnswerField& field : torival::AnswerFieldsOf(*Sitting.Current())) {
    auto* row = new QWidget(AnswerArea);
    auto* rowLayout = new QHBoxLayout;
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* rowColumn = new QVBoxLayout(row);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    if (field.Input == torival::AnswerInput::Levels && Sitting.Grid() != nullptr) {
      // The signal drawn and the levels typed are one answer: each shows what the other holds.
      auto* caption = new QLabel(ToQString(torival::TextOf("exercise.input.grid")), row);
      Grid = new LevelGridView(*Sitting.Grid(), row);
      Grid->setObjectName(QStringLiteral("AnswerGrid"));
      Grid->setAccessibleName(caption->text());
      caption->setBuddy(Grid);
      rowColumn->addWidget(caption);
      rowColumn->addWidget(Grid);
    }
    rowColumn->addLayout(rowLayout);
    QWidget* input = nullptr;
    const QString name = QStringLiteral("Answer_") + ToQString(field.Key);
    if (field.Input == torival::AnswerInput::Flag) {
      input = new QCheckBox(ToQString(field.Label), row);
    } else {
      auto* caption = new QLabel(ToQString(field.Label), row);
      rowLayout->addWidget(caption);
      if (field.Input == torival::AnswerInput::Choice) {
        auto* box = new QComboBox(row);
        for (const std::string& text : field.Choices) box->addItem(ToQString(text));
        box->setCurrentIndex(-1);
        input = box;
      } else {
        auto* edit = new QLineEdit(row);
        connect(edit, &QLineEdit::returnPressed, this, Guarded(this, [this] { Check(); }));
        if (Grid != nullptr && field.Input == torival::AnswerInput::Levels) {
          LevelGridView* grid = Grid;
          connect(grid, &LevelGridView::Drawn, edit, &QLineEdit::setText);
          connect(edit, &QLineEdit::textEdited, grid, &LevelGridView::ReadTyped);
        }
        input = edit;
      }
      caption->setBuddy(input);
    }
    input->setObjectName(name);
    rowLayout->addWidget(input, 1);
    AnswerLayout->addWidget(row);
    // Shown now, not when the event loop would: the window's height is fitted to it at once.
    if (AnswerArea->isVisible()) row->show();
    Inputs.push_back(input);
  }
}

std::vector<std::string> ExerciseWindow::Typed() const {
  std::vector<std::string> typed;
  for (QWidget* input : Inputs) {
    if (auto* edit = qobject_cast<QLineEdit*>(input)) {
      typed.push_back(edit->text().toStdString());
    } else if (auto* box = qobject_cast<QComboBox*>(input)) {
      typed.push_back(std::to_string(box->currentIndex()));
    } else if (auto* check = qobject_cast<QCheckBox*>(input)) {
      typed.push_back(check->isChecked() ? "1" : "0");
    }
  }
  return typed;
}

void ExerciseWindow::Check() {
  if (Sitting.Current() == nullptr) return;
  try {
    const torival::ExerciseCheck check = Sitting.Check(Typed());
    Say(ToQString(torival::CheckText(check)), check.Correct);
    if (Grid != nullptr) Grid->update();
  } catch (const torival::ExerciseAnswerError& error) {
    // What cannot be read is said, and the answer stays as typed.
    Say(ToQString(error.what()), false);
  }
  Count->setText(ToQString(Sitting.CountText()));
}

void ExerciseWindow::ShowSolution() {
  const torival::Exercise* exercise = Sitting.Current();
  if (exercise == nullptr) return;
  Sitting.ShowSolution();
  Say(ToQString(torival::SolutionText(*exercise)), true);
  // The answer in the tool's own views: the bits (and code) in sequence 1, run, on the tab that
  // shows it.
  const torival::ExerciseSolution& solution = exercise->Solution;
  Targets.Replaced->Replace(0, ToQString(solution.Bits), torival::ReplacedBy::Solution);
  if (solution.Code) Targets.Replaced->ReplaceCode(*solution.Code);
  if (!solution.Form.empty()) {
    Targets.Pages->setCurrentIndex(
        torival::CodedFormKinds()[*torival::CodedFormIndex(solution.Form)].Tab);
  }
  Targets.Recalculate->click();
}

void ExerciseWindow::Say(const QString& text, bool right) {
  Result->setText(text);
  const QColor colour =
      QColor::fromRgb(right ? torival::RightAnswerColour : torival::WrongAnswerColour);
  QPalette palette = Result->palette();
  palette.setColor(QPalette::WindowText, colour);
  Result->setPalette(palette);
}
