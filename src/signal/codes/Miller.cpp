// Miller's code (delay modulation): a change in the middle of a one, and at the start of a zero
// that follows a zero; the line starts at +1. Offered for sequence 1 alone.

#include <array>
#include <cmath>

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

// The state: the line in bit 0 (set for +1), and in bit 1 whether the bit before was a zero.
constexpr int AfterZero = 2;

TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  const bool zero = token == 0;
  const bool afterZero = (state & AfterZero) != 0;
  int line = parts::SignOf(state);
  if (zero && afterZero) line = -line;
  const int first = line;
  if (!zero) line = -line;
  const int next = parts::SignState(static_cast<float>(line)) | (zero ? AfterZero : 0);
  const std::string_view rule = !zero ? "miller.one"sv : afterZero ? "miller.zeroAfterZero"sv : "miller.zero"sv;
  return parts::BitStep(static_cast<float>(first), static_cast<float>(line), next, rule);
}

std::vector<StateField> Fields(int state) {
  return {{"line", parts::SignOf(state)}};
}

TokenMachine Machine(const Conventions& /*rules*/, int /*carried*/) {
  return {.Tokens = parts::BitTokens, .States = 4, .Start = 1, .Step = Step, .Fields = Fields};
}

// Delay modulation's (Hecht and Guida, 1969), 0.1 at w = 0.
double Density(double w) {
  const double t = w / 2.0;
  if (std::fabs(t) < 1e-3) {
    // The numerator vanishes as 5 t² - (970/24) t⁴; its cosines would cancel to noise.
    return (5.0 - 970.0 / 24.0 * t * t) / (2.0 * (25.0 - 256.0 * t * t));
  }
  constexpr std::array<double, 9> c = {23, -2, -22, -12, 5, 12, 2, -8, 2};
  double numerator = 0.0;
  for (std::size_t k = 0; k < c.size(); ++k)
    numerator += c[k] * std::cos(static_cast<double>(k) * t);
  return numerator / (2.0 * t * t * (17.0 + 8.0 * std::cos(8.0 * t)));
}

// A one's middle, and the start of a zero after a zero.
double Transitions() {
  return 0.75;
}

/** Whether the halves differ. */
std::size_t ReadBits(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                     std::size_t typed, std::vector<std::int8_t>&) {
  for (std::size_t k = 0; k < typed; ++k) {
    bits[k] = decisions.Classes[2 * k] != decisions.Classes[2 * k + 1];
  }
  return 0;
}

double ExpectedErrors(const ErrorChances& chances) {
  return ExpectedErrorsByHalves(chances, true);
}

}  // namespace

extern const LineCodeDefinition MillerCode;
constinit const LineCodeDefinition MillerCode = {
    .Code = LineCode::Miller,
    .Key = "miller",
    .Name = TextOf("code.miller"),
    .Rule = TextOf("code.miller.rule"),
    .FirstSequenceOnly = true,
    .Shape = PulseShape::Halves,
    .LevelRows = parts::BinaryRows,
    .Machine = Machine,
    .Theory = {.Density = Density, .Transitions = Transitions},
    .Receive = {DecisionSpan::EachHalf, parts::BinaryLevels, ReadBits, ExpectedErrors},
};

}  // namespace torival
