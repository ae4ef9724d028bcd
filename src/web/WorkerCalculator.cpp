#include "WorkerCalculator.h"

#include "recalc/Zip.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "JsValues.h"
#include "recalc/Catalogue.h"
#include "recalc/ChannelRun.h"
#include "recalc/Export.h"
#include "recalc/Notices.h"
#include "recalc/Recalculation.h"
#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "signal/RunError.h"
#include "signal/SignalProperties.h"
#include "tool/ChannelView.h"

namespace torival::web {

namespace {

/** The page's settings object: {sequences: [{bits, code, conventions}, …], commas}, codes by
 *  their keys, conventions as "name=value,…" lists; each sequence's curves as `parts` says. */
torival::RecalcInput SettingsOf(const val& settings, const torival::CurveParts& parts) {
  torival::RecalcInput input;
  const val sequences = settings["sequences"];
  for (std::size_t i = 0; i < input.Sequences.size(); ++i) {
    const val sequence = sequences[i];
    const val conventions = sequence["conventions"];
    // The page's code boxes carry keys; one the sequence is not offered falls back, as a box's
    // text does.
    const torival::Sequence which = torival::SequenceAt(i);
    const std::optional<torival::LineCode> keyed = torival::LineCodeOfKey(sequence["code"].as<std::string>());
    const torival::LineCode code =
        keyed && torival::IsOffered(*keyed, which) ? *keyed : torival::FallbackLineCode(which);
    input.Sequences[i] = {sequence["bits"].as<std::string>(),
                          {code, conventions.isString() ? torival::ConventionsOfList(conventions.as<std::string>())
                                                        : torival::Conventions{}},
                          parts};
  }
  input.Commas = settings["commas"].as<bool>();
  // The tab shown: its form alone; the others come when they are shown (Calculator::Form).
  if (!settings["form"].isUndefined()) input.FormKeys = {settings["form"].as<std::string>()};
  return input;
}

/** A coded form as the page takes it: {key, shown, plain}, and the notice of one too long to
 *  copy into sequence 2. */
val FormRecord(std::string_view key, const std::string& shown, const std::string& plain) {
  val form = val::object();
  form.set("key", Text(key));
  form.set("shown", shown);
  form.set("plain", plain);
  if (plain.size() > torival::MaxSequenceLength) {
    form.set("tooLong", torival::DoesNotFitNotice(plain.size(), torival::MaxSequenceLength));
  }
  return form;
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

/** The colours the page's pens give each sequence, "#rrggbb". */
std::array<std::uint32_t, 2> ColoursOf(const val& colours) {
  return {ColourOf(colours[0].as<std::string>()), ColourOf(colours[1].as<std::string>())};
}

/** A signal's level measures as the page's properties take them (plain numbers, exact). */
val MeasuresValue(const torival::LevelMeasures& measures) {
  const torival::SignalProperties& p = measures.Properties;
  val out = val::object();
  out.set("bits", static_cast<double>(p.Bits));
  out.set("levels", static_cast<double>(p.Levels));
  out.set("dc", p.Dc);
  out.set("rdsMin", p.RdsMin);
  out.set("rdsMax", p.RdsMax);
  out.set("longestFlat", p.LongestFlat);
  out.set("transitionsPerBit", p.TransitionsPerBit);
  out.set("energy", measures.Energy);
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
 *  canvas, EyeDensity's columns wide), instants (of decision, in bit intervals)}. */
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
  return out;
}

}  // namespace

val Calculator::Recalculate(const val& settings, const val& onProgress, bool sweep) {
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
  // One record per sequence, filled in stage by stage.
  std::array<val, 2> sequences = {val::object(), val::object()};
  out.set("sequences", ArrayOf(sequences, [](const val& sequence) { return sequence; }));
  Traces = {};
  Kept = {};
  Channels.clear();
  for (torival::SequenceInput& sequence : input.Sequences) sequence.Parts.Spectrum = sweep;
  try {
    // Each stage's part of the result as it is done: an error keeps what came before it. When
    // each was computed and handed over (performance.now()), for the page's profile.
    val stages = val::array();
    out.set("stages", stages);
    double last = emscripten_get_now();
    torival::Recalculate(input, [&](torival::RecalcStage stage, const torival::RecalcResult& run) {
      const double computed = emscripten_get_now();
      struct Handed {
        val& Stages;
        torival::RecalcStage Stage;
        double Start, Computed;
        double& Last;
        ~Handed() {
          val entry = val::object();
          entry.set("stage", static_cast<int>(Stage));
          entry.set("start", Start);
          entry.set("computed", Computed);
          Last = emscripten_get_now();
          entry.set("handed", Last);
          Stages.call<void>("push", entry);
        }
      } handed{stages, stage, last, computed, last};
      if (stage == torival::RecalcStage::Rules) {
        for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
          const std::string& text = run.Sequences[i].Text;
          sequences[i].set("bits", text);
          // What the field's counter says of it, for a page whose own core is still loading.
          sequences[i].set("counter",
                           torival::CounterText(std::to_string(torival::CharacterCount(text))));
        }
        out.set("notice", run.Sequence1WasShort ? Text(torival::ShortSequenceMessage) : Text(""));
      } else if (stage == torival::RecalcStage::Forms) {
        out.set("pages", ArrayOf(run.Pages, [](const torival::CodedPage& page) {
                  return FormRecord(page.Name, page.Shown, page.Plain);
                }));
      } else if (stage == torival::RecalcStage::Codes) {
        for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
          sequences[i].set("code", torival::LineCodeNumber(run.Sequences[i].Code));
          sequences[i].set("carriedBefore", run.Sequences[i].CarriedBefore);
          sequences[i].set("conventions", torival::ConventionsList(run.Sequences[i].Rules));
        }
        const int total = torival::ProgressTotal(run, counted);
        out.set("progressTotal", total);
        Follow(progress, onProgress, total);
      } else if (stage == torival::RecalcStage::Curves) {
        for (std::size_t i = 0; i < run.Sequences.size(); ++i) {
          const torival::SequenceResult& sequence = run.Sequences[i];
          Traces[i] = torival::SignalTrace(sequence.Levels, sequence.Coding());
          Kept[i] = {sequence.Levels, sequence.Coding(), sequence.Text.size()};
          sequences[i].set("levels",
                           Floats(sequence.Levels.data() + 1, sequence.Levels.size() - 1));
          sequences[i].set("spectrum", Amplitudes(sequence.Sweep));
          sequences[i].set("theory", TheoryArrays(*sequence.Theory));
          // What the properties need of the signal, measured here beside the other workers'
          // sweeps rather than on the page after them.
          sequences[i].set("measures",
                           MeasuresValue(torival::MeasureLevels(Traces[i], sequence.Text.size())));
        }
      }
    });
    double end = 0.0;
    for (const torival::SignalTrace& trace : Traces) {
      if (trace.SampleCount() > 0)
        end = std::max<double>(end, trace.Sample(trace.SampleCount() - 1).X);
    }
    out.set("signalEnd", end);
  } catch (const torival::NotADigitError& error) {
    // The design's text, and where the character stands, for the page to point at it.
    out.set("error", std::string(error.what()));
    val at = val::object();
    at.set("sequence", error.Sequence);
    at.set("position", static_cast<double>(error.Position));
    at.set("notice", torival::NotABitNotice(error.Sequence, error.Position));
    out.set("errorAt", at);
  } catch (const torival::RunError& error) {
    out.set("error", std::string(error.what()));
  } catch (const std::bad_alloc&) {
    out.set("error", Text(torival::TextOf("error.outOfMemory")));
  }
  return out;
}

