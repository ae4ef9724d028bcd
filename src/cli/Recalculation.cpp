#include "Recalculation.h"

#include "coding/BlockCodes.h"
#include "coding/Scramble.h"
#include "signal/BitInput.h"
#include "signal/LineCode.h"

namespace torival {

namespace {

CodedPage ScrambledPage(std::string_view name, const std::string& input, const ScramblerRow& row,
                        bool commas) {
  std::string plain = Scramble(input, row);
  std::string shown = commas ? GroupByEight(plain) : plain;
  return {name, std::move(shown), std::move(plain)};
}

LineCode CodeOf(const std::string& text, Sequence sequence) {
  return LineCodeOfText(text, sequence).value_or(FallbackLineCode(sequence));
}

}  // namespace

RecalcResult Recalculate(const RecalcInput& input) {
  RecalcResult result;
  PreparedInputs prepared = ApplyInputRules(input.Sequence1, input.Sequence2);
  result.Sequence1 = std::move(prepared.Sequence1);
  result.Sequence2 = std::move(prepared.Sequence2);
  result.Sequence1WasShort = prepared.Sequence1WasShort;
  result.Levels1 = LoadBits(result.Sequence1);
  result.Levels2 = LoadBits(result.Sequence2);

  const std::string& bits = result.Sequence1;
  result.Pages.push_back(ScrambledPage("scramble135", bits, Scrambler135(), input.Commas));
  result.Pages.push_back(ScrambledPage("scramble13579", bits, Scrambler13579(), input.Commas));
  result.Pages.push_back(ScrambledPage("scramble246", bits, Scrambler246(), input.Commas));
  result.Pages.push_back(ScrambledPage("scramble2468", bits, Scrambler2468(), input.Commas));
  CodedForm block = Code4B5B(bits, input.Commas);
  result.Pages.push_back({"coded4b5b", std::move(block.Shown), std::move(block.Plain)});
  CodedForm hamming = CodeHamming(bits, input.Commas);
  result.Pages.push_back({"codedHamming", std::move(hamming.Shown), std::move(hamming.Plain)});

  result.Code1 = CodeOf(input.CodeText1, Sequence::First);
  result.Code2 = CodeOf(input.CodeText2, Sequence::Second);
  float markSum = 0.0F;
  MapLevels(result.Levels1, result.Code1, markSum);
  MapLevels(result.Levels2, result.Code2, markSum);

  const RecalcParts& parts = input.Parts;
  if (parts.Waveform1) result.Waveform1 = PlotWaveform(result.Levels1, result.Code1);
  if (parts.Spectrum1)
    result.Spectrum1 = PlotSpectrum(result.Levels1, result.Code1, input.Progress);
  if (parts.Waveform2) result.Waveform2 = PlotWaveform(result.Levels2, result.Code2);
  if (parts.Spectrum2)
    result.Spectrum2 = PlotSpectrum(result.Levels2, result.Code2, input.Progress);
  return result;
}

}  // namespace torival
