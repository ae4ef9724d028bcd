// «Задания» in the window: a learner's path through an exercise, from a new one to a wrong
// answer marked, a right one counted and the solution shown in the main window's own views.

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "ExerciseWindow.h"
#include "FileDialogs.h"
#include "LevelGridView.h"
#include "GuiHelpers.h"
#include "recalc/Catalogue.h"
#include "recalc/ClassTests.h"
#include "recalc/Files.h"
#include "tool/Design.h"

namespace {

// Reaches the widgets by object name and works them with mouse and keys. The tests make the same
// exercise themselves with MakeExercise, from the same kind and number, and so know the key the
// window will check against.
class ExerciseWindowTest : public WindowTest {
 protected:
  /** The window open on an exercise of `kind` (the chooser's row) and `variant`. */
  ExerciseWindow* OpenOn(const QString& kind, int variant) {
    QTest::mouseClick(Find<QPushButton>("ExerciseButton"), Qt::LeftButton);
    auto* exercises = Find<ExerciseWindow>("ExerciseWindow");
    EXPECT_TRUE(QTest::qWaitForWindowExposed(exercises));
    auto* kinds = exercises->findChild<QComboBox*>(QStringLiteral("ExerciseKindBox"));
    // The row is found by its caption, so callers pass the catalogue's own wording. A caption the
    // chooser lacks gives -1, which leaves nothing chosen.
    kinds->setCurrentIndex(kinds->findText(kind));
    auto* variants = exercises->findChild<QSpinBox*>(QStringLiteral("ExerciseVariantBox"));
    variants->setFocus();
    // Selecting first makes the typed number replace the one in the box; otherwise its digits
    // would be added to those already there.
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
    return PixelsIn(
        exercises->findChild<QLabel*>(QStringLiteral("ExerciseResult"))->grab().toImage(), colour,
        QRect());
  }

