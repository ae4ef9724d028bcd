// Unipolar NRZ: a one at +1 for the whole bit, a zero at 0.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

TokenStep Step(int /*state*/, std::size_t token, const float* /*read*/) {
  const float level = token == 1 ? 1.0F : 0.0F;
  return parts::BitStep(level, level, 0, token == 1 ? "unrz.one"sv : "unrz.zero"sv);
}

TokenMachine Machine(const Conventions& /*rules*/, int /*carried*/) {
  return {.Tokens = parts::BitTokens, .States = 1, .Start = 0, .Step = Step, .Fields = parts::NoFields};
}

// Independent levels 0 and 1: a variance of 1/4 a bit, and the mean 1/2's lines.
double Density(double w) {
  return parts::FullPulsePower(w) / 4.0;
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  const auto n = static_cast<double>(bits);
  return parts::FullPulsePower(w) * (n / 4.0 + parts::DirichletSquared(bits, w) / 4.0) / (n * n);
}

// Between unequal bits: half of them.
double Transitions() {
  return 0.5;
}

}  // namespace

extern const LineCodeDefinition UnipolarNrzCode;
constinit const LineCodeDefinition UnipolarNrzCode = {
    .Code = LineCode::UnipolarNrz,
    .Key = "unrz",
    .Name = TextOf("code.unrz"),
    .Rule = TextOf("code.unrz.rule"),
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::UnipolarRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions, .Dc = 0.5,
               .LineAtZero = true},
    .Receive = {DecisionSpan::Interval, parts::UnipolarLevels, parts::ReadHighAsOne, ExpectedErrorsByLevel},
};

}  // namespace torival
