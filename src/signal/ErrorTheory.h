#pragma once

// What a code's receiver is expected to get wrong at a given noise on an unlimited band, bit by
// bit for the bits sent: each code's own sum, which its receiver's record names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace torival {

/** The wrong bits a lone wrong decision makes, summed over a sequence, by the class sent and the
 *  class decided (the three-level codes with substitutions). */
using SpreadTable = std::array<std::array<double, 3>, 3>;

/** What a code's expected errors are summed from. */
struct ErrorChances {
  std::span<const double> Levels;                  ///< the levels a decision tells apart, ascending
  std::span<const std::uint8_t> SentClass;         ///< each noiseless decision's class
  std::span<const std::uint8_t> Sent;              ///< the bits the line carried
  std::size_t Bits = 0;                            ///< as typed
  std::array<std::array<double, 4>, 4> ByClass{};  ///< [class sent][class decided]
  double Sigma = 0.0;                              ///< a decision's noise deviation, in level units
  int InitialClass = 0;                            ///< the line's class before the first bit
  const SpreadTable* Spread = nullptr;             ///< the substitution codes' spread
};

/** The chance that x or more standard deviations of Gaussian noise come. */
double Q(double x);

/** The chances that `level` plus Gaussian noise of deviation `sigma` is decided as each class of
 *  `levels`. */
std::array<double, 4> ClassChances(std::span<const double> levels, double level, double sigma);

/** Each code's expected wrong bits, summed over the sequence (by the receiver each reads with). */
double ExpectedErrorsByLevel(const ErrorChances& chances);  ///< NRZ, bipolar pulse, unipolar
double ExpectedErrorsManchester(const ErrorChances& chances);  ///< the halves compared
double ExpectedErrorsMiller(const ErrorChances& chances);      ///< whether the halves differ
double ExpectedErrorsCmi(const ErrorChances& chances);         ///< whether the halves agree
/** Whether a bit's first half differs from the half before it. */
double ExpectedErrorsDifferentialManchester(const ErrorChances& chances);
double ExpectedErrorsByChange(const ErrorChances& chances);    ///< NRZI and MLT-3
double ExpectedErrors2B1Q(const ErrorChances& chances);
/** AMI and pseudoternary: whether the decision is the zero level. */
double ExpectedErrorsAmi(const ErrorChances& chances);
/** HDB3 and B8ZS: a wrong decision at a time, with the wrong bits the decoder makes of it alone. */
double ExpectedErrorsBySpread(const ErrorChances& chances);

}  // namespace torival
