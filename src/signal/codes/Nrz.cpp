// NRZ, the potential code: a one at −1 for the whole bit, a zero at +1. A digit other than 0 and
// 1 goes out as a zero does.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

TokenStep Step(int /*state*/, std::size_t token, const float* read) {
  const float level = read[0] == 1.0F ? -1.0F : 1.0F;
  return parts::BitStep(level, level, 0, token == 1 ? "nrz.one"sv : "nrz.zero"sv);
}

TokenMachine Machine(const Conventions& /*rules*/, int /*carried*/) {
  return {.Tokens = parts::BitTokens, .States = 1, .Start = 0, .Step = Step, .Fields = parts::NoFields};
}

double Density(double w) {
  return parts::CorrelatedDensity(parts::FullPulsePower(w), 1.0, 0.0, w);
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  return parts::CorrelatedExpected(parts::FullPulsePower(w), 1.0, 0.0, bits, w);
}

// Between unequal bits: half of them.
double Transitions() {
  return 0.5;
}

}  // namespace

extern const LineCodeDefinition NrzCode;
constinit const LineCodeDefinition NrzCode = {
    .Code = LineCode::Nrz,
    .Key = "nrz",
    .Name = TextOf("code.nrz"),
    .Rule = TextOf("code.nrz.rule"),
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::BinaryRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions},
    .Receive = {DecisionSpan::Interval, parts::BinaryLevels, parts::ReadLowAsOne, ExpectedErrorsByLevel},
};

}  // namespace torival
