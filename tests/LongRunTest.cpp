// What a recalculation does with work it has done before, and with work that takes long.

#include <qcustomplot.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <random>

#include "GuiHelpers.h"
#include "MainWindow.h"
#include "signal/LineCode.h"
#include "signal/Waveform.h"

namespace {

QString RandomBitString(int n, unsigned seed) {
  std::mt19937 random(seed);
  QString bits(n, QLatin1Char('0'));
  for (QChar& c : bits) c = QLatin1Char(static_cast<char>('0' + random() % 2));
  return bits;
}

/** What a run leaves behind: the mapped levels and the points of the four series. */
struct Outcome {
  std::vector<float> Levels1;
  std::vector<float> Levels2;
  std::vector<std::vector<double>> Values;  // y of every point of the four series

  bool operator==(const Outcome&) const = default;
};

class CurveReuseTest : public WindowTest {
 protected:
  QCPGraph* Series(const char* name) const { return Find<QCPGraph>(name); }

  Outcome Run(const QString& sequence1, const QString& sequence2) {
    Find<QLineEdit>("Sequence1Edit")->setText(sequence1);
    Find<QLineEdit>("Sequence2Edit")->setText(sequence2);
    Window->Recalculate();
    const CalcState& calc = Window->State();
    Outcome outcome{calc.Sequences[0].Levels, calc.Sequences[1].Levels, {}};
    for (const char* name :
         {"Signal1Series", "Spectrum1Series", "Signal2Series", "Spectrum2Series"}) {
      std::vector<double> values;
      for (const QCPGraphData& point : *Series(name)->data()) values.push_back(point.value);
      outcome.Values.push_back(values);
    }
    return outcome;
  }
};

TEST_F(CurveReuseTest, AnUnchangedSequenceKeepsItsCurvesAndLeavesTheSameState) {
  const QString a = QStringLiteral("100111010001");
  const QString b = QStringLiteral("0110");
  const QString c = QStringLiteral("111000111000111");
  const Outcome fresh = Run(a, b);
  const QCPGraphDataContainer* signal2 = Series("Signal2Series")->data().data();
  const QCPGraphDataContainer* spectrum2 = Series("Spectrum2Series")->data().data();

  // Sequence 1 changes and changes back; sequence 2 is reused throughout.
  const Outcome other = Run(c, b);
  EXPECT_NE(other.Values[0], fresh.Values[0]);
  EXPECT_EQ(other.Values[2], fresh.Values[2]);
  EXPECT_EQ(Series("Signal2Series")->data().data(), signal2);
  EXPECT_EQ(Series("Spectrum2Series")->data().data(), spectrum2);
  EXPECT_EQ(Run(a, b), fresh);

  // A change of code is a change of curve, even for the same digits.
  Find<QComboBox>("Code2Box")->setCurrentIndex(3);
  const Outcome manchester = Run(a, b);
  EXPECT_NE(manchester.Values[3], fresh.Values[3]);
  EXPECT_NE(manchester.Levels2, fresh.Levels2);
  Find<QComboBox>("Code2Box")->setCurrentIndex(0);
  EXPECT_EQ(Run(a, b), fresh);
}

TEST_F(CurveReuseTest, AnAmiSequence2FollowsTheMarkCountOfSequence1) {
  // Sequence 2's AMI levels start from where sequence 1's count ended, so its curves must be
  // computed again when sequence 1 changes that count, though its own digits stay.
  Find<QComboBox>("Code1Box")->setCurrentIndex(1);
  Find<QComboBox>("Code2Box")->setCurrentIndex(1);
  const Outcome odd = Run(QStringLiteral("100000000000"), QStringLiteral("1"));
  const Outcome even = Run(QStringLiteral("110000000000"), QStringLiteral("1"));
  EXPECT_NE(odd.Values[2], even.Values[2]);
  EXPECT_EQ(Run(QStringLiteral("100000000000"), QStringLiteral("1")), odd);
}

TEST_F(CurveReuseTest, ALongRunShowsProgressAndCanBeCancelled) {
  Window->SetProgressDelay(0);
  Find<QLineEdit>("Sequence1Edit")->setText(RandomBitString(1 << 20, 1));
  Find<QLineEdit>("Sequence2Edit")->setText(RandomBitString(1 << 20, 2));
  auto* button = Find<QPushButton>("RecalculateButton");
  // Held inside the first spectrum until the cancel, however fast the machine.
  Window->HoldLongRunsUntilCancelled(true);
  {
    DialogWatch watch;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(watch.Seen);
    EXPECT_TRUE(watch.Moved);
    EXPECT_TRUE(watch.WaitCursor);
    EXPECT_FALSE(watch.ErrorBox);
    EXPECT_EQ(watch.Label, QStringLiteral("Расчет спектра…"));
    EXPECT_EQ(watch.Button, QStringLiteral("Отмена"));
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The run ended inside the first spectrum: its signal is drawn, the rest is not.
  EXPECT_FALSE(Series("Signal1Series")->data()->isEmpty());
  EXPECT_TRUE(Series("Spectrum1Series")->data()->isEmpty());
  EXPECT_TRUE(Series("Spectrum2Series")->data()->isEmpty());

  // Run to the end, the window usable again.
  Window->HoldLongRunsUntilCancelled(false);
  {
    DialogWatch watch;
    watch.Cancel = false;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(watch.Seen);
    EXPECT_FALSE(watch.ErrorBox);
  }
  for (const char* name : {"Spectrum1Series", "Spectrum2Series"}) {
    EXPECT_EQ(Series(name)->data()->size(), 800) << name;
  }
  // The long signal is drawn at screen resolution, over its whole duration.
  const QCPGraphDataContainer& signal = *Series("Signal2Series")->data();
  EXPECT_LT(signal.size(), 4 * 1024 + 8);
  EXPECT_EQ(signal.constBegin()->key, 0.0);
  EXPECT_GT((signal.constEnd() - 1)->key, 1048575.0);
}

// The window closed by its desktop (its close button, Alt+F4) while a run computes: the close is
// kept, not dropped, and carried out once the run ends, here on «Отмена»; meanwhile the window
// takes no input but the dialog's.
TEST_F(CurveReuseTest, AWindowClosedDuringALongRunClosesWhenItEnds) {
  Window->SetProgressDelay(0);
  Window->HoldLongRunsUntilCancelled(true);
  Find<QLineEdit>("Sequence1Edit")->setText(RandomBitString(1 << 18, 1));
  auto* field = Find<QLineEdit>("Sequence2Edit");
  const QString before = field->text();
  bool stillShown = false;
  bool typedIn = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("ProgressDialog") && widget->isVisible()) {
          dialog = qobject_cast<QProgressDialog*>(widget);
        }
      }
    }
    if (dialog == nullptr) return;
    poll.stop();
    Window->windowHandle()->close();
    stillShown = Window->isVisible();
    QTest::keyClick(field, Qt::Key_1);
    typedIn = field->text() != before;
    // «Отмена», as the learner presses it.
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
  });
  poll.start(5);
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  EXPECT_TRUE(stillShown) << "not closed under the run";
  EXPECT_FALSE(typedIn) << "the window takes no input while the dialog shows";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Window->isVisible(); }, 60000));
}