val Calculator::Form(const std::string& key, const std::string& bits, bool commas) {
  const std::optional<std::size_t> index = torival::CodedFormIndex(key);
  if (!index) throw torival::RunError(torival::InternalErrorNotice(key));
  const torival::CodedFormKind& kind = torival::CodedFormKinds()[*index];
  const torival::CodedForm form = kind.Encode(bits, commas);
  return FormRecord(kind.Key, form.Shown, form.Plain);
}

val Calculator::Spectra(const val& settings, int firstBlock, int blockCount,
                        const val& onProgress) {
  torival::RecalcInput input = SettingsOf(settings, {.Waveform = false});
  input.Frequencies = {firstBlock, blockCount};
  torival::SweepProgress progress;
  input.Progress = &progress;
  val out = val::object();
  input.CodedForms = false;
  try {
    const torival::RecalcResult run =
        torival::Recalculate(input, [&](torival::RecalcStage stage, const torival::RecalcResult& run) {
          if (stage == torival::RecalcStage::Codes) {
            Follow(progress, onProgress, torival::ProgressTotal(run, input));
          }
        });
    out.set("spectra", ArrayOf(run.Sequences, [](const torival::SequenceResult& sequence) {
              return Amplitudes(sequence.Sweep);
            }));
  } catch (const torival::RunError& error) {
    // The same error ends the run's own part, which says it; this part only ends.
    out.set("error", std::string(error.what()));
  }
  return out;
}