  /** Pixels near a colour in a part of an image (all of it for an empty rectangle). */
  static int PixelsIn(const QImage& image, std::uint32_t colour, QRect part) {
    // A default QRect is empty and stands for the whole image. QRect's bottom and right are the
    // last pixels inside it, hence the inclusive loops.
    if (part.isEmpty()) part = image.rect();
    int count = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
      for (int x = part.left(); x <= part.right(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        const QColor wanted = QColor::fromRgb(colour);
        // The three channel differences are added up, so slightly blended pixels still count: 10 +
        // 10 + 10 is near enough, 20 + 20 + 0 is not.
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
  // Index 2 is the third digit, which the check must name as position 3. The position field is
  // answered rightly, so the data alone is at fault.
  wrongData[2] = wrongData[2] == '0' ? '1' : '0';
  QTest::keyClicks(position, QString::number(*key.Answer.Position));
  QTest::keyClicks(data, QString::fromStdString(wrongData));
  QTest::keyClick(data, Qt::Key_Return);
  EXPECT_TRUE(Said(exercises).contains(QStringLiteral("позиции 3")))
      << Said(exercises).toStdString();
  // Counting pixels of the grabbed label shows that the colour is really drawn, not merely set.
  EXPECT_GT(PixelsOf(exercises, torival::WrongAnswerColour), 20);
  EXPECT_EQ(exercises->findChild<QLabel*>(QStringLiteral("ExerciseCount"))->text(),
            "Решено: 0 из 1");

  // The position typed before is still in its field, so only the data is replaced. This check goes
  // through the button, the earlier one through Return; the tried count stays at 1 after both.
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
  // The expected tab is looked up by the form's key, so the test does not depend on the order of
  // the tabs.
  const auto& hamming = torival::CodedFormKinds()[*torival::CodedFormIndex("codedHamming")];
  EXPECT_EQ(Find<QTabWidget>("CodedFormPages")->currentIndex(), hamming.Tab);
}

TEST_F(ExerciseWindowTest, EveryKindGetsItsAnswerAreaAndAnUnreadableAnswerIsSaid) {
  ExerciseWindow* exercises =
      OpenOn(QString::fromStdString(std::string(torival::TextOf("exercise.identify"))), 5);
  auto* choice = exercises->findChild<QComboBox*>(QStringLiteral("Answer_code"));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->count(), 4);
  // Choosing another kind in the window must replace the answer area; its inputs are named Answer_
  // followed by the field's key.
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

TEST_F(ExerciseWindowTest, AnEncodeAnswerIsDrawnOnItsGridByMouseOrKeys) {
  const torival::Exercise key = *torival::MakeExercise("encode", 8);
  ExerciseWindow* exercises =
      OpenOn(QString::fromStdString(std::string(torival::TextOf("exercise.encode"))), 8);
  auto* grid = exercises->findChild<LevelGridView*>(QStringLiteral("AnswerGrid"));
  auto* typed = exercises->findChild<QLineEdit*>(QStringLiteral("Answer_halves"));
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(typed, nullptr);
  const std::vector<float>& halves = *key.Answer.Halves;
  const std::span<const float> rows = torival::DefinitionOf(*key.Given.Code).LevelRows;
  const auto rowOf = [&](float level) {
    return static_cast<int>(std::find(rows.begin(), rows.end(), level) - rows.begin());
  };
  const torival::LevelGridLook& look = torival::LevelGridDesign;
  const auto centre = [&](std::size_t column, int row) {
    return QPoint(look.RowLabelWidth + static_cast<int>(column) * look.CellWidth +
                      look.CellWidth / 2,
                  look.ColumnLabelHeight + row * look.CellHeight + look.CellHeight / 2);
  };
  // The first half bit wrong by a click, the others right; then the first mended by keys.
  const int wrongRow = rowOf(halves[0]) == 0 ? 1 : 0;
  QTest::mouseClick(grid, Qt::LeftButton, {}, centre(0, wrongRow));
  for (std::size_t column = 1; column < halves.size(); ++column) {
    QTest::mouseClick(grid, Qt::LeftButton, {}, centre(column, rowOf(halves[column])));
  }
  QTest::mouseClick(exercises->findChild<QPushButton*>(QStringLiteral("CheckExerciseButton")),
                    Qt::LeftButton);
  EXPECT_TRUE(Said(exercises).contains(QStringLiteral("позиции 1"))) << Said(exercises).toStdString();
  // The wrong half is shaded; the signal is drawn in its colour across the grid.
  const QImage drawn = grid->grab().toImage();
  const QRect firstColumn(look.RowLabelWidth + 3, look.ColumnLabelHeight + 3, look.CellWidth - 6,
                          static_cast<int>(rows.size()) * look.CellHeight - 6);
  QColor shade = QColor::fromRgb(torival::WrongAnswerColour);
  shade.setAlpha(look.WrongAlpha);
  const QColor onBase = QColor::fromRgbF(
      shade.alphaF() * shade.redF() + (1 - shade.alphaF()) * grid->palette().base().color().redF(),
      shade.alphaF() * shade.greenF() + (1 - shade.alphaF()) * grid->palette().base().color().greenF(),
      shade.alphaF() * shade.blueF() + (1 - shade.alphaF()) * grid->palette().base().color().blueF());
  EXPECT_GT(PixelsIn(drawn, onBase.rgb() & 0xFFFFFF, firstColumn), 20);
  EXPECT_EQ(PixelsIn(drawn, onBase.rgb() & 0xFFFFFF, firstColumn.translated(look.CellWidth, 0)), 0);
  EXPECT_GT(PixelsIn(drawn, look.Trace, QRect()),
            static_cast<int>(halves.size()) * look.CellWidth);

  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Home);
  QTest::keyClick(grid, rowOf(halves[0]) > wrongRow ? Qt::Key_Down : Qt::Key_Up);
  QTest::keyClick(typed, Qt::Key_Return);
  EXPECT_EQ(Said(exercises), "Верно!");
  // What is typed is drawn: a level cleared in the field leaves its column empty.
  typed->setFocus();
  typed->end(false);
  QTest::keyClick(typed, Qt::Key_Backspace);
  QTest::keyClick(typed, Qt::Key_Backspace);
  EXPECT_FALSE(grid->Grid().RowOf(halves.size() - 1));
  EXPECT_TRUE(grid->Grid().RowOf(halves.size() - 2));
}

// At the size it opens at, and after an exercise of another kind, nothing of the answer lies
// under something else: the grid's lowest row shows above the typed answer's label.
TEST_F(ExerciseWindowTest, TheGridShowsWholeAtTheWindowsOwnSize) {
  for (const torival::Text kind : {torival::TextOf("exercise.hamming"), torival::TextOf("exercise.encode")}) {
    ExerciseWindow* exercises = OpenOn(QString::fromStdString(std::string(kind)), 8);
    QApplication::processEvents();
    SCOPED_TRACE(std::string(kind));
    auto* grid = exercises->findChild<LevelGridView*>(QStringLiteral("AnswerGrid"));
    if (grid == nullptr) continue;
    auto* typed = exercises->findChild<QLineEdit*>(QStringLiteral("Answer_halves"));
    ASSERT_NE(typed, nullptr);
    const QRect gridPlace(grid->mapTo(exercises, QPoint()), grid->size());
    const QRect typedPlace(typed->mapTo(exercises, QPoint()), typed->size());
    EXPECT_LT(gridPlace.bottom(), typedPlace.top());
    EXPECT_LE(typedPlace.bottom(), exercises->height());
    auto* check = exercises->findChild<QPushButton*>(QStringLiteral("CheckExerciseButton"));
    EXPECT_GT(check->mapTo(exercises, QPoint()).y(), typedPlace.bottom());
    EXPECT_LE(check->mapTo(exercises, QPoint()).y() + check->height(), exercises->height());
  }
}

}  // namespace

namespace {

// A class's test sat in the window: opened as a file, its questions one after another with no
// solution, new exercise or variant, every answer kept at once so that a window started again
// shows it, and handed in as the answer file the teacher marks.
TEST_F(ExerciseWindowTest, AClassTestIsSatKeptThroughARestartAndHandedIn) {
  QTemporaryDir folder;
  const std::vector<torival::Learner> roster = {{"s1", "Анна", "А"}, {"s2", "Борис", "Б"}};
  const torival::ClassTest test =
      torival::MakeClassTest(torival::ReadTestPlan("encode,hamming"), roster, "секрет");
  const QString file = folder.filePath(QStringLiteral("class.torival-test"));
  ASSERT_TRUE(torival::WriteFileWhole(FileSystemPath(file), torival::TestFileText(test)).empty());
  const QString remembered = folder.filePath(QStringLiteral("last.torival"));
  EXPECT_TRUE(Window->RememberIn(remembered).isEmpty());
  Window->OpenFile(file);
  auto* exercises = Find<ExerciseWindow>("ExerciseWindow");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(exercises));
  const auto child = [exercises](const char* name) {
    return exercises->findChild<QWidget*>(QString::fromLatin1(name));
  };
  for (const char* practice : {"ExercisePracticeRow", "ExerciseSolutionButton", "CheckExerciseButton"}) {
    EXPECT_FALSE(child(practice)->isVisible()) << practice;
  }
  auto* learners = exercises->findChild<QComboBox*>(QStringLiteral("TestLearnerBox"));
  ASSERT_EQ(learners->count(), 2);
  learners->setCurrentIndex(1);
  QTest::mouseClick(static_cast<QPushButton*>(child("TestBeginButton")), Qt::LeftButton);
  const std::vector<torival::Exercise>& key = test.Learners[1].Questions;
  auto* question = exercises->findChild<QLabel*>(QStringLiteral("ExerciseQuestion"));
  EXPECT_TRUE(question->text().startsWith(QStringLiteral("1. ")));
  // The signal typed; then the Hamming word's two fields, by the keyboard alone.
  auto* levels = exercises->findChild<QLineEdit*>(QStringLiteral("Answer_halves"));
  QTest::keyClicks(levels, QString::fromStdString(torival::HalfLevelsText(*key[0].Answer.Halves)));
  QTest::keyClick(levels, Qt::Key_Return);
  EXPECT_TRUE(question->text().startsWith(QStringLiteral("2. ")));
  auto* position = exercises->findChild<QLineEdit*>(QStringLiteral("Answer_position"));
  QTest::keyClicks(position, QString::number(*key[1].Answer.Position));
  const QString kept = folder.filePath(QStringLiteral("last.torival-sitting"));
  EXPECT_TRUE(QFile::exists(kept));

