// The core for the web page. In its workers: the recalculation, which hands back its numbers as
// typed arrays and keeps the signals, so that the page can ask for them at any zoom at its
// chart's resolution. On the page's own thread: the application layer, which says what the
// charts show under a cursor, fits and tables them, writes the controls' texts and reads and
// writes sessions. And in both, the catalogue of what the page offers.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "recalc/Catalogue.h"
#include "recalc/ChannelRun.h"
#include "recalc/Export.h"
#include "recalc/Recalculation.h"
#include "recalc/SessionFile.h"
#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "signal/Channel.h"
#include "signal/RunError.h"
#include "signal/SignalTrace.h"
#include "tool/ChannelView.h"
#include "tool/Controls.h"
#include "tool/PropertiesTable.h"
#include "tool/ReceptionView.h"
#include "tool/ShownCurves.h"

namespace {

using emscripten::val;

/** What an entry point says when it cannot answer: a run's own notice, the one for a lack of
 *  memory, or what went wrong inside. Called inside a catch block. */
std::string FailureText() {
  try {
    throw;
  } catch (const torival::RunError& error) {
    return error.what();
  } catch (const std::bad_alloc&) {
    return std::string(torival::OutOfMemoryNotice);
  } catch (const std::exception& error) {
    return torival::InternalErrorNotice(error.what());
  } catch (...) {
    return torival::InternalErrorNotice("");
  }
}

/**
 * Every entry point of the page's core is bound through this: it gives the entry's result, or
 * throws a JavaScript Error whose message is the text the page shows (a C++ exception would reach
 * JavaScript as a bare number). The workers pass that text on, and the page says it and ends the
 * run, wherever it came from.
 */
template <auto Entry>
struct Guarded;

/** One entry's call, its result or the Error. */
template <typename Call>
decltype(auto) Answered(const Call& call) {
  std::string failure;
  try {
    return call();
  } catch (...) {
    failure = FailureText();
  }
  val::global("Error").new_(failure).throw_();
}

template <typename Result, typename... Args, Result (*Entry)(Args...)>
struct Guarded<Entry> {
  static Result Call(Args... args) {
    return Answered([&]() -> Result { return Entry(std::forward<Args>(args)...); });
  }
};

template <typename Class, typename Result, typename... Args, Result (Class::*Entry)(Args...)>
struct Guarded<Entry> {
  static Result Call(Class& self, Args... args) {
    return Answered([&]() -> Result { return (self.*Entry)(std::forward<Args>(args)...); });
  }
};

template <typename Class, typename Result, typename... Args,
          Result (Class::*Entry)(Args...) const>
struct Guarded<Entry> {
  static Result Call(const Class& self, Args... args) {
    return Answered([&]() -> Result { return (self.*Entry)(std::forward<Args>(args)...); });
  }
};

/** A copy of numbers as a JavaScript typed array of `type` (the view into the module's memory
 *  would move when the memory grows). */
template <typename Number>
val TypedArray(const char* type, const Number* data, std::size_t count) {
  return val::global(type).new_(emscripten::typed_memory_view(count, data));
}

val Floats(const float* data, std::size_t count) {
  return TypedArray("Float32Array", data, count);
}

/** UTF-8 text as a JavaScript string. */
val Text(std::string_view text) {
  return val(std::string(text));
}

template <typename Range, typename Make>
val ArrayOf(const Range& range, Make make) {
  val array = val::array();
  for (const auto& item : range) array.call<void>("push", make(item));
  return array;
}

std::string Colour(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
  return text;
}

val Range(torival::AxisRange range) {
  val pair = val::array();
  pair.call<void>("push", range.Low);
  pair.call<void>("push", range.High);
  return pair;
}

/** Everything the page offers and starts with, from the core's one list of each. */
val Catalogue() {
  using namespace torival;
  val catalogue = val::object();
  catalogue.set("codes", ArrayOf(LineCodeKinds(), [](const LineCodeKind& kind) {
                  val code = val::object();
                  code.set("number", LineCodeNumber(kind.Code));
                  code.set("key", Text(kind.Key));
                  code.set("text", Text(LineCodeText(kind.Code)));
                  code.set("rule", Text(kind.Rule()));
                  code.set("second", IsOffered(kind.Code, Sequence::Second));
                  return code;
                }));
  catalogue.set("fallbacks",
                ArrayOf(std::array{Sequence::First, Sequence::Second}, [](Sequence sequence) {
                  return LineCodeNumber(FallbackLineCode(sequence));
                }));
  catalogue.set("pages", ArrayOf(CodedFormKinds(), [](const CodedFormKind& kind) {
                  val page = val::object();
                  page.set("key", Text(kind.Key));
                  page.set("caption", Text(kind.Caption));
                  page.set("tab", kind.Tab);
                  page.set("rule", Text(kind.Rule()));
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
                  return style;
                }));
  catalogue.set("sessionSuffix", Text(SessionSuffix));
  catalogue.set("maxSessionBytes", static_cast<double>(MaxSessionFileBytes));
  // The page fills in the file's name.
  catalogue.set("tooLargeFile", TooLargeFileNotice("{name}", MaxSessionFileBytes));
  catalogue.set("sweepBlocks", SweepPointCount / SweepBlockSize);
  // What an empty field's counter says before the page's own core is loaded.
  catalogue.set("emptyCounter", CounterText("0"));
  catalogue.set("gridColour", Colour(GridColour));
  catalogue.set("theoryBandAlpha", TheoryBandAlpha);
  val fileNames = val::object();
  fileNames.set("signal", Text(SignalChartFileName));
  fileNames.set("spectrum", Text(SpectrumChartFileName));
  fileNames.set("session", Text(SessionFileName));
  catalogue.set("fileNames", fileNames);
  catalogue.set("theoryCaption", Text(TheoryCaption));
  catalogue.set("curveNames", ArrayOf(std::array<std::size_t, 2>{0, 1}, [](std::size_t i) {
                  val names = val::object();
                  names.set("line", CurveName(i));
                  names.set("theory", CurveName(i, true));
                  return names;
                }));
  catalogue.set("theoryExplanation", Text(TheoryExplanation));
  val properties = val::object();
  properties.set("key", Text(PropertiesTabKey));
  properties.set("caption", Text(PropertiesCaption));
  properties.set("explanation", Text(PropertiesExplanation));
  properties.set("rows", ArrayOf(SignalPropertyKinds(), [](const SignalPropertyKind& kind) {
                   val row = val::object();
                   row.set("key", Text(kind.Key));
                   row.set("caption", PropertyCaption(kind));
                   return row;
                 }));
  catalogue.set("properties", properties);
  val reception = val::object();
  reception.set("randomErrors", Text(RandomErrorsCaption));
  reception.set("noErrors", Text(NoErrorsCaption));
  reception.set("explanation", Text(ReceptionExplanation));
  reception.set("rateExplanation", Text(ErrorRateExplanation));
  reception.set("defaultRate", DefaultErrorRate);
  reception.set("maxRate", MaxErrorRate);
  // Indexed by the marks' numbers; a plain digit keeps the page's own colour.
  reception.set("markColours", ArrayOf(AllDigitMarks, [](DigitMark mark) {
                  return mark == DigitMark::Plain ? Text("") : val(Colour(MarkColour(mark)));
                }));
  catalogue.set("reception", reception);
  val channel = val::object();
  channel.set("caption", Text(ChannelCaption));
  channel.set("button", Text(ChannelButtonCaption));
  channel.set("explanation", Text(ChannelExplanation));
  channel.set("lowPass", Text(LowPassCaption));
  channel.set("cutoffUnit", Text(CutoffUnit));
  channel.set("ebn0", Text(EbN0Caption));
  channel.set("noise", Text(NoiseCaption));
  channel.set("seed", Text(SeedCaption));
  channel.set("showReceived", Text(ShowReceivedCaption));
  channel.set("eye", Text(EyeCaption));
  channel.set("berChart", Text(BerChartCaption));
  channel.set("measured", Text(MeasuredCaption));
  // The fields' first values are the form's own.
  const ChannelForm form;
  channel.set("cutoff", form.Cutoff);
  channel.set("ebn0Value", form.EbN0);
  channel.set("seedValue", form.Seed);
  channel.set("sliderRange", ArrayOf(std::array{EbN0SliderLow, EbN0SliderHigh, EbN0SliderStep},
                                     [](double value) { return value; }));
  channel.set("berDb", ArrayOf(BerCurveDb, [](double db) { return db; }));
  channel.set("lowestBer", LowestShownBer);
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
  catalogue.set("maxLength", static_cast<double>(MaxSequenceLength));
  catalogue.set("typedBits", Text(TypedBits));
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

/** «Произвольно»: the window's own generator, from the state the page keeps between presses:
 *  {bits, state}, the state to give the next press. */
val RandomBitsFrom(double state) {
  auto next = static_cast<std::uint32_t>(state);
  val out = val::object();
  out.set("bits", torival::RandomBits(next));
  out.set("state", static_cast<double>(next));
  return out;
}

/** A text file of bits as a field takes it. */
std::string BitsFileText(const std::string& text) {
  return std::string(torival::WithoutFinalLineBreak(text));
}

/** A field of the page's objects for sequence i (0 or 1): "seq1", "spectrum2", ... */
std::string Numbered(const char* name, std::size_t i) {
  return name + std::to_string(i + 1);
}

/** The page's settings object: {seq1, seq2, code1, code2, commas}, codes as their texts; each
 *  sequence's curves as `parts` says. */
torival::RecalcInput SettingsOf(const val& settings, const torival::CurveParts& parts) {
  torival::RecalcInput input;
  for (std::size_t i = 0; i < input.Sequences.size(); ++i) {
    input.Sequences[i] = {settings[Numbered("seq", i)].as<std::string>(),
                          settings[Numbered("code", i)].as<std::string>(), parts};
  }
  input.Commas = settings["commas"].as<bool>();
  return input;
}

/** A theory curve as {amplitude, low, high} Float32Arrays at the sweep's frequencies (empty for
 *  a sequence without bits). */
val TheoryArrays(const std::vector<torival::TheoryPoint>& points) {
  std::vector<float> amplitude;
  std::vector<float> low;
  std::vector<float> high;
  for (const torival::TheoryPoint& p : points) {
    amplitude.push_back(p.Amplitude);
    low.push_back(p.Low);
    high.push_back(p.High);
  }
  val out = val::object();
  out.set("amplitude", Floats(amplitude.data(), amplitude.size()));
  out.set("low", Floats(low.data(), low.size()));
  out.set("high", Floats(high.data(), high.size()));
  return out;
}

/** Calls onProgress(done, total), when it is a function, as the sweeps go on. */
void Follow(torival::SweepProgress& progress, const val& onProgress, int total) {
  if (onProgress.typeOf().as<std::string>() == "function") {
    progress.Advanced = [&onProgress, total](int done) { onProgress(done, total); };
  }
}

/** The amplitudes of a spectrum's points, as a Float32Array. */
val Amplitudes(const torival::Spectrum& spectrum) {
  std::vector<float> amplitudes;
  amplitudes.reserve(spectrum.Points.size());
  for (const torival::SamplePoint& point : spectrum.Points) amplitudes.push_back(point.Y);
  return Floats(amplitudes.data(), amplitudes.size());
}

/** A JavaScript array of numbers (a typed array or not) as floats. */
std::vector<float> FloatsOf(const val& array) {
  return emscripten::convertJSArrayToNumberVector<float>(array);
}

/** "#rrggbb" as 0xRRGGBB; black for anything else. */
std::uint32_t ColourOf(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return 0;
  return static_cast<std::uint32_t>(std::strtoul(text.c_str() + 1, nullptr, 16));
}

/** A key of a catalogue's list as the list's own text (which outlives any call), or the list's
 *  first key for one it does not have. */
template <typename Kinds>
std::string_view KeyIn(const Kinds& kinds, const std::string& key) {
  for (const auto& kind : kinds) {
    if (kind.Key == key) return kind.Key;
  }
  return kinds.begin()->Key;
}

/** A tab's key as a session keeps it (the properties' page or a coded form's), as the list's own
 *  text; the first coded form's for a key of neither. */
std::string_view TabKeyOf(const std::string& key) {
  if (key == torival::PropertiesTabKey) return torival::PropertiesTabKey;
  return KeyIn(torival::CodedFormKinds(), key);
}

/** The channel panel's fields: {limited, cutoff, noisy, ebn0, seed}, the numbers as typed. */
torival::ChannelForm ChannelFormOf(const val& form) {
  return {form["limited"].as<bool>(), form["cutoff"].as<std::string>(), form["noisy"].as<bool>(),
          form["ebn0"].as<std::string>(), form["seed"].as<std::string>()};
}

/**
 * A session as the page holds it: {sequences: [{text, code, colour, style, width}], commas,
 * grid, theory, tab, channel: {shown, limited, cutoff, noisy, ebn0, seed}}, the code, style and
 * tab by their keys and the colour as "#rrggbb".
 */
val PageStateOf(const torival::SessionState& session) {
  val state = val::object();
  state.set("sequences", ArrayOf(session.Sequences, [](const torival::SessionSequence& sequence) {
              val out = val::object();
              out.set("text", sequence.Text);
              out.set("code", Text(torival::KindOf(sequence.Code).Key));
              out.set("colour", Colour(sequence.Pen.Colour));
              out.set("style", Text(sequence.Pen.Style));
              out.set("width", sequence.Pen.Width);
              return out;
            }));
  state.set("commas", session.Commas);
  state.set("grid", session.Grid);
  state.set("theory", session.Theory);
  state.set("tab", Text(session.Tab.empty() ? torival::CodedFormKinds()[0].Key : session.Tab));
  const torival::ChannelForm& form = session.Channel;
  val channel = val::object();
  channel.set("shown", session.ChannelShown);
  channel.set("limited", form.Limited);
  channel.set("cutoff", form.Cutoff);
  channel.set("noisy", form.Noisy);
  channel.set("ebn0", form.EbN0);
  channel.set("seed", form.Seed);
  state.set("channel", channel);
  return state;
}

torival::SessionState SessionOf(const val& state) {
  torival::SessionState session;
  for (std::size_t i = 0; i < session.Sequences.size(); ++i) {
    const val sequence = state["sequences"][i];
    torival::SessionSequence& out = session.Sequences[i];
    out.Text = sequence["text"].as<std::string>();
    out.Code = torival::LineCodeOfKey(sequence["code"].as<std::string>()).value_or(out.Code);
    out.Pen = {ColourOf(sequence["colour"].as<std::string>()),
               KeyIn(torival::PenStyleKinds(), sequence["style"].as<std::string>()),
               torival::ClampedPenWidth(sequence["width"].as<int>())};
  }
  session.Commas = state["commas"].as<bool>();
  session.Grid = state["grid"].as<bool>();
  session.Theory = state["theory"].as<bool>();
  session.Tab = TabKeyOf(state["tab"].as<std::string>());
  if (const val channel = state["channel"]; !channel.isUndefined()) {
    session.ChannelShown = channel["shown"].as<bool>();
    session.Channel = ChannelFormOf(channel);
  }
  return session;
}

/** The page's state as a session file's text. */
std::string SessionText(const val& state) {
  return torival::WriteSession(SessionOf(state));
}

/** A session's text as the page holds it: {state}, or {error} with the reason it is none. */
val ReadPageSession(const std::string& text) {
  val out = val::object();
  try {
    out.set("state", PageStateOf(torival::ReadSession(text)));
  } catch (const torival::SessionError& error) {
    out.set("error", std::string(error.what()));
  }
  return out;
}

/** The counter under sequence field i. */
std::string CounterOf(double count) {
  return torival::CounterText(std::to_string(static_cast<long long>(count)));
}

/** What field `field` (1 or 2) says of a text of `length` characters that it cannot hold. */
std::string TooLongForField(int field, double length) {
  return torival::TooLongForFieldNotice(std::to_string(field),
                                        std::to_string(static_cast<long long>(length)),
                                        std::to_string(torival::MaxSequenceLength));
}

torival::ChartKind ChartOf(const std::string& chart) {
  return chart == "signal" ? torival::ChartKind::Signal : torival::ChartKind::Spectrum;
}

/** What the page's two charts show, kept on the page's thread: what they say under a cursor,
 *  their fit and their tables come from here, as the window's do. */
class Charts {
 public:
  /** Sequence i's (0 or 1) curves: its levels after mapping (without element 0) under the code
   *  of that number, its spectrum's amplitudes and its theory's, at the sweep's frequencies (a
   *  Float32Array each; empty for none). */
  void Show(int i, const val& levels, int code, const val& spectrum, const val& theory) {
    torival::ShownSequence& sequence = Shown.Sequences.at(static_cast<std::size_t>(i));
    std::vector<float> mapped = FloatsOf(levels);
    mapped.insert(mapped.begin(), 0.0F);
    sequence.Signal = torival::SignalTrace(
        mapped, torival::LineCodeKinds().at(static_cast<std::size_t>(code - 1)).Code);
    const auto& frequencies = torival::SweepFrequencies();
    const std::vector<float> amplitudes = FloatsOf(spectrum);
    const std::vector<float> expected = FloatsOf(theory);
    sequence.Spectrum.clear();
    sequence.Theory.clear();
    for (std::size_t k = 0; k < amplitudes.size() && k < frequencies.size(); ++k) {
      sequence.Spectrum.push_back({frequencies[k], amplitudes[k]});
    }
    for (std::size_t k = 0; k < expected.size() && k < frequencies.size(); ++k) {
      sequence.Theory.push_back({frequencies[k], expected[k], 0.0F, 0.0F});
    }
  }

  void SetTheoryShown(bool shown) { Shown.TheoryShown = shown; }

  /** The readout of chart "signal" or "spectrum" at a key: null, or {cursor, lines: [{text,
   *  sequence}]}, sequence 0 or 1 for a line in that sequence's colour, -1 for the axis'. */
  val Readout(const std::string& chart, double key) const {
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

  /** Where the keyboard's readout goes from key `from` (NaN for none), `steps` keys on within
   *  [lower, upper]: the key, or null. */
  val KeyboardKey(const std::string& chart, double from, double steps, double lower,
                  double upper) const {
    const std::optional<double> key =
        Shown.KeyboardKey(ChartOf(chart), std::isnan(from) ? std::nullopt : std::optional(from),
                          static_cast<long long>(steps), lower, upper);
    return key ? val(*key) : val::null();
  }

  /** «Вписать по вертикали» over keys [lower, upper]: null, or {min, max}. */
  val FittedRange(const std::string& chart, double lower, double upper) const {
    const std::optional<torival::ValueRange> range =
        Shown.FittedRange(ChartOf(chart), lower, upper);
    if (!range) return val::null();
    val out = val::object();
    out.set("min", range->Low);
    out.set("max", range->High);
    return out;
  }

  /** The chart's data as its menu saves it. */
  std::string Csv(const std::string& chart) const { return Shown.Csv(ChartOf(chart)); }

  /** Sequence i's properties as the table shows them, in the catalogue's order, for `bits` bits
   *  as typed: empty texts while it has no spectrum. */
  val Properties(int i, double bits) const {
    const torival::ShownSequence& sequence = Shown.Sequences.at(static_cast<std::size_t>(i));
    std::optional<torival::SignalProperties> properties;
    if (!sequence.Spectrum.empty()) {
      properties =
          torival::PropertiesOf(sequence.Signal, static_cast<std::size_t>(bits), sequence.Spectrum);
    }
    return ArrayOf(torival::SignalPropertyKinds(), [&](const torival::SignalPropertyKind& kind) {
      return torival::PropertyText(kind, properties);
    });
  }

 private:
  torival::ShownCurves Shown;
};

/** Each criterion's tooltip under the codes of these numbers. */
val PropertyExplanations(int code1, int code2) {
  const std::array<torival::LineCode, 2> codes = {
      torival::LineCodeKinds().at(static_cast<std::size_t>(code1 - 1)).Code,
      torival::LineCodeKinds().at(static_cast<std::size_t>(code2 - 1)).Code};
  return ArrayOf(torival::SignalPropertyKinds(), [&](const torival::SignalPropertyKind& kind) {
    return torival::PropertyExplanation(kind, codes);
  });
}

/** A channel's eye in `colour` as a canvas takes its pixels, byte by byte: red, green, blue,
 *  alpha (a Uint8ClampedArray). */
val EyeBytes(const torival::Channel& channel, std::uint32_t colour) {
  const std::vector<std::uint32_t> pixels = torival::EyePixels(channel.Eye(), colour);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(4 * pixels.size());
  for (const std::uint32_t pixel : pixels) {
    for (const int shift : {16, 8, 0, 24})
      bytes.push_back(static_cast<std::uint8_t>(pixel >> shift));
  }
  return TypedArray("Uint8ClampedArray", bytes.data(), bytes.size());
}

/** One sequence through the channel as the page shows it: {counts (strings), outcome {bits,
 *  bitErrors, ber, berTheory, violations, eyeOpening (null for no bits)}, eye (RGBA bytes for a
 *  canvas, EyeDensity's columns wide), instants (of decision, in bit intervals), ber {db, measured,
 *  theory} (Float64Arrays)}. */
val ChannelRecord(const torival::Channel& channel, std::uint32_t colour) {
  const torival::ChannelOutcome& outcome = channel.Outcome();
  val out = val::object();
  out.set("counts",
          ArrayOf(torival::ChannelCounts(outcome), [](const std::string& line) { return line; }));
  val numbers = val::object();
  numbers.set("bits", static_cast<double>(outcome.Bits));
  numbers.set("bitErrors", static_cast<double>(outcome.BitErrors));
  numbers.set("ber", outcome.Ber);
  numbers.set("berTheory", outcome.BerTheory);
  numbers.set("violations", static_cast<double>(outcome.Violations));
  numbers.set("eyeOpening",
              std::isfinite(outcome.EyeOpening) ? val(outcome.EyeOpening) : val::null());
  out.set("outcome", numbers);
  out.set("eye", EyeBytes(channel, colour));
  out.set("instants", ArrayOf(channel.Eye().SamplingInstants, [](double t) { return t; }));
  std::vector<double> db;
  std::vector<double> measured;
  std::vector<double> theory;
  for (const torival::BerPoint& point : channel.BerCurve()) {
    db.push_back(point.EbN0Db);
    measured.push_back(point.Measured);
    theory.push_back(point.Theory);
  }
  val curve = val::object();
  curve.set("db", TypedArray("Float64Array", db.data(), db.size()));
  curve.set("measured", TypedArray("Float64Array", measured.data(), measured.size()));
  curve.set("theory", TypedArray("Float64Array", theory.data(), theory.size()));
  out.set("ber", curve);
  return out;
}

/** One coded form's reception on the page's thread: the errors the learner makes in it, and what
 *  its strip shows of them. */
class PageReception {
 public:
  explicit PageReception(const std::string& key)
      : Reception(torival::CodedFormKinds().at(torival::CodedFormIndex(key).value())) {}

  void Show(const std::string& form, const std::string& sent) { Reception.Show(form, sent); }
  void Toggle(int position) { Reception.Toggle(position); }
  void DrawAtRandom(double rate) { Reception.DrawAtRandom(rate); }
  void Clear() { Reception.Clear(); }
  int Columns() const { return static_cast<int>(Reception.Columns()); }
  int Received() const { return static_cast<int>(Reception.Strip().Rows[0].Digits.size()); }

  val Counts() const {
    return ArrayOf(Reception.Strip().Counts, [](const std::string& line) { return line; });
  }

  /** The rows in columns [first, first + count): each {caption, digits (a string), columns
   *  (Int32Array), marks (Uint8Array), positions (Int32Array, from 1)}. */
  val InView(int first, int count) const {
    const torival::ReceptionStrip& strip = Reception.Strip();
    val rows = val::array();
    for (std::size_t row = 0; row < strip.Rows.size(); ++row) {
      const torival::StripRow& shown = strip.Rows[row];
      std::string digits;
      std::vector<std::int32_t> columns;
      std::vector<std::uint8_t> marks;
      std::vector<std::int32_t> positions;
      for (const torival::DigitInView digit :
           Reception.InView(static_cast<torival::StripRowKind>(row),
                            static_cast<std::size_t>(std::max(first, 0)),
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

 private:
  torival::FormReception Reception;
};

/** One worker's calculator: it keeps the signals of its last recalculation for their columns at
 *  any zoom. */
class Calculator {
 public:
  /**
   * One recalculation. onProgress(done, total), when a function, follows the sweeps. The
   * result holds the sequences after the input rules and their counters' texts, the notice they
   * call for, the codes' numbers, the coded forms (with the notice of one too long to copy), the
   * levels and amplitudes (Float32Array), the signals' end, the progress total, and an error text
   * that ended the run after the stages before it. With `sweep` false the spectra are left empty
   * (and the total counts them still): workers sweep them in parts, with Spectra. The theory
   * of both (theory1, theory2: TheoryArrays) comes always: it costs next to nothing.
   */
  val Recalculate(const val& settings, const val& onProgress, bool sweep) {
    // The signals are kept as traces, not listed sample by sample.
    torival::RecalcInput input = SettingsOf(settings, {.Waveform = false, .Theory = true});
    // What the progress counts: every spectrum, whether or not this worker sweeps it (the total
    // reads only the parts and the frequencies, so the texts are not copied).
    torival::RecalcInput counted;
    counted.Frequencies = input.Frequencies;
    torival::SweepProgress progress;
    input.Progress = &progress;
    val out = val::object();
    out.set("error", std::string());
    Traces = {};
    Kept = {};
    Channels.clear();
    for (torival::SequenceInput& sequence : input.Sequences) sequence.Parts.Spectrum = sweep;
    try {
      // Each stage's part of the result as it is done: an error keeps what came before it.
      torival::Recalculate(input, [&](torival::RecalcStage stage, torival::RecalcResult& run) {
        if (stage == torival::RecalcStage::Rules) {
          for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
            const std::string& text = run.Sequences[i].Text;
            out.set(Numbered("seq", i), text);
            // What the field's counter says of it, for a page whose own core is still loading.
            out.set(Numbered("counter", i),
                    torival::CounterText(std::to_string(torival::CharacterCount(text))));
          }
          out.set("notice", run.Sequence1WasShort ? Text(torival::ShortSequenceMessage) : Text(""));
        } else if (stage == torival::RecalcStage::Forms) {
          out.set("pages", ArrayOf(run.Pages, [](const torival::CodedPage& page) {
                    val form = val::object();
                    form.set("key", Text(page.Name));
                    form.set("shown", page.Shown);
                    form.set("plain", page.Plain);
                    // What its copy marker says instead of copying it.
                    if (page.Plain.size() > torival::MaxSequenceLength) {
                      form.set("tooLong", torival::DoesNotFitNotice(page.Plain.size(),
                                                                    torival::MaxSequenceLength));
                    }
                    return form;
                  }));
        } else if (stage == torival::RecalcStage::Codes) {
          for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
            out.set(Numbered("code", i), torival::LineCodeNumber(run.Sequences[i].Code));
          }
          const int total = torival::ProgressTotal(run, counted);
          out.set("progressTotal", total);
          Follow(progress, onProgress, total);
        } else if (stage == torival::RecalcStage::Curves) {
          for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
            const torival::SequenceResult& sequence = run.Sequences[i];
            Traces[i] = torival::SignalTrace(sequence.Levels, sequence.Code);
            Kept[i] = {sequence.Levels, sequence.Code, sequence.Text.size()};
            out.set(Numbered("levels", i),
                    Floats(sequence.Levels.data() + 1, sequence.Levels.size() - 1));
            out.set(Numbered("spectrum", i), Amplitudes(sequence.Sweep));
            out.set(Numbered("theory", i), TheoryArrays(*sequence.Theory));
          }
        }
      });
      double end = 0.0;
      for (const torival::SignalTrace& trace : Traces) {
        if (trace.SampleCount() > 0)
          end = std::max<double>(end, trace.Sample(trace.SampleCount() - 1).X);
      }
      out.set("signalEnd", end);
    } catch (const torival::RunError& error) {
      out.set("error", std::string(error.what()));
    } catch (const std::bad_alloc&) {
      out.set("error", Text(torival::OutOfMemoryNotice));
    }
    return out;
  }

  /**
   * The amplitudes of both spectra at the frequencies of blocks [firstBlock, firstBlock +
   * blockCount) alone: {spectrum1, spectrum2} (Float32Array, empty for a sequence without bits),
   * or {error}. Parts from several workers laid end to end are Recalculate's spectra exactly.
   * onProgress(done, total) counts this part's frequencies.
   */
  static val Spectra(const val& settings, int firstBlock, int blockCount, const val& onProgress) {
    torival::RecalcInput input = SettingsOf(settings, {.Waveform = false});
    input.Frequencies = {firstBlock, blockCount};
    torival::SweepProgress progress;
    input.Progress = &progress;
    val out = val::object();
    input.CodedForms = false;
    try {
      const torival::RecalcResult run =
          torival::Recalculate(input, [&](torival::RecalcStage stage, torival::RecalcResult& run) {
            if (stage == torival::RecalcStage::Codes) {
              Follow(progress, onProgress, torival::ProgressTotal(run, input));
            }
          });
      for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
        out.set(Numbered("spectrum", i), Amplitudes(run.Sequences[i].Sweep));
      }
    } catch (const torival::RunError& error) {
      // The same error ends the run's own part, which says it; this part only ends.
      out.set("error", std::string(error.what()));
    }
    return out;
  }

  /** Sequence `which`'s (1 or 2) signal on `columns` pixel columns over [lower, upper], as the
   *  window's chart draws it: {x, y} Float32Arrays, with the signal's first and last sample. */
  val SignalColumns(int which, double lower, double upper, int columns) const {
    const std::vector<torival::SamplePoint> points =
        Traces.at(static_cast<std::size_t>(which - 1)).DrawnColumns(lower, upper, columns);
    std::vector<float> x(points.size());
    std::vector<float> y(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      x[i] = points[i].X;
      y[i] = points[i].Y;
    }
    val out = val::object();
    out.set("x", Floats(x.data(), x.size()));
    out.set("y", Floats(y.data(), y.size()));
    return out;
  }

  /**
   * Both sequences of the last recalculation through the channel the panel's fields set
   * (ChannelFormOf), the eyes in the pens' colours ("#rrggbb"): {notice} when the fields do not
   * read (the last channel stays), else {notice: "", sequences: [ChannelRecord, ChannelRecord]}.
   */
  val PassChannel(const val& form, const std::string& colour1, const std::string& colour2) {
    const torival::ChannelReading reading = torival::ReadChannelForm(ChannelFormOf(form));
    val out = val::object();
    out.set("notice", reading.Notice);
    if (!reading.Settings) return out;
    Channels.clear();
    for (const KeptSequence& sequence : Kept) {
      Channels.emplace_back(sequence.Levels, sequence.Code, sequence.Bits, *reading.Settings);
    }
    const std::array<std::uint32_t, 2> colours = {ColourOf(colour1), ColourOf(colour2)};
    val sequences = val::array();
    for (std::size_t i = 0; i < Channels.size(); ++i) {
      sequences.call<void>("push", ChannelRecord(Channels[i], colours[i]));
    }
    out.set("sequences", sequences);
    return out;
  }

  /** The eyes of the last channel passed, in the pens' new colours ("#rrggbb"): an array of
   *  EyeBytes, empty while none is passed. A colour is no input of the channel: it is not
   *  passed again. */
  val Eyes(const std::string& colour1, const std::string& colour2) const {
    const std::array<std::uint32_t, 2> colours = {ColourOf(colour1), ColourOf(colour2)};
    val eyes = val::array();
    for (std::size_t i = 0; i < Channels.size(); ++i) {
      eyes.call<void>("push", EyeBytes(Channels[i], colours[i]));
    }
    return eyes;
  }

  /** The channel put away: the received signals are no longer drawn. */
  void CloseChannel() { Channels.clear(); }

  /** Sequence `which`'s (1 or 2) received signal on `columns` pixel columns over [lower,
   *  upper]: {x, y} Float32Arrays, empty while no channel is set. */
  val ReceivedColumns(int which, double lower, double upper, int columns) const {
    const auto i = static_cast<std::size_t>(which - 1);
    std::vector<float> x;
    std::vector<float> y;
    if (i < Channels.size()) {
      for (const torival::SamplePoint& point : Channels[i].ReceivedColumns(lower, upper, columns)) {
        x.push_back(point.X);
        y.push_back(point.Y);
      }
    }
    val out = val::object();
    out.set("x", Floats(x.data(), x.size()));
    out.set("y", Floats(y.data(), y.size()));
    return out;
  }

  /** One of torival-cli's CSV tables for the settings, computing only what it holds; a channel's
   *  table through the channel of settings.channel (the panel's fields). An error, fields that
   *  do not read among them, is thrown with its text. */
  std::string Table(const val& settings, const std::string& table) const {
    torival::RecalcInput input = SettingsOf(settings, {});
    torival::AskForTable(input, table);
    std::ostringstream out;
    const torival::RecalcResult run = torival::Recalculate(input);
    std::vector<torival::Channel> channels;
    if (torival::IsChannelTable(table)) {
      // Without the panel's fields, torival-cli's channel without options: no band limit, no
      // noise.
      torival::ChannelSettings channel;
      if (!settings["channel"].isUndefined()) {
        const torival::ChannelReading reading =
            torival::ReadChannelForm(ChannelFormOf(settings["channel"]));
        if (!reading.Settings) throw torival::RunError(reading.Notice);
        channel = *reading.Settings;
      }
      channels = torival::PassChannel(run, channel);
    }
    torival::WriteCsv(out, run, table, channels);
    return out.str();
  }

 private:
  /** What a sequence of the last recalculation left for the channel. */
  struct KeptSequence {
    std::vector<float> Levels;
    torival::LineCode Code = torival::LineCode::Nrz;
    std::size_t Bits = 0;
  };

  std::array<torival::SignalTrace, 2> Traces;
  std::array<KeptSequence, 2> Kept;
  std::vector<torival::Channel> Channels;
};

/** The page's entries that are no member of a class, under the names the bindings give them. */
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

int PenWidthOfTyped(const std::string& typed, int last) {
  return torival::PenWidthOf(typed, last);
}

std::string HoverTextOf(const std::string& text) {
  return torival::HoverText(text);
}

/** Where the Eb/N0 slider goes for a typed value: a number, or null where it stays. */
val EbN0SliderValueOf(const std::string& typed) {
  const std::optional<double> db = torival::EbN0SliderValue(typed);
  return db ? val(*db) : val::null();
}

PageReception* MakeReception(const std::string& key) {
  return new PageReception(key);
}

}  // namespace

EMSCRIPTEN_BINDINGS(torival) {
  using emscripten::allow_raw_pointers;
  using emscripten::function;
  function("catalogue", &Guarded<&Catalogue>::Call);
  function("sessionText", &Guarded<&SessionText>::Call);
  function("readSession", &Guarded<&ReadPageSession>::Call);
  function("randomBits", &Guarded<&RandomBitsFrom>::Call);
  function("bitsFileText", &Guarded<&BitsFileText>::Call);
  function("counterText", &Guarded<&CounterOf>::Call);
  function("tooLongForField", &Guarded<&TooLongForField>::Call);
  function("propertyExplanations", &Guarded<&PropertyExplanations>::Call);
  function("fileNotice", &Guarded<&FileNoticeOf>::Call);
  function("brokenLinkNotice", &Guarded<&BrokenLinkNoticeOf>::Call);
  function("unkeptSequencesNotice", &Guarded<&UnkeptSequencesNoticeOf>::Call);
  function("clampedPenWidth", &Guarded<&ClampedPenWidthOf>::Call);
  function("penWidthOf", &Guarded<&PenWidthOfTyped>::Call);
  function("hoverText", &Guarded<&HoverTextOf>::Call);
  function("ebn0SliderValue", &Guarded<&EbN0SliderValueOf>::Call);
  emscripten::class_<Charts>("Charts")
      .constructor<>()
      .function("show", &Guarded<&Charts::Show>::Call)
      .function("setTheoryShown", &Guarded<&Charts::SetTheoryShown>::Call)
      .function("readout", &Guarded<&Charts::Readout>::Call)
      .function("keyboardKey", &Guarded<&Charts::KeyboardKey>::Call)
      .function("fittedRange", &Guarded<&Charts::FittedRange>::Call)
      .function("csv", &Guarded<&Charts::Csv>::Call)
      .function("properties", &Guarded<&Charts::Properties>::Call);
  emscripten::class_<PageReception>("Reception")
      .constructor(&Guarded<&MakeReception>::Call, allow_raw_pointers())
      .function("show", &Guarded<&PageReception::Show>::Call)
      .function("toggle", &Guarded<&PageReception::Toggle>::Call)
      .function("drawAtRandom", &Guarded<&PageReception::DrawAtRandom>::Call)
      .function("clear", &Guarded<&PageReception::Clear>::Call)
      .function("columns", &Guarded<&PageReception::Columns>::Call)
      .function("received", &Guarded<&PageReception::Received>::Call)
      .function("counts", &Guarded<&PageReception::Counts>::Call)
      .function("inView", &Guarded<&PageReception::InView>::Call);
  emscripten::class_<Calculator>("Calculator")
      .constructor<>()
      .function("recalculate", &Guarded<&Calculator::Recalculate>::Call)
      .class_function("spectra", &Guarded<&Calculator::Spectra>::Call)
      .function("signalColumns", &Guarded<&Calculator::SignalColumns>::Call)
      .function("passChannel", &Guarded<&Calculator::PassChannel>::Call)
      .function("eyes", &Guarded<&Calculator::Eyes>::Call)
      .function("closeChannel", &Guarded<&Calculator::CloseChannel>::Call)
      .function("receivedColumns", &Guarded<&Calculator::ReceivedColumns>::Call)
      .function("table", &Guarded<&Calculator::Table>::Call);
}
