// MLT-3: the level steps through 0, +1, 0, −1 at every one and holds at every zero; the
// conventions may have its first step go down.

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

constexpr std::array OtherNames = {"MLT-3"sv};

// The state is the step reached.
TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  static constexpr float Cycle[] = {0.0F, 1.0F, 0.0F, -1.0F};
  const int next = (state + static_cast<int>(token)) % 4;
  return {{Cycle[next]}, next, token == 1 ? "mlt3.one"sv : "mlt3.zero"sv, {}};
}

std::vector<StateField> Fields(int state) {
  return {{"phase", state}};
}

TokenMachine Machine(const Conventions& rules, int /*carried*/) {
  // The step before −1 for a first step down: the cycle is the same from there.
  return {.Tokens = parts::BitTokens,
          .States = 4,
          .Start = rules.Start < 0.0F ? 2 : 0,
          .Step = Step,
          .Fields = Fields};
}

}  // namespace

extern const LineCodeDefinition Mlt3Code;
constinit const LineCodeDefinition Mlt3Code = {
    .Code = LineCode::Mlt3,
    .Key = "mlt3",
    .Name = TextOf("code.mlt3"),
    .Rule = TextOf("code.mlt3.rule"),
    .OtherNames = OtherNames,
    .Reads = ReadsStart,
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::TernaryRows,
    .Machine = Machine,
    .Theory = {.Density = parts::MachineDensity<Machine>, .Transitions = parts::MachineTransitions<Machine>},
    .Receive = {DecisionSpan::Interval, parts::TernaryLevels, parts::ReadChanges, ExpectedErrorsByChange},
};

}  // namespace torival
