/*
 * Sums each bit's level times the cosine and sine of its angle, eight frequencies to a vector, and
 * returns the magnitudes divided by the bit count. A table holds the angles of the first 512 bits,
 * and each run of 512 turns it by its own starting angle, which saves calling cos and sin for
 * every bit.
 */
#include "InexactSweep.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "signal/LineCode.h"

namespace {

constexpr std::size_t Lanes = 8;
constexpr std::size_t RunBits = 512;
using DoubleLanes = double __attribute__((vector_size(Lanes * sizeof(double))));

// Copied with memcpy because the tables are only sure to be aligned for double, not for a whole
// vector.
DoubleLanes LoadLanes(const double* from) {
  DoubleLanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

}  // namespace

std::vector<double> InexactSweep(const std::vector<float>& levels, torival::LineCode code) {
  // levels[0] is skipped, so levels must hold at least that element; with nothing after it the
  // result is empty.
  const std::size_t n = levels.size() - 1;
  std::vector<double> amplitudes;
  if (n == 0) return amplitudes;
  std::vector<float> start(levels.begin() + 1, levels.end());
  std::vector<float> middle;
  if (code == torival::LineCode::Manchester || code == torival::LineCode::Miller) {
    middle.resize(n);
    for (std::size_t i = 0; i < n; ++i) middle[i] = -start[i];
  }
  const auto& omega = torival::SweepFrequencies();
  const std::size_t tableBits = std::min(RunBits, n);
  std::vector<double> tableCos(tableBits * Lanes);
  std::vector<double> tableSin(tableBits * Lanes);
  // Each pass reads a full eight frequencies, so their number must be a multiple of Lanes.
  for (std::size_t first = 0; first < omega.size(); first += Lanes) {
    DoubleLanes w;
    DoubleLanes halfCos;
    DoubleLanes halfSin;
    for (std::size_t f = 0; f < Lanes; ++f) {
      w[f] = omega[first + f];
      halfCos[f] = std::cos(w[f] / 2);
      halfSin[f] = std::sin(w[f] / 2);
      for (std::size_t j = 0; j < tableBits; ++j) {
        tableCos[j * Lanes + f] = std::cos(static_cast<double>(j) * w[f]);
        tableSin[j * Lanes + f] = std::sin(static_cast<double>(j) * w[f]);
      }
    }
    DoubleLanes sumRe{};
    DoubleLanes sumIm{};
    for (std::size_t run = 0; run < n; run += RunBits) {
      DoubleLanes runCos;
      DoubleLanes runSin;
      for (std::size_t f = 0; f < Lanes; ++f) {
        runCos[f] = std::cos(static_cast<double>(run) * w[f]);
        runSin[f] = std::sin(static_cast<double>(run) * w[f]);
      }
      const std::size_t end = std::min(n, run + RunBits);
      for (std::size_t i = run; i < end; ++i) {
        const DoubleLanes tc = LoadLanes(&tableCos[(i - run) * Lanes]);
        const DoubleLanes ts = LoadLanes(&tableSin[(i - run) * Lanes]);
        // Angle addition: bit 1000 lies in the run from 512, so cos(1000w) is built from 512w and
        // table entry 488.
        const DoubleLanes c = runCos * tc - runSin * ts;
        const DoubleLanes s = runSin * tc + runCos * ts;
        sumRe += start[i] * c;
        sumIm += start[i] * s;
        if (!middle.empty()) {
          // The same addition turns the angle on by w / 2, half a bit later.
          sumRe += middle[i] * (c * halfCos - s * halfSin);
          sumIm += middle[i] * (s * halfCos + c * halfSin);
        }
      }
    }
    for (std::size_t f = 0; f < Lanes; ++f) {
      amplitudes.push_back(std::hypot(sumRe[f], sumIm[f]) / static_cast<double>(n));
    }
  }
  return amplitudes;
}
