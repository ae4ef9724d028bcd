// Dicode (1 − D): a pulse at each change of the bits, +1 where a 0 turns to 1 and −1 where a 1
// turns to 0, and 0 where the bit repeats; before the first bit, a 0.

#include <cmath>

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

// The state is the bit before.
TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  const int bit = static_cast<int>(token);
  const auto level = static_cast<float>(bit - state);
  const std::string_view rule = bit == state ? "dicode.same"sv : bit == 1 ? "dicode.up"sv : "dicode.down"sv;
  return parts::BitStep(level, level, bit, rule);
}

std::vector<StateField> Fields(int state) {
  return {{"bit", state}};
}

TokenMachine Machine(const Conventions& /*rules*/, int /*carried*/) {
  return {.Tokens = parts::BitTokens, .States = 2, .Start = 0, .Step = Step, .Fields = Fields};
}

// Σ (b_k − b_(k−1)) e^{-iwk} with b_0 = 0 is Σ_(k<n) b_k (e^{-iwk} − e^{-iw(k+1)}) + b_n e^{-iwn}:
// independent bits of variance 1/4 and mean 1/2, whose means sum to e^{-iw}. So
// E|Σ|² = ((n − 1) |1 − e^{-iw}|² + 2) / 4, exactly.
double Density(double w) {
  return parts::FullPulsePower(w) * (1.0 - std::cos(w)) / 2.0;
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  const auto n = static_cast<double>(bits);
  return parts::FullPulsePower(w) * ((n - 1.0) * 2.0 * (1.0 - std::cos(w)) + 2.0) / (4.0 * n * n);
}

// The level is b_k − b_(k−1): of the eight equally likely b_(k−2), b_(k−1), b_k, six change it.
double Transitions() {
  return 0.75;
}

/** The bit before, changed by a pulse; a pulse that would make the bit what it already is
 *  breaches the code. */
std::size_t ReadBits(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                     std::size_t, std::vector<std::int8_t>&) {
  std::size_t violations = 0;
  int bit = 0;
  for (std::size_t k = 0; k < decisions.Classes.size(); ++k) {
    const int c = decisions.Classes[k];
    if (c != 1) {
      const int said = c == 2 ? 1 : 0;
      violations += static_cast<std::size_t>(said == bit);
      bit = said;
    }
    bits[k] = static_cast<std::uint8_t>(bit);
  }
  return violations;
}

/** A lone wrong decision sets the bit it says, which holds until the next pulse sent sets the
 *  right one: its wrong bits run from it to that pulse, where they run at all. */
SpreadTable CountSpread(const Receiver&, std::span<const std::uint8_t> sentClass) {
  const std::size_t n = sentClass.size();
  SpreadTable spread{};
  std::size_t nextPulse = n;
  std::vector<std::size_t> reach(n);
  for (std::size_t k = n; k-- > 0;) {
    reach[k] = nextPulse - k;
    if (sentClass[k] != 1) nextPulse = k;
  }
  int bit = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const int before = bit;
    if (sentClass[k] != 1) bit = sentClass[k] == 2 ? 1 : 0;
    for (std::size_t decided = 0; decided < 3; ++decided) {
      if (decided == sentClass[k]) continue;
      const int said = decided == 1 ? before : decided == 2 ? 1 : 0;
      if (said != bit) spread[sentClass[k]][decided] += static_cast<double>(reach[k]);
    }
  }
  return spread;
}

}  // namespace

extern const LineCodeDefinition DicodeCode;
constinit const LineCodeDefinition DicodeCode = {
    .Code = LineCode{18},
    .Key = "dicode",
    .Name = TextOf("code.dicode"),
    .Rule = TextOf("code.dicode.rule"),
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::TernaryRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions},
    .Receive = {DecisionSpan::Interval, parts::TernaryLevels, ReadBits, ExpectedErrorsBySpread,
                CountSpread},
    .OnlyWhereNamed = true,
};

}  // namespace torival
