// «По шагам» in the window: a line code walked a step at a time, by buttons, keys and play, the
// step's bits lit on the signal chart; and B and V over HDB3's substitutions at every run.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <qcustomplot.h>

#include "GuiHelpers.h"
#include "StepWindow.h"
#include "recalc/Catalogue.h"
#include "recalc/Steps.h"
#include "tool/Design.h"

namespace {

/** Pixels near a colour in a column range of an image. */
int PixelsNear(const QImage& image, QColor wanted, int fromX, int toX) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = std::max(0, fromX); x < std::min(image.width(), toX); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      count += std::abs(pixel.red() - wanted.red()) + std::abs(pixel.green() - wanted.green()) +
                   std::abs(pixel.blue() - wanted.blue()) <
               24;
    }
  }
  return count;
}

/** The step's light over the chart's white. */
QColor LitOnWhite() {
  const QColor lit = QColor::fromRgb(torival::StepLitColour);
  const double a = torival::StepLitAlpha / 255.0;
  const auto blend = [a](int c) { return static_cast<int>(std::lround(c * a + 255 * (1 - a))); };
  return {blend(lit.red()), blend(lit.green()), blend(lit.blue())};
}

class StepWindowTest : public WindowTest {
 protected:
  void RunHdb3(const QString& bits) {
    Find<QLineEdit>("Sequence1Edit")->setText(bits);
    Find<QComboBox>("Code1Box")->setCurrentIndex(
        torival::OfferedIndex(torival::LineCode::Hdb3, torival::Sequence::First));
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  }

  StepWindow* OpenOn(const QString& key) {
    QTest::mouseClick(Find<QPushButton>("StepButton"), Qt::LeftButton);
    auto* steps = Find<StepWindow>("StepWindow");
    EXPECT_TRUE(QTest::qWaitForWindowExposed(steps));
    auto* subjects = steps->findChild<QComboBox*>(QStringLiteral("StepSubjectBox"));
    const int at = subjects->findData(key);
    subjects->setCurrentIndex(at);
    emit subjects->activated(at);
    return steps;
  }

  static QString TextOf(StepWindow* steps, const char* name) {
    return steps->findChild<QLabel*>(QString::fromLatin1(name))->text();
  }

  /** The lit pixels on the signal chart between bit intervals from and to. */
  int LitBetween(double from, double to) {
    auto* chart = Find<QCustomPlot>("SignalChart");
    const QImage image = chart->grab().toImage();
    return PixelsNear(image, LitOnWhite(), static_cast<int>(chart->xAxis->coordToPixel(from)) + 2,
                      static_cast<int>(chart->xAxis->coordToPixel(to)) - 2);
  }
};

TEST_F(StepWindowTest, ALineCodeIsWalkedByButtonsKeysAndPlayWithItsBitsLit) {
  RunHdb3(QStringLiteral("110000101100"));
  StepWindow* steps = OpenOn(QStringLiteral("line1"));
  EXPECT_EQ(TextOf(steps, "StepCaption"), QStringLiteral("Шаг 1 из 7"));
  QTest::mouseClick(steps->findChild<QPushButton*>(QStringLiteral("StepNextButton")),
                    Qt::LeftButton);
  QTest::keyClick(steps, Qt::Key_Right);
  // The third step is the substitution of bits 3 to 6.
  EXPECT_EQ(TextOf(steps, "StepCaption"), QStringLiteral("Шаг 3 из 7"));
  EXPECT_TRUE(TextOf(steps, "StepRule").contains(QStringLiteral("B00V")))
      << TextOf(steps, "StepRule").toStdString();
  EXPECT_TRUE(TextOf(steps, "StepState").contains(QStringLiteral("чётное")));
  EXPECT_GT(LitBetween(2.0, 6.0), 100);
  EXPECT_EQ(LitBetween(6.0, 12.0), 0);
  QTest::keyClick(steps, Qt::Key_Left);
  EXPECT_EQ(TextOf(steps, "StepCaption"), QStringLiteral("Шаг 2 из 7"));
  EXPECT_EQ(LitBetween(2.0, 6.0), 0);
  QTest::keyClick(steps, Qt::Key_End);
  EXPECT_EQ(TextOf(steps, "StepCaption"), QStringLiteral("Весь результат: шагов — 7."));
  EXPECT_EQ(LitBetween(0.0, 12.0), 0);

  // Played to its end, where it stops.
  auto* speeds = steps->findChild<QComboBox*>(QStringLiteral("StepSpeedBox"));
  speeds->setCurrentIndex(speeds->count() - 1);
  QTest::keyClick(steps, Qt::Key_Home);
  QTest::mouseClick(steps->findChild<QPushButton*>(QStringLiteral("StepPlayButton")),
                    Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return TextOf(steps, "StepCaption") == QStringLiteral("Шаг 7 из 7"); }, 30000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return steps->findChild<QPushButton*>(QStringLiteral("StepPlayButton"))->text() ==
               QStringLiteral("Пуск");
      },
      30000));
  // Closed, the chart lights nothing.
  steps->close();
  EXPECT_EQ(LitBetween(0.0, 12.0), 0);
}