/** Pixels in which two images of the same size differ. */
int DifferingPixels(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return count;
}

TEST_F(CurveReuseTest, ALongSignalIsDrawnAsEverySampleWouldBe) {
  Find<QComboBox>("Code2Box")->setCurrentIndex(3);  // Manchester: two levels in every bit
  Run(QStringLiteral("100111010001"), RandomBitString(100000, 4));
  auto* chart = Find<QCustomPlot>("SignalChart");
  QCPGraph* series = Series("Signal2Series");
  std::vector<float> levels = Window->State().Sequences[1].Levels;
  const torival::Waveform every = torival::PlotWaveform(levels, torival::LineCode::Manchester);
  ASSERT_GT(every.Points.size(), 1900000U);
  EXPECT_LT(series->dataCount(), 4 * chart->axisRect()->width() + 8);

  // The whole signal, then a few bits of it, drawn from the screen points and from every
  // sample: the same picture.
  const QCPRange views[] = {chart->xAxis->range(), QCPRange(50000.0, 50003.0),
                            QCPRange(1234.5, 4321.0)};
  for (const QCPRange& view : views) {
    chart->xAxis->setRange(view);
    chart->replot();
    const QImage screen = chart->grab().toImage();
    const QSharedPointer<QCPGraphDataContainer> shown = series->data();
    auto all = QSharedPointer<QCPGraphDataContainer>::create();
    for (const torival::SamplePoint& p : every.Points) all->add(QCPGraphData(p.X, p.Y));
    series->setData(all);
    chart->replot();
    const QImage full = chart->grab().toImage();
    series->setData(shown);
    EXPECT_EQ(DifferingPixels(screen, full), 0) << view.lower << " to " << view.upper;
  }
  // Zoomed in, the series holds the samples themselves.
  chart->xAxis->setRange(50000.0, 50003.0);
  chart->replot();
  ASSERT_GT(series->dataCount(), 60);
  for (const QCPGraphData& p : *series->data()) {
    if (p.key < 49999.0 || p.key > 50004.0) continue;  // the first and last sample of all
    const auto at =
        std::lower_bound(every.Points.begin(), every.Points.end(), p.key,
                         [](const torival::SamplePoint& s, double key) { return s.X < key; });
    ASSERT_TRUE(at != every.Points.end());
    EXPECT_EQ(at->X, p.key);
    EXPECT_EQ(at->Y, p.value);
  }
}

TEST_F(CurveReuseTest, AShortRunShowsNoDialog) {
  Window->SetProgressDelay(0);
  DialogWatch watch;
  Find<QLineEdit>("Sequence1Edit")->setText(RandomBitString(4096, 3));
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  QTest::qWait(30);
  EXPECT_FALSE(watch.Seen);
}

}  // namespace
