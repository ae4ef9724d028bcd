// What a learner sees and can reach: colours of the swatches, contrast on any desktop theme,
// the coded forms whole, Qt's own texts in Russian, editing shortcuts and the widths in force.

#include <qcustomplot.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleHints>
#include <QTabWidget>
#include <QTest>
#include <map>

#include "ClickLabel.h"
#include "GuiHelpers.h"
#include "Look.h"
#include "ResultField.h"

namespace {

/** Relative luminance of an sRGB colour, as contrast ratios are defined on it. */
double Luminance(const QColor& colour) {
  auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
         0.0722 * channel(colour.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/** The contrast of the text in an area of an image: its most common colour is the background,
 *  and the pixel farthest from it is the text. */
double TextContrast(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  }
  const QRgb background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  double best = 1.0;
  for (const auto& [pixel, count] : counts) {
    best = std::max(best, Contrast(QColor(pixel), QColor(background)));
  }
  return best;
}

/** The colour at the middle of a widget, as the grabbed window shows it. */
QColor ShownColour(QWidget& window, const QWidget& widget) {
  const QImage image = window.grab().toImage();
  return image.pixelColor(widget.mapTo(&window, widget.rect().center()));
}

using ReadabilityTest = WindowTest;

TEST_F(ReadabilityTest, SwatchesShowTheirColoursAtStartAndAfterEveryDialog) {
  auto* swatch1 = Find<ClickLabel>("Colour1Swatch");
  auto* swatch2 = Find<ClickLabel>("Colour2Swatch");
  EXPECT_EQ(ShownColour(*Window, *swatch1), QColor(Qt::red));
  EXPECT_EQ(ShownColour(*Window, *swatch2), QColor(0, 0, 160));

  DialogAnswerer answerer([](QDialog& dialog) {
    static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(10, 200, 30));
    dialog.accept();
  });
  QTest::mouseClick(swatch2, Qt::LeftButton);
  EXPECT_EQ(ShownColour(*Window, *swatch2), QColor(10, 200, 30));
  EXPECT_EQ(ShownColour(*Window, *swatch1), QColor(Qt::red));
}

TEST(ReadabilityOnADarkDesktop, CaptionsAndCodedFormsKeepTheirContrast) {
  const QPalette before = QApplication::palette();
  QPalette dark;
  for (auto role : {QPalette::Window, QPalette::Midlight, QPalette::Button, QPalette::Base}) {
    dark.setColor(role, QColor(45, 45, 45));
  }
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(role, QColor(230, 230, 230));
  }
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(90, 90, 90));
  QApplication::setPalette(dark);
  {
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.RunCount() == 2; }));
    const QImage image = window.grab().toImage();
    for (const char* name : {"SequencesCaption", "Code1Caption", "Sequence2Counter", "GridCheck",
                             "Scramble135Field"}) {
      auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
      ASSERT_NE(widget, nullptr) << name;
      const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
      EXPECT_GE(TextContrast(image, area), 4.5) << name;
    }
  }
  QApplication::setPalette(before);
}

TEST_F(ReadabilityTest, TheCodedFormIsWholeInTheTooltipAndCopiedFromThePageMenu) {
  QString bits;
  for (int i = 0; i < 100; ++i) bits += QLatin1Char(i % 3 == 0 ? '1' : '0');
  Find<QLineEdit>("Sequence1Edit")->setText(bits);
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  auto* hamming = Find<ResultField>("HammingField");
  const QString shown = hamming->text();
  ASSERT_GT(shown.size(), 100);
  QString tip = hamming->toolTip();
  EXPECT_EQ(tip.remove(QLatin1Char('\n')), shown);
  EXPECT_GT(hamming->toolTip().count(QLatin1Char('\n')), 0) << "wrapped";

  Find<QTabWidget>("CodedFormPages")->setCurrentWidget(Find<QWidget>("HammingPage"));
  QApplication::clipboard()->clear();
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 10),
                               hamming->mapToGlobal(QPoint(20, 10)));
  QApplication::sendEvent(hamming, &rightClick);
  QMenu* menu = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu != nullptr;
  }));
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Копировать"));
  menu->actions()[0]->trigger();
  menu->close();
  EXPECT_EQ(QApplication::clipboard()->text(), shown);
}

TEST_F(ReadabilityTest, QtsOwnDialogsSpeakRussian) {
  QString title;
  QStringList buttons;
  DialogAnswerer answerer([&](QDialog& dialog) {
    title = dialog.windowTitle();
    for (auto* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
    dialog.reject();
  });
  QTest::mouseClick(Find<ClickLabel>("Colour1Swatch"), Qt::LeftButton);
  ASSERT_EQ(answerer.Count(), 1);
  EXPECT_FALSE(title.isEmpty());
  EXPECT_NE(title, QStringLiteral("Select Color"));
  EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена")))
      << buttons.join(QLatin1Char('|')).toStdString();
}

TEST_F(ReadabilityTest, EditingShortcutsReachTheSequenceFields) {
  auto* field = Find<QLineEdit>("Sequence2Edit");
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("01010101010101010101010101010101"));
  QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(field->text(), QStringLiteral("01010101010101010101010101010101"));

  field->clear();
  QApplication::clipboard()->setText(QStringLiteral("0a21"));
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(field->text(), QStringLiteral("0a21"));
  EXPECT_EQ(Find<QLabel>("Sequence2Counter")->text(), QStringLiteral("Введено 4 символов"));
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0a21"));

  // Typed characters are still filtered; what was pasted is judged at the next run.
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, QStringLiteral("a2b"));
  EXPECT_EQ(field->text(), QStringLiteral("0a21"));
  BoxAnswerer boxes;
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  ASSERT_EQ(boxes.Seen().size(), 1U);
  EXPECT_EQ(boxes.Seen()[0].Text,
            QStringLiteral("'a' is not a valid integer value.\n"
                           "Символ 2 в последовательности 2 — не 0 и не 1."));
}

TEST_F(ReadabilityTest, AClampedWidthIsShownAsTheWidthInForce) {
  struct Case {
    const char* Typed;
    const char* Shown;
    int Width;
  };
  const Case cases[] = {{"0", "1", 1}, {"55", "5", 5}, {"3", "3", 3}};
  auto* field = Find<QLineEdit>("Width1Edit");
  auto* series = Find<QCustomPlot>("SignalChart")->findChild<QCPGraph*>("Signal1Series");
  for (const Case& c : cases) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(c.Typed));
    ASSERT_EQ(field->text(), QString::fromLatin1(c.Typed));
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
    EXPECT_EQ(field->text(), QString::fromLatin1(c.Shown)) << c.Typed;
    EXPECT_EQ(series->pen().width(), c.Width) << c.Typed;
  }
}

TEST_F(ReadabilityTest, TheCursorStopsBlinkingInALongSequenceOnly) {
  const int blinking = QGuiApplication::styleHints()->cursorFlashTime();
  ASSERT_GT(blinking, 0);
  auto* field = Find<QLineEdit>("Sequence2Edit");
  field->setFocus();
  field->setText(QString(100000, QLatin1Char('1')));
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
  Find<QLineEdit>("Width1Edit")->setFocus();
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), blinking);
  field->setFocus();
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
  field->setText(QStringLiteral("0101"));
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), blinking);
}

}  // namespace
