#include "Recalculation.h"

#include "signal/RunError.h"

#include <algorithm>

#include "Catalogue.h"
#include "signal/BitInput.h"
#include "signal/LineCode.h"

namespace torival {

namespace {


RecalcResult ApplyRules(const RecalcInput& input) {
  RecalcResult result;
  PreparedInputs prepared = ApplyInputRules(input.Sequences[0].Text, input.Sequences[1].Text);
  result.Sequences[0].Text = std::move(prepared.Sequence1);
  result.Sequences[1].Text = std::move(prepared.Sequence2);
  result.Sequence1WasShort = prepared.Sequence1WasShort;
  result.BothDefaulted = prepared.BothDefaulted;
  return result;
}

void LoadLevels(RecalcResult& result) {
  for (std::size_t i = 0; i < result.Sequences.size(); ++i) {
    try {
      result.Sequences[i].Levels = LoadBits(result.Sequences[i].Text);
    } catch (const NotADigitError& error) {
      throw NotADigitError(error, error.Position, static_cast<int>(i + 1));
    }
  }
}

void EncodeForms(RecalcResult& result, bool commas, const std::vector<std::string>& keys) {
  result.Pages.clear();
  for (const CodedFormKind& kind : CodedFormKinds()) {
    if (!keys.empty() && std::find(keys.begin(), keys.end(), kind.Key) == keys.end()) continue;
    CodedForm form = kind.Encode(result.Sequences[0].Text, commas);
    result.Pages.push_back({kind.Key, std::move(form.Shown), std::move(form.Plain)});
  }
}

void MapCodes(RecalcResult& result, const RecalcInput& input) {
  // What a code's machine leaves runs on from sequence 1 into sequence 2 (AMI's marks).
  int carried = 0;
  for (std::size_t i = 0; i < result.Sequences.size(); ++i) {
    SequenceResult& sequence = result.Sequences[i];
    sequence.Code = input.Sequences[i].Coding.Code;
    sequence.Rules = input.Sequences[i].Coding.Rules;
    sequence.CarriedBefore = carried;
    MapLevels(sequence.Levels, sequence.Coding(), carried);
  }
}

void ComputeCurves(RecalcResult& result, const RecalcInput& input) {
  for (std::size_t i = 0; i < result.Sequences.size(); ++i) {
    const CurveParts& parts = input.Sequences[i].Parts;
    SequenceResult& sequence = result.Sequences[i];
    const LineCoding coding = sequence.Coding();
    if (parts.Waveform) sequence.Signal = PlotWaveform(sequence.Levels, coding);
    if (parts.Spectrum || parts.Properties) {
      sequence.Sweep = PlotSpectrumWith(ChosenSweepPath(), sequence.Levels, coding,
                                        input.Progress, input.Frequencies);
    }
    if (parts.Properties) {
      sequence.Properties =
          PropertiesOf(SignalTrace(sequence.Levels, coding), sequence.Text.size(),
                       sequence.Sweep.Points);
    }
    if (parts.Theory) sequence.Theory = ExpectedSpectrum(coding, sequence.Text.size());
  }
}

}  // namespace

int ProgressTotal(const RecalcResult& result, const RecalcInput& input) {
  // A sweep of an empty sequence has no frequency to count.
  int sweeps = 0;
  for (std::size_t i = 0; i < result.Sequences.size(); ++i) {
    const CurveParts& parts = input.Sequences[i].Parts;
    if ((parts.Spectrum || parts.Properties) && result.Sequences[i].Levels.size() > 1) ++sweeps;
  }
  return sweeps * input.Frequencies.Count * SweepBlockSize;
}

RecalcResult Recalculate(const RecalcInput& input, const StageDone& done) {
  const auto finished = [&done](RecalcStage stage, const RecalcResult& result) {
    if (done) done(stage, result);
  };
  RecalcResult result = ApplyRules(input);
  finished(RecalcStage::Rules, result);
  LoadLevels(result);
  finished(RecalcStage::Levels, result);
  if (input.CodedForms) {
    EncodeForms(result, input.Commas, input.FormKeys);
    finished(RecalcStage::Forms, result);
  }
  MapCodes(result, input);
  finished(RecalcStage::Codes, result);
  ComputeCurves(result, input);
  finished(RecalcStage::Curves, result);
  return result;
}

std::vector<SequenceResult> CompareCodes(const RecalcInput& input, std::span<const LineCode> codes) {
  std::vector<SequenceResult> compared;
  for (const LineCode code : codes) {
    RecalcInput alone = input;
    alone.Sequences[0].Coding.Code = code;
    alone.Sequences[0].Parts = {.Waveform = true, .Spectrum = true, .Theory = false, .Properties = true};
    // Sequence 2 and the coded forms are no part of a comparison.
    alone.Sequences[1].Parts = {.Waveform = false, .Spectrum = false, .Theory = false, .Properties = false};
    alone.CodedForms = false;
    compared.push_back(std::move(Recalculate(alone).Sequences[0]));
  }
  return compared;
}

}  // namespace torival
