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

std::string SessionText(const val& state) {
  // The page's state is a session's own object: the core reads it as it reads a file, so that a
  // field the page gets wrong is refused rather than mapped by hand.
  return torival::WriteSession(torival::ReadSession(val::global("JSON").call<std::string>("stringify", state)));
}

val ReadPageSession(const std::string& text) {
  val out = val::object();
  try {
    // Written again by the core: every field there, in the newest version's shape.
    out.set("state", val::global("JSON").call<val>("parse", torival::WriteSession(torival::ReadSession(text))));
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
  out.set("pdf", Bytes(pdf));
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
  return Bytes(pdf);
}

}  // namespace torival::web
