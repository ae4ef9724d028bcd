#include "SignalTrace.h"

#include <algorithm>
#include <cmath>

namespace torival {

float NextSampleTime(float t) {
  return static_cast<float>(static_cast<long double>(t) + 0.05L);
}

const SampleClock& SampleClock::Get() {
  static const SampleClock clock;
  return clock;
}

SampleClock::SampleClock() {
  float t = 0.0F;
  int64_t k = 0;
  while (true) {
    const float next = NextSampleTime(t);
    if (next == t) {
      // From here on the clock stands still; PlotWaveform ends on this sample.
      Runs.push_back({k, t, 0.0F});
      Total = k + 1;
      return;
    }
    // Exact: the two lie within a factor of two of each other.
    const float step = next - t;
    // t lies on the grid of its binade, so adding 0.05 rounds to the same step for every
    // sample that stays below the binade's top; the one that crosses it is taken singly.
    int64_t more = 0;
    if (t > 0.0F) {
      const double top = std::ldexp(1.0, std::ilogb(t) + 1);
      more = std::max<int64_t>(0, static_cast<int64_t>(std::floor((top - t) / step)) - 1);
    }
    Runs.push_back({k, t, step});
    k += more + 1;
    t = NextSampleTime(static_cast<float>(t + static_cast<double>(more) * step));
  }
}

float SampleClock::TimeOf(int64_t k) const {
  const auto run = std::upper_bound(Runs.begin(), Runs.end(), k,
                                    [](int64_t index, const Run& r) { return index < r.First; }) -
                   1;
  // Start + j * Step is a float of the run's binade, and exact in double.
  return static_cast<float>(run->Start + static_cast<double>(k - run->First) * run->Step);
}

int64_t SampleClock::FirstAtOrAfter(double t) const {
  int64_t low = 0;
  int64_t high = Total;
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (TimeOf(middle) < t) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

namespace {

/** The bit whose duration holds sample time t: bits run over (k - 1, k], and t = 0 is bit 1. */
int64_t BitAt(float t) {
  return t > 0.0F ? static_cast<int64_t>(std::ceil(t)) : 1;
}

/** bit - 0.5 is exact in float for every bit a sequence can have. */
bool InFirstHalf(int64_t bit, float t) {
  return static_cast<float>(bit) - 0.5F > t;
}

}  // namespace

SignalTrace::SignalTrace(const std::vector<float>& levels, const LineCoding& coding)
    : Levels(levels), Code(coding.Code), Shape(ShapeOf(coding.Code)) {
  Halves = HalvesOfBits(levels, coding);
  const auto n = static_cast<double>(levels.size()) - 1.0;
  Samples = n <= 0.0 ? 0 : SampleClock::Get().FirstAtOrAfter(n);
}

float SignalTrace::LevelOf(int64_t bit, bool firstHalf) const {
  const auto k = static_cast<std::size_t>(bit);
  switch (Shape) {
    case PulseShape::ReturnToZero:
      return firstHalf ? Levels[k] : 0.0F;
    case PulseShape::Halves:
      return firstHalf ? Halves[k].First : Halves[k].Second;
    default:
      return Levels[k];
  }
}

float SignalTrace::LevelAtTime(float t) const {
  const int64_t bit = BitAt(t);
  return LevelOf(bit, InFirstHalf(bit, t));
}

SamplePoint SignalTrace::Sample(int64_t k) const {
  const float t = SampleClock::Get().TimeOf(k);
  return {t, LevelAtTime(t)};
}

bool SignalTrace::LevelAt(double t, float& level) const {
  if (Samples == 0 || t < 0.0) return false;
  const SampleClock& clock = SampleClock::Get();
  if (t > clock.TimeOf(Samples - 1)) return false;
  int64_t k = clock.FirstAtOrAfter(t);
  if (k == Samples || clock.TimeOf(k) > t) --k;
  level = Sample(k).Y;
  return true;
}

WaveformEnd SignalTrace::End() const {
  if (Samples == 0) return {};
  const SampleClock& clock = SampleClock::Get();
  const float last = clock.TimeOf(Samples - 1);
  const float after = Samples < clock.Count() ? clock.TimeOf(Samples) : last;
  return {static_cast<int32_t>(BitAt(last)), after};
}

std::vector<SamplePoint> SignalTrace::Points() const {
  std::vector<SamplePoint> points;
  points.reserve(static_cast<std::size_t>(Samples));
  ForEachSample([&](SamplePoint p) { points.push_back(p); });
  return points;
}

std::vector<SamplePoint> SignalTrace::Columns(double x0, double x1, int columns) const {
  std::vector<SamplePoint> points;
  if (Samples == 0 || columns <= 0 || !(x0 < x1)) return points;
  const SampleClock& clock = SampleClock::Get();
  // The first sample after x1, and one more, so that the line leaves the view.
  auto firstAfter = [&](double x) {
    const int64_t k = clock.FirstAtOrAfter(x);
    return k < clock.Count() && clock.TimeOf(k) == x ? k + 1 : k;
  };
  const int64_t first = std::max<int64_t>(0, std::min(Samples, clock.FirstAtOrAfter(x0)) - 1);
  const int64_t inside = std::min(Samples, firstAfter(x1));
  const int64_t end = std::min(Samples, inside + 1);
  if (end - first <= 4 * static_cast<int64_t>(columns)) {
    for (int64_t k = first; k < end; ++k) points.push_back(Sample(k));
    return points;
  }

  int64_t emitted = -1;
  auto emit = [&](int64_t k) {
    if (k <= emitted) return;
    points.push_back(Sample(k));
    emitted = k;
  };
  emit(first);
  const double width = (x1 - x0) / columns;
  int64_t a = std::max(first, std::min(Samples, clock.FirstAtOrAfter(x0)));
  for (int c = 0; c < columns && a < inside; ++c) {
    const int64_t b =
        c + 1 == columns ? inside : std::min(inside, clock.FirstAtOrAfter(x0 + (c + 1) * width));
    if (b <= a) continue;
    if (b - a <= 4) {
      for (int64_t k = a; k < b; ++k) emit(k);
      a = b;
      continue;
    }
    // The level is constant over each half bit, and every half bit between the column's first
    // and last sample holds samples: the lowest and highest come from walking the half bits.
    const float ta = clock.TimeOf(a);
    const float tb = clock.TimeOf(b - 1);
    int64_t bit = BitAt(ta);
    bool firstHalf = InFirstHalf(bit, ta);
    const int64_t lastBit = BitAt(tb);
    const bool lastFirstHalf = InFirstHalf(lastBit, tb);
    float low = LevelOf(bit, firstHalf);
    float high = low;
    int64_t lowAt = a;
    int64_t highAt = a;
    while (bit != lastBit || firstHalf != lastFirstHalf) {
      if (firstHalf) {
        firstHalf = false;
      } else {
        ++bit;
        firstHalf = true;
      }
      const float level = LevelOf(bit, firstHalf);
      if (level >= low && level <= high) continue;
      // The half bit's first sample: a first half starts after bit - 1, a second at bit - 0.5.
      const int64_t at = firstHalf ? firstAfter(static_cast<double>(bit - 1))
                                   : clock.FirstAtOrAfter(static_cast<double>(bit) - 0.5);
      if (level < low) {
        low = level;
        lowAt = at;
      } else {
        high = level;
        highAt = at;
      }
    }
    emit(a);
    emit(std::min(lowAt, highAt));
    emit(std::max(lowAt, highAt));
    emit(b - 1);
    a = b;
  }
  for (int64_t k = inside; k < end; ++k) emit(k);
  return points;
}

std::vector<SamplePoint> SignalTrace::DrawnColumns(double x0, double x1, int columns) const {
  std::vector<SamplePoint> points = Columns(x0, x1, columns);
  const int64_t last = SampleCount() - 1;
  if (last >= 0) {
    if (points.empty() || points.front().X > 0.0F) points.insert(points.begin(), Sample(0));
    if (points.back().X < Sample(last).X) points.push_back(Sample(last));
  }
  return points;
}

}  // namespace torival
