#pragma once

// What a code's spectrum looks like on average: the amplitude that a random sequence of the same
// length under the same code has at each frequency (equiprobable, independent bits), and the band
// in which one sequence's amplitudes mostly lie. A learner tells by it which features of their
// spectrum belong to the code and which to their particular bits.

#include <cstddef>
#include <optional>
#include <vector>

#include "LineCode.h"

namespace torival {

/**
 * The code's two-sided power spectral density S(w) per bit for random bits, in the sweep's units
 * (a bit lasts 1, levels as MapLevels gives them), by its definition: Miller's is delay
 * modulation's (Hecht and Guida, 1969), 0.1 at w = 0; NRZI's is NRZ's (its levels are
 * independent); 2B1Q's that of independent four-level symbols of two bit intervals; MLT-3's,
 * HDB3's and B8ZS's come from their machines. The codes whose mean level is not zero or not the
 * same in every bit (the unipolar codes, CMI) have discrete lines beside this continuous part,
 * which ExpectedSquaredAmplitude holds.
 */
double PowerSpectralDensity(LineCode code, double omega);

/**
 * E|A(w)|² for `bits` random bits (as typed: before 2B1Q completes a pair): the expected square of
 * the amplitude the sweep computes. It is exact for every length where
 * ExpectationIsExactForEveryLength says so (the levels' correlation summed over the lags a
 * sequence of that length has); for the others, the long-sequence value S(w) / bits. Of the
 * conventions, only CMI's first mark changes it: the others oppose the signal or fix a state that
 * the long run forgets.
 */
double ExpectedSquaredAmplitude(const LineCoding& coding, std::size_t bits, double omega);

/** Whether ExpectedSquaredAmplitude is exact for every length, not only for long sequences:
 *  every code's but Miller's and those whose theory comes from their machine. */
bool ExpectationIsExactForEveryLength(LineCode code);

/** The level changes per bit interval that random bits give under a code in the long run: what
 *  a receiver's clock recovery can count on. */
double ExpectedTransitionsPerBit(LineCode code);

/** The discrete line whose main lobe holds w in the spectrum of `intervals` bit intervals under
 *  a code, if any: where a constant or periodic mean level (the unipolar codes' at w = 0, unipolar
 *  RZ's and CMI's at 2π) stands out of the continuous part, within 2π / intervals of it. */
std::optional<double> DiscreteLineNear(LineCode code, std::size_t intervals, double w);

/** The mean level random bits give under a code: 1/2 for unipolar NRZ, 1/4 for unipolar RZ, 0
 *  for every balanced code. */
double ExpectedDc(LineCode code);

/**
 * One sequence's amplitude at a frequency scatters about the root mean square roughly like a
 * Rayleigh variable: 5 % of the values lie below TheoryBandLow() times it, 5 % above
 * TheoryBandHigh() times it (0.226 and 1.731).
 */
double TheoryBandLow();
double TheoryBandHigh();

/** The theory at one frequency: the root-mean-square amplitude and its 5 % to 95 % band. */
struct TheoryPoint {
  float Omega;
  float Amplitude;
  float Low;
  float High;
};

/** The theory at the sweep's frequencies for `bits` bits (as typed) under a code; none for no
 *  bits. */
std::vector<TheoryPoint> ExpectedSpectrum(const LineCoding& coding, std::size_t bits);

}  // namespace torival
