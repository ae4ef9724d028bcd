#pragma once

// Line-code selection and level mapping: which code a combo box text names, and how the bit
// values of a level array become signal levels.

#include <optional>
#include <string_view>
#include <vector>

namespace torival {

/**
 * Line-code numbers. They are whole numbers held in 32-bit floats, because the rest of the
 * calculation compares them with float thresholds (the pulse width switches above 2.01).
 */
inline constexpr float CodeNrz = 1.0F;
inline constexpr float CodeAmi = 2.0F;
inline constexpr float CodeBipolarPulse = 3.0F;
inline constexpr float CodeManchester = 4.0F;
inline constexpr float CodeMiller = 5.0F;

/** Which of the two sequences: Miller is offered for the first one only. */
enum class Sequence { First, Second };

/** The combo box text of a code number 1..5. */
std::string_view LineCodeText(float code);

/** The texts offered in a sequence's combo box, in code order. */
std::vector<std::string_view> LineCodeTexts(Sequence sequence);

/**
 * The code whose text equals the given one exactly (byte for byte, case-sensitive, untrimmed),
 * or nothing when no text offered for the sequence matches.
 */
std::optional<float> LineCodeOfText(std::string_view text, Sequence sequence);

/** The code taken, silently, for an unknown text: Miller for sequence 1, NRZ for sequence 2. */
float FallbackLineCode(Sequence sequence);

/**
 * Rewrites bit values into signal levels in place: elements 1..n of levels (element 0 is not
 * used). markSum is the running count of ones of AMI, carried from one sequence to the next;
 * only AMI reads and writes it. Levels after mapping, for bits 0 and 1:
 * NRZ +1 and -1; AMI 0 and alternately +1/-1; bipolar pulse -1 and +1; Manchester and Miller
 * keep the bit values, which the waveform and the spectrum expand into half-bit levels.
 */
void MapLevels(std::vector<float>& levels, float code, float& markSum);

/** Levels of the two halves of one bit. */
struct HalfLevels {
  float First;
  float Second;
};

/**
 * Miller code (delay modulation) of the bits in levels[1..n]: one pair of half-bit levels per
 * bit, element 0 of the result unused. A one has a transition in its middle; a zero that follows
 * a zero has one at its start. The line starts at +1. A bit counts as a zero only when its value
 * is exactly 0.
 */
std::vector<HalfLevels> MillerHalves(const std::vector<float>& levels);

}  // namespace torival
