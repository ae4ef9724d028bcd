#include "CodeTheory.h"

#include <array>
#include <cmath>
#include <complex>
#include <mutex>
#include <vector>

#include "AmplitudeSweep.h"

namespace torival {

namespace {

/** |P(w)|², the squared transform of one bit's pulse of unit level. */
double PulsePower(LineCode code, double w) {
  // sin(x)/x written as 2 sin(w/2)/w, with its limit 1 at w = 0.
  const auto sinc = [](double x) { return x == 0.0 ? 1.0 : std::sin(x) / x; };
  switch (code) {
    case LineCode::BipolarPulse:
    case LineCode::UnipolarRz:
    case LineCode::Cmi:
      // CMI's two halves are summed by CmiSquaredSum over this half-width pulse.
      return std::pow(sinc(w / 4.0) / 2.0, 2);
    case LineCode::Manchester:
    case LineCode::DifferentialManchester:
      // +1 then -1, each half a bit: (1 - e^{-iw/2}) times a half-width pulse.
      return std::pow(sinc(w / 4.0) / 2.0, 2) * 4.0 * std::pow(std::sin(w / 4.0), 2);
    case LineCode::TwoB1Q:
      // A symbol lasts two bit intervals.
      return std::pow(2.0 * sinc(w), 2);
    case LineCode::Miller:
      return 0.0;
    default:
      return std::pow(sinc(w / 2.0), 2);
  }
}

/** 2B1Q's levels ±1 and ±1/3 are equiprobable and independent: their mean square. */
constexpr double TwoB1QSymbolPower = 5.0 / 9.0;

using Complex = std::complex<double>;
using Matrix = std::vector<std::vector<Complex>>;

/** Solves a x = b by Gaussian elimination with partial pivoting (a few unknowns only). */
std::vector<Complex> Solve(Matrix a, std::vector<Complex> b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r) {
      if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
    }
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const Complex f = a[r][c] / a[c][c];
      for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<Complex> x(n);
  for (std::size_t r = n; r-- > 0;) {
    Complex sum = b[r];
    for (std::size_t k = r + 1; k < n; ++k) sum -= a[r][k] * x[k];
    x[r] = sum / a[r][r];
  }
  return x;
}

/**
 * The levels' part of a token machine's density per bit, for independent equiprobable bits:
 * the signal is a train of blocks, one per token, each a token's levels from the state it found.
 * With B its block's transform, L its length and t its start,
 * S = (E|B|² + 2 Re Σ_{k≥1} E[B_j conj(B_{j+k}) e^{iw(t_{j+k}-t_j)}]) / E[L],
 * the sum over later tokens running through the machine's states as a geometric series of
 * matrices: u (I - A)^{-1} v.
 */
/** How often each token comes (2^-length) and its mean length. */
struct TokenChances {
  std::vector<double> Chance;
  double MeanLength = 0.0;
};

TokenChances ChancesOf(const TokenMachine& machine) {
  TokenChances chances;
  for (const std::string_view token : machine.Tokens) {
    chances.Chance.push_back(std::ldexp(1.0, -static_cast<int>(token.size())));
    chances.MeanLength += chances.Chance.back() * static_cast<double>(token.size());
  }
  return chances;
}

/** Where the tokens leave the machine in the long run: pi T = pi, with the sum of pi 1. */
std::vector<double> SettledStates(const TokenMachine& machine, const TokenChances& chances) {
  const auto states = static_cast<std::size_t>(machine.States);
  Matrix transposed(states, std::vector<Complex>(states));
  for (std::size_t s = 0; s < states; ++s) {
    for (std::size_t t = 0; t < machine.Tokens.size(); ++t) {
      const auto next = static_cast<std::size_t>(machine.Step(static_cast<int>(s), t).Next);
      transposed[next][s] += chances.Chance[t];
    }
  }
  for (std::size_t s = 0; s < states; ++s) transposed[s][s] -= 1.0;
  transposed[0].assign(states, Complex(1.0));
  std::vector<Complex> unit(states);
  unit[0] = 1.0;
  std::vector<double> settled;
  for (const Complex& pi : Solve(transposed, unit)) settled.push_back(pi.real());
  return settled;
}

double TokenDensity(const TokenMachine& machine, double omega) {
  const double w = omega;
  const auto states = static_cast<std::size_t>(machine.States);
  const std::size_t tokens = machine.Tokens.size();
  const TokenChances chances = ChancesOf(machine);
  const std::vector<double>& chance = chances.Chance;
  const std::vector<double> settled = SettledStates(machine, chances);

  double power = 0.0;
  Matrix onward(states, std::vector<Complex>(states));  // I - A
  std::vector<Complex> after(states);                   // u
  std::vector<Complex> expected(states);                // v
  for (std::size_t s = 0; s < states; ++s) {
    onward[s][s] += 1.0;
    const double pi = settled[s];
    for (std::size_t t = 0; t < tokens; ++t) {
      const TokenStep step = machine.Step(static_cast<int>(s), t);
      const std::size_t length = machine.Tokens[t].size();
      Complex block = 0.0;
      for (std::size_t m = 0; m < length; ++m) {
        block += static_cast<double>(step.Levels[m]) * std::polar(1.0, -w * static_cast<double>(m));
      }
      const Complex shift = std::polar(1.0, w * static_cast<double>(length));
      const auto next = static_cast<std::size_t>(step.Next);
      power += pi * chance[t] * std::norm(block);
      after[next] += pi * chance[t] * block * shift;
      onward[s][next] -= chance[t] * shift;
      expected[s] += chance[t] * std::conj(block);
    }
  }
  const std::vector<Complex> onwardSum = Solve(onward, expected);
  Complex cross = 0.0;
  for (std::size_t s = 0; s < states; ++s) cross += after[s] * onwardSum[s];
  return (power + 2.0 * cross.real()) / chances.MeanLength;
}

/** The correlation of neighbouring levels: only AMI's alternating marks have one (-1/4); the
 *  level's mean square is 1/2 for AMI (half the bits are zeros), else 1. */
struct Correlation {
  double Zero;
  double One;
};

Correlation LevelCorrelation(LineCode code) {
  // Pseudoternary's zeros alternate as AMI's ones do, and random bits make zeros as often.
  const bool alternating = code == LineCode::Ami || code == LineCode::Pseudoternary;
  return alternating ? Correlation{0.5, -0.25} : Correlation{1.0, 0.0};
}

/** |Σ_{k=1..n} e^{-iwk}|² = sin²(nw/2) / sin²(w/2): where a constant mean level makes its
 *  discrete lines (at w = 0 and at every multiple of 2π). */
double DirichletSquared(std::size_t bits, double w) {
  const double below = std::sin(w / 2.0);
  const auto n = static_cast<double>(bits);
  if (std::fabs(below) < 1e-12) return n * n;
  const double above = std::sin(n * w / 2.0);
  return above * above / (below * below);
}

/**
 * E|Σ_k X_k e^{-iwk}|² for CMI's bits, each X_k = h_first + h_second e^{-iw/2}: a zero's
 * c0 = e^{-iw/2} - 1, a one's a_k u with u = 1 + e^{-iw/2} and a_k its alternating mark (the
 * first `firstMark`). The mean of X_k is c0/2, and u/2 more at the first bit (its mark is known);
 * a mark is opposite to the one before it, so that neighbours whose bits are both ones
 * correlate, and the first two bits through the first's known mark; no other pair does. With
 * n = 0 it is 0. An opposite first mark opposes every mark: it is the sum with -u for u.
 */
double CmiSquaredSum(std::size_t bits, double w, double firstMark) {
  if (bits == 0) return 0.0;
  const auto n = static_cast<double>(bits);
  const Complex z = std::polar(1.0, -w / 2.0);
  const Complex c0 = z - 1.0;
  const Complex u = firstMark * (1.0 + z);
  const Complex step = std::polar(1.0, -w);
  // Σ_{k=1..n} e^{-iwk}, summed outright where its closed form would divide by almost 0.
  Complex g = 0.0;
  if (std::abs(1.0 - step) < 1e-9) {
    g = n * step;
  } else {
    g = step * (1.0 - std::pow(step, n)) / (1.0 - step);
  }
  const Complex mean = 0.5 * c0 * g + 0.5 * u * step;
  const double first = std::norm(0.5 * (c0 + u));
  double spread = 2.0 * n - first - (n - 1.0) * std::norm(c0) / 4.0;
  if (bits >= 2) {
    spread += 2.0 * (0.25 * c0 * std::conj(u) * std::conj(step)).real();
    spread -= 0.5 * std::norm(u) * std::cos(w) * (n - 1.0);
  }
  return std::norm(mean) + spread;
}

double MillerDensity(double w) {
  const double t = w / 2.0;
  if (std::fabs(t) < 1e-3) {
    // The numerator vanishes as 5 t² - (970/24) t⁴; its cosines would cancel to noise.
    return (5.0 - 970.0 / 24.0 * t * t) / (2.0 * (25.0 - 256.0 * t * t));
  }
  constexpr std::array<double, 9> c = {23, -2, -22, -12, 5, 12, 2, -8, 2};
  double numerator = 0.0;
  for (std::size_t k = 0; k < c.size(); ++k)
    numerator += c[k] * std::cos(static_cast<double>(k) * t);
  return numerator / (2.0 * t * t * (17.0 + 8.0 * std::cos(8.0 * t)));
}

/** A token machine's level changes per bit in the long run, the change into each token from the
 *  level its state was entered with included. */
double TokenTransitions(const TokenMachine& machine) {
  const auto states = static_cast<std::size_t>(machine.States);
  const TokenChances chances = ChancesOf(machine);
  const std::vector<double> settled = SettledStates(machine, chances);
  // A state is entered with the last level of any token that leads into it: the machines keep
  // that level in their state.
  std::vector<float> entered(states, 0.0F);
  for (std::size_t s = 0; s < states; ++s) {
    for (std::size_t t = 0; t < machine.Tokens.size(); ++t) {
      const TokenStep step = machine.Step(static_cast<int>(s), t);
      entered.at(static_cast<std::size_t>(step.Next)) =
          step.Levels.at(machine.Tokens[t].size() - 1);
    }
  }
  double changes = 0.0;
  for (std::size_t s = 0; s < states; ++s) {
    for (std::size_t t = 0; t < machine.Tokens.size(); ++t) {
      const TokenStep step = machine.Step(static_cast<int>(s), t);
      float before = entered[s];
      int count = 0;
      for (std::size_t m = 0; m < machine.Tokens[t].size(); ++m) {
        count += step.Levels[m] != before ? 1 : 0;
        before = step.Levels[m];
      }
      changes += settled[s] * chances.Chance[t] * count;
    }
  }
  return changes / chances.MeanLength;
}

/** A long-sequence density at the sweep's frequencies, computed once per code: it depends on
 *  nothing a sequence sets, and a token machine's takes a while in WebAssembly. */
const std::array<double, SweepPointCount>& SweptDensity(LineCode code) {
  static std::array<std::once_flag, AllLineCodes.size()> once;
  static std::array<std::array<double, SweepPointCount>, AllLineCodes.size()> densities;
  const auto c = static_cast<std::size_t>(LineCodeNumber(code) - 1);
  std::call_once(once.at(c), [code, &density = densities.at(c)] {
    for (std::size_t i = 0; i < SweepPointCount; ++i) {
      density[i] = PowerSpectralDensity(code, SweepFrequencies()[i]);
    }
  });
  return densities.at(c);
}

}  // namespace

