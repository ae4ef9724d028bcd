#include "StepView.h"

#include <algorithm>
#include <utility>

#include "Design.h"
#include "recalc/Catalogue.h"
#include "signal/BitInput.h"
#include "signal/RunError.h"
#include "texts/Texts.h"

namespace torival {

std::vector<StepSubject> StepSubjects(const StepSource& source) {
  std::vector<const CodedFormKind*> forms;
  for (const CodedFormKind& kind : CodedFormKinds()) forms.push_back(&kind);
  std::sort(forms.begin(), forms.end(),
            [](const CodedFormKind* a, const CodedFormKind* b) { return a->Tab < b->Tab; });
  std::vector<StepSubject> subjects;
  for (const CodedFormKind* kind : forms) {
    subjects.push_back({std::string(kind->Key), std::string(kind->Caption)});
  }
  for (std::size_t i = 0; i < source.Sequences.size(); ++i) {
    subjects.push_back(
        {"line" + std::to_string(i + 1),
         Fill(TextOf("step.subject.line"),
              {{"sequence", std::to_string(i + 1)},
               {"code", std::string(LineCodeText(source.Sequences[i].Coding.Code))}})});
  }
  return subjects;
}

std::optional<StepMove> StepMoveOfKey(std::string_view key) {
  static constexpr std::pair<std::string_view, StepMove> Keys[] = {{"ArrowRight", StepMove::Next},
                                                                   {"ArrowLeft", StepMove::Back},
                                                                   {"Home", StepMove::First},
                                                                   {"End", StepMove::Whole}};
  for (const auto& [name, move] : Keys) {
    if (name == key) return move;
  }
  return std::nullopt;
}

void StepWalk::Start(std::string_view key, const StepSource& source) {
  Sequence = key == "line2" ? 1 : 0;
  const StepLine& line = source.Sequences.at(Sequence);
  Bits = line.Bits;
  if (const std::optional<std::size_t> form = CodedFormIndex(key)) {
    Form = &CodedFormKinds()[*form];
    Whole = Form->Encode(Bits, false).Plain;
    WholeRule = Form->Rule(RuleUse::Tip);
    Line = false;
  } else {
    Form = nullptr;
    Coding = line.Coding;
    Carried = line.Carried;
    Whole = Bits;
    WholeRule = RuleOf(Coding);
    Line = true;
  }
  Key.clear();
  Page.clear();
  PageFirst = 0;
  Total = 0;
  // The first page counts the walk's steps too; a refused walk leaves none started.
  Hold(0);
  Key = std::string(key);
  Shown = Total == 0 ? std::nullopt : std::optional<std::size_t>(0);
}

void StepWalk::Hold(std::size_t at) {
  const std::size_t first = at / StepPageSize * StepPageSize;
  if (!Page.empty() && first == PageFirst) return;
  StepSink page = Line ? LineStepPage(Bits, Coding, Carried, first, StepPageSize)
                       : FormStepPage(Bits, *Form, first, StepPageSize);
  Total = page.Made;
  Page = std::move(page.Steps);
  PageFirst = first;
  Starts.clear();
  std::size_t start = page.SentBefore;
  for (const CodingStep& step : Page) {
    if (!Line) Starts.push_back(start);
    start += step.Digits.size();
  }
  // A scrambler's register is as long as its longest tap, which every page past the start-up
  // sums.
  LongestTap = 0;
  for (const CodingStep& step : Page) {
    for (const StepTerm& term : step.Terms) {
      if (term.Name == "O") LongestTap = std::max(LongestTap, step.Position - term.Position);
    }
  }
}

bool StepWalk::HasNext() const {
  return Shown && *Shown + 1 < Total;
}

void StepWalk::Move(StepMove move) {
  if (Total == 0) return;
  switch (move) {
    case StepMove::Next:
      // From the whole, the walk starts again.
      Shown = Shown ? std::min(*Shown + 1, Total - 1) : 0;
      break;
    case StepMove::Back:
      Shown = Shown ? (*Shown == 0 ? 0 : *Shown - 1) : Total - 1;
      break;
    case StepMove::First:
      Shown = 0;
      break;
    case StepMove::Whole:
      Shown = std::nullopt;
      break;
  }
  if (Shown) Hold(*Shown);
}

std::string StepWalk::CaptionText() const {
  if (Total == 0) return std::string(TextOf("step.none"));
  if (!Shown) return Fill(TextOf("step.whole"), {{"count", std::to_string(Total)}});
  return Fill(TextOf("step.caption"), {{"at", std::to_string(*Shown + 1)},
                                       {"count", std::to_string(Total)}});
}

std::string StepWalk::RuleText() const {
  if (Shown) return StepText(ShownStep());
  return WholeRule;
}

std::string StepWalk::StateText() const {
  if (!Shown || ShownStep().Before.empty()) return {};
  const CodingStep& step = ShownStep();
  return Fill(TextOf("step.state"), {{"before", torival::StateText(step.Before)},
                                     {"after", torival::StateText(step.After)}});
}

LitDigits StepWalk::Digits(std::size_t around) const {
  if (!Shown) {
    const bool cut = Whole.size() > 2 * around;
    return {Whole.substr(0, 2 * around) + (cut ? "…" : ""), "", ""};
  }
  const CodingStep& step = ShownStep();
  // Where the step's digits stand in the whole: a line code's are the bits it read, a form's the
  // digits it sent, after those of the steps before.
  std::size_t first = static_cast<std::size_t>(step.Position - 1);
  std::size_t length = step.Read.size();
  if (!Line) {
    first = Starts[*Shown - PageFirst];
    length = step.Digits.size();
  }
  first = std::min(first, Whole.size());
  length = std::min(length, Whole.size() - first);
  const std::size_t from = first > around ? first - around : 0;
  const std::size_t to = std::min(Whole.size(), first + length + around);
  return {(from > 0 ? "…" : "") + Whole.substr(from, first - from), Whole.substr(first, length),
          Whole.substr(first + length, to - first - length) + (to < Whole.size() ? "…" : "")};
}

std::optional<TextSpan> StepWalk::LitInShown(std::string_view shown) const {
  if (Line || !Shown) return std::nullopt;
  // The page shows the plain form's digits in order, with commas and parentheses between them.
  const std::size_t first = Starts[*Shown - PageFirst];
  const std::size_t end = first + ShownStep().Digits.size();
  std::optional<std::size_t> from;
  std::size_t digit = 0;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    if (shown[at] < '0' || shown[at] > '9') continue;
    if (digit == first) from = at;
    if (++digit == end) {
      // A parity digit's parentheses go with it.
      std::size_t first = *from;
      std::size_t last = at + 1;
      while (first > 0 && shown[first - 1] == '(') --first;
      while (last < shown.size() && shown[last] == ')') ++last;
      return TextSpan{first, last - first};
    }
  }
  return std::nullopt;
}

