#include "PageSteps.h"

#include <utility>

#include "JsValues.h"
#include "recalc/Catalogue.h"
#include "signal/RunError.h"
#include "texts/Texts.h"
#include "tool/Design.h"

namespace torival::web {

namespace {


}  // namespace

val PageSteps::Take(const val& source) {
  // The run's sequences: {bits, code, conventions, carriedBefore}.
  for (std::size_t i = 0; i < Source.Sequences.size(); ++i) {
    const val sequence = source[i];
    const val carried = sequence["carriedBefore"];
    Source.Sequences[i] = {sequence["bits"].as<std::string>(), CodingOf(sequence),
                           carried.isNumber() ? carried.as<int>() : 0};
  }
  return ArrayOf(torival::StepSubjects(Source), [](const torival::StepSubject& subject) {
    val row = val::object();
    row.set("key", subject.Key);
    row.set("name", subject.Name);
    return row;
  });
}

val PageSteps::Start(const std::string& key) {
  try {
    Walk.Start(key, Source);
  } catch (const torival::RunError& error) {
    Walk = {};
    val failed = val::object();
    failed.set("error", std::string(error.what()));
    return failed;
  }
  return View();
}

val PageSteps::Move(const std::string& move) {
  static constexpr std::pair<std::string_view, torival::StepMove> Moves[] = {
      {"next", torival::StepMove::Next},
      {"back", torival::StepMove::Back},
      {"first", torival::StepMove::First},
      {"whole", torival::StepMove::Whole}};
  std::optional<torival::StepMove> chosen = torival::StepMoveOfKey(move);
  for (const auto& [name, named] : Moves) {
    if (name == move) chosen = named;
  }
  if (!chosen || !Walk.Started()) return val::null();
  Walk.Move(*chosen);
  return View();
}

val PageSteps::View() const {
  val view = val::object();
  view.set("caption", Walk.CaptionText());
  view.set("rule", Walk.RuleText());
  view.set("state", Walk.StateText());
  const torival::LitDigits digits = Walk.Digits(torival::StepDigitsAround);
  val shown = val::object();
  shown.set("before", digits.Before);
  shown.set("lit", digits.Lit);
  shown.set("after", digits.After);
  view.set("digits", shown);
  const std::optional<torival::LitSpan> lit = Walk.Lit();
  if (lit) {
    val span = val::object();
    span.set("sequence", static_cast<int>(lit->Sequence));
    span.set("from", lit->From);
    span.set("to", lit->To);
    view.set("lit", span);
  } else {
    view.set("lit", val::null());
  }
  view.set("register", ArrayOf(Walk.Register(), [](const torival::RegisterCell& cell) {
             val shown = val::object();
             shown.set("digit", std::string(1, cell.Digit));
             shown.set("delay", torival::Fill(torival::TextOf("step.delay"),
                                              {{"delay", std::to_string(cell.Delay)}}));
             shown.set("tapped", cell.Tapped);
             return shown;
           }));
  view.set("formKey", std::string(Walk.FormKey()));
  view.set("count", static_cast<double>(Walk.Count()));
  view.set("hasNext", Walk.HasNext());
  return view;
}

val PageSteps::LitInShown(const std::string& shown) const {
  const std::optional<torival::TextSpan> lit = Walk.LitInShown(shown);
  if (!lit) return val::null();
  val span = val::object();
  span.set("first", static_cast<double>(lit->First));
  span.set("length", static_cast<double>(lit->Length));
  return span;
}

}  // namespace torival::web
