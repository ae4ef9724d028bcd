// The whole recalculation in the real window on the offscreen platform, charts redrawn.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <random>

#include "Look.h"
#include "MainWindow.h"

namespace {

QString RandomBitString(int n, unsigned seed) {
  std::mt19937 random(seed);
  QString bits(n, QLatin1Char('0'));
  for (QChar& c : bits) c = QLatin1Char(static_cast<char>('0' + random() % 2));
  return bits;
}

void BM_BB1Click(benchmark::State& state) {
  MainWindow window;
  window.show();
  QApplication::processEvents();
  const int n = static_cast<int>(state.range(0));
  window.findChild<QLineEdit*>(QStringLiteral("Sequence1Edit"))->setText(RandomBitString(n, 1));
  window.findChild<QLineEdit*>(QStringLiteral("Sequence2Edit"))->setText(RandomBitString(n, 2));
  for (auto _ : state) {
    window.Recalculate();
    QApplication::processEvents();  // the queued chart redraws
  }
}

}  // namespace

BENCHMARK(BM_BB1Click)
    ->Arg(32)
    ->Arg(65536)
    ->Arg(1048576)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallFontSubstitutes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
