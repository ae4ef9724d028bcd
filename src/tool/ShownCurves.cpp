#include "ShownCurves.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

#include "recalc/Catalogue.h"
#include "recalc/Export.h"

namespace torival {

std::string ReadoutNumber(double value) {
  return fmt::format("{:.4g}", value);
}

std::string CurveName(std::size_t sequence, bool theory) {
  const std::string number = std::to_string(sequence + 1);
  return theory ? Fill(TextOf("chart.theoryCurve"), {{"number", number}}) : number;
}

namespace {

std::string Numbered(std::size_t sequence, double value, bool theory = false) {
  return Fill(TextOf("chart.curve"),
              {{"curve", CurveName(sequence, theory)}, {"value", ReadoutNumber(value)}});
}

/** The index of the point whose frequency is nearest to w (the lower one on a tie); nothing for
 *  no points. */
std::optional<std::size_t> NearestPoint(std::span<const SamplePoint> points, double w) {
  if (points.empty()) return std::nullopt;
  const auto next = std::lower_bound(points.begin(), points.end(), w,
                                     [](const SamplePoint& p, double k) { return p.X < k; });
  if (next == points.end()) return points.size() - 1;
  auto nearest = next;
  if (next != points.begin() && w - (next - 1)->X <= next->X - w) --nearest;
  return static_cast<std::size_t>(nearest - points.begin());
}

/** Widens [low, high] as «Вписать по вертикали» shows it. */
ValueRange WithMargin(double low, double high) {
  const double margin = high > low ? (high - low) * 0.05 : 0.05;
  return {low - margin, high + margin};
}

}  // namespace

std::optional<Readout> ShownCurves::SignalReadout(double t) const {
  std::array<std::optional<float>, 2> levels;
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    float level = 0.0F;
    if (Sequences[i].Signal.LevelAt(t, level)) levels[i] = level;
  }
  if (!levels[0] && !levels[1]) return std::nullopt;
  // Bit k lasts from k - 1 to k.
  const auto bit = static_cast<long long>(std::floor(t)) + 1;
  Readout readout{t, {{Fill(TextOf("chart.signalReadout"),
                                  {{"t", ReadoutNumber(t)}, {"bit", std::to_string(bit)}}), std::nullopt}}};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (!levels[i]) continue;
    readout.Lines.push_back({Numbered(i, *levels[i]), i});
    // A symbol of several bit intervals (2B1Q's) says which it is and the bits it carries.
    const auto span = static_cast<long long>(DefinitionOf(Sequences[i].Signal.CodeOf()).SymbolIntervals);
    if (span > 1) {
      const long long symbol = (bit - 1) / span + 1;
      readout.Lines.push_back({Fill(TextOf("chart.symbolReadout"),
                                    {{"curve", CurveName(i)},
                                     {"symbol", std::to_string(symbol)},
                                     {"first", std::to_string((symbol - 1) * span + 1)},
                                     {"last", std::to_string(symbol * span)}}),
                               i});
    }
  }
  return readout;
}

std::optional<Readout> ShownCurves::SpectrumReadout(double w) const {
  std::array<std::optional<std::size_t>, 2> indices;
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    indices[i] = NearestPoint(Sequences[i].Spectrum, w);
  }
  const std::size_t with = indices[0] ? 0 : 1;
  if (!indices[with]) return std::nullopt;
  // Both sweeps run over the same frequencies.
  const double frequency = Sequences[with].Spectrum[*indices[with]].X;
  Readout readout{frequency, {{Fill(TextOf("chart.spectrumReadout"), {{"w", ReadoutNumber(frequency)}}), std::nullopt}}};
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    if (!indices[i]) continue;
    const ShownSequence& sequence = Sequences[i];
    readout.Lines.push_back({Numbered(i, sequence.Spectrum[*indices[i]].Y), i});
    if (const std::optional<double> line = DiscreteLineNear(
            sequence.Signal.CodeOf(), sequence.Signal.Intervals(), frequency)) {
      readout.Lines.push_back({Fill(TextOf("chart.discreteLine"),
                                    {{"curve", CurveName(i)}, {"at", *line == 0.0 ? "0" : "2π"}}),
                               i});
    }
    if (TheoryShown && *indices[i] < sequence.Theory.size()) {
      readout.Lines.push_back({Numbered(i, sequence.Theory[*indices[i]].Amplitude, true), i});
    }
  }
  return readout;
}

namespace {

/** The keys of the signal chart's keyboard readout: the middle of each half of a bit. */
constexpr double HalfBit = 0.5;
constexpr double FirstHalfMiddle = 0.25;

}  // namespace

