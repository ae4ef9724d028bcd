// Whatever the program puts into a sequence field in place of the learner's text (the default
// pattern, «Произвольно», a copied coded form, a shown solution) is said, with «Вернуть», and
// taken back by Ctrl+Z in the field too; nothing is said when nothing was lost.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "ClickLabel.h"
#include "ExerciseWindow.h"
#include "GuiHelpers.h"
#include "ReplacedBar.h"
#include "recalc/Catalogue.h"
#include "recalc/Exercises.h"
#include "signal/BitInput.h"

namespace {

class ReplacedTest : public WindowTest {
 protected:
  QLineEdit* Field(int n) const {
    return Find<QLineEdit>(n == 1 ? "Sequence1Edit" : "Sequence2Edit");
  }
  bool Shown() const { return Find<ReplacedBar>("ReplacedBar")->isVisible(); }
  QString Notice() const { return Find<QLabel>("ReplacedText")->text(); }
  void Run() {
    BoxAnswerer boxes;
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  }
  void Undo(int n) {
    Field(n)->setFocus();
    QTest::keyClick(Field(n), Qt::Key_Z, Qt::ControlModifier);
  }
};

const QString Long = QString(4000, QLatin1Char('1'));

// Each way the program replaces a field's text, as said and as taken back, by «Вернуть» and by
// Ctrl+Z.
TEST_F(ReplacedTest, EveryReplacementIsSaidAndTakenBack) {
  struct Case {
    const char* Name;
    QString First;
    QString Second;
    std::function<void()> Replace;
    int Field;  ///< the field whose text was lost
    const char* Says;
  };
  const Case cases[] = {
      {"sequence 1 emptied: both take the default pattern", "", Long,
       [this] { Run(); }, 2,
       "Последовательность 2 заменена образцом по умолчанию (было 4000 символов)."},
      {"sequence 1 too short", "0101", "11", [this] { Run(); }, 1,
       "Последовательность 1 заменена образцом по умолчанию (было 4 символов)."},
      {"«Произвольно»", "111000111000111", "11",
       [this] { QTest::mouseClick(Find<ClickLabel>("RandomBitsLink"), Qt::LeftButton); },
       1, "Последовательность 1 заменена случайными битами (было 15 символов)."},
      {"a copied coded form", "100111010001", Long,
       [this] {
         Run();
         auto* label = Find<ClickLabel>("CopyScramble135Marker");
         Find<QTabWidget>("CodedFormPages")->setCurrentWidget(label->parentWidget());
         QTest::mouseClick(label, Qt::LeftButton);
       },
       2, "Последовательность 2 заменена кодированной формой (было 4000 символов)."},
  };
  for (const Case& c : cases) {
    for (const bool byKey : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (byKey ? ", Ctrl+Z" : ", «Вернуть»"));
      Field(1)->setText(c.First);
      Field(2)->setText(c.Second);
      const QString lost = c.Field == 1 ? c.First : c.Second;
      c.Replace();
      ASSERT_NE(Field(c.Field)->text(), lost);
      ASSERT_TRUE(Shown());
      EXPECT_EQ(Notice(), QString::fromUtf8(c.Says));
      if (byKey) {
        Undo(c.Field);
      } else {
        QTest::mouseClick(Find<QPushButton>("ReplacedUndo"), Qt::LeftButton);
        EXPECT_FALSE(Shown());
      }
      EXPECT_EQ(Field(c.Field)->text(), lost);
    }
  }
}

// A shown solution replaces sequence 1 and its code: «Вернуть» brings back both.
TEST_F(ReplacedTest, ASolutionsCodeComesBackWithItsBits) {
  Field(1)->setText(QStringLiteral("111000111000111"));
  auto* code = Find<QComboBox>("Code1Box");
  code->setCurrentIndex(torival::OfferedIndex(torival::LineCode::Ami, torival::Sequence::First));
  QTest::mouseClick(Find<QPushButton>("ExerciseButton"), Qt::LeftButton);
  auto* exercises = Find<ExerciseWindow>("ExerciseWindow");
  auto* kinds = exercises->findChild<QComboBox*>(QStringLiteral("ExerciseKindBox"));
  kinds->setCurrentIndex(
      kinds->findText(QString::fromUtf8(std::string(torival::TextOf("exercise.encode")).c_str())));
  QTest::mouseClick(exercises->findChild<QPushButton*>(QStringLiteral("ExerciseSolutionButton")),
                    Qt::LeftButton);
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(Notice().startsWith(QStringLiteral("Последовательность 1 и ее код заменены")))
      << Notice().toStdString();
  QTest::mouseClick(Find<QPushButton>("ReplacedUndo"), Qt::LeftButton);
  EXPECT_EQ(Field(1)->text(), QStringLiteral("111000111000111"));
  EXPECT_EQ(code->currentIndex(),
            torival::OfferedIndex(torival::LineCode::Ami, torival::Sequence::First));
}

// The notice is drawn over the top of the signal chart, in its pale yellow with dark text, and
// gone from the picture once taken back.
TEST_F(ReplacedTest, TheNoticeIsDrawnOverTheSignalChart) {
  const auto pale = [this] {
    const QImage picture = Window->grab().toImage();
    const QRect bar(8, 232, 777, 22);
    int count = 0;
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
      for (int x = bar.left(); x <= bar.right(); ++x) count += picture.pixel(x, y) == qRgb(0xFF, 0xFF, 0xE1);
    }
    return count;
  };
  EXPECT_EQ(pale(), 0);
  Field(1)->setText(QStringLiteral("0101"));
  Run();
  EXPECT_GT(pale(), 777 * 22 / 2);
  QTest::mouseClick(Find<QPushButton>("ReplacedUndo"), Qt::LeftButton);
  EXPECT_EQ(pale(), 0);
}

// Nothing is said where nothing was lost, and what the learner types next makes the notice go.
TEST_F(ReplacedTest, NothingLostIsNothingSaidAndTypingEndsTheNotice) {
  Field(1)->clear();
  Field(2)->clear();
  Run();
  EXPECT_FALSE(Shown()) << "two empty fields lost nothing";
  Field(1)->setText(QStringLiteral("0101"));
  Run();
  ASSERT_TRUE(Shown());
  Field(1)->setFocus();
  QTest::keyClick(Field(1), Qt::Key_End);
  QTest::keyClick(Field(1), Qt::Key_1);
  EXPECT_FALSE(Shown());
  // Replaced twice, the learner's own text is still the one to take back.
  Field(1)->setText(QStringLiteral("0110"));
  Run();
  QTest::mouseClick(Find<ClickLabel>("RandomBitsLink"), Qt::LeftButton);
  EXPECT_EQ(Notice(), QStringLiteral(
                          "Последовательность 1 заменена образцом по умолчанию (было 4 символов)."));
  QTest::mouseClick(Find<QPushButton>("ReplacedUndo"), Qt::LeftButton);
  EXPECT_EQ(Field(1)->text(), QStringLiteral("0110"));
}

}  // namespace