// The keys step wherever the focus is, on a button just clicked too, and the buttons stay where
// they are however the texts below them wrap.
TEST_F(StepWindowTest, TheKeysStepFromAButtonAndTheButtonsStayPut) {
  RunHdb3(QStringLiteral("110000101100"));
  StepWindow* steps = OpenOn(QStringLiteral("line1"));
  auto* next = steps->findChild<QPushButton*>(QStringLiteral("StepNextButton"));
  const QPoint place = next->mapTo(steps, QPoint());
  next->setFocus();
  QTest::mouseClick(next, Qt::LeftButton);
  for (int step = 3; step <= 7; ++step) {
    QTest::keyClick(next, Qt::Key_Right);
    EXPECT_EQ(TextOf(steps, "StepCaption"), QStringLiteral("Шаг %1 из 7").arg(step));
    EXPECT_TRUE(next->hasFocus()) << "the focus stays on the button";
    EXPECT_EQ(next->mapTo(steps, QPoint()), place) << step;
  }
  QTest::keyClick(next, Qt::Key_Home);
  EXPECT_EQ(TextOf(steps, "StepCaption"), QStringLiteral("Шаг 1 из 7"));
  EXPECT_EQ(next->mapTo(steps, QPoint()), place);
}

// Escape closes each of the tool's own windows, as it closes a dialog.
TEST_F(StepWindowTest, EscapeClosesTheStepsTheExercisesAndTheChannel) {
  for (const char* opener : {"StepButton", "ExerciseButton", "ChannelButton"}) {
    SCOPED_TRACE(opener);
    QTest::mouseClick(Find<QPushButton>(opener), Qt::LeftButton);
    QWidget* window = QApplication::activeWindow();
    for (const char* name : {"StepWindow", "ExerciseWindow", "ChannelWindow"}) {
      auto* candidate = Window->findChild<QWidget*>(QString::fromLatin1(name));
      if (candidate != nullptr && candidate->isVisible()) window = candidate;
    }
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    QWidget* focused = window->focusWidget() != nullptr ? window->focusWidget() : window;
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString() << " from "
                                      << focused->objectName().toStdString();
  }
}

TEST_F(StepWindowTest, ALongSequenceIsWalkedToItsLastStepAndBack) {
  // Over a page of the steps a walk holds at a time, with substitutions all the way.
  const std::string bits = [] {
    std::string text;
    for (int i = 0; i < 700; ++i) text += "1100001011000000";
    return text;
  }();
  const int runs = Window->RunCount();
  RunHdb3(QString::fromStdString(bits));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window->RunCount() > runs; }, 60000));
  const std::vector<torival::CodingStep> all = torival::LineSteps(bits, torival::LineCode::Hdb3);
  const QString count = QString::number(all.size());
  StepWindow* steps = OpenOn(QStringLiteral("line1"));
  QTest::keyClick(steps, Qt::Key_End);
  QTest::keyClick(steps, Qt::Key_Left);
  EXPECT_EQ(TextOf(steps, "StepCaption"), QStringLiteral("Шаг %1 из %1").arg(count));
  EXPECT_EQ(TextOf(steps, "StepRule").toStdString(), torival::StepText(all.back()));
  QTest::keyClick(steps, Qt::Key_Home);
  EXPECT_EQ(TextOf(steps, "StepCaption"), QStringLiteral("Шаг 1 из %1").arg(count));
  steps->close();
}

