#pragma once

// One recalculation on plain data: what the window computes from its two fields, its two code
// choices and its comma setting, without the window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "signal/AmplitudeSweep.h"
#include "signal/CodeTheory.h"
#include "signal/LineCode.h"
#include "signal/Waveform.h"

namespace torival {

/** Which signals and spectra a recalculation computes; the coded forms and levels always are.
 *  What is left out stays empty in the result. The theory curves are asked for. */
struct RecalcParts {
  bool Waveform1 = true;
  bool Waveform2 = true;
  bool Spectrum1 = true;
  bool Spectrum2 = true;
  bool Theory1 = false;
  bool Theory2 = false;
};

struct RecalcInput {
  std::string Sequence1;
  std::string Sequence2;
  std::string CodeText1 = "Код Миллера";
  std::string CodeText2 = "Потенциальный код NRZ";
  bool Commas = false;
  RecalcParts Parts;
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

struct RecalcResult {
  std::string Sequence1;  ///< after the input rules
  std::string Sequence2;
  bool Sequence1WasShort = false;  ///< ShortSequenceMessage must be shown
  bool BothDefaulted = false;      ///< sequence 1 was empty: both took the default pattern
  LineCode Code1 = LineCode::Nrz;
  LineCode Code2 = LineCode::Nrz;
  /** In the order of CodedFormKinds(). */
  std::vector<CodedPage> Pages;
  std::vector<float> Levels1;  ///< n + 1 elements after mapping, element 0 unused
  std::vector<float> Levels2;
  Waveform Waveform1;
  Waveform Waveform2;
  Spectrum Spectrum1;
  Spectrum Spectrum2;
  /** The spectrum a random sequence of the same length and code has, when asked for. */
  std::optional<std::vector<TheoryPoint>> Theory1;
  std::optional<std::vector<TheoryPoint>> Theory2;
};

// The stages of a recalculation, in the order Recalculate runs them. A caller that shows each
// one as it finishes calls them one by one; a stage that raises leaves what the earlier ones
// computed.

/** 1. The input rules: the sequences as they will be computed. */
RecalcResult ApplyRules(const RecalcInput& input);

/** 2. The bit values of both sequences. Raises RunError on a character of either sequence that is
 *  no digit. */
void LoadLevels(RecalcResult& result);

/** 3. The coded forms of sequence 1. */
void EncodeForms(RecalcResult& result, bool commas);

/** 4. The codes the texts name (or their fallbacks), and the levels mapped by them. */
void MapCodes(RecalcResult& result, const RecalcInput& input);

/** 5. The signals and spectra the input's parts ask for. */
void ComputeCurves(RecalcResult& result, const RecalcInput& input);

/** What the progress of stage 5 counts to: the frequencies of the spectra it sweeps. */
int ProgressTotal(const RecalcResult& result, const RecalcInput& input);

/** Runs every stage. Raises RunError, before computing anything, on a character of either
 *  sequence that is no digit. */
RecalcResult Recalculate(const RecalcInput& input);

}  // namespace torival
