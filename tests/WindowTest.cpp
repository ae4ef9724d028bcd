// The window as a whole: start-up, the inputs, the default button, errors and printing.

#include <qcustomplot.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "ClickLabel.h"
#include "ConventionsButton.h"
#include "ErrorBox.h"
#include "GuiHelpers.h"
#include "PrintImage.h"
#include "ResultField.h"
#include "recalc/Catalogue.h"

namespace {

const QString Pattern = QStringLiteral("01010101010101010101010101010101");

TEST_F(WindowTest, StartsWithTheDefaultPatternInBothFieldsAfterTwoRuns) {
  EXPECT_EQ(Window->RunCount(), 2);
  EXPECT_EQ(Find<QLineEdit>("Sequence1Edit")->text(), Pattern);
  EXPECT_EQ(Find<QLineEdit>("Sequence2Edit")->text(), Pattern);
  EXPECT_EQ(Find<QLabel>("Sequence1Counter")->text(), QStringLiteral("Введено 32 символов"));
  EXPECT_EQ(Find<QLabel>("Sequence2Counter")->text(), QStringLiteral("Введено 32 символов"));
  EXPECT_EQ(Find<QComboBox>("Code1Box")->currentText(), QStringLiteral("Код Миллера"));
  EXPECT_EQ(Find<QComboBox>("Code2Box")->currentText(), QStringLiteral("Потенциальный код NRZ"));
  EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>("Sequence1Edit"));
  EXPECT_EQ(Window->windowTitle(), QStringLiteral("Ториваль сигналов"));
  EXPECT_EQ(Window->size(), QSize(MainWindow::ClientWidth, MainWindow::ClientHeight));
  EXPECT_TRUE(Window->windowFlags() & Qt::WindowMaximizeButtonHint) << "a projector's learner";
  const QPoint screenCentre = Window->screen()->availableGeometry().center();
  EXPECT_LE((Window->frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

TEST_F(WindowTest, ControlsStandWhereTheLayoutPutsThem) {
  struct Place {
    const char* Name;
    QRect Geometry;
  };
  const Place places[] = {
      {"Sequence1Edit", {22, 18, 700, 21}},       {"Sequence2Edit", {22, 182, 703, 21}},
      {"RecalculateButton", {576, 576, 129, 25}}, {"QuitButton", {710, 576, 75, 25}},
      {"PrintButton", {8, 576, 143, 25}},         {"SpectrumChart", {8, 356, 777, 217}},
      {"SignalChart", {8, 232, 777, 121}},        {"Code1Box", {156, 40, 193, 21}},
      {"Conventions1Button", {351, 40, 22, 21}},  {"Conventions2Button", {351, 206, 22, 21}},
      {"CommasCheck", {724, 38, 67, 33}},         {"CodedFormPages", {2, 76, 791, 103}},
      {"Colour1Swatch", {728, 18, 12, 16}},       {"Style1Box", {518, 44, 145, 23}},
  };
  for (const Place& place : places) {
    EXPECT_EQ(Find<QWidget>(place.Name)->geometry(), place.Geometry) << place.Name;
  }
  // A smaller frame moves nothing: it cuts the window.
  Window->resize(600, 400);
  EXPECT_EQ(Find<QWidget>("RecalculateButton")->geometry(), QRect(576, 576, 129, 25));
}

// A larger frame gives its room to the fields, the coded forms and the charts; the controls at
// the right and the bottom go with those edges, none comes to lie over another, and back at the
// design size the window is as it was, pixel for pixel.
TEST_F(WindowTest, ALargerFrameGivesItsRoomToTheFieldsAndTheCharts) {
  const auto controls = [this] {
    std::vector<std::pair<QString, QRect>> placed;
    for (QWidget* child : Window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isWindow() && child->isVisible()) {
        placed.emplace_back(child->objectName(), child->geometry());
      }
    }
    return placed;
  };
  const auto image = [this] {
    // What is still posted (a polish, a layout) is done before the grab.
    QCoreApplication::processEvents();
    for (QCustomPlot* chart : Window->findChildren<QCustomPlot*>()) chart->replot();
    return Window->grab().toImage();
  };
  // A field's blinking cursor, or a control under the mouse that earlier tests left somewhere,
  // would make two grabs differ.
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  QCursor::setPos(Window->mapToGlobal(QPoint(-100, -100)));
  const QImage design = image();
  const auto before = controls();

  Window->resize(1600, 1000);
  const QSize extra(1600 - MainWindow::ClientWidth, 1000 - MainWindow::ClientHeight);
  struct Grown {
    const char* Name;
    QRect Geometry;
  };
  const Grown grown[] = {
      {"Sequence1Edit", {22, 18, 700 + extra.width(), 21}},
      {"Colour1Swatch", {728 + extra.width(), 18, 12, 16}},
      {"CommasCheck", {724 + extra.width(), 38, 67, 33}},
      {"CodedFormPages", {2, 76, 791 + extra.width(), 103}},
      {"Code1Box", {156, 40, 193, 21}},
      {"Conventions1Button", {351, 40, 22, 21}},
      {"RecalculateButton", {576 + extra.width(), 576 + extra.height(), 129, 25}},
      {"PrintButton", {8, 576 + extra.height(), 143, 25}},
  };
  for (const Grown& control : grown) {
    EXPECT_EQ(Find<QWidget>(control.Name)->geometry(), control.Geometry) << control.Name;
  }
  const QRect signal = Find<QWidget>("SignalChart")->geometry();
  const QRect spectrum = Find<QWidget>("SpectrumChart")->geometry();
  EXPECT_EQ(signal.width(), 777 + extra.width());
  EXPECT_EQ(spectrum.width(), 777 + extra.width());
  EXPECT_GT(signal.height(), 121);
  EXPECT_EQ(signal.height() + spectrum.height(), 121 + 217 + extra.height());
  EXPECT_EQ(spectrum.top() - signal.bottom(), 356 - (232 + 121 - 1)) << "the design's gap";

  const auto after = controls();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    for (std::size_t j = i + 1; j < after.size(); ++j) {
      if (before[i].second.intersects(before[j].second)) continue;
      EXPECT_FALSE(after[i].second.intersects(after[j].second))
          << after[i].first.toStdString() << " over " << after[j].first.toStdString();
    }
  }
  // The curves are drawn across the larger charts: sequence 1's red reaches past the design's
  // right edge on both.
  const QImage large = image();
  for (const QRect& chart : {signal, spectrum}) {
    bool reached = false;
    for (int x = MainWindow::ClientWidth; x < chart.right() && !reached; ++x) {
      for (int y = chart.top(); y < chart.bottom() && !reached; ++y) {
        const QColor pixel = large.pixelColor(x, y);
        reached = pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
      }
    }
    EXPECT_TRUE(reached) << chart.top();
  }

  Window->resize(MainWindow::ClientWidth, MainWindow::ClientHeight);
  EXPECT_EQ(controls(), before);
  EXPECT_TRUE(image() == design) << "the design-size window, pixel for pixel";
}

TEST_F(WindowTest, ResultFieldsAreDisabledAndPagesInTheirOrder) {
  const char* sheets[] = {"Scramble135Page", "Scramble13579Page", "HammingPage",
                          "Scramble246Page", "Scramble2468Page",  "Coded4B5BPage",
                          "Coded8B10BPage",  "PropertiesSheet"};
  auto* pages = Find<QTabWidget>("CodedFormPages");
  ASSERT_EQ(pages->count(), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(pages->widget(i)->objectName(), QString::fromLatin1(sheets[i]));
  // Every caption in one row, with no scroll buttons.
  EXPECT_LE(pages->tabBar()->sizeHint().width(), pages->width());
  EXPECT_EQ(pages->currentIndex(), 0);
  for (const char* name : {"Scramble135Field", "Scramble13579Field", "HammingField",
                           "Scramble246Field", "Scramble2468Field", "Coded4B5BField",
                           "Coded8B10BField"}) {
    EXPECT_FALSE(Find<ResultField>(name)->isEnabled()) << name;
  }
}

// The properties' page shows both sequences' numbers in their colours: red for sequence 1 and
// the design's blue (0, 0, 160) for sequence 2, bluer than the navy captions, as pixels of the
// table.
TEST_F(WindowTest, ThePropertiesPageShowsEachSequenceInItsColour) {
  Find<QTabWidget>("CodedFormPages")->setCurrentWidget(Find<QWidget>("PropertiesSheet"));
  const QImage table = Find<QTableWidget>("PropertiesTable")->grab().toImage();
  int red = 0;
  int blue = 0;
  for (int y = 0; y < table.height(); ++y) {
    for (int x = 0; x < table.width(); ++x) {
      const QColor pixel = table.pixelColor(x, y);
      red += pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80 ? 1 : 0;
      blue += pixel.blue() > 145 && pixel.red() < 60 && pixel.green() < 60 ? 1 : 0;
    }
  }
  EXPECT_GT(red, 100) << "sequence 1's numbers";
  EXPECT_GT(blue, 100) << "sequence 2's numbers";
  // Ctrl+C copies the whole table, tab-separated, with the codes over the columns.
  auto* cells = Find<QTableWidget>("PropertiesTable");
  cells->setFocus();
  QApplication::clipboard()->clear();
  QTest::keyClick(cells, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(torival::SignalPropertyKinds().size() + 1));
  EXPECT_EQ(lines[0], QStringLiteral("\t1: Код Миллера\t2: Потенциальный код NRZ"));
  EXPECT_EQ(lines[1].split(QLatin1Char('\t')).size(), 3);
  EXPECT_FALSE(lines[1].split(QLatin1Char('\t'))[1].isEmpty()) << "sequence 1's value";
}

struct KeyCase {
  const char* Field;
  Qt::Key Key;
  bool Accepted;
};

TEST_F(WindowTest, KeyFiltersLetThroughOnlyTheirCharacters) {
  const KeyCase cases[] = {
      {"Sequence1Edit", Qt::Key_0, true},      {"Sequence1Edit", Qt::Key_1, true},
      {"Sequence1Edit", Qt::Key_2, false},     {"Sequence1Edit", Qt::Key_A, false},
      {"Sequence1Edit", Qt::Key_Space, false}, {"Sequence2Edit", Qt::Key_1, true},
      {"Sequence2Edit", Qt::Key_5, false},     {"Width1Edit", Qt::Key_2, true},
      {"Width1Edit", Qt::Key_5, true},         {"Width1Edit", Qt::Key_0, true},
      {"Width1Edit", Qt::Key_6, false},        {"Width2Edit", Qt::Key_9, false},
      {"Width2Edit", Qt::Key_3, true},
  };
  for (const KeyCase& c : cases) {
    auto* field = Find<QLineEdit>(c.Field);
    field->clear();
    field->setFocus();
    QToolTip::hideText();
    QTest::keyClick(field, c.Key);
    EXPECT_EQ(field->text().size(), c.Accepted ? 1 : 0) << c.Field << " key " << c.Key;
    // A sequence field says, beside its counter, why the key did nothing.
    const bool said = QToolTip::isVisible() && QToolTip::text() == QStringLiteral("Только 0 и 1");
    EXPECT_EQ(said, !c.Accepted && QByteArray(c.Field).startsWith("Sequence"))
        << c.Field << " key " << c.Key;
  }
}

TEST_F(WindowTest, KeyFiltersLeaveEditingKeysAlone) {
  auto* field = Find<QLineEdit>("Sequence1Edit");
  field->setText(QStringLiteral("0110"));
  field->setFocus();
  field->setCursorPosition(4);
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), QStringLiteral("011"));
  QTest::keyClick(field, Qt::Key_Home);
  QTest::keyClick(field, Qt::Key_Delete);
  EXPECT_EQ(field->text(), QStringLiteral("11"));
  // Ctrl+V is a command, not a typed character: it pastes at the cursor.
  QApplication::clipboard()->setText(QStringLiteral("000"));
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), QStringLiteral("00011"));
}