TEST_F(StepWindowTest, AScramblerShowsItsRegisterWithTheTapsLit) {
  RunHdb3(QStringLiteral("101100111010"));
  StepWindow* steps = OpenOn(QStringLiteral("scramble135"));
  auto* cells = steps->findChild<QLabel*>(QStringLiteral("StepRegister"));
  // Position 6 sums O(3) and O(1): two of the five cells lit; the lit digit moves with the step.
  for (int i = 0; i < 5; ++i) QTest::keyClick(steps, Qt::Key_Right);
  EXPECT_TRUE(TextOf(steps, "StepRule").startsWith(QStringLiteral("Позиция 6")));
  ASSERT_TRUE(cells->isVisible());
  const QImage image = cells->grab().toImage();
  const QColor lit = QColor::fromRgb(torival::StepLitColour);
  const int shown = PixelsNear(image, lit, 0, image.width());
  EXPECT_GT(shown, 100);
  const QImage digits = steps->findChild<QLabel*>(QStringLiteral("StepDigits"))->grab().toImage();
  int litLeft = digits.width();
  for (int x = 0; x < digits.width() && litLeft == digits.width(); ++x) {
    if (PixelsNear(digits, lit, x, x + 1) > 0) litLeft = x;
  }
  QTest::keyClick(steps, Qt::Key_Right);
  const QImage after = steps->findChild<QLabel*>(QStringLiteral("StepDigits"))->grab().toImage();
  EXPECT_EQ(PixelsNear(after, lit, 0, litLeft), 0) << "the lit digit moved on";
  EXPECT_GT(PixelsNear(after, lit, litLeft + 1, after.width()), 10);
  // The form's own field lights the digit too, on the form's page, and no other field does.
  const QColor field = QColor::fromRgb(torival::StepLitColour);
  const auto litIn = [&](const char* name) {
    auto* widget = Find<QWidget>(name);
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        count += std::abs(pixel.red() - field.red()) + std::abs(pixel.green() - field.green()) +
                     std::abs(pixel.blue() - field.blue()) <
                 40;
      }
    }
    return count;
  };
  EXPECT_GT(litIn("Scramble135Field"), 20);
  EXPECT_EQ(litIn("Scramble246Field"), 0);
  steps->close();
  EXPECT_EQ(litIn("Scramble135Field"), 0);
}

TEST_F(StepWindowTest, SubstitutionsAreMarkedOnTheSignalChartAtEveryRun) {
  auto* chart = Find<QCustomPlot>("SignalChart");
  const QColor mark = QColor::fromRgb(torival::SubstitutionMarkColour);
  RunHdb3(QStringLiteral("110000101100"));
  // B over bit 3 and V over bit 6, nowhere else.
  chart->replot();  // the run's own replot is queued
  const QImage marked = chart->grab().toImage();
  const auto column = [&](double t) { return static_cast<int>(chart->xAxis->coordToPixel(t)); };
  EXPECT_GT(PixelsNear(marked, mark, column(2.0), column(3.0)), 5);
  EXPECT_GT(PixelsNear(marked, mark, column(5.0), column(6.0)), 5);
  EXPECT_EQ(PixelsNear(marked, mark, column(6.5), column(12.0)), 0);
  // A code that substitutes nothing has no marks.
  Find<QComboBox>("Code1Box")->setCurrentIndex(
      torival::OfferedIndex(torival::LineCode::Ami, torival::Sequence::First));
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  chart->replot();
  EXPECT_EQ(PixelsNear(chart->grab().toImage(), mark, 0, chart->width()), 0);
}

}  // namespace
