#include "StepWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ChartPanel.h"
#include "CodedFormPanel.h"
#include "ErrorBox.h"
#include "FieldKeys.h"
#include "Look.h"
#include "Text.h"
#include "recalc/Catalogue.h"
#include "signal/RunError.h"
#include "tool/Design.h"

namespace {

QString Lit(const torival::LitDigits& digits) {
  QColor lit = QColor::fromRgb(torival::StepLitColour);
  return QStringLiteral("<span style=\"font-family: monospace\">%1<b style=\"background: %2\">%3</b>%4</span>")
      .arg(ToQString(digits.Before).toHtmlEscaped(), lit.name(),
           ToQString(digits.Lit).toHtmlEscaped(), ToQString(digits.After).toHtmlEscaped());
}

/** A scrambler's register as a row of cells, each its digit over its delay, the tapped ones lit. */
QString RegisterHtml(const std::vector<torival::RegisterCell>& cells) {
  if (cells.empty()) return {};
  const QString lit = QColor::fromRgb(torival::StepLitColour).name();
  QString digits;
  QString delays;
  for (const torival::RegisterCell& cell : cells) {
    const QString style = cell.Tapped ? QStringLiteral(" style=\"background: %1; font-weight: bold\"").arg(lit)
                                      : QString();
    digits += QStringLiteral("<td align=\"center\"%1>%2</td>").arg(style, QString(QChar::fromLatin1(cell.Digit)));
    delays += QStringLiteral("<td align=\"center\">%1</td>")
                  .arg(ToQString(torival::Fill(torival::TextOf("step.delay"),
                                               {{"delay", std::to_string(cell.Delay)}})));
  }
  return ToQString(torival::TextOf("step.register")) +
         QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>%1</tr><tr>%2</tr></table>")
             .arg(digits, delays);
}

}  // namespace

StepWindow::StepWindow(QWidget* owner, QPushButton* opener, ChartPanel* charts,
                       CodedFormPanel* forms)
    : QWidget(owner, Qt::Window), Charts(charts), Forms(forms) {
  setObjectName(QStringLiteral("StepWindow"));
  setWindowTitle(ToQString(torival::TextOf("step.title")));
  BuildControls();
  CloseOnEscape(this);
  connect(opener, &QPushButton::clicked, this, Guarded(this, [this] {
            show();
            Restart();
            raise();
            activateWindow();
          }));
  connect(charts, &ChartPanel::CurvesShown, this, [this](const CalcState& calc) {
    Source = calc.Steps;
    if (isVisible()) Restart();
  });
  connect(&Player, &QTimer::timeout, this, Guarded(this, [this] {
            if (!Walking.HasNext()) return Play(false);
            Move(torival::StepMove::Next);
          }));
}

StepWindow::~StepWindow() {
  Player.stop();
  SubjectBox->disconnect(this);
  SpeedBox->disconnect(this);
}

void StepWindow::BuildControls() {
  setFont(DesignFont(13));
  auto* layout = new QVBoxLayout(this);
  auto* choice = new QHBoxLayout;
  auto* subjectCaption = new QLabel(ToQString(torival::TextOf("step.subject")));
  SubjectBox = new QComboBox;
  SubjectBox->setObjectName(QStringLiteral("StepSubjectBox"));
  subjectCaption->setBuddy(SubjectBox);
  choice->addWidget(subjectCaption);
  choice->addWidget(SubjectBox, 1);
  layout->addLayout(choice);

  Caption = new QLabel;
  Caption->setObjectName(QStringLiteral("StepCaption"));
  Caption->setFont(DesignFont(13, true));
  Digits = new QLabel;
  Digits->setObjectName(QStringLiteral("StepDigits"));
  Digits->setTextFormat(Qt::RichText);
  Register = new QLabel;
  Register->setObjectName(QStringLiteral("StepRegister"));
  Register->setTextFormat(Qt::RichText);
  Rule = new QLabel;
  Rule->setObjectName(QStringLiteral("StepRule"));
  State = new QLabel;
  State->setObjectName(QStringLiteral("StepState"));
  for (QLabel* label : {Rule, State}) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(520);
  }
  auto* actions = new QHBoxLayout;
  const auto button = [](const char* key, const char* name) {
    auto* made = new QPushButton(ToQString(torival::FindText(key).value_or(key)));
    made->setObjectName(QString::fromLatin1(name));
    return made;
  };
  BackButton = button("step.back", "StepBackButton");
  NextButton = button("step.next", "StepNextButton");
  WholeButton = button("step.wholeButton", "StepWholeButton");
  PlayButton = button("step.play", "StepPlayButton");
  NextButton->setDefault(true);
  auto* speedCaption = new QLabel(ToQString(torival::TextOf("step.speed")));
  SpeedBox = new QComboBox;
  SpeedBox->setObjectName(QStringLiteral("StepSpeedBox"));
  for (const double speed : torival::PlaySpeeds) SpeedBox->addItem(QString::number(speed), speed);
  SpeedBox->setCurrentIndex(static_cast<int>(torival::DefaultPlaySpeed));
  speedCaption->setBuddy(SpeedBox);
  for (QWidget* widget : std::initializer_list<QWidget*>{BackButton, NextButton, WholeButton,
                                                         PlayButton, speedCaption, SpeedBox}) {
    actions->addWidget(widget);
  }
  actions->addStretch(1);
  // The buttons above the texts, which wrap as a rule is longer or shorter: the buttons stay
  // where the pointer left them.
  layout->addLayout(actions);
  auto* keys = new QLabel(ToQString(torival::TextOf("step.keys")));
  keys->setWordWrap(true);
  layout->addWidget(keys);
  for (QLabel* label : {Caption, Digits, Register, Rule, State}) layout->addWidget(label);
  layout->addStretch(1);
  // The step keys step wherever the focus is, a button's included, which would move the focus
  // with an arrow; the two lists keep their arrows for their choices.
  for (QPushButton* stepper : {BackButton, NextButton, WholeButton, PlayButton}) {
    stepper->installEventFilter(this);
  }

  connect(BackButton, &QPushButton::clicked, this,
          Guarded(this, [this] { Move(torival::StepMove::Back); }));
  connect(NextButton, &QPushButton::clicked, this,
          Guarded(this, [this] { Move(torival::StepMove::Next); }));
  connect(WholeButton, &QPushButton::clicked, this,
          Guarded(this, [this] { Move(torival::StepMove::Whole); }));
  connect(PlayButton, &QPushButton::clicked, this,
          Guarded(this, [this] { Play(!Player.isActive()); }));
  connect(SpeedBox, &QComboBox::currentIndexChanged, this, Guarded(this, [this] {
            Player.setInterval(static_cast<int>(1000.0 / SpeedBox->currentData().toDouble()));
          }));
  Player.setInterval(static_cast<int>(1000.0 / torival::PlaySpeeds[torival::DefaultPlaySpeed]));
  connect(SubjectBox, &QComboBox::activated, this,
          Guarded(this, [this] { Walk(SubjectBox->currentData().toString()); }));
}