TEST_F(WindowTest, CountersFollowEveryChangeOfText) {
  auto* sequence2 = Find<QLineEdit>("Sequence2Edit");
  auto* counter = Find<QLabel>("Sequence2Counter");
  sequence2->setText(QStringLiteral("1"));
  EXPECT_EQ(counter->text(), QStringLiteral("Введено 1 символов"));
  sequence2->setFocus();
  QTest::keyClicks(sequence2, QStringLiteral("0110"));
  EXPECT_EQ(counter->text(), QStringLiteral("Введено 5 символов"));
  // A long sequence's count still fits, the counter growing to the right.
  sequence2->setText(QString(1048576, QLatin1Char('1')));
  EXPECT_EQ(counter->text(), QStringLiteral("Введено 1048576 символов"));
  EXPECT_GE(counter->width(), counter->sizeHint().width());
  EXPECT_EQ(counter->pos(), QPoint(380, 210));
}

TEST_F(WindowTest, AShortSequenceOneIsReplacedAfterTheNotice) {
  auto* sequence1 = Find<QLineEdit>("Sequence1Edit");
  auto* sequence2 = Find<QLineEdit>("Sequence2Edit");
  sequence1->setText(QStringLiteral("0101"));
  sequence2->setText(QStringLiteral("11"));
  int pointsWhileShown = -1;
  BoxAnswerer answerer([&] {
    pointsWhileShown = 0;
    for (const char* chart : {"SpectrumChart", "SignalChart"}) {
      for (QCPGraph* series : Find<QCustomPlot>(chart)->findChildren<QCPGraph*>()) {
        pointsWhileShown += series->dataCount();
      }
    }
  });
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  ASSERT_EQ(answerer.Seen().size(), 1U);
  EXPECT_EQ(pointsWhileShown, 0) << "the charts are emptied before the inputs are checked";
  EXPECT_EQ(Window->RunCount(), 3) << "closing the box does not count as a first activation";
  EXPECT_EQ(answerer.Seen()[0].Text, QStringLiteral("Количество символов не меньше 12"));
  EXPECT_EQ(answerer.Seen()[0].Title, QStringLiteral("Ториваль"));
  EXPECT_EQ(answerer.Seen()[0].Icon, QMessageBox::NoIcon);
  EXPECT_EQ(sequence1->text(), Pattern);
  EXPECT_EQ(Find<QLabel>("Sequence1Counter")->text(), QStringLiteral("Введено 32 символов"));
  EXPECT_EQ(sequence2->text(), QStringLiteral("11"));
  EXPECT_EQ(Window->State().Sequences[0].Levels.size(), 33U);
}

