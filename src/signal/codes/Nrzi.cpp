// NRZI: the level changes at every one and holds at every zero, from the conventions' level
// before the first bit.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

// The state: the level, +1 as 1.
TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  const int level = token == 1 ? -parts::SignOf(state) : parts::SignOf(state);
  const auto sent = static_cast<float>(level);
  return parts::BitStep(sent, sent, parts::SignState(sent), token == 1 ? "nrzi.one"sv : "nrzi.zero"sv);
}

std::vector<StateField> Fields(int state) {
  return {{"level", parts::SignOf(state)}};
}

TokenMachine Machine(const Conventions& rules, int /*carried*/) {
  return {.Tokens = parts::BitTokens,
          .States = 2,
          .Start = parts::SignState(rules.Start),
          .Step = Step,
          .Fields = Fields};
}

// Its levels are independent, as NRZ's are.
double Density(double w) {
  return parts::CorrelatedDensity(parts::FullPulsePower(w), 1.0, 0.0, w);
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  return parts::CorrelatedExpected(parts::FullPulsePower(w), 1.0, 0.0, bits, w);
}

// At every one: half the bits.
double Transitions() {
  return 0.5;
}

}  // namespace

extern const LineCodeDefinition NrziCode;
constinit const LineCodeDefinition NrziCode = {
    .Code = LineCode::Nrzi,
    .Key = "nrzi",
    .Name = TextOf("code.nrzi"),
    .Rule = TextOf("code.nrzi.rule"),
    .Reads = ReadsStart,
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::BinaryRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions},
    .Receive = {DecisionSpan::Interval, parts::BinaryLevels, parts::ReadChanges, ExpectedErrorsByChange},
};

}  // namespace torival
