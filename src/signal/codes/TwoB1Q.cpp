// 2B1Q: each pair of bits one of four levels for two bit intervals, Gray-coded: the first bit
// its sign, the second whether it is an inner level (±1/3). A lone last bit is completed by a 0.

#include <cmath>

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

constexpr std::array OtherNames = {"2B1Q"sv};
constexpr std::string_view Pairs[] = {"00", "01", "10", "11"};

TokenStep Pair(bool sign, bool inner, std::string_view rule) {
  const float magnitude = inner ? 1.0F / 3.0F : 1.0F;
  const float level = sign ? magnitude : -magnitude;
  TokenStep step;
  step.Levels[0] = step.Levels[1] = level;
  step.Rule = rule;
  return step;
}

TokenStep Step(int /*state*/, std::size_t token, const float* /*read*/) {
  return Pair(token >= 2, token % 2 == 1, "2b1q.pair"sv);
}

TokenStep Padded(int /*state*/, const float* read, std::size_t /*count*/) {
  TokenStep step = Pair(read[0] != 0.0F, false, "2b1q.padded"sv);
  step.Intervals = 2;
  return step;
}

TokenMachine Machine(const Conventions& /*rules*/, int /*carried*/) {
  return {.Tokens = Pairs, .States = 1, .Start = 0, .Step = Step, .Fields = parts::NoFields,
          .Tail = Padded};
}

std::size_t Intervals(std::size_t bits) {
  return bits + bits % 2;
}

/** A symbol lasts two bit intervals. */
double SymbolPower(double w) {
  const double sinc = w == 0.0 ? 1.0 : std::sin(w) / w;
  return std::pow(2.0 * sinc, 2);
}

/** Its levels ±1 and ±1/3 are equiprobable and independent: their mean square. */
constexpr double LevelPower = 5.0 / 9.0;

double Density(double w) {
  return SymbolPower(w) * LevelPower / 2.0;
}

double Expected(const LineCoding& /*coding*/, std::size_t bits, double w) {
  // Independent symbols; an odd count's last one, completed by a 0, takes ±1 only.
  const auto intervals = static_cast<double>(Intervals(bits));
  const double symbols = intervals / 2.0;
  const double power = (symbols - 1.0) * LevelPower + (bits % 2 == 1 ? 1.0 : LevelPower);
  return SymbolPower(w) * power / (intervals * intervals);
}

// A symbol of two intervals differs from the one before 3 times in 4.
double Transitions() {
  return 0.375;
}

/** The sign bit, then whether the level is an inner one. */
std::size_t ReadBits(const Receiver&, const Decisions& decisions, std::span<std::uint8_t> bits,
                     std::size_t, std::vector<std::int8_t>&) {
  for (std::size_t m = 0; m < decisions.Classes.size(); ++m) {
    const int c = decisions.Classes[m];
    bits[2 * m] = c >= 2;
    bits[2 * m + 1] = c == 1 || c == 2;
  }
  return 0;
}

/** The sign bit is read wrong across zero, the magnitude bit across ±2/3. */
double ExpectedErrors(const ErrorChances& chances) {
  double sum = 0.0;
  for (std::size_t k = 0; k < chances.Bits; ++k) {
    const std::array<double, 4>& p = ChancesAt(chances, k / 2);
    const int c = chances.SentClass[k / 2];
    sum += k % 2 == 0 ? (c >= 2 ? p[0] + p[1] : p[2] + p[3])
                      : (c == 1 || c == 2 ? p[0] + p[3] : p[1] + p[2]);
  }
  return sum;
}

}  // namespace

extern const LineCodeDefinition TwoB1QCode;
constinit const LineCodeDefinition TwoB1QCode = {
    .Code = LineCode::TwoB1Q,
    .Key = "2b1q",
    .Name = TextOf("code.2b1q"),
    .Rule = TextOf("code.2b1q.rule"),
    .OtherNames = OtherNames,
    .Shape = PulseShape::FullWidth,
    .LevelRows = parts::QuaternaryRows,
    .Machine = Machine,
    .Intervals = Intervals,
    .SymbolIntervals = 2,
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions},
    .Receive = {DecisionSpan::Symbol, parts::QuaternaryLevels, ReadBits, ExpectedErrors},
};

}  // namespace torival
