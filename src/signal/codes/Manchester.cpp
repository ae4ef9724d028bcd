// Manchester (АБК): a change in the middle of every bit, down for a zero (+1 then −1) and up for
// a one, or the reverse where the conventions have a zero turn up.

#include <numbers>

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

constexpr std::array OtherNames = {"АБК"sv};

// The state holds the convention alone: 1 where a zero turns up.
TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  const bool up = state != 0;
  const bool down = (token == 0) != up;
  const float first = down ? 1.0F : -1.0F;
  const std::string_view rule = token == 1 ? (up ? "manchester.oneDown"sv : "manchester.one"sv)
                                           : (up ? "manchester.zeroUp"sv : "manchester.zero"sv);
  return parts::BitStep(first, -first, state, rule);
}

TokenMachine Machine(const Conventions& rules, int /*carried*/) {
  return {.Tokens = parts::BitTokens,
          .States = 2,
          .Start = rules.ManchesterZeroUp ? 1 : 0,
          .Step = Step,
          .Fields = parts::NoFields};
}

double Density(double w) {
  return parts::CorrelatedDensity(parts::SplitPulsePower(w), 1.0, 0.0, w);
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  return parts::CorrelatedExpected(parts::SplitPulsePower(w), 1.0, 0.0, bits, w);
}

// One in every middle, one at the start of a bit equal to the one before.
double Transitions() {
  return 1.5;
}

/** Which half is higher; halves of one class breach the code. */
std::size_t ReadBits(const Receiver& receiver, const Decisions& decisions,
                     std::span<std::uint8_t> bits, std::size_t typed, std::vector<std::int8_t>&) {
  std::size_t violations = 0;
  for (std::size_t k = 0; k < typed; ++k) {
    const bool up = decisions.Values[2 * k] < decisions.Values[2 * k + 1];
    bits[k] = up != receiver.ZeroUp;
    violations +=
        static_cast<std::size_t>(decisions.Classes[2 * k] == decisions.Classes[2 * k + 1]);
  }
  return violations;
}

/** The halves compared: their difference, with twice a half's noise power. */
double ExpectedErrors(const ErrorChances& chances) {
  const std::span<const double> levels = chances.Levels;
  const double wrong = Q((levels[1] - levels[0]) / (chances.Sigma * std::numbers::sqrt2));
  double sum = 0.0;
  for (std::size_t k = 0; k < chances.Bits; ++k) {
    sum += chances.SentClass[2 * k] != chances.SentClass[2 * k + 1] ? wrong : 0.5;
  }
  return sum;
}

}  // namespace

extern const LineCodeDefinition ManchesterCode;
constinit const LineCodeDefinition ManchesterCode = {
    .Code = LineCode::Manchester,
    .Key = "manchester",
    .Name = TextOf("code.manchester"),
    .Rule = TextOf("code.manchester.rule"),
    .OtherNames = OtherNames,
    .Reads = ReadsManchesterSense,
    .Shape = PulseShape::Halves,
    .LevelRows = parts::BinaryRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions},
    .Receive = {DecisionSpan::EachHalf, parts::BinaryLevels, ReadBits, ExpectedErrors,
                nullptr, true},
};

}  // namespace torival