val Calculator::SignalColumns(int sequence, double lower, double upper, int columns) const {
  const std::vector<torival::SamplePoint> points =
      Traces.at(static_cast<std::size_t>(sequence)).DrawnColumns(lower, upper, columns);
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

namespace {

/** The error-rate chart as the page draws it: {title, xLabel, x: [low, high], y: [low, high],
 *  yTicks: [{value, label}], series: [{name, sequence, lineWidth, dashes, discSize, x, y}]}. */
val RateChartValue(const torival::RateChart& chart) {
  val out = val::object();
  out.set("title", Text(chart.Title));
  out.set("xLabel", Text(chart.XLabel));
  out.set("x", Range(chart.X));
  out.set("y", Range(chart.Y));
  out.set("yTicks", ArrayOf(chart.YTicks, [](const torival::AxisTick& tick) {
            val entry = val::object();
            entry.set("value", tick.Value);
            entry.set("label", tick.Label);
            return entry;
          }));
  out.set("series", ArrayOf(chart.Series, [](const torival::RateSeries& series) {
            val entry = val::object();
            entry.set("name", series.Name);
            entry.set("sequence", static_cast<int>(series.Sequence));
            entry.set("lineWidth", series.LineWidth);
            entry.set("dashes", ArrayOf(series.Dashes, [](float length) { return length; }));
            entry.set("discSize", series.DiscSize);
            entry.set("x", ArrayOf(series.Points, [](const torival::RatePoint& p) { return p.EbN0Db; }));
            entry.set("y", ArrayOf(series.Points, [](const torival::RatePoint& p) { return p.Rate; }));
            return entry;
          }));
  return out;
}

}  // namespace

val Calculator::PassChannel(const val& form, const val& colours) {
  const torival::ChannelReading reading = torival::ReadChannelForm(ChannelFormOf(form));
  val out = val::object();
  out.set("notice", reading.Notice);
  if (!reading.Settings) return out;
  Channels = torival::ThroughChannel(Kept, *reading.Settings);
  const std::array<std::uint32_t, 2> colour = ColoursOf(colours);
  val sequences = val::array();
  for (std::size_t i = 0; i < Channels.size(); ++i) {
    sequences.call<void>("push", ChannelRecord(Channels[i], colour[i]));
  }
  out.set("sequences", sequences);
  // Both sequences' counts as Ctrl+C copies them.
  std::vector<torival::ChannelOutcome> outcomes;
  for (const torival::Channel& channel : Channels) outcomes.push_back(channel.Outcome());
  out.set("countsTsv", torival::ChannelCountsTsv(outcomes, {Kept[0].Coding.Code, Kept[1].Coding.Code}));
  std::vector<std::vector<torival::BerPoint>> curves;
  for (const torival::Channel& channel : Channels) curves.push_back(channel.BerCurve());
  out.set("rateChart", RateChartValue(torival::RateChartOf(curves)));
  return out;
}

val Calculator::Eyes(const val& colours) const {
  const std::array<std::uint32_t, 2> colour = ColoursOf(colours);
  val eyes = val::array();
  for (std::size_t i = 0; i < Channels.size(); ++i) {
    eyes.call<void>("push", EyeBytes(Channels[i], colour[i]));
  }
  return eyes;
}

val Calculator::ReceivedColumns(int sequence, double lower, double upper, int columns) const {
  const auto i = static_cast<std::size_t>(sequence);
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

std::string Calculator::Table(const val& settings, const std::string& table) const {
  torival::RecalcInput input = SettingsOf(settings, {});
  // A table holds every form it names, whichever tab shows.
  input.FormKeys.clear();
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
    channels = torival::ThroughChannel(torival::SentSequences(run), channel);
  }
  torival::WriteCsv(out, run, table, channels);
  return out.str();
}

val Calculator::Tables(const val& settings, const val& tables) const {
  std::vector<torival::ZipEntry> entries;
  for (const std::string& table : emscripten::vecFromJSArray<std::string>(tables)) {
    entries.push_back({table + ".csv", Table(settings, table)});
  }
  const std::string zip = torival::ZipArchive(entries);
  return Bytes(zip);
}

}  // namespace torival::web