bool ExpectationIsExactForEveryLength(LineCode code) {
  return code != LineCode::Miller && !TokenMachineOf(code);
}

double ExpectedTransitionsPerBit(LineCode code) {
  if (const std::optional<TokenMachine> machine = TokenMachineOf(code)) {
    return TokenTransitions(*machine);
  }
  switch (code) {
    case LineCode::Ami:
    case LineCode::Pseudoternary:
      // Every pair of neighbours but two zeros (pseudoternary's: two ones): 3/4.
      return 0.75;
    case LineCode::BipolarPulse:
      // Down to 0 in every bit's middle, away from it at every bit's start.
      return 2.0;
    case LineCode::UnipolarRz:
      // Up at a one's start and down in its middle.
      return 1.0;
    case LineCode::Manchester:
    case LineCode::DifferentialManchester:
      // One in every middle, one at the start of a bit equal to the one before (of a zero).
      return 1.5;
    case LineCode::Cmi:
      // A zero's middle; a zero's start after a +1 (3 times in 4); a one's start after a one
      // (its mark is the other) and half the time after a zero.
      return 0.5 * (1.0 + 0.75) + 0.5 * (0.5 + 0.5 * 0.5);
    case LineCode::Miller:
      // A one's middle, and the start of a zero after a zero.
      return 0.75;
    case LineCode::TwoB1Q:
      // A symbol of two intervals differs from the one before 3 times in 4.
      return 0.375;
    default:
      // NRZ changes between unequal bits, NRZI on every one: half of them.
      return 0.5;
  }
}

