#include "PageViews.h"

#include "paper/PdfWriter.h"
#include "paper/SvgWriter.h"

#include "recalc/Files.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <utility>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "JsValues.h"
#include "recalc/Catalogue.h"
#include "recalc/Notices.h"
#include "signal/BitInput.h"
#include "signal/RunError.h"
#include "signal/SignalTrace.h"
#include "tool/ChannelView.h"
#include "tool/Controls.h"
#include "tool/PropertiesTable.h"

namespace torival::web {

namespace {

torival::ChartKind ChartOf(const std::string& chart) {
  return chart == "signal" ? torival::ChartKind::Signal : torival::ChartKind::Spectrum;
}

}  // namespace

val RandomBitsFrom(double state) {
  auto next = static_cast<std::uint32_t>(state);
  val out = val::object();
  out.set("bits", torival::RandomBits(next));
  out.set("state", static_cast<double>(next));
  return out;
}

std::string BitsFileText(const std::string& text) {
  return std::string(torival::WithoutFinalLineBreak(text));
}

std::string TextOfFile(const std::string& bytes) {
  return torival::TextOfFileBytes(bytes);
}

std::string CounterOf(double count) {
  return torival::CounterText(std::to_string(static_cast<long long>(count)));
}

std::string RuleOfCoding(int code, const std::string& conventions) {
  val sequence = val::object();
  sequence.set("code", code);
  sequence.set("conventions", conventions);
  return torival::RuleOf(CodingOf(sequence));
}

std::string TooLongForField(int field, double length) {
  return torival::TooLongForFieldNotice(std::to_string(field),
                                        std::to_string(static_cast<long long>(length)),
                                        std::to_string(torival::MaxSequenceLength));
}

std::string PropertiesTsvOf(const val& values, const val& codeNumbers) {
  std::array<std::vector<std::string>, 2> cells;
  std::array<torival::LineCode, 2> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) {
    codes[i] = torival::LineCodeAt(codeNumbers[i].as<int>());
    cells[i] = emscripten::vecFromJSArray<std::string>(values[i]);
  }
  return torival::PropertiesTsv(cells, codes);
}

val PropertyExplanations(const val& codeNumbers) {
  std::array<torival::LineCode, 2> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) {
    codes[i] = torival::LineCodeAt(codeNumbers[i].as<int>());
  }
  return ArrayOf(torival::SignalPropertyKinds(), [&](const torival::SignalPropertyKind& kind) {
    return torival::PropertyExplanation(kind, codes);
  });
}

std::string FileNoticeOf(const std::string& name, const std::string& reason) {
  return torival::FileNotice(name, reason);
}

std::string BrokenLinkNoticeOf(const std::string& reason) {
  return torival::BrokenLinkNotice(reason);
}

std::string UnkeptSequencesNoticeOf(const val& sequences) {
  const auto numbers = emscripten::vecFromJSArray<std::size_t>(sequences);
  return torival::UnkeptSequencesNotice(numbers);
}

int ClampedPenWidthOf(int width) {
  return torival::ClampedPenWidth(width);
}

double ErrorRateOfPercentText(const std::string& typed) {
  return torival::ErrorRateOfPercent(typed);
}

int PenWidthOfTyped(const std::string& typed, int last) {
  return torival::PenWidthOf(typed, last);
}

std::string HoverTextOf(const std::string& text) {
  return torival::HoverText(text);
}

val StripCursorAfterKey(const std::string& key, int cursor, int received, int visible) {
  const std::optional<torival::StripMove> move = torival::StripMoveOfKey(key);
  if (!move) return val::null();
  const auto count = [](int n) { return static_cast<std::size_t>(std::max(0, n)); };
  return val(static_cast<int>(
      torival::StripCursorAfter(*move, count(cursor), count(received), count(visible))));
}

int StripFirstColumnOf(int cursor, int first, int visible) {
  const auto count = [](int n) { return static_cast<std::size_t>(std::max(0, n)); };
  return static_cast<int>(torival::StripFirstColumnFor(count(cursor), count(first), count(visible)));
}

