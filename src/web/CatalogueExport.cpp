#include "CatalogueExport.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <vector>

#include "JsValues.h"
#include "recalc/Catalogue.h"
#include "recalc/ChannelRun.h"
#include "recalc/ClassTests.h"
#include "recalc/Exercises.h"
#include "recalc/Export.h"
#include "recalc/Notices.h"
#include "recalc/Pens.h"
#include "recalc/SessionFile.h"
#include "tool/LmsRecord.h"
#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "signal/Channel.h"
#include "texts/Texts.h"
#include "tool/ChannelView.h"
#include "tool/Controls.h"
#include "tool/Design.h"
#include "tool/PaperCharts.h"
#include "tool/ReportPaper.h"
#include "tool/PropertiesTable.h"
#include "tool/ReceptionView.h"
#include "tool/ShownCurves.h"

namespace torival::web {

void SetLanguageOf(const std::string& code) {
  SetLanguage(LanguageOfCode(code).value_or(Language::Russian));
}

val Catalogue() {
  val catalogue = val::object();
  // Every text of the page, which holds only their keys.
  val texts = val::object();
  for (const TextEntry& entry : AllTexts()) {
    texts.set(Text(entry.Key), Text(std::string_view(torival::Text(&entry))));
  }
  catalogue.set("texts", texts);
  catalogue.set("languages", ArrayOf(LanguageKinds, [](const LanguageKind& kind) {
                  val language = val::object();
                  language.set("code", Text(kind.Code));
                  language.set("name", Text(kind.Name));
                  return language;
                }));
  catalogue.set("codes", ArrayOf(LineCodeDefinitions(), [](const LineCodeDefinition& kind) {
                  val code = val::object();
                  code.set("number", LineCodeNumber(kind.Code));
                  code.set("key", Text(kind.Key));
                  code.set("text", Text(LineCodeText(kind.Code)));
                  code.set("rule", Text(kind.Rule));
                  code.set("second", IsOffered(kind.Code, Sequence::Second));
                  code.set("halfLevels", ArrayOf(kind.LevelRows, [](float level) { return level; }));
                  return code;
                }));
  catalogue.set("conventions", ArrayOf(ConventionKinds(), [](const ConventionKind& kind) {
                  val convention = val::object();
                  convention.set("key", Text(kind.Key));
                  convention.set("caption", Text(kind.Caption));
                  convention.set("values", ArrayOf(kind.Values, Text));
                  convention.set("valueTexts", ArrayOf(kind.ValueTexts, Text));
                  convention.set("codes", ArrayOf(CodesReading(kind), LineCodeNumber));
                  return convention;
                }));
  catalogue.set("defaultConventions", ConventionsList({}));
  catalogue.set("fallbacks",
                ArrayOf(std::array{Sequence::First, Sequence::Second}, [](Sequence sequence) {
                  return LineCodeNumber(FallbackLineCode(sequence));
                }));
  catalogue.set("pages", ArrayOf(CodedFormKinds(), [](const CodedFormKind& kind) {
                  val page = val::object();
                  page.set("key", Text(kind.Key));
                  page.set("caption", Text(kind.Caption));
                  page.set("tab", kind.Tab);
                  page.set("rule", Text(kind.Rule(torival::RuleUse::Tip)));
                  return page;
                }));
  catalogue.set("sequences", ArrayOf(DesignSequences, [](const SequenceDesign& design) {
                  val sequence = val::object();
                  sequence.set("colour", Colour(design.Colour));
                  sequence.set("width", design.Width);
                  return sequence;
                }));
  catalogue.set("penStyles", ArrayOf(PenStyleKinds(), [](const PenStyleKind& kind) {
                  val style = val::object();
                  style.set("key", Text(kind.Key));
                  style.set("dashes", ArrayOf(kind.Dashes, [](float length) { return length; }));
                  style.set("name", Text(kind.Name));
                  return style;
                }));
  catalogue.set("sessionSuffix", Text(SessionSuffix));
  // The page's state is a session's own object, of the newest version.
  val format = val::object();
  format.set("format", Text(SessionFormatName));
  format.set("version", SessionFormatVersion);
  catalogue.set("sessionFormat", format);
  catalogue.set("testSuffix", Text(TestFileExtension));
  catalogue.set("hintMs", HintMs);
  catalogue.set("maxSessionBytes", static_cast<double>(MaxSessionFileBytes));
  // The page fills in the file's name.
  catalogue.set("tooLargeFile", TooLargeFileNotice("{name}", MaxSessionFileBytes));
  catalogue.set("sweepBlocks", SweepPointCount / SweepBlockSize);
  catalogue.set("gridColour", Colour(GridColour));
  // What an exercise's check says is written in.
  val answerColours = val::object();
  answerColours.set("right", Colour(RightAnswerColour));
  answerColours.set("wrong", Colour(WrongAnswerColour));
  catalogue.set("answerColours", answerColours);
  val exercises = val::object();
  exercises.set("drawnVariants", DrawnVariants);
  exercises.set("largestVariant", LargestVariant);
  exercises.set("largestSheet", LargestSheet);
  // A test file, and what a test's link may inflate to: a session file's limit.
  exercises.set("maxTestBytes", static_cast<double>(MaxSessionFileBytes));
  exercises.set("defaultMastery", DefaultMastery);
  catalogue.set("exercises", exercises);
  val grid = val::object();
  grid.set("cellWidth", LevelGridDesign.CellWidth);
  grid.set("cellHeight", LevelGridDesign.CellHeight);
  grid.set("rowLabelWidth", LevelGridDesign.RowLabelWidth);
  grid.set("columnLabelHeight", LevelGridDesign.ColumnLabelHeight);
  grid.set("bitLine", Colour(LevelGridDesign.BitLine));
  grid.set("trace", Colour(LevelGridDesign.Trace));
  grid.set("traceWidth", LevelGridDesign.TraceWidth);
  grid.set("wrongAlpha", LevelGridDesign.WrongAlpha);
  catalogue.set("levelGrid", grid);
  val steps = val::object();
  steps.set("playSpeeds", ArrayOf(PlaySpeeds, [](double speed) { return speed; }));
  steps.set("defaultPlaySpeed", static_cast<int>(DefaultPlaySpeed));
  steps.set("litColour", Colour(StepLitColour));
  steps.set("litAlpha", StepLitAlpha);
  steps.set("markColour", Colour(SubstitutionMarkColour));
  steps.set("markGap", SubstitutionMarkGap);
  catalogue.set("steps", steps);
  catalogue.set("theoryBandAlpha", TheoryBandAlpha);
  catalogue.set("curveNames", ArrayOf(std::array<std::size_t, 2>{0, 1}, [](std::size_t i) {
                  val names = val::object();
                  names.set("line", CurveName(i));
                  names.set("theory", CurveName(i, true));
                  return names;
                }));
  val properties = val::object();
  properties.set("key", Text(PropertiesTabKey));
  properties.set("rows", ArrayOf(SignalPropertyKinds(), [](const SignalPropertyKind& kind) {
                   val row = val::object();
                   row.set("key", Text(kind.Key));
                   row.set("caption", PropertyCaption(kind));
                   return row;
                 }));
  catalogue.set("properties", properties);
  val reception = val::object();
  reception.set("defaultPercent", DefaultErrorPercent());
  reception.set("maxRate", MaxErrorRate);
  // Indexed by the marks' numbers; a plain digit keeps the page's own colour.
  reception.set("markColours", ArrayOf(AllDigitMarks, [](DigitMark mark) {
                  return mark == DigitMark::Plain ? Text("") : val(Colour(MarkColour(mark)));
                }));
  catalogue.set("reception", reception);
  val channel = val::object();
  // The fields' first values are the form's own.
  const ChannelForm form;
  channel.set("cutoff", form.Cutoff);
  channel.set("ebn0Value", form.EbN0);
  channel.set("seedValue", form.Seed);
  channel.set("sliderRange", ArrayOf(std::array{EbN0SliderLow, EbN0SliderHigh, EbN0SliderStep},
                                     [](double value) { return value; }));
  channel.set("receivedAlpha", ReceivedAlpha);
  channel.set("eyeSize", ArrayOf(std::array{EyeDensity::Columns, EyeDensity::Rows},
                                 [](int size) { return size; }));
  catalogue.set("channel", channel);
  catalogue.set("minWidth", MinPenWidth);
  catalogue.set("maxWidth", MaxPenWidth);
  catalogue.set("signalRange", Range(SignalLevelRange));
  catalogue.set("spectrumRange", Range(SpectrumAmplitudeRange));
  catalogue.set("frequencyRange", Range(SpectrumFrequencyRange));
  catalogue.set("wheelZoomFactor", WheelZoomFactor);
  catalogue.set("progressDelay", ProgressDelayMs);
  // A chart saved as a picture: its size in points and the PNG's pixels a point.
  val figure = val::object();
  figure.set("width", FigureWidth);
  figure.set("height", FigureHeight);
  figure.set("scale", SavedChartScale);
  catalogue.set("figure", figure);
  // «Сравнить коды…»: how many codes at most, which first, and what the panel says of it.
  val compare = val::object();
  compare.set("most", static_cast<int>(MostComparedCodes));
  compare.set("first", ArrayOf(FirstComparedCodes, [](LineCode code) { return Text(DefinitionOf(code).Key); }));
  compare.set("about", Fill(TextOf("compare.about"), {{"most", std::to_string(MostComparedCodes)}}));
  catalogue.set("compare", compare);
  catalogue.set("maxLength", static_cast<double>(MaxSequenceLength));
  catalogue.set("typedBits", Text(TypedBits));
  catalogue.set("hoverLimit", HoverCharacterLimit);
  catalogue.set("tables", ArrayOf(CsvTables, [](std::string_view name) { return Text(name); }));
  std::vector<std::string_view> channelTables;
  std::copy_if(CsvTables.begin(), CsvTables.end(), std::back_inserter(channelTables),
               IsChannelTable);
  catalogue.set("channelTables",
                ArrayOf(channelTables, [](std::string_view name) { return Text(name); }));
  const auto& frequencies = SweepFrequencies();
  catalogue.set("frequencies", Floats(frequencies.data(), frequencies.size()));
  return catalogue;
}

}  // namespace torival::web