double PowerSpectralDensity(LineCode code, double omega) {
  if (code == LineCode::Miller) return MillerDensity(omega);
  if (const std::optional<TokenMachine> machine = TokenMachineOf(code)) {
    return PulsePower(code, omega) * TokenDensity(*machine, omega);
  }
  if (code == LineCode::TwoB1Q) return PulsePower(code, omega) * TwoB1QSymbolPower / 2.0;
  if (IsUnipolar(code)) return PulsePower(code, omega) / 4.0;
  if (code == LineCode::Cmi) {
    // Per bit in the long run, the mean's lines left out: the c0 and u terms of CmiSquaredSum.
    const Complex z = std::polar(1.0, -omega / 2.0);
    return PulsePower(code, omega) *
           (2.0 - std::norm(z - 1.0) / 4.0 - 0.5 * std::norm(1.0 + z) * std::cos(omega));
  }
  const Correlation r = LevelCorrelation(code);
  return PulsePower(code, omega) * (r.Zero + 2.0 * r.One * std::cos(omega));
}

std::optional<double> DiscreteLineNear(LineCode code, std::size_t intervals, double w) {
  if (intervals == 0) return std::nullopt;
  constexpr double TwoPi = 6.283185307179586;
  // At w = 0 where the mean level is not 0; at 2π where the pulse does not vanish there and the
  // bit's own mean shape repeats.
  const bool atZero = IsUnipolar(code);
  const bool atTwoPi = code == LineCode::UnipolarRz || code == LineCode::Cmi;
  const double lobe = TwoPi / static_cast<double>(intervals);
  if (atZero && std::fabs(w) < lobe) return 0.0;
  if (atTwoPi && std::fabs(w - TwoPi) < lobe) return TwoPi;
  return std::nullopt;
}

