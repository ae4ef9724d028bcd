#pragma once

// Line-code selection and level mapping: which code a combo box text names, and how the bit
// values of a level array become signal levels.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace torival {

/** The line codes, numbered as the combo boxes list them and as torival-cli reports them. */
enum class LineCode { Nrz = 1, Ami, BipolarPulse, Manchester, Miller };

/** The code's number, 1 (NRZ) to 5 (Miller). */
constexpr int LineCodeNumber(LineCode code) {
  return static_cast<int>(code);
}

/** Whether a bit goes out as one pulse of a whole bit's width: NRZ and AMI do; every other code
 *  sends half-width pulses. */
constexpr bool HasFullWidthPulses(LineCode code) {
  return code == LineCode::Nrz || code == LineCode::Ami;
}

/** Which of the two sequences: Miller is offered for the first one only. */
enum class Sequence { First, Second };

/** The sequence of a record's index: 0 the first, 1 the second. */
constexpr Sequence SequenceAt(std::size_t index) {
  return index == 0 ? Sequence::First : Sequence::Second;
}

/** The combo box text of a code. */
std::string_view LineCodeText(LineCode code);

/** The texts offered in a sequence's combo box, in code order. */
std::vector<std::string_view> LineCodeTexts(Sequence sequence);

/**
 * The code whose text equals the given one exactly (byte for byte, case-sensitive, untrimmed),
 * or nothing when no text offered for the sequence matches.
 */
std::optional<LineCode> LineCodeOfText(std::string_view text, Sequence sequence);

/** The code taken, silently, for an unknown text: Miller for sequence 1, NRZ for sequence 2. */
LineCode FallbackLineCode(Sequence sequence);

/**
 * Rewrites bit values into signal levels in place: elements 1..n of levels (element 0 is not
 * used). markSum is the running count of ones of AMI, carried from one sequence to the next;
 * only AMI reads and writes it. Levels after mapping, for bits 0 and 1:
 * NRZ +1 and -1; AMI 0 and alternately +1/-1; bipolar pulse -1 and +1; Manchester and Miller
 * keep the bit values, which the waveform and the spectrum expand into half-bit levels.
 */
void MapLevels(std::vector<float>& levels, LineCode code, float& markSum);

/** Levels of the two halves of one bit. */
struct HalfLevels {
  float First;
  float Second;
};

/** Manchester's halves of one bit: +1 then -1 for a zero, -1 then +1 for anything else. The
 *  signal chart draws them and the spectrum sweeps them, so that a phase means one thing. */
HalfLevels ManchesterHalves(float level);

/**
 * Miller code (delay modulation) of the bits in levels[1..n]: one pair of half-bit levels per
 * bit, element 0 of the result unused. A one has a transition in its middle; a zero that follows
 * a zero has one at its start. The line starts at +1. A bit counts as a zero only when its value
 * is exactly 0.
 */
std::vector<HalfLevels> MillerHalves(const std::vector<float>& levels);

}  // namespace torival
