#include "ChartData.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

#include "Text.h"
#include "recalc/Catalogue.h"
#include "recalc/Export.h"
#include "signal/SignalTrace.h"

namespace {

QString FourDigits(double value) {
  return QString::number(value, 'g', 4);
}

}  // namespace

std::optional<double> LevelAt(const QCPGraph& series, double t) {
  const QCPGraphDataContainer& data = *series.data();
  if (data.isEmpty() || t < data.constBegin()->key || t > (data.constEnd() - 1)->key) {
    return std::nullopt;
  }
  // The first point after t; the one before it holds the level at t.
  auto after = std::upper_bound(data.constBegin(), data.constEnd(), t,
                                [](double key, const QCPGraphData& p) { return key < p.key; });
  return (after - 1)->value;
}

std::optional<int> NearestPoint(const QCPGraph& series, double key) {
  const QCPGraphDataContainer& data = *series.data();
  if (data.isEmpty()) return std::nullopt;
  auto next = std::lower_bound(data.constBegin(), data.constEnd(), key,
                               [](const QCPGraphData& p, double k) { return p.key < k; });
  if (next == data.constEnd()) return data.size() - 1;
  if (next != data.constBegin() && key - (next - 1)->key <= next->key - key) --next;
  return static_cast<int>(next - data.constBegin());
}

namespace {

std::optional<double> LevelAt(const SignalSeries& signal, double t) {
  if (signal.Trace == nullptr) return LevelAt(signal.Series, t);
  float level = 0.0F;
  if (!signal.Trace->LevelAt(t, level)) return std::nullopt;
  return level;
}

}  // namespace

std::optional<Readout> SignalReadout(double t, const SignalSeries& signal1,
                                     const SignalSeries& signal2, const QColor& textColour) {
  const std::optional<double> level1 = LevelAt(signal1, t);
  const std::optional<double> level2 = LevelAt(signal2, t);
  if (!level1 && !level2) return std::nullopt;
  // Bit k lasts from k - 1 to k.
  const auto bit = static_cast<long long>(std::floor(t)) + 1;
  Readout readout{t, {{QStringLiteral("t = %1, k = %2").arg(FourDigits(t)).arg(bit), textColour}}};
  if (level1) {
    readout.Lines.push_back({QStringLiteral("1: %1").arg(*level1), signal1.Series.pen().color()});
  }
  if (level2) {
    readout.Lines.push_back({QStringLiteral("2: %1").arg(*level2), signal2.Series.pen().color()});
  }
  return readout;
}

namespace {

/** A theory graph that is shown, with a point at `index`. */
bool TheoryAt(const QCPGraph* theory, int index) {
  return theory != nullptr && theory->visible() && index < theory->data()->size();
}

}  // namespace

std::optional<Readout> SpectrumReadout(double w, const QCPGraph& spectrum1,
                                       const QCPGraph& spectrum2, const QColor& textColour,
                                       const QCPGraph* theory1, const QCPGraph* theory2) {
  const std::optional<int> index1 = NearestPoint(spectrum1, w);
  const std::optional<int> index2 = NearestPoint(spectrum2, w);
  if (!index1 && !index2) return std::nullopt;
  // Both sweeps run over the same frequencies.
  const double frequency =
      index1 ? spectrum1.data()->at(*index1)->key : spectrum2.data()->at(*index2)->key;
  Readout readout{frequency, {{QStringLiteral("w = %1").arg(FourDigits(frequency)), textColour}}};
  const QString theory = ToQString(torival::TheoryCaption);
  const auto add = [&](const char* number, const QCPGraph& spectrum, std::optional<int> index,
                       const QCPGraph* curve) {
    if (!index) return;
    readout.Lines.push_back(
        {QStringLiteral("%1: %2").arg(QString::fromLatin1(number),
                                      FourDigits(spectrum.data()->at(*index)->value)),
         spectrum.pen().color()});
    if (TheoryAt(curve, *index)) {
      readout.Lines.push_back({QStringLiteral("%1 %2: %3")
                                   .arg(theory, QString::fromLatin1(number),
                                        FourDigits(curve->data()->at(*index)->value)),
                               spectrum.pen().color()});
    }
  };
  add("1", spectrum1, index1, theory1);
  add("2", spectrum2, index2, theory2);
  return readout;
}

std::optional<QCPRange> FittedValueRange(const QCPGraph& first, const QCPGraph& second,
                                         const QCPRange& keys) {
  bool found = false;
  double low = 0.0;
  double high = 0.0;
  for (const QCPGraph* series : {&first, &second}) {
    const QCPGraphDataContainer& data = *series->data();
    auto begin = std::lower_bound(data.constBegin(), data.constEnd(), keys.lower,
                                  [](const QCPGraphData& p, double k) { return p.key < k; });
    for (auto p = begin; p != data.constEnd() && p->key <= keys.upper; ++p) {
      low = found ? std::min(low, p->value) : p->value;
      high = found ? std::max(high, p->value) : p->value;
      found = true;
    }
  }
  if (!found) return std::nullopt;
  const double margin = high > low ? (high - low) * 0.05 : 0.05;
  return QCPRange(low - margin, high + margin);
}

namespace {

std::vector<torival::SamplePoint> PointsOf(const QCPGraph& series) {
  std::vector<torival::SamplePoint> points;
  points.reserve(static_cast<std::size_t>(series.data()->size()));
  // Points come from 32-bit floats: back in floats they are the values computed.
  for (const QCPGraphData& p : *series.data()) {
    points.push_back({static_cast<float>(p.key), static_cast<float>(p.value)});
  }
  return points;
}

/** Every sample of the signal: the series holds only what the chart shows of a long one. */
std::vector<torival::SamplePoint> SamplesOf(const SignalSeries& signal) {
  return signal.Trace != nullptr ? signal.Trace->Points() : PointsOf(signal.Series);
}

}  // namespace

std::string SpectrumCsv(const QCPGraph& spectrum1, const QCPGraph& spectrum2,
                        const QCPGraph* theory1, const QCPGraph* theory2) {
  // Either theory, once shown, gives both columns (an empty sequence's stays empty).
  const bool shown =
      (theory1 != nullptr && theory1->visible()) || (theory2 != nullptr && theory2->visible());
  const auto curve = [shown](const QCPGraph* theory) {
    std::optional<std::vector<torival::TheoryPoint>> points;
    if (!shown) return points;
    points.emplace();
    if (theory == nullptr || !theory->visible()) return points;
    for (const QCPGraphData& p : *theory->data()) {
      points->push_back({static_cast<float>(p.key), static_cast<float>(p.value), 0.0F, 0.0F});
    }
    return points;
  };
  return torival::SpectrumChartCsv(PointsOf(spectrum1), PointsOf(spectrum2), curve(theory1),
                                   curve(theory2));
}

std::string SignalCsv(const SignalSeries& signal1, const SignalSeries& signal2) {
  return torival::SignalChartCsv(SamplesOf(signal1), SamplesOf(signal2));
}
