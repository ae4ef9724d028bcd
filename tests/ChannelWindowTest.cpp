// «Канал»: the window the channel is set in, what it shows of both sequences, and the received
// signals it puts on the signal chart.

#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "ChannelWindow.h"
#include "ClickLabel.h"
#include "GuiHelpers.h"
#include "signal/Channel.h"
#include "tool/Design.h"

namespace {

class ChannelWindowTest : public WindowTest {
 protected:
  ChannelWindow* OpenChannel(const QString& first, const QString& second) {
    Find<QLineEdit>("Sequence1Edit")->setText(first);
    Find<QLineEdit>("Sequence2Edit")->setText(second);
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("ChannelButton"), Qt::LeftButton);
    auto* channel = Find<ChannelWindow>("ChannelWindow");
    EXPECT_TRUE(QTest::qWaitForWindowExposed(channel));
    return channel;
  }

  static void Type(ChannelWindow* channel, const char* field, const QString& text) {
    auto* edit = channel->findChild<QLineEdit*>(QString::fromLatin1(field));
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  static QString Counts(ChannelWindow* channel, int sequence) {
    return channel->findChild<QLabel*>(QStringLiteral("ChannelCounts%1").arg(sequence))->text();
  }

  /** The share of the eye's cells, in a band of levels about zero at the first sampling
   *  instant, that the trace crossed. */
  static double CrossedNearZero(ChannelWindow* channel, int sequence) {
    const QLabel* eye = channel->findChild<QLabel*>(QStringLiteral("Eye%1").arg(sequence));
    const QImage image = eye->pixmap().toImage();
    const int x = image.width() / 4;  // the first of NRZ's instants, at half a bit of two
    int crossed = 0;
    int cells = 0;
    for (int y = image.height() * 2 / 5; y < image.height() * 3 / 5; ++y, ++cells) {
      const QColor pixel = image.pixelColor(x, y);
      crossed += pixel.red() < 200 || pixel.green() < 200 || pixel.blue() < 200 ? 1 : 0;
    }
    return static_cast<double>(crossed) / cells;
  }

  QCPGraph* Received(int sequence) const {
    return Find<QCustomPlot>("SignalChart")
        ->findChild<QCPGraph*>(QStringLiteral("Received%1Series").arg(sequence));
  }
};

TEST_F(ChannelWindowTest, BothSequencesPassAndTheNoiseShowsInTheCountsAndTheEye) {
  ChannelWindow* channel =
      OpenChannel(QString(2000, QLatin1Char('1')) + QStringLiteral("0110"), QStringLiteral("0110"));
  ASSERT_EQ(channel->Passed().size(), 2U);
  EXPECT_TRUE(Counts(channel, 1).startsWith(QStringLiteral("Бит: 2004, ошибок: ")));
  EXPECT_TRUE(Counts(channel, 2).startsWith(QStringLiteral("Бит: 4, ошибок: ")));
  // No noise: no errors, and the eye open about zero.
  channel->findChild<QCheckBox*>(QStringLiteral("NoiseCheck"))->setChecked(false);
  EXPECT_TRUE(Counts(channel, 1).startsWith(QStringLiteral("Бит: 2004, ошибок: 0\n")));
  EXPECT_TRUE(Counts(channel, 1).contains(QStringLiteral("Раскрыв глаза: 100 %")));
  EXPECT_EQ(CrossedNearZero(channel, 1), 0.0);
  // Much noise: errors, breaches of Miller's code no, but a closed eye.
  channel->findChild<QCheckBox*>(QStringLiteral("NoiseCheck"))->setChecked(true);
  Type(channel, "EbN0Edit", QStringLiteral("0"));
  EXPECT_EQ(channel->Passed()[0].Outcome().Bits, 2004U);
  EXPECT_GT(channel->Passed()[0].Outcome().BitErrors, 50U);
  EXPECT_TRUE(Counts(channel, 1).contains(QStringLiteral("Глаз закрыт")));
  EXPECT_GT(CrossedNearZero(channel, 1), 0.5);
  // The slider follows what was typed.
  EXPECT_EQ(channel->findChild<QSlider*>(QStringLiteral("EbN0Slider"))->value(), 4);
  // The counts' menu copies both sequences' counts as a spreadsheet takes them.
  QApplication::clipboard()->clear();
  auto* copy = channel->findChild<QAction*>(QStringLiteral("CopyChannelCountsAction"));
  ASSERT_TRUE(channel->findChild<QLabel*>(QStringLiteral("ChannelCounts1"))->actions().contains(copy));
  copy->trigger();
  const QStringList rows = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 7);
  EXPECT_EQ(rows[0], QStringLiteral("\t1: Код Миллера\t2: Потенциальный код NRZ"));
  EXPECT_EQ(rows[1], QStringLiteral("Бит\t2004\t4"));
}

