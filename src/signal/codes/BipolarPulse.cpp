// The bipolar pulse code (RZ): a pulse in the first half of every bit, +1 for a one and −1 for a
// zero, back at 0 in its second half. A digit other than 0 and 1 goes out at its own value.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

TokenStep Step(int /*state*/, std::size_t token, const float* read) {
  const float level = read[0] == 0.0F ? -1.0F : read[0];
  return parts::BitStep(level, 0.0F, 0, token == 1 ? "rz.one"sv : "rz.zero"sv);
}

TokenMachine Machine(const Conventions& /*rules*/, int /*carried*/) {
  return {.Tokens = parts::BitTokens, .States = 1, .Start = 0, .Step = Step, .Fields = parts::NoFields};
}

double Density(double w) {
  return parts::CorrelatedDensity(parts::HalfPulsePower(w), 1.0, 0.0, w);
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  return parts::CorrelatedExpected(parts::HalfPulsePower(w), 1.0, 0.0, bits, w);
}

// Down to 0 in every bit's middle, away from it at every bit's start.
double Transitions() {
  return 2.0;
}

}  // namespace

extern const LineCodeDefinition BipolarPulseCode;
constinit const LineCodeDefinition BipolarPulseCode = {
    .Code = LineCode::BipolarPulse,
    .Key = "rz",
    .Name = TextOf("code.rz"),
    .Rule = TextOf("code.rz.rule"),
    .Shape = PulseShape::ReturnToZero,
    .LevelRows = parts::TernaryRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions},
    .Receive = {DecisionSpan::FirstHalf, parts::BinaryLevels, parts::ReadHighAsOne, ExpectedErrorsByLevel},
};

}  // namespace torival