double ExpectedDc(LineCode code) {
  // A one's +1 for a whole bit or for half of it, every other bit.
  if (code == LineCode::UnipolarNrz) return 0.5;
  if (code == LineCode::UnipolarRz) return 0.25;
  return 0.0;
}

double ExpectedSquaredAmplitude(const LineCoding& coding, std::size_t bits, double omega) {
  const LineCode code = coding.Code;
  if (bits == 0) return 0.0;
  const auto n = static_cast<double>(bits);
  if (!ExpectationIsExactForEveryLength(code)) return PowerSpectralDensity(code, omega) / n;
  if (code == LineCode::TwoB1Q) {
    // Independent symbols; an odd count's last one, completed by a 0, takes ±1 only.
    const auto intervals = static_cast<double>(SignalIntervals(code, bits));
    const double symbols = intervals / 2.0;
    const double power =
        (symbols - 1.0) * TwoB1QSymbolPower + (bits % 2 == 1 ? 1.0 : TwoB1QSymbolPower);
    return PulsePower(code, omega) * power / (intervals * intervals);
  }
  if (IsUnipolar(code)) {
    // Independent levels 0 and 1: a variance of 1/4 a bit, and the mean 1/2's lines.
    return PulsePower(code, omega) * (n / 4.0 + DirichletSquared(bits, omega) / 4.0) / (n * n);
  }
  if (code == LineCode::Cmi) {
    return PulsePower(code, omega) * CmiSquaredSum(bits, omega, coding.Rules.FirstMark) / (n * n);
  }
  // (|P|²/N) Σ_{|k|<N} (1 - |k|/N) R_k e^{-iwk}, with R_k = 0 beyond the neighbours.
  const Correlation r = LevelCorrelation(code);
  return PulsePower(code, omega) / n * (r.Zero + 2.0 * (1.0 - 1.0 / n) * r.One * std::cos(omega));
}

double TheoryBandLow() {
  static const double low = std::sqrt(-std::log(0.95));
  return low;
}

double TheoryBandHigh() {
  static const double high = std::sqrt(-std::log(0.05));
  return high;
}

std::vector<TheoryPoint> ExpectedSpectrum(const LineCoding& coding, std::size_t bits) {
  const LineCode code = coding.Code;
  std::vector<TheoryPoint> points;
  if (bits == 0) return points;
  points.reserve(SweepPointCount);
  const bool limit = !ExpectationIsExactForEveryLength(code);
  for (std::size_t i = 0; i < SweepPointCount; ++i) {
    const float omega = SweepFrequencies()[i];
    const double rms = std::sqrt(limit ? SweptDensity(code)[i] / static_cast<double>(bits)
                                       : ExpectedSquaredAmplitude(coding, bits, omega));
    points.push_back({omega, static_cast<float>(rms), static_cast<float>(rms * TheoryBandLow()),
                      static_cast<float>(rms * TheoryBandHigh())});
  }
  return points;
}

}  // namespace torival