TEST_F(ChannelWindowTest, BadSettingsAreSaidAndLoseNothing) {
  ChannelWindow* channel = OpenChannel(QStringLiteral("100111010001"), QStringLiteral("0110"));
  const QString before = Counts(channel, 1);
  Type(channel, "EbN0Edit", QStringLiteral("six"));
  EXPECT_EQ(channel->Notice(), QStringLiteral("Eb/N0 должно быть числом децибел"));
  EXPECT_EQ(channel->findChild<QLineEdit*>(QStringLiteral("EbN0Edit"))->text(),
            QStringLiteral("six"));
  EXPECT_EQ(Counts(channel, 1), before);
  channel->findChild<QCheckBox*>(QStringLiteral("LimitedCheck"))->setChecked(true);
  // The first fault in the window's order is said.
  Type(channel, "CutoffEdit", QStringLiteral("0"));
  EXPECT_TRUE(channel->Notice().startsWith(QStringLiteral("Полоса канала fc должна лежать")));
  Type(channel, "EbN0Edit", QStringLiteral("7,5"));
  EXPECT_TRUE(channel->Notice().startsWith(QStringLiteral("Полоса канала fc должна лежать")));
  EXPECT_EQ(Counts(channel, 1), before);
  Type(channel, "CutoffEdit", QStringLiteral("0.5"));
  EXPECT_TRUE(channel->Notice().isEmpty());
  EXPECT_EQ(channel->findChild<QSlider*>(QStringLiteral("EbN0Slider"))->value(), 19);
}

// A Russian desktop types a decimal comma, an English one a point: every field takes both, under
// whatever locale the window runs (the suite runs once more under ru_RU.UTF-8).
TEST_F(ChannelWindowTest, EveryFieldTakesADecimalPointAndADecimalComma) {
  ChannelWindow* channel = OpenChannel(QStringLiteral("100111010001"), QStringLiteral("0110"));
  channel->findChild<QCheckBox*>(QStringLiteral("LimitedCheck"))->setChecked(true);
  EXPECT_TRUE(channel->Notice().isEmpty()) << channel->Notice().toStdString();
  auto* slider = channel->findChild<QSlider*>(QStringLiteral("EbN0Slider"));
  for (const QString& cutoff : {QStringLiteral("0.5"), QStringLiteral("0,5")}) {
    Type(channel, "CutoffEdit", cutoff);
    EXPECT_TRUE(channel->Notice().isEmpty()) << cutoff.toStdString();
  }
  for (const auto& [typed, step] : {std::pair{QStringLiteral("6.5"), 17},
                                    std::pair{QStringLiteral("7,5"), 19}}) {
    Type(channel, "EbN0Edit", typed);
    EXPECT_TRUE(channel->Notice().isEmpty()) << typed.toStdString();
    EXPECT_EQ(slider->value(), step) << typed.toStdString();
  }
  // The slider's half-decibel steps pass as typed ones do.
  slider->setValue(slider->value() + 1);
  EXPECT_EQ(channel->findChild<QLineEdit*>(QStringLiteral("EbN0Edit"))->text(),
            QStringLiteral("8"));
  slider->setValue(slider->value() + 1);
  EXPECT_EQ(channel->findChild<QLineEdit*>(QStringLiteral("EbN0Edit"))->text(),
            QStringLiteral("8.5"));
  EXPECT_TRUE(channel->Notice().isEmpty()) << channel->Notice().toStdString();
  // An empty field leaves the slider where it was.
  auto* ebn0 = channel->findChild<QLineEdit*>(QStringLiteral("EbN0Edit"));
  ebn0->clear();
  QTest::keyClick(ebn0, Qt::Key_Return);
  EXPECT_EQ(channel->Notice(), QStringLiteral("Eb/N0 должно быть числом децибел"));
  EXPECT_EQ(slider->value(), 21);
}

