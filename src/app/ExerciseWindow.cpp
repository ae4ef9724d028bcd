#include "ExerciseWindow.h"

#include "ReplacedBar.h"

#include "ConventionsButton.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ErrorBox.h"
#include "FileDialogs.h"
#include "FieldKeys.h"
#include "LevelGridView.h"
#include "Look.h"
#include "Text.h"
#include "recalc/Catalogue.h"
#include "recalc/Files.h"
#include "recalc/SessionFile.h"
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
  for (QObject* control : {static_cast<QObject*>(KindBox), static_cast<QObject*>(VariantBox),
                           static_cast<QObject*>(LearnerBox)}) {
    control->disconnect(this);
  }
}

void ExerciseWindow::BuildControls() {
  setFont(DesignFont(13));
  auto* layout = new QVBoxLayout(this);
  PracticeRow = new QWidget;
  PracticeRow->setObjectName(QStringLiteral("ExercisePracticeRow"));
  auto* choice = new QHBoxLayout(PracticeRow);
  choice->setContentsMargins(0, 0, 0, 0);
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
  layout->addWidget(PracticeRow);
  BuildTestBar();
  layout->addWidget(TestBar);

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

std::string ExerciseWindow::ShownVariant() const {
  if (!isVisible()) return {};
  if (Test.IsOpen()) return Test.TitleText();
  const torival::Exercise* shown = Sitting.Current();
  if (shown == nullptr) return {};
  return torival::Fill(torival::TextOf("report.variant"),
                       {{"kind", torival::ExerciseKindName(shown->Kind)}, {"variant", std::to_string(shown->Seed)}});
}

void ExerciseWindow::Start(std::uint64_t variant) {
  const torival::Exercise* exercise =
      Sitting.Start(KindBox->currentData().toString().toStdString(), variant,
                    Targets.Rules1->Rules());
  if (exercise == nullptr) return;
  const QSignalBlocker quiet(VariantBox);
  VariantBox->setValue(static_cast<int>(variant));
  Question->setText(ToQString(exercise->Text));
  BuildAnswerArea(*exercise, Sitting.Grid());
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

void ExerciseWindow::BuildAnswerArea(const torival::Exercise& exercise, torival::LevelGrid* grid,
                                     const std::vector<std::string>& typed) {
  for (QWidget* input : Inputs) {
    // Out of the window at once, deleted once the event that started the exercise is done.
    QWidget* row = input->parentWidget();
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
  }
  Inputs.clear();
  Grid = nullptr;
  const std::vector<torival::AnswerField> fields = torival::AnswerFieldsOf(exercise);
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const torival::AnswerField& field = fields[f];
    const QString given = f < typed.size() ? ToQString(typed[f]) : QString();
    auto* row = new QWidget(AnswerArea);
    auto* rowLayout = new QHBoxLayout;
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* rowColumn = new QVBoxLayout(row);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    if (field.Input == torival::AnswerInput::Levels && grid != nullptr) {
      // The signal drawn and the levels typed are one answer: each shows what the other holds.
      auto* caption = new QLabel(ToQString(torival::TextOf("exercise.input.grid")), row);
      Grid = new LevelGridView(*grid, row);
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
      auto* check = new QCheckBox(ToQString(field.Label), row);
      check->setChecked(given == QStringLiteral("1"));
      connect(check, &QCheckBox::toggled, this, Guarded(this, [this] { KeepTyped(); }));
      input = check;
    } else {
      auto* caption = new QLabel(ToQString(field.Label), row);
      rowLayout->addWidget(caption);
      if (field.Input == torival::AnswerInput::Choice) {
        auto* box = new QComboBox(row);
        for (const std::string& text : field.Choices) box->addItem(ToQString(text));
        bool read = false;
        const int chosen = given.toInt(&read);
        box->setCurrentIndex(read && chosen < box->count() ? chosen : -1);
        connect(box, &QComboBox::currentIndexChanged, this, Guarded(this, [this] { KeepTyped(); }));
        input = box;
      } else {
        auto* edit = new QLineEdit(given, row);
        // Enter checks an exercise; in a test, where nothing is checked, it goes on.
        connect(edit, &QLineEdit::returnPressed, this, Guarded(this, [this] {
                  if (Test.IsOpen()) {
                    NextButton->click();
                  } else {
                    Check();
                  }
                }));
        connect(edit, &QLineEdit::textChanged, this, Guarded(this, [this] { KeepTyped(); }));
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
  if (Sitting.Current() == nullptr || Test.IsOpen()) return;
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

void ExerciseWindow::BuildTestBar() {
  TestBar = new QWidget;
  TestBar->setObjectName(QStringLiteral("TestBar"));
  auto* column = new QVBoxLayout(TestBar);
  column->setContentsMargins(0, 0, 0, 0);
  TestTitle = new QLabel;
  TestTitle->setObjectName(QStringLiteral("TestTitle"));
  TestTitle->setWordWrap(true);
  column->addWidget(TestTitle);
  // Who sits it, when the file holds a roster.
  LearnerRow = new QWidget;
  auto* who = new QHBoxLayout(LearnerRow);
  who->setContentsMargins(0, 0, 0, 0);
  auto* whoCaption = new QLabel(ToQString(torival::TextOf("test.who")));
  LearnerBox = new QComboBox;
  LearnerBox->setObjectName(QStringLiteral("TestLearnerBox"));
  whoCaption->setBuddy(LearnerBox);
  auto* begin = new QPushButton(ToQString(torival::TextOf("test.begin")));
  begin->setObjectName(QStringLiteral("TestBeginButton"));
  who->addWidget(whoCaption);
  who->addWidget(LearnerBox, 1);
  who->addWidget(begin);
  column->addWidget(LearnerRow);
  auto* moves = new QHBoxLayout;
  BackButton = new QPushButton(ToQString(torival::TextOf("test.back")));
  BackButton->setObjectName(QStringLiteral("TestBackButton"));
  NextButton = new QPushButton(ToQString(torival::TextOf("test.next")));
  NextButton->setObjectName(QStringLiteral("TestNextButton"));
  Progress = new QLabel;
  Progress->setObjectName(QStringLiteral("TestProgress"));
  HandInButton = new QPushButton(ToQString(torival::TextOf("test.handIn")));
  HandInButton->setObjectName(QStringLiteral("TestHandInButton"));
  auto* close = new QPushButton(ToQString(torival::TextOf("test.close")));
  close->setObjectName(QStringLiteral("TestCloseButton"));
  moves->addWidget(BackButton);
  moves->addWidget(NextButton);
  moves->addWidget(Progress, 1);
  moves->addWidget(HandInButton);
  moves->addWidget(close);
  column->addLayout(moves);
  TestBar->hide();

  connect(begin, &QPushButton::clicked, this, Guarded(this, [this] {
            if (LearnerBox->currentIndex() < 0) return;
            Test.ChooseLearner(static_cast<std::size_t>(LearnerBox->currentIndex()));
            KeepTestState();
            ShowTest();
          }));
  connect(BackButton, &QPushButton::clicked, this, Guarded(this, [this] {
            if (Test.At() == 0) return;
            Test.Go(Test.At() - 1);
            KeepTestState();
            ShowTest();
          }));
  connect(NextButton, &QPushButton::clicked, this, Guarded(this, [this] {
            if (Test.At() + 1 >= Test.Count()) return;
            Test.Go(Test.At() + 1);
            KeepTestState();
            ShowTest();
          }));
  connect(HandInButton, &QPushButton::clicked, this, Guarded(this, [this] { HandIn(); }));
  connect(close, &QPushButton::clicked, this, Guarded(this, [this] { CloseTest(); }));
}

void ExerciseWindow::OpenTest(const std::string& testFile) {
  torival::TestSitting opened;
  opened.Open(testFile);
  if (Test.Learner() != nullptr &&
      QMessageBox::question(this, ToQString(torival::TextOf("test.title")),
                            ToQString(torival::TextOf("test.replaceAsk"))) != QMessageBox::Yes) {
    return;
  }
  Test = std::move(opened);
  KeepTestState();
  ShowTest();
  show();
  raise();
  activateWindow();
}

void ExerciseWindow::RememberTestIn(const QString& path) {
  TestStatePath = path;
  QFile file(path);
  if (!file.exists()) return;
  try {
    const std::string state =
        torival::TextOfFileBytes(torival::ReadFileBytes(FileSystemPath(path), torival::MaxSessionFileBytes));
    if (Test.RestoreState(state)) {
      ShowTest();
      return;
    }
  } catch (const torival::SessionError&) {
  }
  // A kept test that no longer reads is set aside rather than written over.
  QFile::remove(path + QStringLiteral(".bad"));
  QFile::rename(path, path + QStringLiteral(".bad"));
}

void ExerciseWindow::ShowTest() {
  const bool open = Test.IsOpen();
  PracticeRow->setVisible(!open);
  SolutionButton->setVisible(!open);
  CheckButton->setVisible(!open);
  Count->setVisible(!open);
  TestBar->setVisible(open);
  Result->clear();
  if (!open) {
    const torival::Exercise* exercise = Sitting.Current();
    Question->setText(exercise != nullptr ? ToQString(exercise->Text) : QString());
    if (exercise != nullptr) BuildAnswerArea(*exercise, Sitting.Grid());
    FitHeight();
    return;
  }
  TestTitle->setText(ToQString(Test.TitleText()));
  const bool chosen = Test.Learner() != nullptr;
  LearnerRow->setVisible(!chosen);
  for (QWidget* move : {static_cast<QWidget*>(BackButton), static_cast<QWidget*>(NextButton),
                        static_cast<QWidget*>(Progress), static_cast<QWidget*>(HandInButton)}) {
    move->setVisible(chosen);
  }
  if (!chosen) {
    const QSignalBlocker quiet(LearnerBox);
    LearnerBox->clear();
    for (const std::string& choice : Test.LearnerChoices()) LearnerBox->addItem(ToQString(choice));
    LearnerBox->setCurrentIndex(-1);
    Question->clear();
    BuildAnswerArea(torival::Exercise{}, nullptr);
    FitHeight();
    LearnerBox->setFocus();
    return;
  }
  BackButton->setEnabled(Test.At() > 0);
  NextButton->setEnabled(Test.At() + 1 < Test.Count());
  Progress->setText(ToQString(Test.ProgressText()));
  Question->setText(QString::number(Test.At() + 1) + QStringLiteral(". ") + ToQString(Test.Question().Text));
  BuildAnswerArea(Test.Question(), Test.Grid(), Test.Typed(Test.At()));
  FitHeight();
  if (Grid != nullptr) {
    Grid->setFocus();
  } else if (!Inputs.empty()) {
    Inputs.front()->setFocus();
  }
}

void ExerciseWindow::KeepTyped() {
  if (!Test.IsOpen() || Test.Learner() == nullptr) return;
  Test.Keep(Typed());
  Progress->setText(ToQString(Test.ProgressText()));
  KeepTestState();
}

void ExerciseWindow::KeepTestState() {
  if (TestStatePath.isEmpty()) return;
  // Every answer at once, whole or not at all: a crash a moment later loses nothing.
  const std::string reason = Test.IsOpen()
                                 ? torival::WriteFileWhole(FileSystemPath(TestStatePath), Test.StateText())
                                 : std::string();
  if (!Test.IsOpen()) QFile::remove(TestStatePath);
  if (!reason.empty()) Say(ToQString(torival::Fill(torival::TextOf("test.notKept"), {{"reason", reason}})), false);
}

void ExerciseWindow::HandIn() {
  if (Test.Learner() == nullptr) return;
  const QString suffix = ToQString(torival::AnswerFileExtension);
  const QString path = AskSavePath(
      this, ToQString(torival::TextOf("test.handInTitle")), ToQString(Test.AnswerFileName()),
      {ToQString(torival::Fill(torival::TextOf("test.answersFilter"), {{"suffix", torival::AnswerFileExtension}}))},
      suffix.mid(1));
  if (path.isEmpty()) return;
  if (WriteFileOrSay(this, path, Test.AnswerFile())) {
    Say(ToQString(torival::Fill(torival::TextOf("test.handedIn"), {{"file", QFileInfo(path).fileName().toStdString()}})),
        true);
  }
}

void ExerciseWindow::CloseTest() {
  // Answers not handed in would be gone with the test: asked first.
  if (Test.Learner() != nullptr &&
      QMessageBox::question(this, ToQString(torival::TextOf("test.close")),
                            ToQString(torival::TextOf("test.closeAsk"))) != QMessageBox::Yes) {
    return;
  }
  Test.Close();
  KeepTestState();
  ShowTest();
}