TEST_F(WindowTest, TwelveCharactersAreEnough) {
  Find<QLineEdit>("Sequence1Edit")->setText(QStringLiteral("100111010001"));
  BoxAnswerer answerer;
  Window->Recalculate();
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_EQ(Find<QLineEdit>("Sequence1Edit")->text(), QStringLiteral("100111010001"));
  EXPECT_EQ(Window->State().Sequences[0].Levels.size(), 13U);
}

TEST_F(WindowTest, AnEmptySequenceOneGivesBothTheDefault) {
  for (const char* second : {"", "1111"}) {
    Find<QLineEdit>("Sequence1Edit")->clear();
    Find<QLineEdit>("Sequence2Edit")->setText(QString::fromLatin1(second));
    BoxAnswerer answerer;
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
    EXPECT_TRUE(answerer.Seen().empty());
    EXPECT_EQ(Find<QLineEdit>("Sequence1Edit")->text(), Pattern);
    EXPECT_EQ(Find<QLineEdit>("Sequence2Edit")->text(), Pattern);
    EXPECT_EQ(Window->State().Sequences[1].Levels.size(), 33U);
  }
}

TEST_F(WindowTest, APastedLetterEndsTheRunWithTheConversionError) {
  auto* sequence2 = Find<QLineEdit>("Sequence2Edit");
  sequence2->clear();
  sequence2->setFocus();
  QApplication::clipboard()->setText(QStringLiteral("01a1"));
  QTest::keyClick(sequence2, Qt::Key_Insert, Qt::ShiftModifier);
  ASSERT_EQ(sequence2->text(), QStringLiteral("01a1"));
  {
    BoxAnswerer answerer;
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
    ASSERT_EQ(answerer.Seen().size(), 1U);
    // The design's text, then where the character stands, which is selected in its field.
    EXPECT_EQ(answerer.Seen()[0].Text,
              QStringLiteral("'a' is not a valid integer value.\n"
                             "Символ 3 в последовательности 2 — не 0 и не 1."));
    EXPECT_EQ(answerer.Seen()[0].Title, QStringLiteral("Ториваль"));
    EXPECT_EQ(answerer.Seen()[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(sequence2->selectedText(), QStringLiteral("a"));
    EXPECT_EQ(sequence2->selectionStart(), 2);
  }
  // A character beyond the first plane is selected whole.
  sequence2->setText(QStringLiteral("0110") + QString::fromUtf8("😀") + QStringLiteral("1"));
  {
    BoxAnswerer answerer;
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
    ASSERT_EQ(answerer.Seen().size(), 1U);
    EXPECT_TRUE(answerer.Seen()[0].Text.endsWith(
        QStringLiteral("Символ 5 в последовательности 2 — не 0 и не 1.")));
    EXPECT_EQ(sequence2->selectedText(), QString::fromUtf8("😀"));
  }
  // The window stays usable: with the field mended the next run completes.
  sequence2->setText(QStringLiteral("0111"));
  BoxAnswerer answerer;
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_EQ(Window->State().Sequences[1].Levels.size(), 5U);
}

TEST_F(WindowTest, AnUnprintableCharacterIsNamedByItsCode) {
  auto* sequence2 = Find<QLineEdit>("Sequence2Edit");
  sequence2->setText(QStringLiteral("01") + QChar(0) + QStringLiteral("1"));
  BoxAnswerer answerer;
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  ASSERT_EQ(answerer.Seen().size(), 1U);
  EXPECT_EQ(answerer.Seen()[0].Text,
            QStringLiteral("'U+0000' is not a valid integer value.\n"
                           "Символ 3 в последовательности 2 — не 0 и не 1."));
}

TEST(ErrorBoxText, AppendsAFullStopOnlyWhenMissing) {
  EXPECT_EQ(ErrorBoxText(QStringLiteral("Integer overflow")), QStringLiteral("Integer overflow."));
  EXPECT_EQ(ErrorBoxText(QStringLiteral("Done.")), QStringLiteral("Done."));
}

TEST_F(WindowTest, RandomInputGivesTheSameBitsInEveryRunOfTheProgram) {
  auto* randomLink = Find<ClickLabel>("RandomBitsLink");
  const int runs = Window->RunCount();
  QTest::mouseClick(randomLink, Qt::LeftButton);
  EXPECT_EQ(Find<QLineEdit>("Sequence1Edit")->text(),
            QStringLiteral("00111111000110101111111010000100"));
  EXPECT_EQ(Window->RunCount(), runs + 1);
  QTest::mouseClick(randomLink, Qt::LeftButton);
  EXPECT_EQ(Find<QLineEdit>("Sequence1Edit")->text(),
            QStringLiteral("01101001101110110000111000011000"));
  EXPECT_EQ(Window->RunCount(), runs + 2);
}

TEST_F(WindowTest, EnterRecalculatesFromAnyControlButAButton) {
  auto* sequence1 = Find<QLineEdit>("Sequence1Edit");
  auto* combo = Find<QComboBox>("Code2Box");
  int runs = Window->RunCount();
  sequence1->setFocus();
  QTest::keyClick(sequence1, Qt::Key_Return);
  EXPECT_EQ(Window->RunCount(), ++runs);
  QTest::keyClick(Find<QLineEdit>("Sequence2Edit"), Qt::Key_Enter);
  EXPECT_EQ(Window->RunCount(), ++runs);
  // An editable combo box adds nothing to its list.
  combo->setFocus();
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Window->RunCount(), ++runs);
  EXPECT_EQ(combo->count(),
            static_cast<int>(torival::OfferedLineCodes(torival::Sequence::Second).size()));
  // On a button, Enter clicks that button.
  QSignalSpy printClicks(Find<QPushButton>("PrintButton"), &QPushButton::clicked);
  BoxAnswerer answerer;  // the print may report a missing printer
  Find<QPushButton>("RecalculateButton")->setFocus();
  QTest::keyClick(Find<QPushButton>("RecalculateButton"), Qt::Key_Return);
  EXPECT_EQ(Window->RunCount(), ++runs);
  EXPECT_EQ(printClicks.count(), 0);
}

TEST_F(WindowTest, TypingDoesNotRecalculate) {
  const int runs = Window->RunCount();
  auto* sequence2 = Find<QLineEdit>("Sequence2Edit");
  sequence2->setFocus();
  QTest::keyClicks(sequence2, QStringLiteral("0101"));
  EXPECT_EQ(Window->RunCount(), runs);
}

TEST_F(WindowTest, ActivatingTheWindowAgainDoesNotRecalculate) {
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  EXPECT_EQ(Window->RunCount(), 2);
}

TEST_F(WindowTest, ExitClosesTheWindow) {
  QTest::mouseClick(Find<QPushButton>("QuitButton"), Qt::LeftButton);
  EXPECT_FALSE(Window->isVisible());
}

TEST(PrintTarget, KeepsThePhysicalSize) {
  EXPECT_EQ(PrintTarget(QSize(793, 603), 96, 96), QRectF(0, 0, 793, 603));
  EXPECT_EQ(PrintTarget(QSize(96, 192), 600, 300), QRectF(0, 0, 600, 600));
}

TEST_F(WindowTest, PrintsOnePageWithTheWindowImage) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("window.pdf"));
  {
    QPdfWriter writer(path);
    writer.setResolution(300);
    Window->PrintInto(writer);
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/"), 1)
      << "one page";
  EXPECT_TRUE(pdf.contains("/Width 793")) << "the client area at its pixel size";
  // The properties' table below it, as its page is not the one shown.
  const int table = Find<QTableWidget>("PropertiesTable")->height();
  EXPECT_GT(table, 50);
  EXPECT_TRUE(pdf.contains(QByteArray("/Height ") + QByteArray::number(603 + PrintGap + table)));
}