void StepWindow::Restart() {
  Play(false);
  // The subject stays across runs; a first opening takes the shown tab's coded form.
  QString key = SubjectBox->currentData().toString();
  if (key.isEmpty()) key = ToQString(Forms->ShownKey());
  if (key.isEmpty()) key = QStringLiteral("line1");
  {
    const QSignalBlocker quiet(SubjectBox);
    SubjectBox->clear();
    for (const torival::StepSubject& subject : torival::StepSubjects(Source)) {
      SubjectBox->addItem(ToQString(subject.Name), ToQString(subject.Key));
    }
    SubjectBox->setCurrentIndex(std::max(0, SubjectBox->findData(key)));
  }
  Walk(SubjectBox->currentData().toString());
}

void StepWindow::Walk(const QString& key) {
  Play(false);
  Rule->clear();
  try {
    Walking.Start(key.toStdString(), Source);
  } catch (const torival::RunError& error) {
    Walking = {};
    Show();
    Rule->setText(ToQString(error.what()));
    return;
  }
  if (!Walking.FormKey().empty()) Forms->ShowKey(Walking.FormKey());
  Show();
}

std::vector<std::string> StepWindow::ShownStep() const {
  if (!isVisible() || !Walking.Started()) return {};
  std::vector<std::string> lines;
  for (std::string line : {Walking.CaptionText(), Walking.RuleText(), Walking.StateText()}) {
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

void StepWindow::Move(torival::StepMove move) {
  Walking.Move(move);
  Show();
}

void StepWindow::Show() {
  const bool walking = Walking.Started();
  Caption->setText(walking ? ToQString(Walking.CaptionText()) : QString());
  Digits->setText(walking ? Lit(Walking.Digits(torival::StepDigitsAround)) : QString());
  if (walking) Rule->setText(ToQString(Walking.RuleText()));
  Register->setText(RegisterHtml(Walking.Register()));
  Register->setVisible(!Register->text().isEmpty());
  State->setText(ToQString(Walking.StateText()));
  for (QPushButton* button : {BackButton, NextButton, WholeButton, PlayButton}) {
    button->setEnabled(walking && Walking.Count() > 0);
  }
  Charts->ShowLit(isVisible() ? Walking.Lit() : std::nullopt);
  Forms->LightDigits(isVisible() ? Walking : torival::StepWalk());
}

void StepWindow::Play(bool playing) {
  if (playing) {
    if (!Walking.HasNext()) Walking.Move(torival::StepMove::First);
    Show();
    Player.start();
  } else {
    Player.stop();
  }
  PlayButton->setText(
      ToQString(playing ? torival::TextOf("step.pause") : torival::TextOf("step.play")));
}

void StepWindow::keyPressEvent(QKeyEvent* event) {
  if (!StepKey(*event)) QWidget::keyPressEvent(event);
}

bool StepWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && StepKey(static_cast<const QKeyEvent&>(*event))) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool StepWindow::StepKey(const QKeyEvent& key) {
  const std::optional<torival::StepMove> move =
      torival::StepMoveOfKey(DomKeyName(key.key()).toStdString());
  if (!move || !Walking.Started() || key.modifiers() != Qt::NoModifier) return false;
  RunGuarded(this, [&] {
    Play(false);
    Move(*move);
  });
  return true;
}

void StepWindow::hideEvent(QHideEvent* event) {
  Play(false);
  Charts->ShowLit(std::nullopt);
  Forms->LightDigits(torival::StepWalk());
  QWidget::hideEvent(event);
}
