// The two charts after a recalculation: which points each series holds, in which pen.

#include <qcustomplot.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GuiHelpers.h"
#include "signal/LineCode.h"

namespace {

class ChartsTest : public WindowTest {
 protected:
  QCPGraph* Series(const char* chart, const char* name) const {
    auto* series = Find<QCustomPlot>(chart)->findChild<QCPGraph*>(QString::fromLatin1(name));
    EXPECT_NE(series, nullptr) << name;
    return series;
  }

  void Run(const QString& first, const QString& second) {
    Find<QLineEdit>("Sequence1Edit")->setText(first);
    Find<QLineEdit>("Sequence2Edit")->setText(second);
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  }
};

TEST_F(ChartsTest, BothChartsShowBothSequencesAfterStartUp) {
  EXPECT_EQ(Series("SignalChart", "Signal1Series")->dataCount(), 641);
  EXPECT_EQ(Series("SignalChart", "Signal2Series")->dataCount(), 641);
  EXPECT_EQ(Series("SpectrumChart", "Spectrum1Series")->dataCount(), 800);
  EXPECT_EQ(Series("SpectrumChart", "Spectrum2Series")->dataCount(), 800);
  EXPECT_EQ(Window->State().Sequences[0].Coding.Code, torival::LineCode::Miller);
  EXPECT_EQ(Window->State().Sequences[1].Coding.Code, torival::LineCode::Nrz);

  EXPECT_EQ(Series("SpectrumChart", "Spectrum1Series")->pen().color(), QColor(Qt::red));
  EXPECT_EQ(Series("SignalChart", "Signal1Series")->pen().width(), 4);
  EXPECT_EQ(Series("SpectrumChart", "Spectrum2Series")->pen().color(), QColor(0, 0, 160));
  EXPECT_EQ(Series("SignalChart", "Signal2Series")->pen().width(), 2);

  auto* signal = Find<QCustomPlot>("SignalChart");
  EXPECT_DOUBLE_EQ(signal->xAxis->range().lower, 0.0);
  EXPECT_NEAR(signal->xAxis->range().upper, 31.999798, 1e-5);
  EXPECT_EQ(signal->yAxis->range(), QCPRange(-1.5, 1.5));
  auto* spectrum = Find<QCustomPlot>("SpectrumChart");
  EXPECT_EQ(spectrum->yAxis->range(), QCPRange(-0.05, 1.1));
  EXPECT_NEAR(spectrum->xAxis->range().upper, 7.99018812, 1e-6);
}

// On a Russian desktop (the suite runs under one too) the axes would write «0,8» where every
// readout writes 0.8.
TEST_F(ChartsTest, TheAxesWriteNumbersWithAPointInEveryLocale) {
  for (const char* name : {"SignalChart", "SpectrumChart"}) {
    auto* chart = Find<QCustomPlot>(name);
    chart->replot();
    QStringList labels;
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) labels << axis->tickVectorLabels().toList();
    // The spectrum's amplitudes have fractions; the signal's levels and times are whole.
    if (QLatin1String(name) == QLatin1String("SpectrumChart")) {
      EXPECT_TRUE(labels.join(' ').contains(QLatin1Char('.'))) << name;
    }
    EXPECT_FALSE(labels.join(' ').contains(QLatin1Char(','))) << name << ": "
                                                               << labels.join(' ').toStdString();
  }
}

TEST_F(ChartsTest, TwoRunsOnTheSameInputsGiveTheSamePoints) {
  Window->Recalculate();
  const auto before = *Series("SpectrumChart", "Spectrum1Series")->data();
  Window->Recalculate();
  const auto& after = *Series("SpectrumChart", "Spectrum1Series")->data();
  ASSERT_EQ(after.size(), before.size());
  for (int i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after.at(i)->key, before.at(i)->key);
    EXPECT_EQ(after.at(i)->value, before.at(i)->value);
  }
}

TEST_F(ChartsTest, AnEmptySequenceTwoIsDrawnAsNothingWithoutAnError) {
  BoxAnswerer answerer;
  Run(QStringLiteral("100111010001"), QString());
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_EQ(Series("SignalChart", "Signal2Series")->dataCount(), 0);
  EXPECT_EQ(Series("SpectrumChart", "Spectrum2Series")->dataCount(), 0);
  EXPECT_EQ(Series("SignalChart", "Signal1Series")->dataCount(), 240);
  EXPECT_EQ(Series("SpectrumChart", "Spectrum1Series")->dataCount(), 800);
  EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>("Sequence1Edit"));
}

TEST_F(ChartsTest, UnknownCodeTextsFallBackSilently) {
  auto* box1 = Find<QComboBox>("Code1Box");
  auto* box2 = Find<QComboBox>("Code2Box");
  const int runs = Window->RunCount();
  box1->setEditText(QStringLiteral("Манчестерский код "));
  box2->setEditText(QStringLiteral("Код Миллера"));
  BoxAnswerer answerer;
  Window->Recalculate();
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_EQ(box1->currentText(), QStringLiteral("Код Миллера"));
  EXPECT_EQ(box2->currentText(), QStringLiteral("Потенциальный код NRZ"));
  EXPECT_EQ(Window->State().Sequences[0].Coding.Code, torival::LineCode::Miller);
  EXPECT_EQ(Window->State().Sequences[1].Coding.Code, torival::LineCode::Nrz);
  EXPECT_EQ(Window->RunCount(), runs + 1) << "setting the fallback text starts no run";
}

TEST_F(ChartsTest, PickingACodeRecalculatesWithIt) {
  auto* box2 = Find<QComboBox>("Code2Box");
  const int runs = Window->RunCount();
  box2->showPopup();
  QAbstractItemView* list = box2->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  const QRect item = list->visualRect(list->model()->index(3, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(Window->RunCount(), runs + 1);
  EXPECT_EQ(Window->State().Sequences[1].Coding.Code, torival::LineCode::Manchester);
  // Manchester: sequence 2's first bit (a zero) is drawn +1 then -1.
  auto* signal = Series("SignalChart", "Signal2Series");
  EXPECT_EQ(signal->data()->at(5)->value, 1.0);
  EXPECT_EQ(signal->data()->at(15)->value, -1.0);
}

TEST_F(ChartsTest, EachSequenceIsDrawnByItsOwnCode) {
  Find<QComboBox>("Code1Box")->setEditText(QStringLiteral("Манчестерский код"));
  Find<QComboBox>("Code2Box")->setEditText(QStringLiteral("Потенциальный код NRZ"));
  Run(QStringLiteral("000000000000"), QStringLiteral("0000"));
  auto* first = Series("SignalChart", "Signal1Series");
  auto* second = Series("SignalChart", "Signal2Series");
  EXPECT_EQ(first->data()->at(5)->value, 1.0);
  EXPECT_EQ(first->data()->at(15)->value, -1.0);
  EXPECT_EQ(second->data()->at(5)->value, 1.0);
  EXPECT_EQ(second->data()->at(15)->value, 1.0);
}

TEST_F(ChartsTest, AmisMarksCarryIntoSequenceTwo) {
  Find<QComboBox>("Code1Box")->setEditText(QStringLiteral("Биполярный код AMI (NRZI)"));
  Find<QComboBox>("Code2Box")->setEditText(QStringLiteral("Биполярный код AMI (NRZI)"));
  Run(QStringLiteral("111000000000"), QStringLiteral("11"));
  EXPECT_EQ(Window->State().Sequences[1].Levels, std::vector<float>({0, -1, 1}));
  EXPECT_EQ(Series("SignalChart", "Signal2Series")->data()->at(5)->value, -1.0);
}

}  // namespace
