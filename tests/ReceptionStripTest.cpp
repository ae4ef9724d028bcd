// The receiving strip under each coded form: errors made by click, by keyboard and at random,
// what they show in colour and in the counts, and how long they last.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "GuiHelpers.h"
#include "ReceptionStrip.h"
#include "tool/ReceptionView.h"

namespace {

constexpr int CaptionWidth = 84;  // the strip's captions, left of the digits
constexpr int RowPitch = 12;

class ReceptionStripTest : public WindowTest {
 protected:
  void RunWith(const QString& first) {
    Find<QLineEdit>("Sequence1Edit")->setText(first);
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  }

  /** The strip of a form, on its page, shown. */
  ReceptionStrip* Open(const char* stem) {
    auto* strip = Find<ReceptionStrip>((std::string(stem) + "Reception").c_str());
    Find<QTabWidget>("CodedFormPages")->setCurrentWidget(strip->parentWidget());
    return strip;
  }

  static QWidget* Digits(ReceptionStrip* strip) {
    return strip->findChild<QWidget*>(QStringLiteral("ReceptionDigits"));
  }

  static int ColumnWidth(ReceptionStrip* strip) {
    return Digits(strip)->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  }

  /** Clicks the received digit at `position` (from 1) of a strip scrolled to its start. */
  static void ClickDigit(ReceptionStrip* strip, int position) {
    const int cw = ColumnWidth(strip);
    QTest::mouseClick(Digits(strip), Qt::LeftButton, {},
                      {CaptionWidth + (position - 1) * cw + cw / 2, RowPitch / 2});
  }

  static QStringList Counts(ReceptionStrip* strip) {
    QStringList lines;
    for (int line = 0; line < 3; ++line) {
      lines << strip->findChild<QLabel*>(QStringLiteral("ReceptionCount%1").arg(line))->text();
    }
    return lines;
  }

  /** Whether the digit at `position` of a row is drawn in a colour near `rgb`. */
  static bool DrawnIn(ReceptionStrip* strip, int row, int position, std::uint32_t rgb) {
    const QImage image = Digits(strip)->grab().toImage();
    const QColor wanted = QColor::fromRgb(rgb);
    const int cw = ColumnWidth(strip);
    for (int x = CaptionWidth + (position - 1) * cw; x < CaptionWidth + position * cw; ++x) {
      for (int y = row * RowPitch; y < (row + 1) * RowPitch; ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (std::abs(pixel.red() - wanted.red()) < 60 &&
            std::abs(pixel.green() - wanted.green()) < 60 &&
            std::abs(pixel.blue() - wanted.blue()) < 60) {
          return true;
        }
      }
    }
    return false;
  }
};

using torival::DigitMark;
using torival::MarkColour;

TEST_F(ReceptionStripTest, AClickMakesAnErrorThatTheDescramblerSpreads) {
  RunWith(QStringLiteral("100111010001"));
  ReceptionStrip* strip = Open("Scramble135");
  EXPECT_EQ(Counts(strip)[0], QStringLiteral("Ошибок в канале: 0"));
  EXPECT_FALSE(DrawnIn(strip, 0, 6, MarkColour(DigitMark::Flipped)));
  ClickDigit(strip, 6);
  EXPECT_EQ(Counts(strip), (QStringList{QStringLiteral("Ошибок в канале: 1"),
                                        QStringLiteral("Обнаружено: 0, исправлено: 0 из 1"),
                                        QStringLiteral("Неверных бит: 3, ×3 на ошибку")}));
  EXPECT_TRUE(DrawnIn(strip, 0, 6, MarkColour(DigitMark::Flipped)));
  for (int wrong : {6, 9, 11}) {
    EXPECT_TRUE(DrawnIn(strip, 2, wrong, MarkColour(DigitMark::Wrong))) << wrong;
  }
  for (int right : {5, 7, 8, 10, 12}) {
    EXPECT_FALSE(DrawnIn(strip, 2, right, MarkColour(DigitMark::Wrong))) << right;
  }
  // Ctrl+C on the strip copies its counts as a spreadsheet takes them.
  strip->findChild<QWidget*>(QStringLiteral("ReceptionDigits"))->setFocus();
  QApplication::clipboard()->clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("Кодированная форма\tСкремблирование 1,3,5\nОшибок в канале\t1\nОбнаружено\t0\n"
                           "Исправлено\t0\nНеверных бит\t3\nНеверных бит на ошибку\t3\n"));
  // A second click takes the error back.
  ClickDigit(strip, 6);
  EXPECT_EQ(Counts(strip)[2], QStringLiteral("Неверных бит: 0"));
  EXPECT_FALSE(DrawnIn(strip, 0, 6, MarkColour(DigitMark::Flipped)));
}

