// HDB3 (КВП-3): AMI whose runs of four zeros go out as 000V after an odd count of marks since the
// last violation and B00V after an even one, V repeating the pulse before it so that a receiver
// knows it for a substitution.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

constexpr std::array OtherNames = {"КВП-3"sv, "HDB3"sv};
constexpr std::string_view Tokens[] = {"1", "01", "001", "0001", "0000"};

// The state: the last pulse and the parity of the marks since the last violation
// (LastPulseAndParity).
using parts::OddMarks;

TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  const float last = static_cast<float>(parts::SignOf(state));
  const bool odd = (state & OddMarks) != 0;
  if (token < 4) {
    TokenStep step = parts::MarkAfterZeros(token, last, "hdb3.mark"sv);
    step.Next |= odd ? 0 : OddMarks;
    return step;
  }
  if (odd) return {{0.0F, 0.0F, 0.0F, last}, parts::SignState(last), "hdb3.000V"sv, {0, 0, 0, 'V'}};
  return {{-last, 0.0F, 0.0F, -last}, parts::SignState(-last), "hdb3.B00V"sv, {'B', 0, 0, 'V'}};
}

TokenMachine Machine(const Conventions& rules, int /*carried*/) {
  return {.Tokens = Tokens,
          .States = 4,
          .Start = parts::SignState(-rules.FirstMark) | (rules.Hdb3OddParity ? OddMarks : 0),
          .Step = Step,
          .Fields = parts::LastPulseAndParity,
          .Substitutes = true};
}

/** 000V or B00V: the pulse repeating the one before with two zeros before it. */
bool Substitutes(std::span<const std::int8_t> pulses, std::size_t& k, std::span<std::uint8_t> bits) {
  if (k < 3 || pulses[k - 1] != 0 || pulses[k - 2] != 0) return false;
  const bool substitution = pulses[k - 3] == 0 || pulses[k - 3] == pulses[k];
  if (substitution) bits[k - 3] = 0;
  return substitution;
}

}  // namespace

// A wrong decision upsets the decoder for a few intervals at most: a substitution it makes or
// breaks reaches three intervals back, and the pulse at which the decoder is in step again comes
// within four. The reach holds as much again, so that the bits it may change back are decoded as
// they were.
extern const LineCodeDefinition Hdb3Code;
constinit const LineCodeDefinition Hdb3Code = {
    .Code = LineCode::Hdb3,
    .Key = "hdb3",
    .Name = TextOf("code.hdb3"),
    .Rule = TextOf("code.hdb3.rule"),
    .OtherNames = OtherNames,
    .Reads = ReadsFirstMark | ReadsHdb3Parity,
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::TernaryRows,
    .Machine = Machine,
    .Theory = {.Density = parts::MachineDensity<Machine>, .Transitions = parts::MachineTransitions<Machine>},
    .Receive = {DecisionSpan::Interval, parts::TernaryLevels, parts::ReadPulses<Substitutes>,
                ExpectedErrorsBySpread, parts::CountSpread<Substitutes, 0>, false, 8},
    .PulseBeforeFirst = true,
    .Exercise = {4, 5},
};

}  // namespace torival
