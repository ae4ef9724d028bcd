#pragma once

// What a code's receiver is expected to get wrong at a given noise on an unlimited band, bit by
// bit for the bits sent: the sums that several codes' receivers share, and the parts a code's own
// sum is made of; each code's receiver names its sum.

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

/** The chances of the class sent at decision k being decided as each class. */
const std::array<double, 4>& ChancesAt(const ErrorChances& chances, std::size_t k);

/** A bit read off whether two decisions agree (`changed`: the sent ones differ): the chance of
 *  reading it wrong. */
double ChangeErrorChance(const std::array<double, 4>& before, const std::array<double, 4>& after,
                         bool changed);

/** The expected wrong bits, summed over the sequence, of the receivers several codes share; a
 *  code whose receiver is its own keeps its sum in its definition. */
double ExpectedErrorsByLevel(const ErrorChances& chances);  ///< NRZ, bipolar pulse, unipolar
double ExpectedErrorsByChange(const ErrorChances& chances);    ///< NRZI and MLT-3
/** AMI, pseudoternary and duobinary: whether the decision is the zero level. */
double ExpectedErrorsAmi(const ErrorChances& chances);
/** The substitution codes and dicode: a wrong decision at a time, with the wrong bits the
 *  decoder makes of it alone. */
double ExpectedErrorsBySpread(const ErrorChances& chances);
/** A bit read off whether its two halves differ: Miller's one does (`oneDiffers`), CMI's zero. */
double ExpectedErrorsByHalves(const ErrorChances& chances, bool oneDiffers);

}  // namespace torival
