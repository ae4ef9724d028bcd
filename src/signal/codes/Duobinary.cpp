// Duobinary, precoded (1 + D): the bits are first precoded, p_k = b_k ⊕ p_(k−1) from p_0 = 0, and
// the line sends p_k + p_(k−1) − 1: 0 for a one, ±1 for a zero, so that the receiver decides each
// bit alone. Three levels from two: the band of a pulse of two bit intervals.

#include <cmath>

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

// The state is the last precoded bit.
TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  const int next = state ^ static_cast<int>(token);
  const auto level = static_cast<float>(next + state - 1);
  return parts::BitStep(level, level, next, token == 1 ? "duobinary.one"sv : "duobinary.zero"sv);
}

std::vector<StateField> Fields(int state) {
  return {{"precoded", state}};
}

TokenMachine Machine(const Conventions& /*rules*/, int /*carried*/) {
  return {.Tokens = parts::BitTokens, .States = 2, .Start = 0, .Step = Step, .Fields = Fields};
}

// The levels are (a_k + a_(k−1)) / 2 with a_k = 2 p_k − 1 independent ±1 from k = 1 on and
// a_0 = −1: E|Σ y_k e^{-iwk}|² = (2 + (n − 1) |1 + e^{-iw}|²) / 4, exactly.
double Density(double w) {
  return parts::FullPulsePower(w) * (1.0 + std::cos(w)) / 2.0;
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  const auto n = static_cast<double>(bits);
  return parts::FullPulsePower(w) * (2.0 + (n - 1.0) * 2.0 * (1.0 + std::cos(w))) / (4.0 * n * n);
}

// Of the eight equally likely a_(k−2), a_(k−1), a_k, four change the level.
double Transitions() {
  return 0.5;
}

/** A one where the level is zero; a ±1 other than the precoded bits say breaches the code. */
std::size_t ReadBits(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                     std::size_t, std::vector<std::int8_t>&) {
  std::size_t violations = 0;
  int precoded = 0;
  for (std::size_t k = 0; k < decisions.Classes.size(); ++k) {
    const int c = decisions.Classes[k];
    bits[k] = c == 1;
    if (c == 1) {
      precoded ^= 1;
      continue;
    }
    const int said = c == 2 ? 1 : 0;
    violations += static_cast<std::size_t>(said != precoded);
    precoded = said;
  }
  return violations;
}

}  // namespace

extern const LineCodeDefinition DuobinaryCode;
constinit const LineCodeDefinition DuobinaryCode = {
    .Code = LineCode{17},
    .Key = "duobinary",
    .Name = TextOf("code.duobinary"),
    .Rule = TextOf("code.duobinary.rule"),
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::TernaryRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions},
    // A bit is decided alone, by whether the level is zero.
    .Receive = {DecisionSpan::Interval, parts::TernaryLevels, ReadBits, ExpectedErrorsAmi},
    .OnlyWhereNamed = true,
};

}  // namespace torival
