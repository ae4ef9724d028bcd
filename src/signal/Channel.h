#pragma once

// The line between the two ends: a sequence's signal through a channel that limits its band and
// adds noise, decided by its code's receiver (Receiver.h), how often that errs next to what the
// theory expects of it (ErrorTheory.h), and the received signal drawn and folded into the eye
// (ChannelSamples.cpp).

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "ErrorTheory.h"
#include "LineCode.h"
#include "Receiver.h"
#include "SamplePoint.h"

namespace torival {

/** What the channel does to a signal, as the learner sets it. */
struct ChannelSettings {
  /** The −3 dB frequency of a first-order low-pass, in units of the bit rate; none: the band is
   *  unlimited. */
  std::optional<double> Cutoff;
  /** Eb/N0 in dB, Eb the signal's own mean energy per bit; infinity: no noise. */
  double EbN0Db = std::numeric_limits<double>::infinity();
  /** The same seed gives the same noise in every edition. */
  std::uint64_t Seed = 1;

  bool operator==(const ChannelSettings&) const = default;
};

/** The settings a channel takes. */
inline constexpr double MinCutoff = 0.01;
inline constexpr double MaxCutoff = 100.0;
inline constexpr double MinEbN0Db = -20.0;
inline constexpr double MaxEbN0Db = 60.0;

/** What the receiver made of one sequence. */
struct ChannelOutcome {
  std::size_t Bits = 0;       ///< as typed
  std::size_t BitErrors = 0;  ///< decided bits that differ from those the line carried
  double Ber = 0.0;
  /** The receiver's expected error rate for these bits on an unlimited channel at this noise. */
  double BerTheory = 0.0;
  std::size_t Violations = 0;  ///< breaches of the code's rule the receiver saw
  /** The eye's vertical opening at the sampling instants, as a part of the noiseless one: 1 wide
   *  open, 0 or less closed. */
  double EyeOpening = std::numeric_limits<double>::quiet_NaN();
};

/** The receiver-filtered signal folded over two bit intervals, counted as a persistence screen
 *  counts: how many times the trace crossed each cell. A sequence of more than 131,072 bits is
 *  drawn from that many, in eight stretches spread evenly over it. */
struct EyeDensity {
  static constexpr int Columns = 128;
  static constexpr int Rows = 96;
  static constexpr double Low = -2.0;  ///< the level at the bottom edge
  static constexpr double High = 2.0;  ///< at the top edge
  static constexpr double Span = 2.0;  ///< bit intervals across
  /** Rows × Columns, row 0 at Low. */
  std::vector<std::uint32_t> Counts;
  /** Where in the two intervals the receiver decides. */
  std::vector<double> SamplingInstants;
};

/** One point of the error rate against Eb/N0. */
struct BerPoint {
  double EbN0Db;
  double Measured;
  double Theory;
};

/** The Eb/N0 values, in dB, the error-rate curve is measured at. */
inline constexpr std::array<double, 13> BerCurveDb = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

/** Samples of the received signal per bit interval. */
inline constexpr int ReceivedSamplesPerBit = 16;

/**
 * One sequence's signal through the channel and its receiver: the levels mapped by MapLevels for
 * `bits` typed bits. The receiver integrates each half bit (the matched filter of the codes'
 * rectangular pulses) and decides by the code's own rule; the bits it compares with are those it
 * reads off the sent signal itself.
 */
class Channel {
 public:
  Channel(const std::vector<float>& levels, const LineCoding& coding, std::size_t bits,
          const ChannelSettings& settings);

  const ChannelOutcome& Outcome() const { return Result; }
  const EyeDensity& Eye() const { return EyeMap; }
  /** The bits the line carried, as the receiver reads them off the sent signal. */
  const std::vector<std::uint8_t>& Carried() const { return Sent; }
  /** Positions (from 1) of the wrong bits. */
  const std::vector<int>& ErrorPositions() const { return Errors; }
  /** The error rate at each of BerCurveDb, with this seed and band: the same noise, scaled. */
  std::vector<BerPoint> BerCurve() const;

  /** Every received sample, at the middle of each sixteenth of a bit interval. */
  std::vector<SamplePoint> ReceivedSamples() const;
  /** The received signal on `columns` pixel columns of [x0, x1]: the samples themselves when
   *  there are few, else each column's lowest and highest. */
  std::vector<SamplePoint> ReceivedColumns(double x0, double x1, int columns) const;

 private:
  struct Detection;
  /** What the receiver decides of halves whose levels half(h) gives; the decisions' values are
   *  kept where `values` asks for them or the code's rule reads them. */
  template <typename Half>
  void Detect(const Half& half, Detection& found, bool values) const;
  /** The received halves' levels at noise density `n0`, the same noise scaled. */
  auto ReceivedHalves(double n0) const;
  template <typename Visit>
  void ForEachBin(std::size_t firstHalf, std::size_t endHalf, Visit&& visit) const;
  double Theory(double n0) const;
  void DrawEye();

  Receiver Receiving;  ///< the code's, set by the conventions it was sent by
  std::size_t BitCount;
  std::uint64_t Seed;
  std::vector<float> Halves;  ///< the sent levels, two per interval
  double Eb = 0.0;
  double N0 = 0.0;
  double Tau = 0.0;                     ///< the low-pass's time constant; 0 without one
  std::vector<double> StateAtHalf;      ///< the low-pass's output where each half starts
  std::vector<double> Clean;            ///< each half's integral over its length, noiseless
  std::vector<float> Noise;             ///< each half's integrated noise, in standard units
  std::vector<std::uint8_t> Sent;       ///< the bits the line carried
  std::vector<std::uint8_t> SentClass;  ///< the class of each noiseless decision
  std::vector<int> Errors;
  /** For the substitution codes: the wrong bits a lone wrong decision makes (CountSpread). */
  SpreadTable Spread{};
  std::vector<std::array<float, 2>> BitRange;  ///< lowest and highest received sample per bit
  ChannelOutcome Result;
  EyeDensity EyeMap;
};

}  // namespace torival