// Without a printer the print's page is offered as a PDF, titled in the learner's language:
// the same page, the window at its pixel size with the properties' table below it.
TEST_F(WindowTest, PrintingWithoutAPrinterOffersThePageAsPdf) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("печать.pdf"));
  QString title;
  DialogAnswerer answerer([&](QDialog& dialog) {
    title = dialog.windowTitle();
    SelectFile(dialog, path);
    dialog.accept();
  });
  QTest::mouseClick(Find<QPushButton>("PrintButton"), Qt::LeftButton);
  ASSERT_EQ(answerer.Count(), 1);
  EXPECT_EQ(title, QStringLiteral("Принтер не выбран — сохранить страницу печати как PDF"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/"), 1) << "one page";
  EXPECT_TRUE(pdf.contains("/Width 793"));
  const int table = Find<QTableWidget>("PropertiesTable")->height();
  EXPECT_TRUE(pdf.contains(QByteArray("/Height ") + QByteArray::number(603 + PrintGap + table)));
}
}  // namespace

namespace {

/** The control that has the focus; a part of it that Qt made (a combo box's line edit, a tab
 *  widget's tab bar) counts as the control. */
QString FocusedName() {
  QWidget* focused = QApplication::focusWidget();
  while (focused != nullptr && (focused->objectName().isEmpty() ||
                                focused->objectName().startsWith(QStringLiteral("qt_")))) {
    focused = focused->parentWidget();
  }
  return focused != nullptr ? focused->objectName() : QString();
}

/** Pixels of an image darker than the light grey of the window's faces: drawn text and lines,
 *  their smoothed edges among them. */
int DarkPixels(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 150 ? 1 : 0;
  }
  return dark;
}

