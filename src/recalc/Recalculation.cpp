#include "Recalculation.h"

#include "Catalogue.h"
#include "signal/BitInput.h"
#include "signal/LineCode.h"

namespace torival {

namespace {

LineCode CodeOf(const std::string& text, Sequence sequence) {
  return LineCodeOfText(text, sequence).value_or(FallbackLineCode(sequence));
}

}  // namespace

RecalcResult ApplyRules(const RecalcInput& input) {
  RecalcResult result;
  PreparedInputs prepared = ApplyInputRules(input.Sequence1, input.Sequence2);
  result.Sequence1 = std::move(prepared.Sequence1);
  result.Sequence2 = std::move(prepared.Sequence2);
  result.Sequence1WasShort = prepared.Sequence1WasShort;
  result.BothDefaulted = prepared.BothDefaulted;
  return result;
}

void LoadLevels(RecalcResult& result) {
  result.Levels1 = LoadBits(result.Sequence1);
  result.Levels2 = LoadBits(result.Sequence2);
}

void EncodeForms(RecalcResult& result, bool commas) {
  result.Pages.clear();
  for (const CodedFormKind& kind : CodedFormKinds()) {
    CodedForm form = kind.Encode(result.Sequence1, commas);
    result.Pages.push_back({kind.Key, std::move(form.Shown), std::move(form.Plain)});
  }
}

void MapCodes(RecalcResult& result, const RecalcInput& input) {
  result.Code1 = CodeOf(input.CodeText1, Sequence::First);
  result.Code2 = CodeOf(input.CodeText2, Sequence::Second);
  // AMI's count of ones runs on from sequence 1 into sequence 2.
  float markSum = 0.0F;
  MapLevels(result.Levels1, result.Code1, markSum);
  MapLevels(result.Levels2, result.Code2, markSum);
}

void ComputeCurves(RecalcResult& result, const RecalcInput& input) {
  const RecalcParts& parts = input.Parts;
  if (parts.Waveform1) result.Waveform1 = PlotWaveform(result.Levels1, result.Code1);
  if (parts.Spectrum1) {
    result.Spectrum1 = PlotSpectrumWith(ChosenSweepPath(), result.Levels1, result.Code1,
                                        input.Progress, input.Frequencies);
  }
  if (parts.Theory1) result.Theory1 = ExpectedSpectrum(result.Code1, result.Levels1.size() - 1);
  if (parts.Waveform2) result.Waveform2 = PlotWaveform(result.Levels2, result.Code2);
  if (parts.Spectrum2) {
    result.Spectrum2 = PlotSpectrumWith(ChosenSweepPath(), result.Levels2, result.Code2,
                                        input.Progress, input.Frequencies);
  }
  if (parts.Theory2) result.Theory2 = ExpectedSpectrum(result.Code2, result.Levels2.size() - 1);
}

int ProgressTotal(const RecalcResult& result, const RecalcInput& input) {
  // A sweep of an empty sequence has no frequency to count.
  const RecalcParts& parts = input.Parts;
  const int sweeps = (parts.Spectrum1 && result.Levels1.size() > 1 ? 1 : 0) +
                     (parts.Spectrum2 && result.Levels2.size() > 1 ? 1 : 0);
  return sweeps * input.Frequencies.Count * SweepBlockSize;
}

RecalcResult Recalculate(const RecalcInput& input) {
  RecalcResult result = ApplyRules(input);
  LoadLevels(result);
  EncodeForms(result, input.Commas);
  MapCodes(result, input);
  ComputeCurves(result, input);
  return result;
}

}  // namespace torival
