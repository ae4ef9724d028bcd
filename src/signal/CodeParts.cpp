#include "CodeParts.h"

#include <cmath>
#include <complex>

namespace torival::parts {

std::vector<StateField> NoFields(int /*state*/) {
  return {};
}

std::vector<StateField> LastPulse(int state) {
  return {{"last", SignOf(state)}};
}

std::vector<StateField> LastPulseAndParity(int state) {
  return {{"last", SignOf(state)}, {"oddMarks", (state & OddMarks) != 0 ? 1 : 0}};
}

TokenStep MarkAfterZeros(std::size_t zeros, float last, std::string_view rule) {
  TokenStep step;
  step.Levels.at(zeros) = -last;
  step.Next = SignState(-last);
  step.Rule = rule;
  return step;
}

namespace {

/** sin(x)/x, with its limit 1 at x = 0. */
double Sinc(double x) {
  return x == 0.0 ? 1.0 : std::sin(x) / x;
}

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

/** The step of a token from a state, by its bits (the values the machine would have read). */
TokenStep StepOf(const TokenMachine& machine, std::size_t state, std::size_t token) {
  std::array<float, 8> read{};
  const std::string_view bits = machine.Tokens[token];
  for (std::size_t i = 0; i < bits.size(); ++i) read[i] = bits[i] == '1' ? 1.0F : 0.0F;
  return machine.Step(static_cast<int>(state), token, read.data());
}

/** Where the tokens leave the machine in the long run: pi T = pi, with the sum of pi 1. */
std::vector<double> SettledStates(const TokenMachine& machine, const TokenChances& chances) {
  const auto states = static_cast<std::size_t>(machine.States);
  Matrix transposed(states, std::vector<Complex>(states));
  for (std::size_t s = 0; s < states; ++s) {
    for (std::size_t t = 0; t < machine.Tokens.size(); ++t) {
      const auto next = static_cast<std::size_t>(StepOf(machine, s, t).Next);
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

}  // namespace

double FullPulsePower(double w) {
  return std::pow(Sinc(w / 2.0), 2);
}

double HalfPulsePower(double w) {
  return std::pow(Sinc(w / 4.0) / 2.0, 2);
}

double SplitPulsePower(double w) {
  // +1 then −1, each half a bit: (1 − e^{-iw/2}) times a half-width pulse.
  return std::pow(Sinc(w / 4.0) / 2.0, 2) * 4.0 * std::pow(std::sin(w / 4.0), 2);
}

double CorrelatedDensity(double power, double zero, double one, double w) {
  return power * (zero + 2.0 * one * std::cos(w));
}

double CorrelatedExpected(double power, double zero, double one, std::size_t bits, double w) {
  const auto n = static_cast<double>(bits);
  return power / n * (zero + 2.0 * (1.0 - 1.0 / n) * one * std::cos(w));
}

double DirichletSquared(std::size_t bits, double w) {
  const double below = std::sin(w / 2.0);
  const auto n = static_cast<double>(bits);
  if (std::fabs(below) < 1e-12) return n * n;
  const double above = std::sin(n * w / 2.0);
  return above * above / (below * below);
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
      const TokenStep step = StepOf(machine, s, t);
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

double TokenTransitions(const TokenMachine& machine) {
  const auto states = static_cast<std::size_t>(machine.States);
  const TokenChances chances = ChancesOf(machine);
  const std::vector<double> settled = SettledStates(machine, chances);
  // A state is entered with the last level of any token that leads into it: the machines keep
  // that level in their state.
  std::vector<float> entered(states, 0.0F);
  for (std::size_t s = 0; s < states; ++s) {
    for (std::size_t t = 0; t < machine.Tokens.size(); ++t) {
      const TokenStep step = StepOf(machine, s, t);
      entered.at(static_cast<std::size_t>(step.Next)) =
          step.Levels.at(machine.Tokens[t].size() - 1);
    }
  }
  double changes = 0.0;
  for (std::size_t s = 0; s < states; ++s) {
    for (std::size_t t = 0; t < machine.Tokens.size(); ++t) {
      const TokenStep step = StepOf(machine, s, t);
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

std::size_t ReadLowAsOne(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                         std::size_t, std::vector<std::int8_t>&) {
  for (std::size_t k = 0; k < decisions.Classes.size(); ++k) bits[k] = decisions.Classes[k] == 0;
  return 0;
}

std::size_t ReadHighAsOne(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                          std::size_t, std::vector<std::int8_t>&) {
  for (std::size_t k = 0; k < decisions.Classes.size(); ++k) bits[k] = decisions.Classes[k] == 1;
  return 0;
}

std::size_t ReadChanges(const Receiver& receiver, const Decisions& decisions,
                        std::span<std::uint8_t> bits, std::size_t, std::vector<std::int8_t>&) {
  int before = receiver.InitialClass;
  for (std::size_t k = 0; k < decisions.Classes.size(); ++k) {
    bits[k] = decisions.Classes[k] != before;
    before = decisions.Classes[k];
  }
  return 0;
}

}  // namespace torival::parts