// «…» beside a code box draws its dots, and opens the dialog with a choice per convention,
// each showing its default, drawn with its captions; «По умолчанию» brings the defaults back.
TEST_F(WindowTest, TheConventionsDialogShowsEveryChoice) {
  auto* button = Find<ConventionsButton>("Conventions2Button");
  const int drawn = DarkPixels(button->grab().toImage());
  const QString dots = button->text();
  button->setText(QString());
  EXPECT_GT(drawn, DarkPixels(button->grab().toImage()) + 3) << "the button's dots";
  button->setText(dots);
  button->click();
  QDialog* dialog = button->Dialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  const QList<QComboBox*> choices = dialog->findChildren<QComboBox*>();
  ASSERT_EQ(choices.size(), static_cast<qsizetype>(torival::ConventionKinds().size()));
  const QImage shown = dialog->grab().toImage();
  EXPECT_GT(DarkPixels(shown), 1500) << "the intro, the captions and the choices";
  choices.front()->setCurrentIndex(1);
  dialog->findChild<QDialogButtonBox*>()
      ->button(QDialogButtonBox::RestoreDefaults)
      ->click();
  EXPECT_EQ(choices.front()->currentIndex(), 0);
  dialog->reject();
  EXPECT_EQ(button->Rules(), torival::Conventions{});
}

