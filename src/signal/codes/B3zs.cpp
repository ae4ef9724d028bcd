// B3ZS, the T3 carrier's code: AMI whose runs of three zeros go out as 00V after an odd count of
// marks since the last substitution and B0V after an even one, V repeating the pulse before it.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

constexpr std::array OtherNames = {"B3ZS"sv};
constexpr std::string_view Tokens[] = {"1", "01", "001", "000"};

// The state: the last pulse and the parity of the marks since the last substitution
// (LastPulseAndParity).
using parts::OddMarks;

TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  const float last = static_cast<float>(parts::SignOf(state));
  const bool odd = (state & OddMarks) != 0;
  if (token < 3) {
    TokenStep step = parts::MarkAfterZeros(token, last, "b3zs.mark"sv);
    step.Next |= odd ? 0 : OddMarks;
    return step;
  }
  if (odd) return {{0.0F, 0.0F, last}, parts::SignState(last), "b3zs.00V"sv, {0, 0, 'V'}};
  return {{-last, 0.0F, -last}, parts::SignState(-last), "b3zs.B0V"sv, {'B', 0, 'V'}};
}

TokenMachine Machine(const Conventions& rules, int /*carried*/) {
  return {.Tokens = Tokens,
          .States = 4,
          .Start = parts::SignState(-rules.FirstMark),
          .Step = Step,
          .Fields = parts::LastPulseAndParity,
          .Substitutes = true};
}

/** 00V, the pulse repeating the one before with two zeros before it, or B0V, with one zero
 *  between the two alike (B, read as a one, was a zero). */
bool Substitutes(std::span<const std::int8_t> pulses, std::size_t& k, std::span<std::uint8_t> bits) {
  if (k < 2 || pulses[k - 1] != 0) return false;
  if (pulses[k - 2] == pulses[k]) bits[k - 2] = 0;
  return pulses[k - 2] == 0 || pulses[k - 2] == pulses[k];
}

}  // namespace

// A substitution a wrong decision makes or breaks reaches two intervals back, and the decoder is
// in step again within three; the reach holds more than as much again (see HDB3's).
extern const LineCodeDefinition B3zsCode;
constinit const LineCodeDefinition B3zsCode = {
    .Code = LineCode{16},
    .Key = "b3zs",
    .Name = TextOf("code.b3zs"),
    .Rule = TextOf("code.b3zs.rule"),
    .OtherNames = OtherNames,
    .Reads = ReadsFirstMark,
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::TernaryRows,
    .Machine = Machine,
    .Theory = {.Density = parts::MachineDensity<Machine>, .Transitions = parts::MachineTransitions<Machine>},
    .Receive = {DecisionSpan::Interval, parts::TernaryLevels, parts::ReadPulses<Substitutes>,
                ExpectedErrorsBySpread, parts::CountSpread<Substitutes, 0>, false, 8},
    .PulseBeforeFirst = true,
    .Exercise = {3, 3},
    .OnlyWhereNamed = true,
};

}  // namespace torival
