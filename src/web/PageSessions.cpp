#include "PageSessions.h"

#include <emscripten/bind.h>

#include <optional>
#include <string_view>

#include "JsValues.h"
#include "recalc/Catalogue.h"
#include "recalc/Exercises.h"
#include "recalc/Pens.h"
#include "recalc/SessionFile.h"
#include "tool/Controls.h"
#include "paper/PdfWriter.h"
#include "paper/SvgWriter.h"
#include "tool/ReportPaper.h"

namespace torival::web {

namespace {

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

/**
 * A session as the page holds it: {sequences: [{text, code, conventions, colour, style, width}],
 * commas,
 * grid, theory, tab, channel: {shown, limited, cutoff, noisy, ebn0, seed}, scale (the window's
 * presentation size, which the page keeps for it)}, the code, style and
 * tab by their keys, the conventions as "name=value,…" and the colour as "#rrggbb".
 */
val PageStateOf(const torival::SessionState& session) {
  val state = val::object();
  state.set("sequences", ArrayOf(session.Sequences, [](const torival::SessionSequence& sequence) {
              val out = val::object();
              out.set("text", sequence.Text);
              out.set("code", Text(torival::KindOf(sequence.Code).Key));
              out.set("conventions", torival::ConventionsList(sequence.Rules));
              out.set("colour", Colour(sequence.Pen.Colour));
              out.set("style", Text(sequence.Pen.Style));
              out.set("width", sequence.Pen.Width);
              return out;
            }));
  if (session.Lang) state.set("lang", Text(torival::LanguageCode(*session.Lang)));
  if (!session.Report.Empty()) {
    val report = val::object();
    report.set("name", session.Report.Name);
    report.set("group", session.Report.Group);
    report.set("task", session.Report.Task);
    state.set("report", report);
  }
  state.set("scale", session.Scale);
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
    if (const val rules = sequence["conventions"]; rules.isString()) {
      out.Rules = torival::ConventionsOfList(rules.as<std::string>());
    }
    out.Pen = {ColourOf(sequence["colour"].as<std::string>()),
               KeyIn(torival::PenStyleKinds(), sequence["style"].as<std::string>()),
               torival::ClampedPenWidth(sequence["width"].as<int>())};
  }
  if (const val lang = state["lang"]; lang.isString()) {
    session.Lang = torival::LanguageOfCode(lang.as<std::string>());
  }
  if (const val report = state["report"]; !report.isUndefined() && !report.isNull()) {
    session.Report = {report["name"].as<std::string>(), report["group"].as<std::string>(),
                      report["task"].as<std::string>()};
  }
  if (state["scale"].isNumber()) session.Scale = state["scale"].as<double>();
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

}  // namespace

std::string SessionText(const val& state) {
  return torival::WriteSession(SessionOf(state));
}

val ReadPageSession(const std::string& text) {
  val out = val::object();
  try {
    out.set("state", PageStateOf(torival::ReadSession(text)));
  } catch (const torival::SessionError& error) {
    out.set("error", std::string(error.what()));
  }
  return out;
}

namespace {

std::vector<torival::LineCode> CodesOfKeys(const val& keys) {
  std::vector<torival::LineCode> codes;
  for (const std::string& key : emscripten::vecFromJSArray<std::string>(keys)) {
    if (const std::optional<torival::LineCode> code = torival::LineCodeOfKey(key)) codes.push_back(*code);
  }
  return codes;
}

}  // namespace

val CompareCodesOfSession(const std::string& text, const val& codes) {
  const std::vector<torival::SequenceResult> compared =
      torival::SessionComparison(torival::ReadSession(text), CodesOfKeys(codes));
  const torival::paper::Page figure = torival::ComparisonFigure(compared);
  const std::string pdf = torival::paper::PdfBytes({std::string(torival::TextOf("compare.caption")), {figure}});
  val out = val::object();
  out.set("svg", torival::paper::SvgText(figure));
  out.set("pdf", TypedArray("Uint8Array", reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size()));
  out.set("tsv", torival::ComparisonTsv(compared));
  return out;
}

val ReportPdfOfSession(const std::string& text, const val& extras) {
  torival::ReportExtras shown;
  if (extras["variant"].isString()) shown.Variant = extras["variant"].as<std::string>();
  if (!extras["exercise"].isUndefined() && !extras["exercise"].isNull()) {
    const val exercise = extras["exercise"];
    shown.Variant = torival::Fill(torival::TextOf("report.variant"),
                                  {{"kind", torival::ExerciseKindName(exercise["kind"].as<std::string>())},
                                   {"variant", std::to_string(exercise["variant"].as<unsigned>())}});
  }
  if (extras["step"].isArray()) {
    for (const std::string& line : emscripten::vecFromJSArray<std::string>(extras["step"])) shown.Step.push_back(line);
  }
  if (extras["compared"].isArray()) shown.Compared = CodesOfKeys(extras["compared"]);
  const std::string pdf = torival::SessionReportPdf(torival::ReadSession(text), shown);
  return TypedArray("Uint8Array", reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size());
}

}  // namespace torival::web