TEST_F(ReceptionStripTest, HammingRepairsOneErrorAndTheKeyboardMakesThemToo) {
  RunWith(QStringLiteral("100111010001"));
  ReceptionStrip* strip = Open("Hamming");
  QWidget* digits = Digits(strip);
  // Tab reaches the digits from the sequence's field, as it reaches every control.
  Find<QLineEdit>("Sequence1Edit")->setFocus();
  for (int press = 0; press < 40 && QApplication::focusWidget() != digits; ++press) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  ASSERT_EQ(QApplication::focusWidget(), digits);
  for (int step = 0; step < 2; ++step) QTest::keyClick(digits, Qt::Key_Right);
  QTest::keyClick(digits, Qt::Key_Space);  // digit 3
  EXPECT_EQ(Counts(strip)[1], QStringLiteral("Обнаружено: 1, исправлено: 1 из 1"));
  EXPECT_TRUE(DrawnIn(strip, 0, 3, MarkColour(DigitMark::Repaired)));
  // A second error in the same word: the decoder spoils a third digit.
  ClickDigit(strip, 5);
  EXPECT_EQ(Counts(strip)[1], QStringLiteral("Обнаружено: 1, исправлено: 0 из 2"));
  EXPECT_TRUE(DrawnIn(strip, 0, 6, MarkColour(DigitMark::Miscorrected)));
  EXPECT_EQ(strip->Strip().Rows[2].Digits, "011111010001");  // d1, d2 and d3 of 1001 wrong
}

TEST_F(ReceptionStripTest, RandomErrorsAtTheRateAndErrorsLastWhileTheFormDoes) {
  RunWith(QString(400, QLatin1Char('1')));
  ReceptionStrip* strip = Open("Scramble2468");
  strip->findChild<QLineEdit*>(QStringLiteral("ErrorRate"))->setText(QStringLiteral("25"));
  // The view stays where it was scrolled to.
  auto* scroll = strip->findChild<QScrollBar*>(QStringLiteral("ReceptionScroll"));
  scroll->setValue(200);
  QTest::mouseClick(strip->findChild<QPushButton*>(QStringLiteral("RandomErrors")), Qt::LeftButton);
  EXPECT_EQ(scroll->value(), 200);
  const torival::StripContents first = strip->Strip();
  std::size_t flipped = 0;
  for (DigitMark mark : first.Rows[0].Marks) flipped += mark == DigitMark::Flipped ? 1 : 0;
  EXPECT_EQ(first.Counts[0], QStringLiteral("Ошибок в канале: %1").arg(flipped).toStdString());
  EXPECT_NEAR(static_cast<double>(flipped), 100.0, 4 * 8.7);
  // The same form from the next run keeps them; another form drops them.
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  EXPECT_EQ(strip->Strip().Counts, first.Counts);
  RunWith(QString(401, QLatin1Char('1')));
  EXPECT_EQ(strip->Strip().Counts[0], "Ошибок в канале: 0");
  QTest::mouseClick(strip->findChild<QPushButton*>(QStringLiteral("RandomErrors")), Qt::LeftButton);
  EXPECT_NE(strip->Strip().Counts[0], "Ошибок в канале: 0");
  QTest::mouseClick(strip->findChild<QPushButton*>(QStringLiteral("NoErrors")), Qt::LeftButton);
  EXPECT_EQ(strip->Strip().Counts[0], "Ошибок в канале: 0");
}

// The rate is read as every number of the tool: "2,5" and "2.5" are 2.5 %, as torival-cli's
// --error-rate 0.025 draws them; anything else is refused, saying what the field takes, and
// changes nothing.
TEST_F(ReceptionStripTest, TheRateReadsAPointOrACommaAndRefusesTheRest) {
  RunWith(QString(2000, QLatin1Char('1')));
  ReceptionStrip* strip = Open("Scramble2468");
  auto* rate = strip->findChild<QLineEdit*>(QStringLiteral("ErrorRate"));
  auto* random = strip->findChild<QPushButton*>(QStringLiteral("RandomErrors"));
  EXPECT_EQ(rate->text(), QStringLiteral("5"));
  const auto drawnAt = [&](const char* typed) {
    rate->setText(QString::fromUtf8(typed));
    QTest::mouseClick(random, Qt::LeftButton);
    return strip->Strip().Counts[0];
  };
  const std::string comma = drawnAt("2,5");
  // The first draw of a form takes seed 1, as torival-cli's default.
  const std::size_t flips = torival::RandomFlips(2000, 0.025, 1).size();
  EXPECT_EQ(comma, "Ошибок в канале: " + std::to_string(flips));
  EXPECT_LT(flips, 120U) << "2.5 %, not 25 %";
  for (const char* bad : {"25%", "2,5,1", "", "101", "-1", "x"}) {
    SCOPED_TRACE(bad);
    BoxAnswerer boxes;
    const torival::StripContents before = strip->Strip();
    drawnAt(bad);
    ASSERT_EQ(boxes.Seen().size(), 1U);
    EXPECT_TRUE(boxes.Seen().front().Text.contains(QStringLiteral("от 0 до 100")));
    EXPECT_EQ(strip->Strip().Counts, before.Counts);
  }
}

}  // namespace
