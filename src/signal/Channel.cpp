#include "Channel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ErrorTheory.h"
#include "PortableRandom.h"
#include "Receiver.h"
#include "SignalTrace.h"
#include "Threads.h"

namespace torival {

/** What the receiver decided, with room that the next detection into it reuses. */
struct Channel::Detection {
  std::vector<double> Values;  ///< one per decision, in level units
  std::vector<std::uint8_t> Bits;
  std::size_t Violations = 0;
  std::vector<int> Classes;
  std::vector<std::int8_t> Pulses;
};

template <typename Half>
void Channel::Detect(const Half& half, Detection& found, bool values) const {
  const Receiver& receiver = Receiving;
  const std::size_t per = static_cast<std::size_t>(HalvesPerDecision(receiver.Span));
  const std::size_t halves = Halves.size();
  const bool keep = values || receiver.ReadsValues;
  found.Values.clear();
  std::vector<int>& classes = found.Classes;
  classes.clear();
  const auto decide = [&](double value) {
    classes.push_back(Classify(receiver.Levels, value));
    if (keep) found.Values.push_back(value);
  };
  // Each half's level is read as the decision needs it: a sequence's halves are never stored
  // again for each detection.
  if (receiver.Span == DecisionSpan::FirstHalf) {
    for (std::size_t h = 0; h < halves; h += 2) decide(half(h));
  } else {
    for (std::size_t h = 0; h + per <= halves; h += per) {
      double sum = 0.0;
      for (std::size_t i = 0; i < per; ++i) sum += half(h + i);
      decide(sum / static_cast<double>(per));
    }
  }
  std::vector<std::uint8_t>& bits = found.Bits;
  const std::size_t bitsPerDecision = receiver.Span == DecisionSpan::Symbol ? 2 : 1;
  bits.assign(std::max(BitCount, classes.size() * bitsPerDecision), 0);
  found.Violations =
      receiver.ReadBits(receiver, {found.Values, classes}, bits, BitCount, found.Pulses);
  bits.resize(BitCount);
}

auto Channel::ReceivedHalves(double n0) const {
  const double deviation = std::sqrt(n0) / 2.0;  // of a half's integrated noise
  return [this, deviation](std::size_t h) { return (Clean[h] + deviation * Noise[h]) / 0.5; };
}

Channel::Channel(const std::vector<float>& levels, const LineCoding& coding, std::size_t bits,
                 const ChannelSettings& settings)
    : Receiving(ReceiverOf(coding)), BitCount(bits), Seed(settings.Seed) {
  Result.Bits = bits;
  const SignalTrace trace(levels, coding);
  if (bits == 0 || trace.Intervals() < bits) return;
  const std::size_t intervals = trace.Intervals();
  Halves.reserve(2 * intervals);
  double energy = 0.0;
  for (std::size_t k = 1; k <= intervals; ++k) {
    const HalfLevels half = trace.HalvesOf(static_cast<int64_t>(k));
    Halves.push_back(half.First);
    Halves.push_back(half.Second);
    energy += 0.5 * (static_cast<double>(half.First) * half.First +
                     static_cast<double>(half.Second) * half.Second);
  }
  Eb = energy / static_cast<double>(bits);
  if (std::isfinite(settings.EbN0Db) && Eb > 0.0) {
    N0 = Eb / PortableExp(settings.EbN0Db * (std::numbers::ln10 / 10.0));
  }

  // The low-pass's output over a half of constant input x, from y where it starts, in closed
  // form: what the channel passes on is exact however the receiver samples it.
  std::vector<double> clean(Halves.size());
  if (settings.Cutoff) {
    Tau = 1.0 / (2.0 * std::numbers::pi * *settings.Cutoff);
    const double decay = PortableExp(-0.5 / Tau);
    StateAtHalf.resize(Halves.size());
    double y = 0.0;
    for (std::size_t h = 0; h < Halves.size(); ++h) {
      const double x = Halves[h];
      StateAtHalf[h] = y;
      clean[h] = x * 0.5 + (y - x) * Tau * (1.0 - decay);
      y = x + (y - x) * decay;
    }
  } else {
    for (std::size_t h = 0; h < Halves.size(); ++h) clean[h] = Halves[h] * 0.5;
  }
  Clean = std::move(clean);
  // The noise, one stream from the seed, is drawn while the sent signal is read: neither needs
  // the other.
  const auto draw = [this] {
    // Drawn whatever the noise, so that the error-rate curve scales the same numbers.
    Noise.resize(Halves.size());
    GaussianStream stream(Seed);
    for (float& n : Noise) n = static_cast<float>(stream.Next());
  };
  const Receiver& receiver = Receiving;
  const auto read = [this, &receiver] {
    Detection reference;
    Detect([this](std::size_t h) { return static_cast<double>(Halves[h]); }, reference, true);
    Sent = std::move(reference.Bits);
    SentClass.resize(reference.Values.size());
    for (std::size_t k = 0; k < SentClass.size(); ++k) {
      SentClass[k] = static_cast<std::uint8_t>(Classify(receiver.Levels, reference.Values[k]));
    }
    if (receiver.CountSpread != nullptr) Spread = receiver.CountSpread(receiver, SentClass);
  };
  InPieces(
      2, 0, [&](std::size_t task, int) { task == 0 ? draw() : read(); }, [](int) {});
  Detection decided;
  Detect(ReceivedHalves(N0), decided, true);
  for (std::size_t k = 0; k < bits; ++k) {
    if (decided.Bits[k] != Sent[k]) Errors.push_back(static_cast<int>(k) + 1);
  }
  Result.BitErrors = Errors.size();
  Result.Ber = static_cast<double>(Errors.size()) / static_cast<double>(bits);
  Result.Violations = decided.Violations;

  // The worst decision's distance from a threshold, as a part of the noiseless distance.
  const std::span<const double> classLevels = receiver.Levels;
  double opening = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < decided.Values.size(); ++k) {
    const int c = SentClass[k];
    const double v = decided.Values[k];
    const auto at = static_cast<std::size_t>(c);
    if (c > 0) {
      const double threshold = (classLevels[at - 1] + classLevels[at]) / 2.0;
      opening = std::min(opening, (v - threshold) / (classLevels[at] - threshold));
    }
    if (at + 1 < classLevels.size()) {
      const double threshold = (classLevels[at] + classLevels[at + 1]) / 2.0;
      opening = std::min(opening, (threshold - v) / (threshold - classLevels[at]));
    }
  }
  Result.EyeOpening = opening;

