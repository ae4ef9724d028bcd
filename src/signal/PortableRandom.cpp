#include "PortableRandom.h"

#include <cmath>

namespace torival {

std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = state += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double NextUnit(std::uint64_t& state) {
  return static_cast<double>(NextRandom(state) >> 11) * 0x1p-53;
}

namespace {
// ln 2 in two parts: the first has few enough bits that its product with an exponent is exact.
constexpr double Ln2High = 0x1.62e42fee00000p-1;
constexpr double Ln2Low = 0x1.a39ef35793c76p-33;
}  // namespace

double PortableLog(double x) {
  // x = m 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| <
  // 0.172.
  int e = 0;
  double m = std::frexp(x, &e);
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    --e;
  }
  const double s = (m - 1.0) / (m + 1.0);
  const double z = s * s;
  double series = 1.0 / 23.0;
  for (int k = 21; k >= 1; k -= 2) series = 1.0 / k + z * series;
  return static_cast<double>(e) * Ln2High + (2.0 * s * series + static_cast<double>(e) * Ln2Low);
}

double PortableExp(double x) {
  // x = k ln 2 + r with |r| <= ln 2 / 2; e^r by its Taylor series to the 17th power.
  const double k = std::nearbyint(x / 0.69314718055994530942);
  const double r = (x - k * Ln2High) - k * Ln2Low;
  double series = 1.0;
  for (int n = 17; n >= 1; --n) series = 1.0 + r * series / n;
  return std::ldexp(series, static_cast<int>(k));
}

double GaussianStream::Next() {
  if (HasSpare) {
    HasSpare = false;
    return Spare;
  }
  double u = 0.0;
  double v = 0.0;
  double s = 0.0;
  do {
    u = 2.0 * NextUnit(State) - 1.0;
    v = 2.0 * NextUnit(State) - 1.0;
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  const double factor = std::sqrt(-2.0 * PortableLog(s) / s);
  Spare = v * factor;
  HasSpare = true;
  return u * factor;
}

std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t index) {
  std::uint64_t mixed = seed ^ 0xD1B54A32D192ED03ULL;
  std::uint64_t at = index ^ NextRandom(mixed);
  return NextRandom(at);
}

}  // namespace torival