TEST_F(WindowTest, TabVisitsTheControlsInTheirOrder) {
  const QStringList order = {
      "RecalculateButton", "QuitButton",    "PrintButton",   "Code1Box",
      "Conventions1Button", "Sequence1Edit", "Sequence2Edit", "Code2Box",
      "Conventions2Button", "CommasCheck",
      "Style1Box",         "Style2Box",     "Width1Edit",    "Width2Edit",
      "GridCheck",         "TheoryCheck",   "StepButton",    "ChannelButton", "ExerciseButton",
      "CompareButton",     "ReportButton",  "CodedFormPages"};
  Find<QPushButton>("RecalculateButton")->setFocus();
  QStringList visited = {FocusedName()};
  for (int i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << FocusedName();
  }
  EXPECT_EQ(visited.join(' ').toStdString(), order.join(' ').toStdString());
}

// A keyboard learner steps through the codes with the arrows: a run from a code box or a check
// box leaves the focus there, while «Расчет спектра» gives it to sequence 1, as the design has it.
TEST_F(WindowTest, ARunFromACodeBoxOrACheckBoxLeavesTheFocusThere) {
  auto* box = Find<QComboBox>("Code2Box");
  box->setFocus();
  const int runs = Window->RunCount();
  for (int step = 1; step <= 3; ++step) {
    const int index = box->currentIndex();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentIndex(), index + 1) << step;
    EXPECT_EQ(Window->RunCount(), runs + step) << step;
    EXPECT_TRUE(box->hasFocus()) << step;
  }
  auto* commas = Find<QCheckBox>("CommasCheck");
  commas->setFocus();
  QTest::keyClick(commas, Qt::Key_Space);
  EXPECT_EQ(Window->RunCount(), runs + 4);
  EXPECT_TRUE(commas->hasFocus());
  QTest::keyClick(commas, Qt::Key_Return);
  EXPECT_EQ(Window->RunCount(), runs + 5) << "Enter on it runs, as anywhere but on a button";
  EXPECT_TRUE(commas->hasFocus()) << "and leaves it there";
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  EXPECT_TRUE(Find<QLineEdit>("Sequence1Edit")->hasFocus());
}

}  // namespace