std::optional<LitSpan> StepWalk::Lit() const {
  if (!Shown) return std::nullopt;
  const CodingStep& step = ShownStep();
  const auto from = static_cast<double>(step.Position - 1);
  return LitSpan{Sequence, from, from + static_cast<double>(step.Read.size())};
}

std::vector<RegisterCell> StepWalk::Register() const {
  std::vector<RegisterCell> cells;
  if (!Shown || LongestTap == 0) return cells;
  const CodingStep& step = ShownStep();
  for (int delay = 1; delay <= LongestTap; ++delay) {
    const int position = step.Position - delay;
    const bool tapped = std::any_of(step.Terms.begin(), step.Terms.end(), [&](const StepTerm& term) {
      return term.Name == "O" && term.Position == position;
    });
    cells.push_back({delay, position >= 1 ? position : 0,
                     position >= 1 ? Whole[static_cast<std::size_t>(position - 1)] : ' ', tapped});
  }
  return cells;
}

std::vector<SubstitutionMark> SubstitutionMarks(std::string_view bits, const LineCoding& coding) {
  const TokenMachine machine = MachineOf(coding);
  std::vector<SubstitutionMark> marks;
  if (!machine.Substitutes || bits.find_first_not_of("01") != std::string_view::npos) return marks;
  // The machine's walk alone, without a step record each: a long run marks its signal at every
  // recalculation.
  WalkTokens(LoadBits(bits), machine, [&marks, &machine](const TokenRead& read) {
    const std::size_t length = machine.Tokens[read.Token].size();
    for (std::size_t i = 0; i < length; ++i) {
      if (read.Step.Marks[i] == 0) continue;
      marks.push_back({static_cast<double>(read.At + i) - 0.5, read.Step.Levels[i], read.Step.Marks[i]});
    }
  });
  return marks;
}

std::span<const SubstitutionMark> MarksInView(std::span<const SubstitutionMark> marks,
                                              double lower, double upper) {
  const auto before = [](const SubstitutionMark& mark, double t) { return mark.T < t; };
  const auto* first = std::lower_bound(marks.data(), marks.data() + marks.size(), lower, before);
  const auto* end = std::lower_bound(first, marks.data() + marks.size(), upper, before);
  if (end - first > static_cast<std::ptrdiff_t>(MostMarksShown)) return {};
  return {first, end};
}

}  // namespace torival
