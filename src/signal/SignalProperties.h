#pragma once

// How a line code is judged, measured on one sequence's own signal: its levels, its DC component,
// the baseline's wander, how long the receiver's clock must run free, how often the level changes,
// and how much of the signal's energy lies below half the bit rate and below the bit rate.

#include <cstddef>
#include <optional>
#include <span>

#include "SamplePoint.h"
#include "SignalTrace.h"

namespace torival {

/** One sequence's properties; a bit lasts 1 and the signal s(t) runs over [0, T]. */
struct SignalProperties {
  std::size_t Bits = 0;
  /** Distinct levels the signal takes. */
  std::size_t Levels = 0;
  /** The mean of s over [0, T]. */
  double Dc = 0.0;
  /** The least and greatest value of the running integral of s, from 0 at t = 0. */
  double RdsMin = 0.0;
  double RdsMax = 0.0;
  /** The longest interval on which s does not change, in bit intervals (a multiple of 1/2). */
  double LongestFlat = 0.0;
  /** Level changes inside (0, T) per bit interval of the signal. */
  double TransitionsPerBit = 0.0;
  /** The spectrum's energy up to w = pi (half the bit rate) and up to 2 pi (the bit rate), as a
   *  share of the signal's whole energy. */
  double ShareBelowHalfRate = 0.0;
  double ShareBelowRate = 0.0;
  /** The least frequency of the spectrum at which its energy reaches 90 % of the whole; none
   *  when even the last does not. */
  std::optional<double> Band90;
};

/** What a signal's levels say of it, before its spectrum is known: every property but the
 *  energy's shares and band, and the energy itself (pi times the integral of s² over the square
 *  of the number of bit intervals). An edition may measure them beside the sweep. */
struct LevelMeasures {
  SignalProperties Properties;
  double Energy = 0.0;
  std::size_t Transitions = 0;  ///< changes of level, at a bit's start or middle
};

/** The level measures of a signal of `bits` bits (as typed). */
LevelMeasures MeasureLevels(const SignalTrace& signal, std::size_t bits);

/** The properties from a signal's level measures and its amplitude spectrum (the sweep's points,
 *  in frequency order). */
SignalProperties PropertiesOf(const LevelMeasures& measures, std::span<const SamplePoint> spectrum);

/**
 * The properties of a signal of `bits` bits (as typed) and its amplitude spectrum (the sweep's
 * points, in frequency order). The integrals of the piecewise-constant signal are sums, exact up
 * to the last division. The energy up to W is the trapezoid sum of amplitude² over the points
 * with w <= W, from the first; the whole is pi times the integral of s² over the square of the
 * number of bit intervals, Parseval's theorem for the chart's amplitude. An empty signal has
 * every value 0 and no band.
 */
SignalProperties PropertiesOf(const SignalTrace& signal, std::size_t bits,
                              std::span<const SamplePoint> spectrum);

}  // namespace torival