namespace {

// A presentation size for a projector: Ctrl+plus grows every text, the charts' ticks and pens,
// kept in the session; Ctrl+0 puts every control back in its design place.
TEST_F(WindowTest, CtrlPlusGrowsTextsTicksAndPensAndCtrlZeroRestoresTheDesign) {
  auto* edit = Find<QLineEdit>("Sequence1Edit");
  auto* chart = Find<QCustomPlot>("SpectrumChart");
  const int font = edit->font().pixelSize();
  const int tick = chart->xAxis->tickLabelFont().pixelSize();
  const int pen = chart->graph(0)->pen().width();
  const QRect place = Find<QPushButton>("QuitButton")->geometry();
  QTest::keyClick(Window.get(), Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(Window.get(), Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(Window->CurrentSession().Scale, 1.5);
  EXPECT_EQ(edit->font().pixelSize(), std::lround(font * 1.5));
  EXPECT_EQ(chart->xAxis->tickLabelFont().pixelSize(), std::lround(tick * 1.5));
  EXPECT_EQ(chart->graph(0)->pen().width(), std::lround(pen * 1.5));
  EXPECT_EQ(chart->xAxis->tickLengthIn(), 8);
  // A session brings its size, and the design's back.
  torival::SessionState session = Window->CurrentSession();
  session.Scale = 1.0;
  Window->ApplySession(session);
  EXPECT_EQ(edit->font().pixelSize(), font);
  EXPECT_EQ(chart->graph(0)->pen().width(), pen);
  QTest::keyClick(Window.get(), Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(Window.get(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Window->CurrentSession().Scale, 1.0);
  EXPECT_EQ(Find<QPushButton>("QuitButton")->geometry(), place);
  EXPECT_EQ(Window->size(), QSize(MainWindow::ClientWidth, MainWindow::ClientHeight));
}

}  // namespace

namespace {

// A learner may type the name their textbook gives a code: the run takes КВП-3 as HDB3.
TEST_F(WindowTest, ACodeBoxTakesTheNameATextbookGives) {
  auto* box = Find<QComboBox>("Code1Box");
  box->lineEdit()->clear();
  // Typed as a keyboard types Cyrillic: the keys' text, which QTest's Latin keys cannot give.
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("КВП-3"));
  QApplication::sendEvent(box->lineEdit(), &typed);
  EXPECT_EQ(Window->State().Sequences[0].Coding.Code, torival::LineCode::Hdb3);
}

}  // namespace
