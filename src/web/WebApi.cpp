// The core for the web page, called from JavaScript inside a Web Worker: the catalogue of what
// the page offers, and a recalculation that hands back its numbers as typed arrays and keeps the
// signals, so that the page can ask for them at any zoom at its chart's resolution. Text is made
// only for the downloads.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "recalc/Catalogue.h"
#include "recalc/Export.h"
#include "recalc/Recalculation.h"
#include "recalc/SessionFile.h"
#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "signal/RunError.h"
#include "signal/SignalTrace.h"

namespace {

using emscripten::val;

/** A copy of floats as a JavaScript Float32Array (the view into the module's memory would move
 *  when the memory grows). */
val Floats(const float* data, std::size_t count) {
  return val::global("Float32Array").new_(emscripten::typed_memory_view(count, data));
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
  const std::size_t offeredToSecond = LineCodeTexts(Sequence::Second).size();
  catalogue.set("codes", ArrayOf(LineCodeKinds(), [&](const LineCodeKind& kind) {
                  val code = val::object();
                  code.set("number", LineCodeNumber(kind.Code));
                  code.set("key", Text(kind.Key));
                  code.set("text", Text(LineCodeText(kind.Code)));
                  code.set("rule", Text(kind.Rule()));
                  code.set("second",
                           static_cast<std::size_t>(LineCodeNumber(kind.Code)) <= offeredToSecond);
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
  // The page fills in the numbers.
  catalogue.set("tooLongForField", TooLongForFieldNotice("{field}", "{length}", "{limit}"));
  catalogue.set("sessionSuffix", Text(SessionSuffix));
  catalogue.set("sessionFormat", Text(SessionFormatName));
  catalogue.set("sessionVersion", SessionFormatVersion);
  catalogue.set("maxSessionBytes", static_cast<double>(MaxSessionFileBytes));
  // The page fills in the file's name.
  catalogue.set("tooLargeFile", TooLargeFileNotice("{name}", MaxSessionFileBytes));
  catalogue.set("sweepBlocks", SweepPointCount / SweepBlockSize);
  // The page fills in the count.
  catalogue.set("counterText", CounterText("{count}"));
  catalogue.set("gridColour", Colour(GridColour));
  catalogue.set("theoryBandAlpha", TheoryBandAlpha);
  val fileNames = val::object();
  fileNames.set("signal", Text(SignalChartFileName));
  fileNames.set("spectrum", Text(SpectrumChartFileName));
  fileNames.set("session", Text(SessionFileName));
  catalogue.set("fileNames", fileNames);
  catalogue.set("theoryCaption", Text(TheoryCaption));
  catalogue.set("theoryExplanation", Text(TheoryExplanation));
  catalogue.set("hoverLineLength", HoverLineLength);
  catalogue.set("hoverCharacterLimit", HoverCharacterLimit);
  catalogue.set("minWidth", MinPenWidth);
  catalogue.set("maxWidth", MaxPenWidth);
  catalogue.set("signalRange", Range(SignalLevelRange));
  catalogue.set("spectrumRange", Range(SpectrumAmplitudeRange));
  catalogue.set("frequencyRange", Range(SpectrumFrequencyRange));
  catalogue.set("progressDelay", ProgressDelayMs);
  catalogue.set("maxLength", static_cast<double>(MaxSequenceLength));
  catalogue.set("typedBits", Text(TypedBits));
  catalogue.set("tables", ArrayOf(CsvTables, [](std::string_view name) { return Text(name); }));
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

/**
 * A session's text as the core reads it and writes it again: {text} in the file's own form
 * (what was missing filled in with the design's defaults, unknown fields gone), or {error} with
 * the reason it is no session. The page saves, opens, links and keeps sessions through it.
 */
val NormalizedSession(const std::string& text) {
  val out = val::object();
  try {
    torival::SessionState session = torival::ReadSession(text);
    // A page has no window's place to keep.
    session.Window.reset();
    out.set("text", torival::WriteSession(session));
  } catch (const torival::SessionError& error) {
    out.set("error", std::string(error.what()));
  }
  return out;
}

/** One worker's calculator: it keeps the signals of its last recalculation for their columns at
 *  any zoom. */
class Calculator {
 public:
  /**
   * One recalculation. onProgress(done, total), when a function, follows the sweeps. The
   * result holds the sequences after the input rules, the notice they call for, the codes'
   * numbers, the coded forms (with the notice of one too long to copy), the levels and
   * amplitudes (Float32Array), the signals' end, the progress total, and an error text that
   * ended the run after the stages before it. With `sweep` false the spectra are left empty
   * (and the total counts them still): workers sweep them in parts, with Spectra. The theory
   * of both (theory1, theory2: TheoryArrays) comes always: it costs next to nothing.
   */
  val Recalculate(const val& settings, const val& onProgress, bool sweep) {
    // The signals are kept as traces, not listed sample by sample.
    torival::RecalcInput input = SettingsOf(settings, {.Waveform = false, .Theory = true});
    torival::SweepProgress progress;
    input.Progress = &progress;
    val out = val::object();
    out.set("error", std::string());
    Traces = {};
    try {
      torival::RecalcResult run = torival::ApplyRules(input);
      for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
        out.set(Numbered("seq", i), run.Sequences[i].Text);
      }
      out.set("notice", run.Sequence1WasShort ? Text(torival::ShortSequenceMessage) : Text(""));
      torival::LoadLevels(run);
      torival::EncodeForms(run, input.Commas);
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
      torival::MapCodes(run, input);
      for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
        out.set(Numbered("code", i), torival::LineCodeNumber(run.Sequences[i].Code));
      }
      const int total = torival::ProgressTotal(run, input);
      out.set("progressTotal", total);
      Follow(progress, onProgress, total);
      for (torival::SequenceInput& sequence : input.Sequences) sequence.Parts.Spectrum = sweep;
      torival::ComputeCurves(run, input);
      for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
        const torival::SequenceResult& sequence = run.Sequences[i];
        Traces[i] = torival::SignalTrace(sequence.Levels, sequence.Code);
        out.set(Numbered("levels", i),
                Floats(sequence.Levels.data() + 1, sequence.Levels.size() - 1));
        out.set(Numbered("spectrum", i), Amplitudes(sequence.Sweep));
        out.set(Numbered("theory", i), TheoryArrays(*sequence.Theory));
      }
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
    try {
      torival::RecalcResult run = torival::ApplyRules(input);
      torival::LoadLevels(run);
      torival::MapCodes(run, input);
      Follow(progress, onProgress, torival::ProgressTotal(run, input));
      torival::ComputeCurves(run, input);
      for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
        out.set(Numbered("spectrum", i), Amplitudes(run.Sequences[i].Sweep));
      }
    } catch (const torival::RunError& error) {
      out.set("error", std::string(error.what()));
    } catch (const std::out_of_range& error) {
      out.set("error", std::string(error.what()));
    } catch (const std::bad_alloc&) {
      out.set("error", Text(torival::OutOfMemoryNotice));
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

  /** The signal chart's data as the window's chart menu saves it: every sample of both. */
  std::string SignalCsv() const {
    return torival::SignalChartCsv(Traces[0].Points(), Traces[1].Points());
  }

  /** The spectrum chart's data as the window's chart menu saves it, from the amplitudes the
   *  page shows (Float32Array, empty for a sequence without bits), and the theories' when they
   *  show (Float32Array each; null while they do not). */
  static std::string SpectrumCsv(const val& spectrum1, const val& spectrum2, const val& theory1,
                                 const val& theory2) {
    const auto& frequencies = torival::SweepFrequencies();
    auto points = [&](const val& amplitudes) {
      const std::vector<float> values = emscripten::convertJSArrayToNumberVector<float>(amplitudes);
      std::vector<torival::SamplePoint> out;
      for (std::size_t i = 0; i < values.size() && i < frequencies.size(); ++i) {
        out.push_back({frequencies[i], values[i]});
      }
      return out;
    };
    auto theory = [&](const val& amplitudes) {
      std::optional<std::vector<torival::TheoryPoint>> curve;
      if (amplitudes.isNull() || amplitudes.isUndefined()) return curve;
      curve.emplace();
      for (const torival::SamplePoint& p : points(amplitudes)) curve->push_back({p.X, p.Y, 0, 0});
      return curve;
    };
    return torival::SpectrumChartCsv(points(spectrum1), points(spectrum2), theory(theory1),
                                     theory(theory2));
  }

  /** One of torival-cli's CSV tables for the settings, computing only what it holds; empty
   *  after an error. */
  std::string Table(const val& settings, const std::string& table) const {
    torival::RecalcInput input = SettingsOf(settings, {});
    torival::AskForTable(input, table);
    std::ostringstream out;
    try {
      torival::WriteCsv(out, torival::Recalculate(input), table);
    } catch (const torival::RunError&) {
      return {};
    }
    return out.str();
  }

 private:
  std::array<torival::SignalTrace, 2> Traces;
};

}  // namespace

EMSCRIPTEN_BINDINGS(torival) {
  emscripten::function("catalogue", &Catalogue);
  emscripten::function("normalizedSession", &NormalizedSession);
  emscripten::function("randomBits", &RandomBitsFrom);
  emscripten::function("bitsFileText", &BitsFileText);
  emscripten::class_<Calculator>("Calculator")
      .constructor<>()
      .function("recalculate", &Calculator::Recalculate)
      .class_function("spectra", &Calculator::Spectra)
      .function("signalColumns", &Calculator::SignalColumns)
      .function("table", &Calculator::Table)
      .function("signalCsv", &Calculator::SignalCsv)
      .class_function("spectrumCsv", &Calculator::SpectrumCsv);
}