  // Started again, the window sits the same test at the same question, the answers as typed.
  Window->close();
  Window = std::make_unique<MainWindow>();
  EXPECT_TRUE(Window->RememberIn(remembered).isEmpty());
  exercises = Find<ExerciseWindow>("ExerciseWindow");
  exercises->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(exercises));
  question = exercises->findChild<QLabel*>(QStringLiteral("ExerciseQuestion"));
  EXPECT_TRUE(question->text().startsWith(QStringLiteral("2. ")));
  EXPECT_EQ(exercises->findChild<QLineEdit*>(QStringLiteral("Answer_position"))->text(),
            QString::number(*key[1].Answer.Position));
  QTest::keyClicks(exercises->findChild<QLineEdit*>(QStringLiteral("Answer_data")),
                   QString::fromStdString(*key[1].Answer.Data));

  // Handed in: the file the teacher marks, all right.
  const QString answers = folder.filePath(QStringLiteral("s2.torival-answers"));
  DialogAnswerer answerer([&](QDialog& dialog) {
    SelectFile(dialog, answers);
    dialog.accept();
  });
  QTest::mouseClick(exercises->findChild<QPushButton*>(QStringLiteral("TestHandInButton")), Qt::LeftButton);
  ASSERT_EQ(answerer.Count(), 1);
  const std::string handed =
      torival::TextOfFileBytes(torival::ReadFileBytes(FileSystemPath(answers), 1 << 20));
  const torival::ClassMarks marks =
      torival::MarkClass(test, std::vector<torival::HandedIn>{torival::ReadAnswerFile(handed, "s2")});
  EXPECT_EQ(marks.Learners[1].Score, 2) << torival::MarksJson(marks);
}

}  // namespace
