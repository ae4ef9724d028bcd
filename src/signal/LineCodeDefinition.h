#pragma once

// A line code, whole: its names, the conventions it reads, its machine, the shape of its pulses,
// its spectrum's theory, its receiver and what exercises plant for it, in one record. Each code
// fills its record in a file of its own under codes/, and the build registers every file there:
// adding a code is writing that file and its texts. Everything else reads the records.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "LineCode.h"
#include "Receiver.h"
#include "texts/Texts.h"

namespace torival {

/** What the theory of a code's spectrum and signal says of random bits (CodeTheory.h). */
struct CodeTheoryHooks {
  /** The two-sided power spectral density per bit in the long run, as PowerSpectralDensity. */
  double (*Density)(double omega);
  /** E|A(w)|² for `bits` bits, exact for every length; none where only the long run's
   *  S(w) / bits is known. */
  double (*Expected)(const LineCoding& coding, std::size_t bits, double omega) = nullptr;
  /** The level changes per bit interval in the long run. */
  double (*Transitions)();
  /** The mean level. */
  double Dc = 0.0;
  /** Where its mean level makes discrete lines: at w = 0 and at w = 2π. */
  bool LineAtZero = false;
  bool LineAtTwoPi = false;
};

/** The run of zeros an exercise on a code plants among its bits, so that its rule is met: a
 *  length from Least to Most (none for 0). */
struct PlantedZeros {
  int Least = 0;
  int Most = 0;
};

struct LineCodeDefinition {
  LineCode Code;
  std::string_view Key;  ///< torival-cli's short name, a session's and a link's
  Text Name;             ///< the combo box's text
  Text Rule;             ///< how it makes its levels, for the learner
  /** The names textbooks give it beside Name (LineCodeOtherNames). */
  std::span<const std::string_view> OtherNames = {};
  /** Miller: the first sequence's box alone offers it. */
  bool FirstSequenceOnly = false;
  /** The conventions it reads (ConventionUse flags). */
  unsigned Reads = 0;
  PulseShape Shape = PulseShape::FullWidth;
  /** The levels its half bits take, highest first: the rows a learner draws its signal on. */
  std::span<const float> LevelRows;
  /** Its encoder, from the conventions and what the same code left in the sequence before. */
  TokenMachine (*Machine)(const Conventions& rules, int carried);
  /** The bit intervals the signal of `bits` bits lasts, where not one a bit. */
  std::size_t (*Intervals)(std::size_t bits) = nullptr;
  /** The bit intervals one of its symbols lasts (2B1Q's two), where the shape does not say. */
  std::size_t SymbolIntervals = 1;
  CodeTheoryHooks Theory;
  /** Its receiver, before the conventions of a signal set it (ReceiverOf). */
  Receiver Receive;
  /** Whether its decoder takes the opposite of the first mark as the pulse sent before it, as
   *  its coder starts (the substitution codes, pseudoternary, CMI; AMI knows of none). */
  bool PulseBeforeFirst = false;
  PlantedZeros Exercise = {};
  /** A code that came after classes' tests were handed out: a test draws it only where its plan
   *  names it, so that a test made again from the same secret asks what it asked. */
  bool OnlyWhereNamed = false;
};

/** Every code's definition, in number order. */
std::span<const LineCodeDefinition> LineCodeDefinitions();

/** The definition of a code. */
const LineCodeDefinition& DefinitionOf(LineCode code);

/** The code with a short name, if any. */
std::optional<LineCode> LineCodeOfKey(std::string_view key);

}  // namespace torival
