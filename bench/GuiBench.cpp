// The whole recalculation in the real window on the offscreen platform, charts redrawn: with
// new sequences every time, and with nothing changed (a colour or pen change costs that).

#include <benchmark/benchmark.h>

#include <qcustomplot.h>
#include <sys/resource.h>

#include <QApplication>
#include <QLineEdit>
#include <random>

#include "Look.h"
#include "MainWindow.h"

namespace {

// The same seed gives the same text every time, so runs can be compared; each digit is the low bit
// of one draw.
QString RandomBitString(int n, unsigned seed) {
  std::mt19937 random(seed);
  QString bits(n, QLatin1Char('0'));
  for (QChar& c : bits) c = QLatin1Char(static_cast<char>('0' + random() % 2));
  return bits;
}

// Linux gives ru_maxrss in KiB, hence the division. It is the highest mark of the whole process
// and never falls, so a benchmark run after a larger one reports at least that one's peak.
void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Recalculations(benchmark::State& state, bool changeSequences) {
  MainWindow window;
  window.SetProgressDelay(1 << 30);  // the dialog's repaints are not what is measured
  window.show();
  QApplication::processEvents();
  const int n = static_cast<int>(state.range(0));
  auto* sequence1 = window.findChild<QLineEdit*>(QStringLiteral("Sequence1Edit"));
  auto* sequence2 = window.findChild<QLineEdit*>(QStringLiteral("Sequence2Edit"));
  sequence1->setText(RandomBitString(n, 1));
  sequence2->setText(RandomBitString(n, 2));
  window.Recalculate();
  // Seeds 1 and 2 went into the first texts, so every later text comes from a seed not yet used in
  // this call.
  unsigned seed = 3;
  for (auto _ : state) {
    if (changeSequences) {
      // Making the bits and setting the texts stay off the clock; the recalculation and the redraw
      // are timed.
      state.PauseTiming();
      sequence1->setText(RandomBitString(n, seed++));
      sequence2->setText(RandomBitString(n, seed++));
      state.ResumeTiming();
    }
    window.Recalculate();
    QApplication::processEvents();  // the queued chart redraws
  }
  ReportPeakMemory(state);
}

void BM_Recalculate_NewSequences(benchmark::State& state) {
  Recalculations(state, true);
}

void BM_Recalculate_Unchanged(benchmark::State& state) {
  Recalculations(state, false);
}

/** Panning the signal chart of two long signals: each replot draws a new range. */
void BM_SignalChartPan(benchmark::State& state) {
  MainWindow window;
  window.SetProgressDelay(1 << 30);
  window.show();
  QApplication::processEvents();
  const int n = static_cast<int>(state.range(0));
  window.findChild<QLineEdit*>(QStringLiteral("Sequence1Edit"))->setText(RandomBitString(n, 1));
  window.findChild<QLineEdit*>(QStringLiteral("Sequence2Edit"))->setText(RandomBitString(n, 2));
  window.Recalculate();
  auto* chart = window.findChild<QCustomPlot*>(QStringLiteral("SignalChart"));
  const double width = n / 2.0;
  double shift = 0.0;
  for (auto _ : state) {
    // The view is half the sequence wide and moves one unit per replot, going back to 0 before its
    // right end would pass n: for n = 65536, shift climbs to 32768, where the range ends at 65536.
    shift = shift + 1.0 > width ? 0.0 : shift + 1.0;
    chart->xAxis->setRange(shift, shift + width);
    chart->replot();
  }
  ReportPeakMemory(state);
}

}  // namespace

BENCHMARK(BM_Recalculate_NewSequences)
    ->Arg(32)
    ->Arg(65536)
    ->Arg(1048576)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Recalculate_Unchanged)
    ->Arg(32)
    ->Arg(65536)
    ->Arg(1048576)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_SignalChartPan)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Set before QApplication is constructed, because that is when Qt picks its platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallFontSubstitutes();
  // QApplication and then Initialize take their own flags out of argv, so any argument still left
  // is unknown and ends the run with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
