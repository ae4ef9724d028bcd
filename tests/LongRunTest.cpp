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
#include <random>

#include "GuiHelpers.h"
#include "MainWindow.h"

namespace {

QString RandomBitString(int n, unsigned seed) {
  std::mt19937 random(seed);
  QString bits(n, QLatin1Char('0'));
  for (QChar& c : bits) c = QLatin1Char(static_cast<char>('0' + random() % 2));
  return bits;
}

/** The state a run leaves behind that comes from the signals and spectra. */
struct Outcome {
  int32_t BitIndex;
  float Omega;
  float SampleTime;
  float SumRe;
  float SumIm;
  float Amplitude;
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
    Outcome outcome{calc.BitIndex,  calc.Omega, calc.SampleTime, calc.SumRe, calc.SumIm,
                    calc.Amplitude, {}};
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
  EXPECT_NE(manchester.SumRe, fresh.SumRe);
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

/** Watches for the progress dialog while a long run holds the test in its event loop. */
struct DialogWatch {
  bool Seen = false;
  bool Moved = false;
  bool WaitCursor = false;
  bool ErrorBox = false;
  QString Label;
  QString Button;
  bool Cancel = true;
  QTimer Poll;

  DialogWatch() {
    QObject::connect(&Poll, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
          ErrorBox = true;
          box->reject();
        }
        auto* dialog = qobject_cast<QProgressDialog*>(widget);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        if (!Seen) Label = dialog->labelText();
        Seen = true;
        const QCursor* cursor = QApplication::overrideCursor();
        WaitCursor = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
        auto* button = dialog->findChild<QPushButton*>();
        if (button != nullptr) Button = button->text();
        if (dialog->value() > 0) Moved = true;
        if (Cancel && Moved && button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
      }
    });
    Poll.start(10);
  }
};

TEST_F(CurveReuseTest, ALongRunShowsProgressAndCanBeCancelled) {
  Window->SetProgressDelay(0);
  Find<QLineEdit>("Sequence1Edit")->setText(RandomBitString(1 << 20, 1));
  Find<QLineEdit>("Sequence2Edit")->setText(RandomBitString(1 << 20, 2));
  auto* button = Find<QPushButton>("RecalculateButton");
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
  EXPECT_GT(Series("Signal2Series")->data()->size(), 1 << 20);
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