  Result.BerTheory = Theory(N0);
  DrawEye();
}

double Channel::Theory(double n0) const {
  if (n0 == 0.0) return 0.0;
  const Receiver& receiver = Receiving;
  ErrorChances chances{receiver.Levels, SentClass, Sent, BitCount};
  // A decision's noise, in level units.
  chances.Sigma = std::sqrt(n0 / static_cast<double>(HalvesPerDecision(receiver.Span)));
  for (std::size_t c = 0; c < receiver.Levels.size(); ++c) {
    chances.ByClass[c] = ClassChances(receiver.Levels, receiver.Levels[c], chances.Sigma);
  }
  chances.InitialClass = receiver.InitialClass;
  chances.Spread = &Spread;
  return receiver.ExpectedErrors(chances) / static_cast<double>(BitCount);
}

std::vector<BerPoint> Channel::BerCurve() const {
  std::vector<BerPoint> curve;
  if (BitCount == 0) return curve;
  curve.resize(BerCurveDb.size());
  // A point a piece: each writes its own, in room its thread keeps from point to point.
  const auto measure = [&](std::size_t point, Detection& decided) {
    const double db = BerCurveDb[point];
    const double n0 = Eb > 0.0 ? Eb / PortableExp(db * (std::numbers::ln10 / 10.0)) : 0.0;
    Detect(ReceivedHalves(n0), decided, false);
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < BitCount; ++k) wrong += decided.Bits[k] != Sent[k];
    curve[point] = {db, static_cast<double>(wrong) / static_cast<double>(BitCount), Theory(n0)};
  };
  InPieces(BerCurveDb.size(), Detection{}, measure, [](const Detection&) {});
  return curve;
}

}  // namespace torival
