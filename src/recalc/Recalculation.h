#pragma once

// One recalculation on plain data: what the window computes from its two fields, its two code
// choices and its comma setting, without the window.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "signal/AmplitudeSweep.h"
#include "signal/CodeTheory.h"
#include "signal/LineCode.h"
#include "signal/SignalProperties.h"
#include "signal/Waveform.h"

namespace torival {

/** Which curves of a sequence a recalculation computes; the coded forms and levels always are.
 *  What is left out stays empty in the result. The theory curve is asked for. */
struct CurveParts {
  bool Waveform = true;
  bool Spectrum = true;
  bool Theory = false;
  /** The signal's properties; they read the spectrum, which is then computed too. */
  bool Properties = false;
};

/** What one sequence brings to a recalculation: its text as typed, its code with the conventions
 *  it is sent by, and which of its curves to compute. An edition resolves what its widget shows
 *  to a code itself (LineCodeOfTyped). */
struct SequenceInput {
  std::string Text;
  LineCoding Coding;
  CurveParts Parts;
};

struct RecalcInput {
  /** Sequence 1 and sequence 2, each with the code its field falls back to. */
  std::array<SequenceInput, 2> Sequences = {{{"", {FallbackLineCode(Sequence::First), {}}, {}},
                                              {"", {FallbackLineCode(Sequence::Second), {}}, {}}}};
  bool Commas = false;
  /** Whether the coded forms of sequence 1 are made: a worker that sweeps only a part of the
   *  spectra leaves them out. */
  bool CodedForms = true;
  /** Which of them, by key: all when empty. An edition that shows one tab at a time makes the
   *  others when they are shown (CodedFormKind::Encode). */
  std::vector<std::string> FormKeys;
  /** Follows the spectra's sweeps and may cancel them; none by default. */
  SweepProgress* Progress = nullptr;
  /** The frequencies the spectra are swept at, all by default. A part lets several workers
   *  share one sweep: each computes its own blocks, and the parts laid end to end are the
   *  whole spectrum, float for float. */
  SweepBlocks Frequencies;
};

/** A coded form of sequence 1 under its key. */
struct CodedPage {
  std::string_view Name;
  std::string Shown;
  std::string Plain;
};

/** What a recalculation made of one sequence. */
struct SequenceResult {
  std::string Text;  ///< after the input rules
  LineCode Code = LineCode::Nrz;
  Conventions Rules;
  /** The code with its conventions, as the signal's functions take it. */
  LineCoding Coding() const { return {Code, Rules}; }
  /** What the sequence before left this one's code's machine (MapLevels' `carried`). */
  int CarriedBefore = 0;
  std::vector<float> Levels;  ///< n + 1 elements after mapping, element 0 unused
  Waveform Signal;
  Spectrum Sweep;
  /** The spectrum a random sequence of the same length and code has, when asked for. */
  std::optional<std::vector<TheoryPoint>> Theory;
  /** How the code is judged on this signal, when asked for. */
  std::optional<SignalProperties> Properties;
};

struct RecalcResult {
  std::array<SequenceResult, 2> Sequences;
  bool Sequence1WasShort = false;  ///< ShortSequenceMessage must be shown
  bool BothDefaulted = false;      ///< sequence 1 was empty: both took the default pattern
  /** In the order of CodedFormKinds(). */
  std::vector<CodedPage> Pages;
};

/** The stages of a recalculation, in the order they run. */
enum class RecalcStage {
  Rules,   ///< the input rules: the sequences as they will be computed
  Levels,  ///< the bit values of both sequences
  Forms,   ///< the coded forms of sequence 1, when asked for
  Codes,   ///< the codes the texts name (or their fallbacks), and the levels mapped by them
  Curves,  ///< the signals, spectra and theories the input's parts ask for
};

/** Called after each stage with what the run has computed so far, to read: the stages after it
 *  go on from it. */
using StageDone = std::function<void(RecalcStage, const RecalcResult&)>;

/**
 * Runs every stage, calling `done` after each, so that a caller shows each as it finishes: a
 * stage that raises leaves what the earlier ones computed, and what they showed. Raises
 * RunError on a character of either sequence that is no digit, after the input rules.
 */
RecalcResult Recalculate(const RecalcInput& input, const StageDone& done = {});

/** The largest number of codes compared at once. */
inline constexpr std::size_t MostComparedCodes = 6;

/** Sequence 1 under each of `codes` (each offered to sequence 1), each as a run of that code
 *  alone gives it: its levels, spectrum and properties, by sequence 1's conventions. */
std::vector<SequenceResult> CompareCodes(const RecalcInput& input, std::span<const LineCode> codes);

/** What the progress of the curves' stage counts to, known once the codes are: the frequencies
 *  of the spectra it sweeps. */
int ProgressTotal(const RecalcResult& result, const RecalcInput& input);

}  // namespace torival
