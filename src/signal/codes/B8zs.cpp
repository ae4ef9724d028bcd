// B8ZS: AMI whose runs of eight zeros go out as 000VB0VB, the pulse before the run and then its
// opposite, twice over.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

constexpr std::array OtherNames = {"B8ZS"sv};
constexpr std::string_view Tokens[] = {"1",      "01",      "001",      "0001",    "00001",
                                       "000001", "0000001", "00000001", "00000000"};

// The state: set when the last pulse was positive.
TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  const float last = static_cast<float>(parts::SignOf(state));
  if (token < 8) return parts::MarkAfterZeros(token, last, "b8zs.mark"sv);
  return {{0.0F, 0.0F, 0.0F, last, -last, 0.0F, -last, last},
          parts::SignState(last),
          "b8zs.000VB0VB"sv,
          {0, 0, 0, 'V', 'B', 0, 'V', 'B'}};
}

TokenMachine Machine(const Conventions& rules, int /*carried*/) {
  return {.Tokens = Tokens,
          .States = 2,
          .Start = parts::SignState(-rules.FirstMark),
          .Step = Step,
          .Fields = parts::LastPulse,
          .Substitutes = true};
}

/** The first V of 000VB0VB. */
bool Substitutes(std::span<const std::int8_t> pulses, std::size_t& k, std::span<std::uint8_t>) {
  if (k < 3 || pulses[k - 1] != 0 || pulses[k - 2] != 0) return false;
  const int p = pulses[k];
  const bool substitution = pulses[k - 3] == 0 && k + 4 < pulses.size() && pulses[k + 1] == -p &&
                            pulses[k + 2] == 0 && pulses[k + 3] == -p && pulses[k + 4] == p;
  if (substitution) k += 4;
  return substitution;
}

}  // namespace

// A wrong decision's effect reaches seven intervals back and eight ahead, and the rule looks four
// ahead; the reach holds as much again (see HDB3's).
extern const LineCodeDefinition B8zsCode;
constinit const LineCodeDefinition B8zsCode = {
    .Code = LineCode::B8zs,
    .Key = "b8zs",
    .Name = TextOf("code.b8zs"),
    .Rule = TextOf("code.b8zs.rule"),
    .OtherNames = OtherNames,
    .Reads = ReadsFirstMark,
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::TernaryRows,
    .Machine = Machine,
    .Theory = {.Density = parts::MachineDensity<Machine>, .Transitions = parts::MachineTransitions<Machine>},
    .Receive = {DecisionSpan::Interval, parts::TernaryLevels, parts::ReadPulses<Substitutes>,
                ExpectedErrorsBySpread, parts::CountSpread<Substitutes, 4>, false, 16},
    .PulseBeforeFirst = true,
    .Exercise = {8, 8},
};

}  // namespace torival