// The pass runs off the window's thread: a long one shows the progress of a long run, and
// «Отмена» keeps what was shown. Held after its first sequence until the cancel, however fast
// the machine.
TEST_F(ChannelWindowTest, ALongPassShowsProgressAndCanBeCancelled) {
  ChannelWindow* channel = OpenChannel(QStringLiteral("100111010001"), QStringLiteral("0110"));
  const QString before = Counts(channel, 1);
  const torival::Channel* shown = channel->Passed().data();
  channel->SetPacing({.ProgressDelayMs = 0, .HoldUntilCancelled = true});
  {
    DialogWatch watch;
    Type(channel, "EbN0Edit", QStringLiteral("0"));
    EXPECT_TRUE(watch.Seen);
    EXPECT_TRUE(watch.Moved);
    EXPECT_TRUE(watch.WaitCursor);
    EXPECT_FALSE(watch.ErrorBox);
    EXPECT_EQ(watch.Label, QStringLiteral("Расчет канала…"));
    EXPECT_EQ(watch.Button, QStringLiteral("Отмена"));
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(channel->Passed().data(), shown);
  EXPECT_EQ(Counts(channel, 1), before);

  channel->SetPacing({.ProgressDelayMs = 0});
  {
    DialogWatch watch;
    watch.Cancel = false;
    Type(channel, "EbN0Edit", QStringLiteral("0"));
    EXPECT_FALSE(watch.ErrorBox);
  }
  EXPECT_NE(Counts(channel, 1), before);
  EXPECT_TRUE(Counts(channel, 1).contains(QStringLiteral("Глаз закрыт")));
}

// A pen's new colour repaints the eyes in it; the channel is not passed again for it.
TEST_F(ChannelWindowTest, ANewColourRepaintsTheEyesWithoutPassingAgain) {
  ChannelWindow* channel = OpenChannel(QStringLiteral("100111010001"), QStringLiteral("0110"));
  const torival::Channel* shown = channel->Passed().data();
  DialogAnswerer answerer([](QDialog& dialog) {
    static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0, 160, 0));
    dialog.accept();
  });
  QTest::mouseClick(Find<ClickLabel>("Colour1Swatch"), Qt::LeftButton);
  ASSERT_EQ(answerer.Count(), 1);
  EXPECT_EQ(channel->Passed().data(), shown);
  const QImage eye =
      channel->findChild<QLabel*>(QStringLiteral("Eye1"))->pixmap().toImage();
  int green = 0;
  for (int y = 0; y < eye.height(); ++y) {
    for (int x = 0; x < eye.width(); ++x) {
      const QColor pixel = eye.pixelColor(x, y);
      green += pixel.green() > pixel.red() + 60 && pixel.green() > pixel.blue() + 60 ? 1 : 0;
    }
  }
  EXPECT_GT(green, 100);
}

TEST_F(ChannelWindowTest, TheReceivedSignalsLieOnTheSignalChartWhileTheWindowIsOpen) {
  EXPECT_TRUE(Received(1)->data()->isEmpty());
  ChannelWindow* channel = OpenChannel(QStringLiteral("100111010001"), QStringLiteral("0110"));
  EXPECT_EQ(Received(1)->data()->size(), 12 * torival::ReceivedSamplesPerBit);
  EXPECT_FALSE(Received(2)->data()->isEmpty());
  // A new run passes again.
  Find<QLineEdit>("Sequence1Edit")->setText(QStringLiteral("1001110100011111"));
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  Find<QCustomPlot>("SignalChart")->replot();
  EXPECT_EQ(Received(1)->data()->size(), 16 * torival::ReceivedSamplesPerBit);
  EXPECT_TRUE(Counts(channel, 1).startsWith(QStringLiteral("Бит: 16, ")));
  channel->findChild<QCheckBox*>(QStringLiteral("ReceivedCheck"))->setChecked(false);
  EXPECT_TRUE(Received(1)->data()->isEmpty());
  channel->findChild<QCheckBox*>(QStringLiteral("ReceivedCheck"))->setChecked(true);
  EXPECT_FALSE(Received(1)->data()->isEmpty());
  channel->close();
  EXPECT_TRUE(Received(1)->data()->isEmpty());
  EXPECT_TRUE(channel->Passed().empty());
}

TEST_F(ChannelWindowTest, ASessionKeepsItsFieldsAndWhetherItIsOpen) {
  torival::SessionState session = Window->CurrentSession();
  EXPECT_FALSE(session.ChannelShown);
  session.ChannelShown = true;
  session.Channel = {true, "0,8", true, "3.5", "17"};
  Window->ApplySession(session);
  auto* channel = Find<ChannelWindow>("ChannelWindow");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(channel));
  EXPECT_EQ(channel->findChild<QLineEdit*>(QStringLiteral("CutoffEdit"))->text(),
            QStringLiteral("0,8"));
  EXPECT_EQ(channel->findChild<QSlider*>(QStringLiteral("EbN0Slider"))->value(), 11);
  EXPECT_TRUE(channel->findChild<QCheckBox*>(QStringLiteral("LimitedCheck"))->isChecked());
  const torival::SessionState kept = Window->CurrentSession();
  EXPECT_TRUE(kept.ChannelShown);
  EXPECT_EQ(kept.Channel, session.Channel);
  session.ChannelShown = false;
  Window->ApplySession(session);
  EXPECT_FALSE(channel->isVisible());
}

TEST_F(ChannelWindowTest, TheKeyboardOpensIt) {
  auto* button = Find<QPushButton>("ChannelButton");
  Find<QLineEdit>("Sequence1Edit")->setFocus();
  for (int press = 0; press < 40 && QApplication::focusWidget() != button; ++press) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  ASSERT_EQ(QApplication::focusWidget(), button);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_TRUE(Find<ChannelWindow>("ChannelWindow")->isVisible());
}

}  // namespace
