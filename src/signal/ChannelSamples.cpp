// The received signal at 16 samples a bit, each the noise's share of its half drawn again from
// the half's own numbers: for the signal chart at any zoom, and folded into the eye.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Channel.h"
#include "PortableRandom.h"
#include "Receiver.h"
#include "Threads.h"

namespace torival {

namespace {

constexpr int BinsPerHalf = ReceivedSamplesPerBit / 2;
constexpr double BinWidth = 1.0 / ReceivedSamplesPerBit;

}  // namespace

template <typename Visit>
void Channel::ForEachBin(std::size_t firstHalf, std::size_t endHalf, Visit&& visit) const {
  // A half's noise is the sum of its bins': each bin's share is drawn around that sum from
  // numbers of the half's own, so any stretch of the signal is drawn again without the rest. The
  // decisions read the sums alone, so the shares need only look Gaussian: each is a sum of four
  // uniform numbers of 16 bits, scaled to unit variance, which is cheap and the same in every
  // edition.
  const double halfDeviation = std::sqrt(N0) / 2.0;
  const double binDeviation = std::sqrt(N0 / 2.0 * BinWidth) * std::sqrt(3.0);
  const double decay = Tau > 0.0 ? PortableExp(-BinWidth / Tau) : 0.0;
  std::array<double, BinsPerHalf> shares{};
  for (std::size_t h = firstHalf; h < endHalf; ++h) {
    const double x = Halves[h];
    double y = Tau > 0.0 ? StateAtHalf[h] : x;
    if (N0 > 0.0) {
      std::uint64_t state = StreamSeed(Seed, h);
      double mean = 0.0;
      for (double& share : shares) {
        // Four uniform numbers of 16 bits from one draw of 64.
        const std::uint64_t bits = NextRandom(state);
        std::uint64_t sum = 0;
        for (int part = 0; part < 4; ++part) sum += (bits >> (16 * part)) & 0xFFFF;
        share = (static_cast<double>(sum) + 2.0) * 0x1p-16 - 2.0;
        mean += share;
      }
      mean /= BinsPerHalf;
      for (double& share : shares) {
        share = halfDeviation * Noise[h] / BinsPerHalf + binDeviation * (share - mean);
      }
    }
    for (int j = 0; j < BinsPerHalf; ++j) {
      double integral = x * BinWidth;
      if (Tau > 0.0) {
        integral += (y - x) * Tau * (1.0 - decay);
        y = x + (y - x) * decay;
      }
      visit(h * BinsPerHalf + static_cast<std::size_t>(j),
            (integral + shares[static_cast<std::size_t>(j)]) / BinWidth);
    }
  }
}

void Channel::DrawEye() {
  EyeMap.Counts.assign(static_cast<std::size_t>(EyeDensity::Rows * EyeDensity::Columns), 0);
  const DecisionSpan span = Receiving.Span;
  const int perDecision = HalvesPerDecision(span);
  const int length = perDecision * BinsPerHalf;  // the receiver filter's, in bins
  constexpr int SpanBins = static_cast<int>(EyeDensity::Span) * ReceivedSamplesPerBit;
  constexpr int ColumnsPerBin = EyeDensity::Columns / SpanBins;
  // Folded so that the decisions fall half a filter length into the picture.
  const int offset = length / 2;
  for (int at = offset; at < SpanBins; at += length) {
    if (span != DecisionSpan::FirstHalf || (at - offset) % ReceivedSamplesPerBit == 0) {
      EyeMap.SamplingInstants.push_back(static_cast<double>(at) * BinWidth);
    }
  }
  BitRange.assign(Halves.size() / 2, {std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity()});

  // Drawn in pieces of a fixed size, each with its filter filled afresh from the halves before
  // it: the counts are the same however many threads draw them.
  constexpr std::size_t PieceHalves = std::size_t{1} << 15;
  constexpr std::size_t EyePieces = 8;
  const std::size_t pieces = (Halves.size() + PieceHalves - 1) / PieceHalves;
  constexpr double rowsPerLevel = EyeDensity::Rows / (EyeDensity::High - EyeDensity::Low);
  // Each column's rows as differences, the count rising where a stretch of the trace enters and
  // falling after it leaves: two additions a column, with no branch on where the noise went,
  // summed up into counts at the end.
  constexpr int Edges = EyeDensity::Rows + 1;
  const auto draw = [&](std::size_t piece, std::vector<std::int32_t>& edges) {
    const std::size_t first = piece * PieceHalves;
    const std::size_t end = std::min(Halves.size(), first + PieceHalves);
    const auto range = [&](std::size_t bin, double value) {
      std::array<float, 2>& bit = BitRange[bin / ReceivedSamplesPerBit];
      bit[0] = std::min(bit[0], static_cast<float>(value));
      bit[1] = std::max(bit[1], static_cast<float>(value));
    };
    // A persistence screen of a few hundred thousand traces looks as one of millions does: a long
    // sequence's eye is drawn from EyePieces pieces spread evenly over it, which bounds its cost.
    // The received signal's ranges come from every piece.
    if ((piece * EyePieces) / pieces == ((piece + 1) * EyePieces) / pieces) {
      ForEachBin(first, end, range);
      return;
    }
    const std::size_t from =
        first > static_cast<std::size_t>(perDecision) ? first - perDecision : 0;
    std::array<double, 4 * BinsPerHalf> filter{};
    double sum = 0.0;
    // Heights in 256ths of a row, as whole numbers: the columns between two points are then a
    // few integer steps, with no call to floor and no branch on where the noise went.
    constexpr int Fraction = 256;
    // Rows far beyond the picture, and two heights' difference still within an int.
    constexpr double Farthest = 1 << 20;
    const auto heightOf = [&](double sum) {
      const double rows = (sum * (1.0 / length) - EyeDensity::Low) * rowsPerLevel;
      return static_cast<int>(std::abs(rows) < Farthest ? rows * Fraction
                                                        : std::copysign(Farthest, rows) * Fraction);
    };
    const auto rowOf = [](int height) {  // -1 below the picture, Rows above it
      const int row = height >= 0 ? height / Fraction : -1;
      return std::min(row, EyeDensity::Rows);
    };
    int lastHeight = 0;
    std::size_t seen = 0;
    std::size_t oldest = 0;  // the filter's slot of the bin that leaves it next
    ForEachBin(from, end, [&](std::size_t bin, double value) {
      double& slot = filter[oldest];
      oldest = oldest + 1 == static_cast<std::size_t>(length) ? 0 : oldest + 1;
      sum += value - slot;
      slot = value;
      ++seen;
      // The matched filter's output where this bin ends, folded over two intervals.
      const int height = heightOf(sum);
      const int previous = lastHeight;
      lastHeight = height;
      if (bin < first * BinsPerHalf) return;
      range(bin, value);
      const int at = static_cast<int>((bin + 1 + static_cast<std::size_t>(offset)) % SpanBins);
      if (seen <= static_cast<std::size_t>(length)) return;
      // The trace from the last point to this one: in each column it crosses, the rows between
      // where it enters and where it leaves, so that a steep edge stays a line. The point that
      // ends the picture's second interval ends its last column.
      const int end = at == 0 ? SpanBins : at;
      std::int32_t* const columns = edges.data() + (end - 1) * ColumnsPerBin * Edges;
      const int rise = height - previous;
      int entered = rowOf(previous);
      for (int i = 0; i < ColumnsPerBin; ++i) {
        const int left = rowOf(previous + rise / ColumnsPerBin * (i + 1) +
                               rise % ColumnsPerBin * (i + 1) / ColumnsPerBin);
        // Rows low to high - 1; none where both ends lie beyond the same edge.
        const int low = std::max(std::min(entered, left), 0);
        const int high = std::min(std::max(entered, left) + 1, EyeDensity::Rows);
        entered = left;
        ++columns[i * Edges + low];
        --columns[i * Edges + std::max(low, high)];
      }
    });
  };
  InPieces(pieces, std::vector<std::int32_t>(static_cast<std::size_t>(EyeDensity::Columns * Edges)),
           draw, [&](const std::vector<std::int32_t>& edges) {
             for (int column = 0; column < EyeDensity::Columns; ++column) {
               std::int64_t count = 0;
               for (int row = 0; row < EyeDensity::Rows; ++row) {
                 count += edges[static_cast<std::size_t>(column * Edges + row)];
                 EyeMap.Counts[static_cast<std::size_t>(row * EyeDensity::Columns + column)] +=
                     static_cast<std::uint32_t>(count);
               }
             }
           });
}

std::vector<SamplePoint> Channel::ReceivedSamples() const {
  std::vector<SamplePoint> samples;
  samples.reserve(Halves.size() * BinsPerHalf);
  ForEachBin(0, Halves.size(), [&](std::size_t bin, double value) {
    samples.push_back({static_cast<float>((static_cast<double>(bin) + 0.5) * BinWidth),
                       static_cast<float>(value)});
  });
  return samples;
}

std::vector<SamplePoint> Channel::ReceivedColumns(double x0, double x1, int columns) const {
  std::vector<SamplePoint> points;
  const std::size_t intervals = Halves.size() / 2;
  if (intervals == 0 || columns <= 0 || !(x1 > x0)) return points;
  const double first = std::clamp(std::floor(x0) - 1.0, 0.0, static_cast<double>(intervals));
  const double end = std::clamp(std::ceil(x1) + 1.0, 0.0, static_cast<double>(intervals));
  const auto from = static_cast<std::size_t>(first);
  const auto to = static_cast<std::size_t>(end);
  const double width = (x1 - x0) / columns;
  if ((x1 - x0) * ReceivedSamplesPerBit <= 4.0 * columns) {
    ForEachBin(2 * from, 2 * to, [&](std::size_t bin, double value) {
      points.push_back({static_cast<float>((static_cast<double>(bin) + 0.5) * BinWidth),
                        static_cast<float>(value)});
    });
    return points;
  }
  // Many samples a column: each interval's lowest and highest, gathered per column.
  for (std::size_t k = from; k < to;) {
    const double column = std::floor((static_cast<double>(k) + 0.5 - x0) / width);
    float low = std::numeric_limits<float>::infinity();
    float high = -low;
    const double x = x0 + (column + 0.5) * width;
    for (; k < to && std::floor((static_cast<double>(k) + 0.5 - x0) / width) == column; ++k) {
      low = std::min(low, BitRange[k][0]);
      high = std::max(high, BitRange[k][1]);
    }
    points.push_back({static_cast<float>(x), low});
    points.push_back({static_cast<float>(x), high});
  }
  return points;
}

}  // namespace torival
