// Differential Manchester (ОБК): a change in the middle of every bit, and one more at the start
// of a zero, from the conventions' level before the first bit.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

constexpr std::array OtherNames = {"ОБК"sv};

// The state: the line at the end of the bit before, +1 as 1.
TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  int line = parts::SignOf(state);
  if (token == 0) line = -line;
  const auto first = static_cast<float>(line);
  return parts::BitStep(first, -first, parts::SignState(-first),
                        token == 1 ? "dmanchester.one"sv : "dmanchester.zero"sv);
}

std::vector<StateField> Fields(int state) {
  return {{"line", parts::SignOf(state)}};
}

TokenMachine Machine(const Conventions& rules, int /*carried*/) {
  return {.Tokens = parts::BitTokens,
          .States = 2,
          .Start = parts::SignState(rules.Start),
          .Step = Step,
          .Fields = Fields};
}

double Density(double w) {
  return parts::CorrelatedDensity(parts::SplitPulsePower(w), 1.0, 0.0, w);
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  return parts::CorrelatedExpected(parts::SplitPulsePower(w), 1.0, 0.0, bits, w);
}

// One in every middle, one at the start of a zero.
double Transitions() {
  return 1.5;
}

/** A one where the first half keeps the level of the half before it; halves alike breach the
 *  code. */
std::size_t ReadBits(const Receiver& receiver, const Decisions& decisions,
                     std::span<std::uint8_t> bits, std::size_t typed, std::vector<std::int8_t>&) {
  std::size_t violations = 0;
  int before = receiver.InitialClass;
  for (std::size_t k = 0; k < typed; ++k) {
    bits[k] = decisions.Classes[2 * k] == before;
    violations +=
        static_cast<std::size_t>(decisions.Classes[2 * k] == decisions.Classes[2 * k + 1]);
    before = decisions.Classes[2 * k + 1];
  }
  return violations;
}

/** A zero changes the level between the half before its start and its first half. */
double ExpectedErrors(const ErrorChances& chances) {
  std::array<double, 4> before{};
  before[static_cast<std::size_t>(chances.InitialClass)] = 1.0;
  double sum = 0.0;
  for (std::size_t k = 0; k < chances.Bits; ++k) {
    sum += ChangeErrorChance(before, ChancesAt(chances, 2 * k), chances.Sent[k] == 0);
    before = ChancesAt(chances, 2 * k + 1);
  }
  return sum;
}

}  // namespace

extern const LineCodeDefinition DifferentialManchesterCode;
constinit const LineCodeDefinition DifferentialManchesterCode = {
    .Code = LineCode::DifferentialManchester,
    .Key = "dmanchester",
    .Name = TextOf("code.dmanchester"),
    .Rule = TextOf("code.dmanchester.rule"),
    .OtherNames = OtherNames,
    .Reads = ReadsStart,
    .Shape = PulseShape::Halves,
    .LevelRows = parts::BinaryRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions},
    .Receive = {DecisionSpan::EachHalf, parts::BinaryLevels, ReadBits, ExpectedErrors},
};

}  // namespace torival
