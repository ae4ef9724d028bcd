#include "ErrorTheory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace torival {

const std::array<double, 4>& ChancesAt(const ErrorChances& chances, std::size_t k) {
  return chances.ByClass[chances.SentClass[k]];
}

double ChangeErrorChance(const std::array<double, 4>& before, const std::array<double, 4>& after,
                         bool changed) {
  double same = 0.0;
  for (std::size_t c = 0; c < before.size(); ++c) same += before[c] * after[c];
  return changed ? same : 1.0 - same;
}

double Q(double x) {
  return 0.5 * std::erfc(x / std::numbers::sqrt2);
}

std::array<double, 4> ClassChances(std::span<const double> levels, double level, double sigma) {
  std::array<double, 4> chances{};
  const auto n = static_cast<int>(levels.size());
  for (int c = 0; c < n; ++c) {
    const double below = c == 0 ? 1.0 : Q(((levels[c - 1] + levels[c]) / 2.0 - level) / sigma);
    const double above = c == n - 1 ? 0.0 : Q(((levels[c] + levels[c + 1]) / 2.0 - level) / sigma);
    chances[static_cast<std::size_t>(c)] = below - above;
  }
  return chances;
}

double ExpectedErrorsByLevel(const ErrorChances& chances) {
  double sum = 0.0;
  for (std::size_t k = 0; k < chances.Bits; ++k) {
    sum += 1.0 - ChancesAt(chances, k)[chances.SentClass[k]];
  }
  return sum;
}

double ExpectedErrorsByHalves(const ErrorChances& chances, bool oneDiffers) {
  double sum = 0.0;
  for (std::size_t k = 0; k < chances.Bits; ++k) {
    sum += ChangeErrorChance(ChancesAt(chances, 2 * k), ChancesAt(chances, 2 * k + 1),
                             (chances.Sent[k] != 0) == oneDiffers);
  }
  return sum;
}

double ExpectedErrorsByChange(const ErrorChances& chances) {
  std::array<double, 4> before{};
  before[static_cast<std::size_t>(chances.InitialClass)] = 1.0;
  double sum = 0.0;
  for (std::size_t k = 0; k < chances.Bits; ++k) {
    sum += ChangeErrorChance(before, ChancesAt(chances, k), chances.Sent[k] != 0);
    before = ChancesAt(chances, k);
  }
  return sum;
}

double ExpectedErrorsAmi(const ErrorChances& chances) {
  double sum = 0.0;
  for (std::size_t k = 0; k < chances.Bits; ++k) {
    const double zero = ChancesAt(chances, k)[1];
    sum += chances.SentClass[k] != 1 ? zero : 1.0 - zero;
  }
  return sum;
}

double ExpectedErrorsBySpread(const ErrorChances& chances) {
  double sum = 0.0;
  for (std::size_t sent = 0; sent < 3; ++sent) {
    for (std::size_t decided = 0; decided < 3; ++decided) {
      sum += chances.ByClass[sent][decided] * (*chances.Spread)[sent][decided];
    }
  }
  // Where decisions fail so often that they overlap, that count passes the bits themselves.
  return std::min(sum, static_cast<double>(chances.Bits));
}

}  // namespace torival
