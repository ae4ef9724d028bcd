// «Задания» in the window: a learner's path through an exercise, from a new one to a wrong
// answer marked, a right one counted and the solution shown in the main window's own views.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "ExerciseWindow.h"
#include "GuiHelpers.h"
#include "recalc/Catalogue.h"
#include "tool/Design.h"

namespace {

class ExerciseWindowTest : public WindowTest {
 protected:
  /** The window open on an exercise of `kind` (the chooser's row) and `variant`. */
  ExerciseWindow* OpenOn(const QString& kind, int variant) {
    QTest::mouseClick(Find<QPushButton>("ExerciseButton"), Qt::LeftButton);
    auto* exercises = Find<ExerciseWindow>("ExerciseWindow");
    EXPECT_TRUE(QTest::qWaitForWindowExposed(exercises));
    auto* kinds = exercises->findChild<QComboBox*>(QStringLiteral("ExerciseKindBox"));
    kinds->setCurrentIndex(kinds->findText(kind));
    auto* variants = exercises->findChild<QSpinBox*>(QStringLiteral("ExerciseVariantBox"));
    variants->setFocus();
    variants->selectAll();
    QTest::keyClicks(variants, QString::number(variant));
    QTest::keyClick(variants, Qt::Key_Return);
    return exercises;
  }

  static QString Said(ExerciseWindow* exercises) {
    return exercises->findChild<QLabel*>(QStringLiteral("ExerciseResult"))->text();
  }

  /** Pixels of the result's colour in its label as drawn. */
  static int PixelsOf(ExerciseWindow* exercises, std::uint32_t colour) {
    const QImage image =
        exercises->findChild<QLabel*>(QStringLiteral("ExerciseResult"))->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        const QColor wanted = QColor::fromRgb(colour);
        count += std::abs(pixel.red() - wanted.red()) + std::abs(pixel.green() - wanted.green()) +
                     std::abs(pixel.blue() - wanted.blue()) <
                 40;
      }
    }
    return count;
  }
};

TEST_F(ExerciseWindowTest, AWrongAnswerIsMarkedARightOneCountedAndTheSolutionShown) {
  const torival::Exercise key = *torival::MakeExercise("hamming", 17);
  ExerciseWindow* exercises =
      OpenOn(QString::fromStdString(std::string(torival::TextOf("exercise.hamming"))), 17);
  EXPECT_TRUE(exercises->findChild<QLabel*>(QStringLiteral("ExerciseQuestion"))
                  ->text()
                  .contains(QString::fromStdString(*key.Given.Word)));
  auto* position = exercises->findChild<QLineEdit*>(QStringLiteral("Answer_position"));
  auto* data = exercises->findChild<QLineEdit*>(QStringLiteral("Answer_data"));
  ASSERT_NE(position, nullptr);
  ASSERT_NE(data, nullptr);
  std::string wrongData = *key.Answer.Data;
  wrongData[2] = wrongData[2] == '0' ? '1' : '0';
  QTest::keyClicks(position, QString::number(*key.Answer.Position));
  QTest::keyClicks(data, QString::fromStdString(wrongData));
  QTest::keyClick(data, Qt::Key_Return);
  EXPECT_TRUE(Said(exercises).contains(QStringLiteral("позиции 3")))
      << Said(exercises).toStdString();
  EXPECT_GT(PixelsOf(exercises, torival::WrongAnswerColour), 20);
  EXPECT_EQ(exercises->findChild<QLabel*>(QStringLiteral("ExerciseCount"))->text(),
            "Решено: 0 из 1");

  data->selectAll();
  QTest::keyClicks(data, QString::fromStdString(*key.Answer.Data));
  QTest::mouseClick(exercises->findChild<QPushButton*>(QStringLiteral("CheckExerciseButton")),
                    Qt::LeftButton);
  EXPECT_EQ(Said(exercises), "Верно!");
  EXPECT_GT(PixelsOf(exercises, torival::RightAnswerColour), 20);
  EXPECT_EQ(exercises->findChild<QLabel*>(QStringLiteral("ExerciseCount"))->text(),
            "Решено: 1 из 1");

  // The solution: the data in sequence 1, run, on Hamming's tab.
  QTest::mouseClick(exercises->findChild<QPushButton*>(QStringLiteral("ExerciseSolutionButton")),
                    Qt::LeftButton);
  EXPECT_TRUE(Said(exercises).contains(QString::fromStdString(*key.Answer.Data)));
  EXPECT_EQ(Find<QLineEdit>("Sequence1Edit")->text().toStdString(), key.Solution.Bits);
  const auto& hamming = torival::CodedFormKinds()[*torival::CodedFormIndex("codedHamming")];
  EXPECT_EQ(Find<QTabWidget>("CodedFormPages")->currentIndex(), hamming.Tab);
}

TEST_F(ExerciseWindowTest, EveryKindGetsItsAnswerAreaAndAnUnreadableAnswerIsSaid) {
  ExerciseWindow* exercises =
      OpenOn(QString::fromStdString(std::string(torival::TextOf("exercise.identify"))), 5);
  auto* choice = exercises->findChild<QComboBox*>(QStringLiteral("Answer_code"));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->count(), 4);
  exercises = OpenOn(QString::fromStdString(std::string(torival::TextOf("exercise.property"))), 5);
  EXPECT_NE(exercises->findChild<QCheckBox*>(QStringLiteral("Answer_dc")), nullptr);
  auto* flat = exercises->findChild<QLineEdit*>(QStringLiteral("Answer_longestFlat"));
  ASSERT_NE(flat, nullptr);
  QTest::keyClicks(flat, QStringLiteral("half"));
  QTest::keyClick(flat, Qt::Key_Return);
  EXPECT_TRUE(Said(exercises).contains(QStringLiteral("«half»"))) << Said(exercises).toStdString();
  // What was typed stays.
  EXPECT_EQ(flat->text(), QStringLiteral("half"));
}

}  // namespace
