#include "Channel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numbers>

#include "PortableRandom.h"
#include "SignalTrace.h"
#include "Threads.h"

namespace torival {

namespace {

constexpr int BinsPerHalf = ReceivedSamplesPerBit / 2;
constexpr double BinWidth = 1.0 / ReceivedSamplesPerBit;

/** What one decision of the receiver integrates: a whole interval, a 2B1Q symbol of two, the
 *  first half alone (the bipolar pulse code's pulse) or each half. */
enum class Window { Interval, Symbol, FirstHalf, EachHalf };

Window WindowOf(LineCode code) {
  switch (code) {
    case LineCode::TwoB1Q:
      return Window::Symbol;
    case LineCode::BipolarPulse:
      return Window::FirstHalf;
    case LineCode::Manchester:
    case LineCode::Miller:
      return Window::EachHalf;
    default:
      return Window::Interval;
  }
}

/** Halves a decision integrates, and so the receiver filter's length in half bits. */
int HalvesPerDecision(Window window) {
  switch (window) {
    case Window::Symbol:
      return 4;
    case Window::Interval:
      return 2;
    default:
      return 1;
  }
}

/** The levels a decision tells apart, ascending; the thresholds lie halfway between. */
std::span<const double> ClassLevels(LineCode code) {
  static constexpr double Binary[] = {-1.0, 1.0};
  static constexpr double Ternary[] = {-1.0, 0.0, 1.0};
  static constexpr double Quaternary[] = {-1.0, -1.0 / 3.0, 1.0 / 3.0, 1.0};
  switch (code) {
    case LineCode::Ami:
    case LineCode::Mlt3:
    case LineCode::Hdb3:
    case LineCode::B8zs:
      return Ternary;
    case LineCode::TwoB1Q:
      return Quaternary;
    default:
      return Binary;
  }
}

/** The class of a decision: how many of the thresholds between the levels it lies above. Counted
 *  without a branch, which noise would make the processor guess wrong half the time. */
int Classify(std::span<const double> levels, double value) {
  int c = 0;
  for (std::size_t t = 0; t + 1 < levels.size(); ++t) {
    c += static_cast<int>(value > (levels[t] + levels[t + 1]) / 2.0);
  }
  return c;
}

/** The line's level before the first bit, where a code reads bits off changes of level. */
int InitialClass(LineCode code) {
  std::vector<float> zero = {0.0F, 0.0F};
  float markSum = 0.0F;
  MapLevels(zero, code, markSum);
  return Classify(ClassLevels(code), zero[1]);
}

/** The pulse a receiver takes as sent before the first: the substitution codes' coders start
 *  as if one had gone (the opposite of their first mark); AMI knows of none. */
int PulseBeforeFirst(LineCode code) {
  const std::optional<TokenMachine> machine = TokenMachineOf(code);
  if (!machine) return 0;
  return machine->Step(machine->Start, 0).Levels[0] > 0.0F ? -1 : 1;
}

/**
 * The three-level codes' decoders, over pulses -1, 0 and +1 from `last`, the pulse before the
 * first: a pulse is a one unless it belongs to a substitution. Writes the ones into `bits` (zeros
 * already) and returns the breaches of the code's rule: pulses that repeat the one before
 * without being a substitution.
 */
std::size_t DecodePulses(LineCode code, std::span<const std::int8_t> pulses, int last,
                         std::span<std::uint8_t> bits) {
  std::size_t violations = 0;
  const auto at = [&pulses](std::size_t k) { return static_cast<int>(pulses[k]); };
  for (std::size_t k = 0; k < pulses.size(); ++k) {
    const int p = at(k);
    if (p == 0) continue;
    bool substitution = false;
    if (p == last && k >= 3 && at(k - 1) == 0 && at(k - 2) == 0) {
      if (code == LineCode::Hdb3) {
        // 000V or B00V: the pulse repeats the one before, two zeros after it.
        substitution = at(k - 3) == 0 || at(k - 3) == p;
        if (substitution) bits[k - 3] = 0;
      } else if (code == LineCode::B8zs) {
        // The first V of 000VB0VB.
        substitution = at(k - 3) == 0 && k + 4 < pulses.size() && at(k + 1) == -p &&
                       at(k + 2) == 0 && at(k + 3) == -p && at(k + 4) == p;
        if (substitution) k += 4;
      }
    }
    if (!substitution) {
      bits[k] = 1;
      if (p == last) ++violations;
    }
    last = at(k);
  }
  return violations;
}

/**
 * Runs work(piece, own) for every piece from 0 to pieces - 1 over the processor's threads, each
 * thread with an `own` copied from `start`, then merge(own) for each thread's, one at a time.
 * The pieces are fixed by the caller, so that what they add up to is the same however many
 * threads there are.
 */
template <typename Own, typename Work, typename Merge>
void InPieces(std::size_t pieces, const Own& start, const Work& work, const Merge& merge) {
  std::atomic<std::size_t> next{0};
  std::mutex merging;
  const auto worker = [&] {
    Own own = start;
    for (std::size_t piece = next++; piece < pieces; piece = next++) work(piece, own);
    const std::lock_guard<std::mutex> lock(merging);
    merge(own);
  };
  OnThreads(ThreadsFor(pieces), worker);
}

double Q(double x) {
  return 0.5 * std::erfc(x / std::numbers::sqrt2);
}

/** The chances that level + Gaussian noise of deviation sigma is decided as each class. */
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

/** Reads a bit off whether two decisions agree: the chance of reading it wrong. */
double ChangeErrorChance(const std::array<double, 4>& before, const std::array<double, 4>& after,
                         bool changed) {
  double same = 0.0;
  for (std::size_t c = 0; c < before.size(); ++c) same += before[c] * after[c];
  return changed ? same : 1.0 - same;
}

}  // namespace

/** What the receiver decided, with room that the next detection into it reuses. */
struct Channel::Detection {
  std::vector<double> Values;  ///< one per decision, in level units
  std::vector<std::uint8_t> Bits;
  std::size_t Violations = 0;
  std::vector<int> Classes;
  std::vector<std::int8_t> Pulses;
};

template <typename Half>
void Channel::Detect(const Half& half, Detection& found) const {
  const Window window = WindowOf(Code);
  const std::span<const double> levels = ClassLevels(Code);
  const std::size_t per = static_cast<std::size_t>(HalvesPerDecision(window));
  const std::size_t halves = Halves.size();
  found.Values.clear();
  found.Violations = 0;
  // Each half's level is read as the decision needs it: a sequence's halves are never stored
  // again for each detection.
  if (window == Window::FirstHalf) {
    for (std::size_t h = 0; h < halves; h += 2) found.Values.push_back(half(h));
  } else {
    for (std::size_t h = 0; h + per <= halves; h += per) {
      double sum = 0.0;
      for (std::size_t i = 0; i < per; ++i) sum += half(h + i);
      found.Values.push_back(sum / static_cast<double>(per));
    }
  }
  std::vector<int>& classes = found.Classes;
  classes.resize(found.Values.size());
  for (std::size_t k = 0; k < classes.size(); ++k) classes[k] = Classify(levels, found.Values[k]);
  std::vector<std::uint8_t>& bits = found.Bits;
  bits.assign(std::max(BitCount, classes.size() * (window == Window::Symbol ? 2 : 1)), 0);

  const auto pulse = [&classes](std::size_t k) { return classes[k] - 1; };  // ternary: -1, 0, +1
  switch (Code) {
    case LineCode::Nrz:
      for (std::size_t k = 0; k < classes.size(); ++k) bits[k] = classes[k] == 0;
      break;
    case LineCode::BipolarPulse:
      for (std::size_t k = 0; k < classes.size(); ++k) bits[k] = classes[k] == 1;
      break;
    case LineCode::Manchester:
      for (std::size_t k = 0; k < BitCount; ++k) {
        const double first = found.Values[2 * k];
        const double second = found.Values[2 * k + 1];
        bits[k] = first < second;
        found.Violations += static_cast<std::size_t>(classes[2 * k] == classes[2 * k + 1]);
      }
      break;
    case LineCode::Miller:
      for (std::size_t k = 0; k < BitCount; ++k) bits[k] = classes[2 * k] != classes[2 * k + 1];
      break;
    case LineCode::Nrzi:
    case LineCode::Mlt3: {
      int before = InitialClass(Code);
      for (std::size_t k = 0; k < classes.size(); ++k) {
        bits[k] = classes[k] != before;
        before = classes[k];
      }
      break;
    }
    case LineCode::TwoB1Q:
      for (std::size_t m = 0; m < classes.size(); ++m) {
        bits[2 * m] = classes[m] >= 2;
        bits[2 * m + 1] = classes[m] == 1 || classes[m] == 2;
      }
      break;
    case LineCode::Ami:
    case LineCode::Hdb3:
    case LineCode::B8zs: {
      std::vector<std::int8_t>& pulses = found.Pulses;
      pulses.resize(classes.size());
      for (std::size_t k = 0; k < pulses.size(); ++k)
        pulses[k] = static_cast<std::int8_t>(pulse(k));
      found.Violations = DecodePulses(Code, pulses, PulseBeforeFirst(Code), bits);
      break;
    }
  }
  bits.resize(BitCount);
}

auto Channel::ReceivedHalves(double n0) const {
  const double deviation = std::sqrt(n0) / 2.0;  // of a half's integrated noise
  return [this, deviation](std::size_t h) { return (Clean[h] + deviation * Noise[h]) / 0.5; };
}

Channel::Channel(const std::vector<float>& levels, LineCode code, std::size_t bits,
                 const ChannelSettings& settings)
    : Code(code), BitCount(bits), Seed(settings.Seed) {
  Result.Bits = bits;
  const SignalTrace trace(levels, code);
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
  const auto read = [this, code] {
    Detection reference;
    Detect([this](std::size_t h) { return static_cast<double>(Halves[h]); }, reference);
    Sent = std::move(reference.Bits);
    SentClass.resize(reference.Values.size());
    for (std::size_t k = 0; k < SentClass.size(); ++k) {
      SentClass[k] = static_cast<std::uint8_t>(Classify(ClassLevels(code), reference.Values[k]));
    }
    if (code == LineCode::Hdb3 || code == LineCode::B8zs) CountSpread();
  };
  InPieces(
      2, 0, [&](std::size_t task, int) { task == 0 ? draw() : read(); }, [](int) {});
  Detection decided;
  Detect(ReceivedHalves(N0), decided);
  for (std::size_t k = 0; k < bits; ++k) {
    if (decided.Bits[k] != Sent[k]) Errors.push_back(static_cast<int>(k) + 1);
  }
  Result.BitErrors = Errors.size();
  Result.Ber = static_cast<double>(Errors.size()) / static_cast<double>(bits);
  Result.Violations = decided.Violations;

  // The worst decision's distance from a threshold, as a part of the noiseless distance.
  const std::span<const double> classLevels = ClassLevels(code);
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

void Channel::CountSpread() {
  // A wrong decision upsets the decoder for a few intervals at most: a substitution it makes or
  // breaks reaches three (HDB3) or seven (B8ZS) intervals back, the pulse at which the decoder is
  // in step again comes within four (HDB3) or eight (B8ZS), and B8ZS looks four ahead. A window
  // holds as much again before, so that the bits it may change back are decoded as they were.
  constexpr std::size_t Longest = 32;
  const bool hdb3 = Code == LineCode::Hdb3;
  const std::size_t Before = hdb3 ? 8 : 16;
  const std::size_t After = hdb3 ? 8 : 16;
  constexpr std::size_t Piece = std::size_t{1} << 16;
  const std::size_t n = SentClass.size();
  std::vector<std::int8_t> pulses(n);
  for (std::size_t k = 0; k < n; ++k) pulses[k] = static_cast<std::int8_t>(SentClass[k] - 1);
  using Table = std::array<std::array<double, 3>, 3>;
  const auto count = [&](std::size_t piece, Table& spread) {
    const std::size_t first = piece * Piece;
    const std::size_t end = std::min(n, first + Piece);
    // The pulse before each window, found from the piece's start.
    int last = PulseBeforeFirst(Code);
    std::size_t lastAt = 0;
    if (first > Before) {
      lastAt = first - Before;
      for (std::size_t k = lastAt; k-- > 0;) {
        if (pulses[k] != 0) {
          last = pulses[k];
          break;
        }
      }
    }
    std::array<std::int8_t, Longest> changed{};
    std::array<std::uint8_t, Longest> sentBits{};
    std::array<std::uint8_t, Longest> bits{};
    for (std::size_t j = first; j < end; ++j) {
      const std::size_t from = j > Before ? j - Before : 0;
      const std::size_t size = std::min(n, j + After) - from;
      for (; lastAt < from; ++lastAt) {
        if (pulses[lastAt] != 0) last = pulses[lastAt];
      }
      const std::span<const std::int8_t> window(pulses.data() + from, size);
      std::fill_n(sentBits.begin(), size, 0);
      DecodePulses(Code, window, last, std::span(sentBits.data(), size));
      for (int wrong = -1; wrong <= 1; ++wrong) {
        if (wrong == pulses[j]) continue;
        std::copy(window.begin(), window.end(), changed.begin());
        changed[j - from] = static_cast<std::int8_t>(wrong);
        std::fill_n(bits.begin(), size, 0);
        DecodePulses(Code, std::span(changed.data(), size), last, std::span(bits.data(), size));
        std::size_t differ = 0;
        for (std::size_t k = 0; k < size; ++k) differ += bits[k] != sentBits[k];
        spread[static_cast<std::size_t>(pulses[j] + 1)][static_cast<std::size_t>(wrong + 1)] +=
            static_cast<double>(differ);
      }
    }
  };
  // Whole counts, exact in a double, add up the same in any order.
  InPieces((n + Piece - 1) / Piece, Table{}, count, [this](const Table& spread) {
    for (std::size_t sent = 0; sent < 3; ++sent) {
      for (std::size_t decided = 0; decided < 3; ++decided) {
        Spread[sent][decided] += spread[sent][decided];
      }
    }
  });
}

double Channel::Theory(double n0) const {
  if (n0 == 0.0) return 0.0;
  const std::span<const double> levels = ClassLevels(Code);
  const auto perDecision = static_cast<double>(HalvesPerDecision(WindowOf(Code)));
  const double sigma = std::sqrt(n0 / perDecision);  // of a decision, in level units
  std::array<std::array<double, 4>, 4> byClass{};
  for (std::size_t c = 0; c < levels.size(); ++c)
    byClass[c] = ClassChances(levels, levels[c], sigma);
  const auto chances = [&](std::size_t k) -> const std::array<double, 4>& {
    return byClass[SentClass[k]];
  };
  const std::size_t bits = BitCount;
  double sum = 0.0;
  switch (Code) {
    case LineCode::Nrz:
    case LineCode::BipolarPulse:
      for (std::size_t k = 0; k < bits; ++k) sum += 1.0 - chances(k)[SentClass[k]];
      break;
    case LineCode::Manchester: {
      // The halves compared: their difference, with twice a half's noise power.
      const double wrong = Q((levels[1] - levels[0]) / (sigma * std::numbers::sqrt2));
      for (std::size_t k = 0; k < bits; ++k) {
        sum += SentClass[2 * k] != SentClass[2 * k + 1] ? wrong : 0.5;
      }
      break;
    }
    case LineCode::Miller:
      for (std::size_t k = 0; k < bits; ++k) {
        sum += ChangeErrorChance(chances(2 * k), chances(2 * k + 1), Sent[k] != 0);
      }
      break;
    case LineCode::Nrzi:
    case LineCode::Mlt3: {
      std::array<double, 4> before{};
      before[static_cast<std::size_t>(InitialClass(Code))] = 1.0;
      for (std::size_t k = 0; k < bits; ++k) {
        sum += ChangeErrorChance(before, chances(k), Sent[k] != 0);
        before = chances(k);
      }
      break;
    }
    case LineCode::TwoB1Q:
      for (std::size_t k = 0; k < bits; ++k) {
        const std::array<double, 4>& p = chances(k / 2);
        const int c = SentClass[k / 2];
        // The sign bit is read wrong across zero, the magnitude bit across ±2/3.
        sum += k % 2 == 0 ? (c >= 2 ? p[0] + p[1] : p[2] + p[3])
                          : (c == 1 || c == 2 ? p[0] + p[3] : p[1] + p[2]);
      }
      break;
    default:
      if (Code == LineCode::Ami) {
        for (std::size_t k = 0; k < bits; ++k) {
          const double zero = chances(k)[1];
          sum += SentClass[k] != 1 ? zero : 1.0 - zero;
        }
        break;
      }
      // A wrong decision at a time, with the wrong bits the decoder makes of it alone. Where
      // decisions fail so often that they overlap, that count passes the bits themselves.
      for (std::size_t sent = 0; sent < 3; ++sent) {
        for (std::size_t decided = 0; decided < 3; ++decided) {
          sum += byClass[sent][decided] * Spread[sent][decided];
        }
      }
      sum = std::min(sum, static_cast<double>(bits));
      break;
  }
  return sum / static_cast<double>(bits);
}

std::vector<BerPoint> Channel::BerCurve() const {
  std::vector<BerPoint> curve;
  if (BitCount == 0) return curve;
  curve.resize(BerCurveDb.size());
  // A point a piece: each writes its own, in room its thread keeps from point to point.
  const auto measure = [&](std::size_t point, Detection& decided) {
    const double db = BerCurveDb[point];
    const double n0 = Eb > 0.0 ? Eb / PortableExp(db * (std::numbers::ln10 / 10.0)) : 0.0;
    Detect(ReceivedHalves(n0), decided);
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < BitCount; ++k) wrong += decided.Bits[k] != Sent[k];
    curve[point] = {db, static_cast<double>(wrong) / static_cast<double>(BitCount), Theory(n0)};
  };
  InPieces(BerCurveDb.size(), Detection{}, measure, [](const Detection&) {});
  return curve;
}

template <typename Visit>
void Channel::ForEachBin(std::size_t firstHalf, std::size_t endHalf, Visit&& visit) const {
  // A half's noise is the sum of its bins': each bin's share is drawn around that sum from
  // numbers of the half's own, so any stretch of the signal is drawn again without the rest. The
  // decisions read the sums alone, so the shares need only look Gaussian: each is a sum of four
  // uniform numbers of 16 bits, scaled to unit variance, which is cheap and the same in every
  // edition.
  const double halfDeviation = std::sqrt(N0) / 2.0;
  const double binDeviation = std::sqrt(N0 / 2.0 * BinWidth) * std::sqrt(3.0);
  const double decay = Tau > 0.0 ? PortableExp(-BinWidth / Tau) : 0.0;
  std::array<double, BinsPerHalf> shares{};
  for (std::size_t h = firstHalf; h < endHalf; ++h) {
    const double x = Halves[h];
    double y = Tau > 0.0 ? StateAtHalf[h] : x;
    if (N0 > 0.0) {
      std::uint64_t state = StreamSeed(Seed, h);
      double mean = 0.0;
      for (double& share : shares) {
        // Four uniform numbers of 16 bits from one draw of 64.
        const std::uint64_t bits = NextRandom(state);
        std::uint64_t sum = 0;
        for (int part = 0; part < 4; ++part) sum += (bits >> (16 * part)) & 0xFFFF;
        share = (static_cast<double>(sum) + 2.0) * 0x1p-16 - 2.0;
        mean += share;
      }
      mean /= BinsPerHalf;
      for (double& share : shares) {
        share = halfDeviation * Noise[h] / BinsPerHalf + binDeviation * (share - mean);
      }
    }
    for (int j = 0; j < BinsPerHalf; ++j) {
      double integral = x * BinWidth;
      if (Tau > 0.0) {
        integral += (y - x) * Tau * (1.0 - decay);
        y = x + (y - x) * decay;
      }
      visit(h * BinsPerHalf + static_cast<std::size_t>(j),
            (integral + shares[static_cast<std::size_t>(j)]) / BinWidth);
    }
  }
}

void Channel::DrawEye() {
  EyeMap.Counts.assign(static_cast<std::size_t>(EyeDensity::Rows * EyeDensity::Columns), 0);
  const Window window = WindowOf(Code);
  const int perDecision = HalvesPerDecision(window);
  const int length = perDecision * BinsPerHalf;  // the receiver filter's, in bins
  constexpr int SpanBins = static_cast<int>(EyeDensity::Span) * ReceivedSamplesPerBit;
  constexpr int ColumnsPerBin = EyeDensity::Columns / SpanBins;
  // Folded so that the decisions fall half a filter length into the picture.
  const int offset = length / 2;
  for (int at = offset; at < SpanBins; at += length) {
    if (window != Window::FirstHalf || (at - offset) % ReceivedSamplesPerBit == 0) {
      EyeMap.SamplingInstants.push_back(static_cast<double>(at) * BinWidth);
    }
  }
  BitRange.assign(Halves.size() / 2, {std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity()});

  // Drawn in pieces of a fixed size, each with its filter filled afresh from the halves before
  // it: the counts are the same however many threads draw them.
  constexpr std::size_t PieceHalves = std::size_t{1} << 15;
  constexpr std::size_t EyePieces = 8;
  const std::size_t pieces = (Halves.size() + PieceHalves - 1) / PieceHalves;
  constexpr double rowsPerLevel = EyeDensity::Rows / (EyeDensity::High - EyeDensity::Low);
  // Each column's rows as differences, the count rising where a stretch of the trace enters and
  // falling after it leaves: two additions a column, with no branch on where the noise went,
  // summed up into counts at the end.
  constexpr int Edges = EyeDensity::Rows + 1;
  const auto draw = [&](std::size_t piece, std::vector<std::int32_t>& edges) {
    const std::size_t first = piece * PieceHalves;
    const std::size_t end = std::min(Halves.size(), first + PieceHalves);
    const auto range = [&](std::size_t bin, double value) {
      std::array<float, 2>& bit = BitRange[bin / ReceivedSamplesPerBit];
      bit[0] = std::min(bit[0], static_cast<float>(value));
      bit[1] = std::max(bit[1], static_cast<float>(value));
    };
    // A persistence screen of a few hundred thousand traces looks as one of millions does: a long
    // sequence's eye is drawn from EyePieces pieces spread evenly over it, which bounds its cost.
    // The received signal's ranges come from every piece.
    if ((piece * EyePieces) / pieces == ((piece + 1) * EyePieces) / pieces) {
      ForEachBin(first, end, range);
      return;
    }
    const std::size_t from =
        first > static_cast<std::size_t>(perDecision) ? first - perDecision : 0;
    std::array<double, 4 * BinsPerHalf> filter{};
    double sum = 0.0;
    // Heights in 256ths of a row, as whole numbers: the columns between two points are then a
    // few integer steps, with no call to floor and no branch on where the noise went.
    constexpr int Fraction = 256;
    // Rows far beyond the picture, and two heights' difference still within an int.
    constexpr double Farthest = 1 << 20;
    const auto heightOf = [&](double sum) {
      const double rows = (sum * (1.0 / length) - EyeDensity::Low) * rowsPerLevel;
      return static_cast<int>(std::abs(rows) < Farthest ? rows * Fraction
                                                        : std::copysign(Farthest, rows) * Fraction);
    };
    const auto rowOf = [](int height) {  // -1 below the picture, Rows above it
      const int row = height >= 0 ? height / Fraction : -1;
      return std::min(row, EyeDensity::Rows);
    };
    int lastHeight = 0;
    std::size_t seen = 0;
    std::size_t oldest = 0;  // the filter's slot of the bin that leaves it next
    ForEachBin(from, end, [&](std::size_t bin, double value) {
      double& slot = filter[oldest];
      oldest = oldest + 1 == static_cast<std::size_t>(length) ? 0 : oldest + 1;
      sum += value - slot;
      slot = value;
      ++seen;
      // The matched filter's output where this bin ends, folded over two intervals.
      const int height = heightOf(sum);
      const int previous = lastHeight;
      lastHeight = height;
      if (bin < first * BinsPerHalf) return;
      range(bin, value);
      const int at = static_cast<int>((bin + 1 + static_cast<std::size_t>(offset)) % SpanBins);
      if (seen <= static_cast<std::size_t>(length)) return;
      // The trace from the last point to this one: in each column it crosses, the rows between
      // where it enters and where it leaves, so that a steep edge stays a line. The point that
      // ends the picture's second interval ends its last column.
      const int end = at == 0 ? SpanBins : at;
      std::int32_t* const columns = edges.data() + (end - 1) * ColumnsPerBin * Edges;
      const int rise = height - previous;
      int entered = rowOf(previous);
      for (int i = 0; i < ColumnsPerBin; ++i) {
        const int left = rowOf(previous + rise / ColumnsPerBin * (i + 1) +
                               rise % ColumnsPerBin * (i + 1) / ColumnsPerBin);
        // Rows low to high - 1; none where both ends lie beyond the same edge.
        const int low = std::max(std::min(entered, left), 0);
        const int high = std::min(std::max(entered, left) + 1, EyeDensity::Rows);
        entered = left;
        ++columns[i * Edges + low];
        --columns[i * Edges + std::max(low, high)];
      }
    });
  };
  InPieces(pieces, std::vector<std::int32_t>(static_cast<std::size_t>(EyeDensity::Columns * Edges)),
           draw, [&](const std::vector<std::int32_t>& edges) {
             for (int column = 0; column < EyeDensity::Columns; ++column) {
               std::int64_t count = 0;
               for (int row = 0; row < EyeDensity::Rows; ++row) {
                 count += edges[static_cast<std::size_t>(column * Edges + row)];
                 EyeMap.Counts[static_cast<std::size_t>(row * EyeDensity::Columns + column)] +=
                     static_cast<std::uint32_t>(count);
               }
             }
           });
}

std::vector<SamplePoint> Channel::ReceivedSamples() const {
  std::vector<SamplePoint> samples;
  samples.reserve(Halves.size() * BinsPerHalf);
  ForEachBin(0, Halves.size(), [&](std::size_t bin, double value) {
    samples.push_back({static_cast<float>((static_cast<double>(bin) + 0.5) * BinWidth),
                       static_cast<float>(value)});
  });
  return samples;
}

std::vector<SamplePoint> Channel::ReceivedColumns(double x0, double x1, int columns) const {
  std::vector<SamplePoint> points;
  const std::size_t intervals = Halves.size() / 2;
  if (intervals == 0 || columns <= 0 || !(x1 > x0)) return points;
  const double first = std::clamp(std::floor(x0) - 1.0, 0.0, static_cast<double>(intervals));
  const double end = std::clamp(std::ceil(x1) + 1.0, 0.0, static_cast<double>(intervals));
  const auto from = static_cast<std::size_t>(first);
  const auto to = static_cast<std::size_t>(end);
  const double width = (x1 - x0) / columns;
  if ((x1 - x0) * ReceivedSamplesPerBit <= 4.0 * columns) {
    ForEachBin(2 * from, 2 * to, [&](std::size_t bin, double value) {
      points.push_back({static_cast<float>((static_cast<double>(bin) + 0.5) * BinWidth),
                        static_cast<float>(value)});
    });
    return points;
  }
  // Many samples a column: each interval's lowest and highest, gathered per column.
  for (std::size_t k = from; k < to;) {
    const double column = std::floor((static_cast<double>(k) + 0.5 - x0) / width);
    float low = std::numeric_limits<float>::infinity();
    float high = -low;
    const double x = x0 + (column + 0.5) * width;
    for (; k < to && std::floor((static_cast<double>(k) + 0.5 - x0) / width) == column; ++k) {
      low = std::min(low, BitRange[k][0]);
      high = std::max(high, BitRange[k][1]);
    }
    points.push_back({static_cast<float>(x), low});
    points.push_back({static_cast<float>(x), high});
  }
  return points;
}

}  // namespace torival
