// CMI, coded mark inversion: a one alternately +1 and −1 for the whole bit (the first the
// conventions' first mark), a zero −1 then +1.

#include <complex>

#include "signal/CodeParts.h"
#include "signal/LineCodeDefinition.h"

namespace torival {

namespace {

using namespace std::string_view_literals;

constexpr std::array OtherNames = {"CMI"sv};

// The state: the last mark, +1 as 1 (before the first, the opposite of the first mark).
TokenStep Step(int state, std::size_t token, const float* /*read*/) {
  if (token == 0) return parts::BitStep(-1.0F, 1.0F, state, "cmi.zero"sv);
  const auto mark = static_cast<float>(-parts::SignOf(state));
  return parts::BitStep(mark, mark, parts::SignState(mark), "cmi.one"sv);
}

TokenMachine Machine(const Conventions& rules, int /*carried*/) {
  return {.Tokens = parts::BitTokens,
          .States = 2,
          .Start = parts::SignState(-rules.FirstMark),
          .Step = Step,
          .Fields = parts::LastPulse};
}

using Complex = std::complex<double>;

/** Per bit in the long run, the mean's lines left out: the c0 and u terms of SquaredSum. Its two
 *  halves are summed over the half-width pulse. */
double Density(double w) {
  const Complex z = std::polar(1.0, -w / 2.0);
  return parts::HalfPulsePower(w) *
         (2.0 - std::norm(z - 1.0) / 4.0 - 0.5 * std::norm(1.0 + z) * std::cos(w));
}

/**
 * E|Σ_k X_k e^{-iwk}|² for its bits, each X_k = h_first + h_second e^{-iw/2}: a zero's
 * c0 = e^{-iw/2} − 1, a one's a_k u with u = 1 + e^{-iw/2} and a_k its alternating mark (the
 * first `firstMark`). The mean of X_k is c0/2, and u/2 more at the first bit (its mark is known);
 * a mark is opposite to the one before it, so that neighbours whose bits are both ones
 * correlate, and the first two bits through the first's known mark; no other pair does. With
 * n = 0 it is 0. An opposite first mark opposes every mark: it is the sum with −u for u.
 */
double SquaredSum(std::size_t bits, double w, double firstMark) {
  if (bits == 0) return 0.0;
  const auto n = static_cast<double>(bits);
  const Complex z = std::polar(1.0, -w / 2.0);
  const Complex c0 = z - 1.0;
  const Complex u = firstMark * (1.0 + z);
  const Complex step = std::polar(1.0, -w);
  // Σ_{k=1..n} e^{-iwk}, summed outright where its closed form would divide by almost 0.
  Complex g = 0.0;
  if (std::abs(1.0 - step) < 1e-9) {
    g = n * step;
  } else {
    g = step * (1.0 - std::pow(step, n)) / (1.0 - step);
  }
  const Complex mean = 0.5 * c0 * g + 0.5 * u * step;
  const double first = std::norm(0.5 * (c0 + u));
  double spread = 2.0 * n - first - (n - 1.0) * std::norm(c0) / 4.0;
  if (bits >= 2) {
    spread += 2.0 * (0.25 * c0 * std::conj(u) * std::conj(step)).real();
    spread -= 0.5 * std::norm(u) * std::cos(w) * (n - 1.0);
  }
  return std::norm(mean) + spread;
}

double Expected(const LineCoding& coding, std::size_t bits, double w) {
  const auto n = static_cast<double>(bits);
  return parts::HalfPulsePower(w) * SquaredSum(bits, w, coding.Rules.FirstMark) / (n * n);
}

// A zero's middle; a zero's start after a +1 (3 times in 4); a one's start after a one (its mark
// is the other) and half the time after a zero.
double Transitions() {
  return 0.5 * (1.0 + 0.75) + 0.5 * (0.5 + 0.5 * 0.5);
}

/** Halves alike are a one, a low then a high half a zero; a high then a low half, and a one of
 *  the same mark as the one before, breach the code. */
std::size_t ReadBits(const Receiver& receiver, const Decisions& decisions,
                     std::span<std::uint8_t> bits, std::size_t typed, std::vector<std::int8_t>&) {
  std::size_t violations = 0;
  // The class of the last one's halves: before the first, the coder's pulse before it.
  int lastMark = receiver.PulseBeforeFirst > 0 ? 1 : 0;
  for (std::size_t k = 0; k < typed; ++k) {
    const int first = decisions.Classes[2 * k];
    const int second = decisions.Classes[2 * k + 1];
    bits[k] = first == second;
    if (first == second) {
      violations += static_cast<std::size_t>(first == lastMark);
      lastMark = first;
    } else {
      violations += static_cast<std::size_t>(first > second);
    }
  }
  return violations;
}

double ExpectedErrors(const ErrorChances& chances) {
  return ExpectedErrorsByHalves(chances, false);
}

}  // namespace

extern const LineCodeDefinition CmiCode;
constinit const LineCodeDefinition CmiCode = {
    .Code = LineCode::Cmi,
    .Key = "cmi",
    .Name = TextOf("code.cmi"),
    .Rule = TextOf("code.cmi.rule"),
    .OtherNames = OtherNames,
    .Reads = ReadsFirstMark,
    .Shape = PulseShape::Halves,
    .LevelRows = parts::BinaryRows,
    .Machine = Machine,
    // Its mean shape repeats every bit: a line at 2π.
    .Theory = {.Density = Density, .Expected = Expected, .Transitions = Transitions,
               .LineAtTwoPi = true},
    .Receive = {DecisionSpan::EachHalf, parts::BinaryLevels, ReadBits, ExpectedErrors},
    .PulseBeforeFirst = true,
};

}  // namespace torival
