// Unipolar RZ: a one at +1 in the first half of its bit and back at 0 in the second; a zero at 0.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

TokenStep Step(int /*state*/, std::size_t token, const float* /*read*/) {
  return parts::BitStep(token == 1 ? 1.0F : 0.0F, 0.0F, 0, token == 1 ? "urz.one"sv : "urz.zero"sv);
}

TokenMachine Machine(const Conventions& /*rules*/, int /*carried*/) {
  return {.Tokens = parts::BitTokens, .States = 1, .Start = 0, .Step = Step, .Fields = parts::NoFields};
}

// Independent pulses 0 and 1: a variance of 1/4 a bit, and the mean 1/2's lines.
double Density(double w) {
  return parts::HalfPulsePower(w) / 4.0;
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  const auto n = static_cast<double>(bits);
  return parts::HalfPulsePower(w) * (n / 4.0 + parts::DirichletSquared(bits, w) / 4.0) / (n * n);
}

// Up at a one's start and down in its middle.
double Transitions() {
  return 1.0;
}

}  // namespace

extern const LineCodeDefinition UnipolarRzCode;
constinit const LineCodeDefinition UnipolarRzCode = {
    .Code = LineCode::UnipolarRz,
    .Key = "urz",
    .Name = TextOf("code.urz"),
    .Rule = TextOf("code.urz.rule"),
    .Shape = PulseShape::ReturnToZero,
    .LevelRows = parts::UnipolarRows,
    .Machine = Machine,
    // A one's +1 for half of its bit, every other bit; the pulse does not vanish at 2π, where the
    // bit's own mean shape repeats.
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions, .Dc = 0.25,
               .LineAtZero = true, .LineAtTwoPi = true},
    .Receive = {DecisionSpan::FirstHalf, parts::UnipolarLevels, parts::ReadHighAsOne, ExpectedErrorsByLevel},
};

}  // namespace torival
