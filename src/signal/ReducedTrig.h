#pragma once

// Cosine and sine of the sweep's arguments, reduced by pi/2 here rather than by the platform's
// library: some C libraries reduce with only 66 bits of pi (the x87 fsin and fsincos
// instructions), which is off by about 1e-13 at the sweep's largest arguments, k w and
// (k - 1/2) w with k up to 2^20, about 2^23 rad. With the reduction exact, every platform's
// evaluation sees an argument within pi/4 of zero, where they all agree to their last bits.
//
// Everything here has internal linkage: the sweep's inner loop is built once per instruction set
// and must share no out-of-line code with the rest.

#include <cmath>

namespace torival::trig {
namespace {

// pi/2 in three parts (Cody and Waite). Each part has few enough significant bits that its
// product with a quadrant count below 2^23 is exact, and an argument (a multiple of 2^-38 below
// 2^23) less that product is exact too; what the three parts leave out of pi/2 is below 1e-28.

constexpr double HalfPi1 = 0x3243f6a9p-29;
constexpr double HalfPi2 = -0x3bd2e7b9p-60;
constexpr double HalfPi3 = -0x33b399d7p-91;
constexpr double TwoOverPi = 0.63661977236758134308;

constexpr long double HalfPi1L = 0x1921fb54443p-40L;
constexpr long double HalfPi2L = -0xb9ee59d9cdp-82L;
constexpr long double HalfPi3L = 0x145c06e0e69p-126L;
constexpr long double TwoOverPiL = 0.636619772367581343075535053490057448L;

/** x = q pi/2 + r with |r| about pi/4 at most; q taken modulo 4. */
template <typename Real>
Real Reduce(Real x, Real twoOverPi, Real part1, Real part2, Real part3, int& quadrant) {
  const Real q = std::nearbyint(x * twoOverPi);
  quadrant = static_cast<int>(static_cast<long long>(q) & 3);
  return ((x - q * part1) - q * part2) - q * part3;
}

template <typename Real>
Real CosOfReduced(Real r, int quadrant) {
  switch (quadrant) {
    case 0:
      return std::cos(r);
    case 1:
      return -std::sin(r);
    case 2:
      return -std::cos(r);
    default:
      return std::sin(r);
  }
}

template <typename Real>
Real SinOfReduced(Real r, int quadrant) {
  switch (quadrant) {
    case 0:
      return std::sin(r);
    case 1:
      return std::cos(r);
    case 2:
      return -std::sin(r);
    default:
      return -std::cos(r);
  }
}

[[maybe_unused]] double Cos(double x) {
  int quadrant = 0;
  const double r = Reduce(x, TwoOverPi, HalfPi1, HalfPi2, HalfPi3, quadrant);
  return CosOfReduced(r, quadrant);
}

[[maybe_unused]] double Sin(double x) {
  int quadrant = 0;
  const double r = Reduce(x, TwoOverPi, HalfPi1, HalfPi2, HalfPi3, quadrant);
  return SinOfReduced(r, quadrant);
}

[[maybe_unused]] long double Cos(long double x) {
  int quadrant = 0;
  const long double r = Reduce(x, TwoOverPiL, HalfPi1L, HalfPi2L, HalfPi3L, quadrant);
  return CosOfReduced(r, quadrant);
}

[[maybe_unused]] long double Sin(long double x) {
  int quadrant = 0;
  const long double r = Reduce(x, TwoOverPiL, HalfPi1L, HalfPi2L, HalfPi3L, quadrant);
  return SinOfReduced(r, quadrant);
}

}  // namespace
}  // namespace torival::trig