std::optional<double> ShownCurves::KeyboardKey(ChartKind chart, std::optional<double> from,
                                               long long steps, double lower, double upper) const {
  // The keys as indices: key(j) for j in [first, last], and the index nearest to a key.
  long long first = 0;
  long long last = -1;
  std::function<double(long long)> key;
  std::function<long long(double)> nearest;
  if (chart == ChartKind::Signal) {
    double end = 0.0;
    for (const ShownSequence& sequence : Sequences) {
      const int64_t samples = sequence.Signal.SampleCount();
      if (samples > 0) end = std::max<double>(end, sequence.Signal.Sample(samples - 1).X);
    }
    key = [](long long j) { return FirstHalfMiddle + HalfBit * static_cast<double>(j); };
    const auto index = [](double t) { return (t - FirstHalfMiddle) / HalfBit; };
    nearest = [index](double t) { return std::llround(index(t)); };
    first = std::max(0LL, static_cast<long long>(std::ceil(index(lower))));
    last = static_cast<long long>(std::floor(index(std::min(upper, end))));
    if (last >= first && key(last) >= end) --last;
  } else {
    const std::vector<SamplePoint>& points =
        Sequences[0].Spectrum.empty() ? Sequences[1].Spectrum : Sequences[0].Spectrum;
    key = [&points](long long j) { return static_cast<double>(points[j].X); };
    nearest = [&points](double w) {
      return static_cast<long long>(NearestPoint(points, w).value_or(0));
    };
    const auto below = [](const SamplePoint& p, double k) { return p.X < k; };
    const auto above = [](double k, const SamplePoint& p) { return k < p.X; };
    first = std::lower_bound(points.begin(), points.end(), lower, below) - points.begin();
    last = std::upper_bound(points.begin(), points.end(), upper, above) - points.begin() - 1;
  }
  if (last < first) return std::nullopt;
  long long at = steps > 0 ? first - 1 : last + 1;
  if (from) at = std::clamp(nearest(*from), first, last);
  const long long room = steps > 0 ? last - at : at - first;
  const long long moved = std::min(room, steps > 0 ? steps : -steps);
  return key(steps > 0 ? at + moved : at - moved);
}

std::optional<ValueRange> ShownCurves::FittedRange(ChartKind chart, double lower,
                                                   double upper) const {
  bool found = false;
  double low = 0.0;
  double high = 0.0;
  const auto take = [&](double value) {
    low = found ? std::min(low, value) : value;
    high = found ? std::max(high, value) : value;
    found = true;
  };
  for (const ShownSequence& sequence : Sequences) {
    if (chart == ChartKind::Signal) {
      // The level held into the view is drawn across its left edge.
      float held = 0.0F;
      if (sequence.Signal.LevelAt(lower, held)) take(held);
      // One column's first, lowest, highest and last samples bound every level in it.
      for (const SamplePoint& p : sequence.Signal.Columns(lower, upper, 1)) {
        if (p.X >= lower && p.X <= upper) take(p.Y);
      }
    } else {
      for (const SamplePoint& p : sequence.Spectrum) {
        if (p.X >= lower && p.X <= upper) take(p.Y);
      }
    }
  }
  if (!found) return std::nullopt;
  return WithMargin(low, high);
}

std::string ShownCurves::Csv(ChartKind chart) const {
  if (chart == ChartKind::Signal) {
    return SignalChartCsv(Sequences[0].Signal.Points(), Sequences[1].Signal.Points());
  }
  // Either theory, once shown, gives both columns (an empty sequence's stays empty).
  const auto theory = [this](const ShownSequence& sequence) {
    return TheoryShown ? std::optional(sequence.Theory) : std::nullopt;
  };
  return SpectrumChartCsv(Sequences[0].Spectrum, Sequences[1].Spectrum, theory(Sequences[0]),
                          theory(Sequences[1]));
}

paper::Page ShownCurves::Figure(ChartKind chart, const FigureView& view, const std::array<std::uint32_t, 2>& colours,
                               double width, double height) const {
  // A point a column of a page at a printer's resolution: the picture a line through every
  // sample gives, without a million of them.
  constexpr int Columns = 2400;
  std::array<std::vector<SamplePoint>, 2> signals;
  std::vector<FigureSequence> figures;
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    const ShownSequence& sequence = Sequences[i];
    if (sequence.Signal.Intervals() == 0) continue;
    signals[i] = sequence.Signal.Columns(view.X0, view.X1, Columns);
    FigureSequence figure;
    figure.Signal = signals[i];
    figure.Spectrum = sequence.Spectrum;
    if (TheoryShown) figure.Theory = sequence.Theory;
    figure.Bits = sequence.Bits;
    figure.Name = std::to_string(i + 1) + ": " + std::string(LineCodeText(sequence.Signal.CodeOf()));
    figure.Colour = colours[i];
    figures.push_back(std::move(figure));
  }
  return chart == ChartKind::Signal ? SignalFigure(figures, view, width, height)
                                    : SpectrumFigure(figures, view, width, height);
}

}  // namespace torival