val EbN0SliderValueOf(const std::string& typed) {
  const std::optional<double> db = torival::EbN0SliderValue(typed);
  return db ? val(*db) : val::null();
}

val PageCurves::MarksInView(double lower, double upper) const {
  val marks = val::array();
  for (std::size_t i = 0; i < Marks.size(); ++i) {
    if (Shown.Sequences[i].Signal.Intervals() == 0) continue;
    for (const torival::SubstitutionMark& mark : torival::MarksInView(Marks[i], lower, upper)) {
      val shown = val::object();
      shown.set("t", mark.T);
      shown.set("level", mark.Level);
      shown.set("mark", std::string(1, mark.Mark));
      shown.set("sequence", static_cast<int>(i));
      marks.call<void>("push", shown);
    }
  }
  return marks;
}

void PageCurves::Show(int i, const val& run) {
  torival::ShownSequence& sequence = Shown.Sequences.at(static_cast<std::size_t>(i));
  std::vector<float> mapped = FloatsOf(run["levels"]);
  mapped.insert(mapped.begin(), 0.0F);
  const torival::LineCoding coding = CodingOf(run);
  sequence.Signal = torival::SignalTrace(mapped, coding);
  sequence.Bits = run["bits"].as<std::string>();
  Marks.at(static_cast<std::size_t>(i)) =
      torival::SubstitutionMarks(run["bits"].as<std::string>(), coding);
  const auto& frequencies = torival::SweepFrequencies();
  const val measures = run["measures"];
  torival::LevelMeasures& measured = Measures.at(static_cast<std::size_t>(i));
  measured = {};
  measured.Properties.Bits = static_cast<std::size_t>(measures["bits"].as<double>());
  measured.Properties.Levels = static_cast<std::size_t>(measures["levels"].as<double>());
  measured.Properties.Dc = measures["dc"].as<double>();
  measured.Properties.RdsMin = measures["rdsMin"].as<double>();
  measured.Properties.RdsMax = measures["rdsMax"].as<double>();
  measured.Properties.LongestFlat = measures["longestFlat"].as<double>();
  measured.Properties.TransitionsPerBit = measures["transitionsPerBit"].as<double>();
  measured.Energy = measures["energy"].as<double>();
  const std::vector<float> amplitudes = FloatsOf(run["spectrum"]);
  const std::vector<float> expected = FloatsOf(run["theory"]["amplitude"]);
  sequence.Spectrum.clear();
  sequence.Theory.clear();
  for (std::size_t k = 0; k < amplitudes.size() && k < frequencies.size(); ++k) {
    sequence.Spectrum.push_back({frequencies[k], amplitudes[k]});
  }
  for (std::size_t k = 0; k < expected.size() && k < frequencies.size(); ++k) {
    sequence.Theory.push_back({frequencies[k], expected[k], 0.0F, 0.0F});
  }
}

val PageCurves::Readout(const std::string& chart, double key) const {
  const std::optional<torival::Readout> readout = Shown.ReadoutAt(ChartOf(chart), key);
  if (!readout) return val::null();
  val out = val::object();
  out.set("cursor", readout->CursorKey);
  out.set("lines", ArrayOf(readout->Lines, [](const torival::ReadoutLine& line) {
            val item = val::object();
            item.set("text", line.Text);
            item.set("sequence", line.Sequence ? static_cast<int>(*line.Sequence) : -1);
            return item;
          }));
  return out;
}

val PageCurves::KeyboardKey(const std::string& chart, double from, double steps, double lower,
                        double upper) const {
  const std::optional<double> key =
      Shown.KeyboardKey(ChartOf(chart), std::isnan(from) ? std::nullopt : std::optional(from),
                        static_cast<long long>(steps), lower, upper);
  return key ? val(*key) : val::null();
}

val PageCurves::FittedRange(const std::string& chart, double lower, double upper) const {
  const std::optional<torival::ValueRange> range = Shown.FittedRange(ChartOf(chart), lower, upper);
  if (!range) return val::null();
  val out = val::object();
  out.set("min", range->Low);
  out.set("max", range->High);
  return out;
}

std::string PageCurves::Csv(const std::string& chart) const {
  return Shown.Csv(ChartOf(chart));
}

