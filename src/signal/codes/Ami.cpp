// AMI, alternate mark inversion (ЧПИ): a zero at 0, the ones alternately +1 and −1, the first of
// them the conventions' first mark. The coder keeps a sum of the marks sent: a one after an odd
// count is the opposite mark. Sequence 2 goes on from the sum sequence 1 left, so that its first
// one may be −1. A digit other than 0 and 1 goes out as its own value and adds that to the sum.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

constexpr std::array OtherNames = {"ЧПИ"sv, "AMI"sv};

// The state: the sum of the marks twice over, and in its low bit whether the first mark is −1.
int MarksOf(int state) {
  return state >> 1;
}

int FirstMark(int state) {
  return (state & 1) != 0 ? -1 : 1;
}

TokenStep Step(int state, std::size_t token, const float* read) {
  const int marks = MarksOf(state);
  float level = read[0];
  if (marks == 1 && level == 1.0F) level = -1.0F;
  const int next = (marks + static_cast<int>(level)) * 2 + (state & 1);
  // An opposite first mark opposes every level, leaving zeros +0.
  if (FirstMark(state) < 0) level = 0.0F - level;
  return parts::BitStep(level, level, next, token == 1 ? "ami.mark"sv : "ami.zero"sv);
}

std::vector<StateField> Fields(int state) {
  // The last mark: the first one after an odd count, its opposite after none or an even count.
  return {{"last", MarksOf(state) == 1 ? FirstMark(state) : -FirstMark(state)}};
}

int Carry(int state) {
  return MarksOf(state);
}

TokenMachine Machine(const Conventions& rules, int carried) {
  return {.Tokens = parts::BitTokens,
          .States = 4,
          .Start = carried * 2 + (rules.FirstMark < 0.0F ? 1 : 0),
          .Step = Step,
          .Fields = Fields,
          .Carry = Carry};
}

double Density(double w) {
  return parts::CorrelatedDensity(parts::FullPulsePower(w), 0.5, -0.25, w);
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  return parts::CorrelatedExpected(parts::FullPulsePower(w), 0.5, -0.25, bits, w);
}

// Every pair of neighbours but two zeros: 3/4.
double Transitions() {
  return 0.75;
}

/** No substitutions. */
bool Substitutes(std::span<const std::int8_t>, std::size_t&, std::span<std::uint8_t>) {
  return false;
}

}  // namespace

extern const LineCodeDefinition AmiCode;
constinit const LineCodeDefinition AmiCode = {
    .Code = LineCode::Ami,
    .Key = "ami",
    .Name = TextOf("code.ami"),
    .Rule = TextOf("code.ami.rule"),
    .OtherNames = OtherNames,
    .Reads = ReadsFirstMark,
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::TernaryRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions},
    .Receive = {DecisionSpan::Interval, parts::TernaryLevels, parts::ReadPulses<Substitutes>,
                ExpectedErrorsAmi},
};

}  // namespace torival
