// Pseudoternary: AMI the other way round, a one at 0 and the zeros alternately +1 and −1, the
// first of them the conventions' first mark.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

// The state: the last mark, +1 as 1 (before the first, the opposite of the first mark).
TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  if (token == 1) return parts::BitStep(0.0F, 0.0F, state, "pseudoternary.one"sv);
  const auto mark = static_cast<float>(-parts::SignOf(state));
  return parts::BitStep(mark, mark, parts::SignState(mark), "pseudoternary.zero"sv);
}

TokenMachine Machine(const Conventions& rules, int /*carried*/) {
  return {.Tokens = parts::BitTokens,
          .States = 2,
          .Start = parts::SignState(-rules.FirstMark),
          .Step = Step,
          .Fields = parts::LastPulse};
}

// Its zeros alternate as AMI's ones do, and random bits make zeros as often.
double Density(double w) {
  return parts::CorrelatedDensity(parts::FullPulsePower(w), 0.5, -0.25, w);
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  return parts::CorrelatedExpected(parts::FullPulsePower(w), 0.5, -0.25, bits, w);
}

// Every pair of neighbours but two ones: 3/4.
double Transitions() {
  return 0.75;
}

/** A one where the level is zero; a pulse of the same sign as the one before breaches the code. */
std::size_t ReadBits(const Receiver& receiver, const Decisions& decisions,
                     std::span<std::uint8_t> bits, std::size_t, std::vector<std::int8_t>&) {
  std::size_t violations = 0;
  int last = receiver.PulseBeforeFirst + 1;  // the class of the coder's pulse before the first
  for (std::size_t k = 0; k < decisions.Classes.size(); ++k) {
    const int c = decisions.Classes[k];
    bits[k] = c == 1;
    if (c == 1) continue;
    violations += static_cast<std::size_t>(c == last);
    last = c;
  }
  return violations;
}

}  // namespace

extern const LineCodeDefinition PseudoternaryCode;
constinit const LineCodeDefinition PseudoternaryCode = {
    .Code = LineCode::Pseudoternary,
    .Key = "pseudoternary",
    .Name = TextOf("code.pseudoternary"),
    .Rule = TextOf("code.pseudoternary.rule"),
    .Reads = ReadsFirstMark,
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::TernaryRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions},
    .Receive = {DecisionSpan::Interval, parts::TernaryLevels, ReadBits, ExpectedErrorsAmi},
    .PulseBeforeFirst = true,
};

}  // namespace torival