val PageCurves::Figure(const std::string& chart, const val& view, const val& colours, const std::string& format) const {
  const torival::FigureView shown{view["x0"].as<double>(), view["x1"].as<double>(), view["y0"].as<double>(),
                                  view["y1"].as<double>()};
  const std::array<std::uint32_t, 2> pens = {ColourOf(colours[0].as<std::string>()), ColourOf(colours[1].as<std::string>())};
  const torival::paper::Page page = Shown.Figure(ChartOf(chart), shown, pens);
  if (format == "svg") return Text(torival::paper::SvgText(page));
  const std::string pdf = torival::paper::PdfBytes({std::string(chart == "signal" ? torival::TextOf("file.signal") : torival::TextOf("file.spectrum")), {page}});
  return Bytes(pdf);
}

val PageCurves::Properties(int i) const {
  const auto at = static_cast<std::size_t>(i);
  const torival::ShownSequence& sequence = Shown.Sequences.at(at);
  std::optional<torival::SignalProperties> properties;
  if (!sequence.Spectrum.empty()) properties = torival::PropertiesOf(Measures.at(at), sequence.Spectrum);
  return ArrayOf(torival::SignalPropertyKinds(), [&](const torival::SignalPropertyKind& kind) {
    return torival::PropertyText(kind, properties);
  });
}

PageReception::PageReception(const std::string& key)
    : Reception(torival::CodedFormKinds().at(torival::CodedFormIndex(key).value())) {}

val PageReception::Counts() const {
  return ArrayOf(Reception.Strip().Counts, [](const std::string& line) { return line; });
}

val PageReception::InView(int first, int count) const {
  const torival::StripContents& strip = Reception.Strip();
  val rows = val::array();
  for (std::size_t row = 0; row < strip.Rows.size(); ++row) {
    const torival::StripRow& shown = strip.Rows[row];
    std::string digits;
    std::vector<std::int32_t> columns;
    std::vector<std::uint8_t> marks;
    std::vector<std::int32_t> positions;
    for (const torival::DigitInView digit : Reception.InView(
             static_cast<torival::StripRowKind>(row), static_cast<std::size_t>(std::max(first, 0)),
             static_cast<std::size_t>(std::max(count, 0)))) {
      digits.push_back(shown.Digits[digit.Index]);
      columns.push_back(static_cast<std::int32_t>(digit.Column));
      marks.push_back(static_cast<std::uint8_t>(shown.Marks[digit.Index]));
      positions.push_back(static_cast<std::int32_t>(digit.Index + 1));
    }
    val out = val::object();
    out.set("caption", Text(shown.Caption));
    out.set("digits", digits);
    out.set("columns", TypedArray("Int32Array", columns.data(), columns.size()));
    out.set("marks", TypedArray("Uint8Array", marks.data(), marks.size()));
    out.set("positions", TypedArray("Int32Array", positions.data(), positions.size()));
    rows.call<void>("push", out);
  }
  return rows;
}

PageReception* MakeReception(const std::string& key) {
  return new PageReception(key);
}

void PageReplacements::Add(int field, const std::string& before, const std::string& after,
                           const std::string& why, int codeBefore) {
  const torival::ReplacedBy by = why == "random"     ? torival::ReplacedBy::RandomBits
                                 : why == "form"     ? torival::ReplacedBy::CodedForm
                                 : why == "solution" ? torival::ReplacedBy::Solution
                                                     : torival::ReplacedBy::DefaultPattern;
  const std::optional<torival::LineCode> code =
      codeBefore > 0 ? std::optional(torival::LineCodeAt(codeBefore))
                     : std::nullopt;
  Items.Add(static_cast<std::size_t>(field), before, after, by, code);
}

val PageReplacements::Kept() const {
  return ArrayOf(Items.Kept(), [](const torival::Replaced& item) {
    val kept = val::object();
    kept.set("field", static_cast<int>(item.Field));
    kept.set("before", item.Before);
    kept.set("code", item.CodeBefore ? torival::LineCodeNumber(*item.CodeBefore) : 0);
    return kept;
  });
}

}  // namespace torival::web
