#include "Steps.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "Catalogue.h"
#include "coding/EightBTenB.h"
#include "Exercises.h"
#include "FloatText.h"
#include "TypedNumber.h"
#include "Notices.h"
#include "signal/BitInput.h"
#include "signal/RunError.h"
#include "texts/Texts.h"

namespace torival {

namespace {

std::string SignText(int value) {
  return value > 0 ? "+1" : value < 0 ? "−1" : "0";
}


}  // namespace

namespace steps {

void Scrambled(std::string_view bits, const ScramblerRow& row, StepSink& sink) {
  std::string out(bits.size(), '0');
  static constexpr std::string_view Rules[] = {"scramble.copied", "scramble.startUp",
                                               "scramble.recursion"};
  std::vector<ScrambleTerm> terms;
  for (int k = 1; k <= static_cast<int>(bits.size()); ++k) {
    const bool wanted = sink.Wants();
    terms.clear();
    const ScrambleRule rule = ScrambleDigit(bits, out, k, row, wanted ? &terms : nullptr);
    if (!wanted) {
      sink.Pass(1);
      continue;
    }
    CodingStep step;
    step.Position = k;
    step.Read = std::string(1, bits[static_cast<std::size_t>(k - 1)]);
    step.Rule = Rules[static_cast<int>(rule)];
    for (const ScrambleTerm& term : terms) {
      step.Terms.push_back({term.Output ? "O" : "I", term.Position, term.Digit});
    }
    step.Digits = std::string(1, out[static_cast<std::size_t>(k - 1)]);
    sink.Put(std::move(step));
  }
}

void FourBFiveB(std::string_view bits, StepSink& sink) {
  if (bits.size() % 4 != 0) return;
  for (std::size_t at = 0; at < bits.size(); at += 4) {
    const std::string_view group = bits.substr(at, 4);
    const bool binary = group.find_first_not_of("01") == std::string_view::npos;
    if (!sink.Wants()) {
      // A group of other digits is kept as it stands.
      sink.Pass(binary ? 5 : Code4B5B(group, false).Plain.size());
      continue;
    }
    CodingStep step;
    step.Position = static_cast<int>(at + 1);
    step.Read = std::string(group);
    step.Digits = Code4B5B(group, false).Plain;
    step.Rule = binary ? "4b5b.group" : "4b5b.kept";
    if (binary) step.Terms.push_back({"row", 0, std::stoi(std::string(group), nullptr, 2)});
    sink.Put(std::move(step));
  }
}

void EightBTenB(std::string_view bits, StepSink& sink) {
  if (bits.size() % 8 != 0) return;
  int disparity = -1;
  for (std::size_t at = 0; at < bits.size(); at += 8) {
    const std::string_view byte = bits.substr(at, 8);
    const bool binary = byte.find_first_not_of("01") == std::string_view::npos;
    const int before = disparity;
    const CodedByte coded = binary ? CodeByte8B10B(byte, disparity) : CodedByte{0, 0, std::string(byte)};
    if (!sink.Wants()) {
      sink.Pass(coded.Group.size());
      continue;
    }
    CodingStep step;
    step.Position = static_cast<int>(at + 1);
    step.Read = std::string(byte);
    step.Digits = coded.Group;
    step.Rule = binary ? "8b10b.byte" : "8b10b.kept";
    step.Before = {{"rd", before}};
    step.After = {{"rd", disparity}};
    if (binary) step.Terms = {{"x", 0, coded.X}, {"y", 0, coded.Y}};
    sink.Put(std::move(step));
  }
}

void Hamming(std::string_view bits, StepSink& sink) {
  const std::size_t groups = bits.size() / 4;
  for (std::size_t j = 0; j < groups; ++j) {
    if (!sink.Wants()) {
      sink.Pass(7);
      continue;
    }
    CodingStep step;
    step.Position = static_cast<int>(j * 4 + 1);
    step.Read = std::string(bits.substr(j * 4, 4));
    step.Rule = "hamming.word";
    step.Digits = HammingBlock(step.Read);
    // p1, p2 and p3 stand at 1, 2 and 4 of the word.
    step.Terms = {{"p1", 1, step.Digits[0] - '0'},
                  {"p2", 2, step.Digits[1] - '0'},
                  {"p3", 4, step.Digits[3] - '0'}};
    sink.Put(std::move(step));
  }
  if (groups * 4 < bits.size()) {
    if (!sink.Wants()) {
      sink.Pass(bits.size() - groups * 4);
      return;
    }
    CodingStep step;
    step.Position = static_cast<int>(groups * 4 + 1);
    step.Read = std::string(bits.substr(groups * 4));
    step.Rule = "hamming.remainder";
    step.Digits = step.Read;
    sink.Put(std::move(step));
  }
}

}  // namespace steps

void StepSink::Put(CodingStep step) {
  Steps.push_back(std::move(step));
  ++Made;
}

void StepSink::Pass(std::size_t sent) {
  if (Made < First) SentBefore += sent;
  ++Made;
}

namespace {

/** Throws where a page's output, joined, is not the whole result where the page stands (the
 *  whole's `size` digits or half levels, `at(i)` the i-th), or a page that ends the walk ends
 *  before the result does. */
template <typename Sequence, typename At>
void CheckPage(const StepSink& sink, const Sequence& joined, std::size_t size, At at,
               std::string_view coder) {
  bool same = sink.SentBefore + joined.size() <= size;
  for (std::size_t i = 0; same && i < joined.size(); ++i) same = joined[i] == at(sink.SentBefore + i);
  const bool ends = sink.First + sink.Steps.size() == sink.Made;
  if (!same || (ends && sink.SentBefore + joined.size() != size)) {
    throw RunError(InternalErrorNotice("steps of " + std::string(coder)));
  }
}

}  // namespace

namespace {

/** A step's halves, two per interval it sends, by the code's shape. */
void PutHalves(const TokenStep& token, std::size_t intervals, PulseShape shape,
               std::vector<float>& halves) {
  for (std::size_t i = 0; i < intervals; ++i) {
    const float level = token.Levels.at(i);
    halves.push_back(level);
    halves.push_back(shape == PulseShape::FullWidth      ? level
                     : shape == PulseShape::ReturnToZero ? 0.0F
                                                         : token.Seconds.at(i));
  }
}

}  // namespace

StepSink LineStepPage(std::string_view bits, const LineCoding& coding, int carried,
                      std::size_t first, std::size_t count) {
  if (bits.find_first_not_of("01") != std::string_view::npos) {
    throw RunError(std::string(TextOf("step.onlyBits")));
  }
  StepSink sink(first, count);
  const std::vector<float> values = LoadBits(bits);
  const TokenMachine machine = MachineOf(coding, carried);
  const PulseShape shape = ShapeOf(coding.Code);
  const auto record = [&](std::size_t at, std::string read, const TokenStep& token, int state,
                          std::size_t intervals) {
    if (!sink.Wants()) {
      sink.Pass(2 * intervals);
      return;
    }
    CodingStep step;
    step.Position = static_cast<int>(at);
    // A step that sends more than it read reads the zeros it lacks.
    read.resize(intervals, '0');
    step.Read = std::move(read);
    step.Rule = token.Rule;
    step.Before = machine.Fields(state);
    step.After = machine.Fields(token.Next);
    PutHalves(token, intervals, shape, step.Levels);
    for (std::size_t i = 0; i < intervals; ++i) {
      if (token.Marks.at(i) != 0) step.Pulses.push_back({static_cast<int>(at + i), token.Marks[i]});
    }
    sink.Put(std::move(step));
  };
  const WalkEnd end = WalkTokens(values, machine, [&](const TokenRead& read) {
    const std::string_view token = machine.Tokens[read.Token];
    record(read.At, std::string(token), read.Step, read.State, token.size());
  });
  if (end.Tail < values.size()) {
    const TokenStep tail = TailStep(machine, values, end.Tail, end.State);
    const std::string read(bits.substr(end.Tail - 1));
    record(end.Tail, read, tail, end.State, std::max(tail.Intervals, read.size()));
  }
  return sink;
}

std::vector<CodingStep> LineSteps(std::string_view bits, const LineCoding& coding, int carried) {
  return LineStepPage(bits, coding, carried, 0, std::numeric_limits<std::size_t>::max()).Steps;
}

StepSink FormStepPage(std::string_view bits, const CodedFormKind& form, std::size_t first,
                      std::size_t count) {
  StepSink sink(first, count);
  form.Steps(bits, sink);
  std::string joined;
  for (const CodingStep& step : sink.Steps) joined += step.Digits;
  const std::string plain = form.Encode(bits, false).Plain;
  CheckPage(sink, joined, plain.size(), [&plain](std::size_t digit) { return plain[digit]; },
            form.Key);
  return sink;
}

std::vector<CodingStep> FormSteps(std::string_view bits, const CodedFormKind& form) {
  return FormStepPage(bits, form, 0, std::numeric_limits<std::size_t>::max()).Steps;
}

std::vector<Substitution> SubstitutionsOf(const std::vector<CodingStep>& steps) {
  std::vector<Substitution> substitutions;
  for (const CodingStep& step : steps) {
    if (!step.Pulses.empty()) substitutions.push_back({step.Position, step.Pulses});
  }
  return substitutions;
}

std::string StateText(const std::vector<StateField>& state) {
  std::string text;
  for (const StateField& field : state) {
    if (!text.empty()) text += ", ";
    // A field of two values may have a text for each ("step.state.oddMarks.1").
    const std::string key = "step.state." + std::string(field.Key);
    const std::optional<std::string_view> named =
        FindText(key + "." + std::to_string(field.Value));
    text += Fill(named ? *named : FindText(key).value_or(field.Key),
                 {{"value", SignText(field.Value)}, {"number", std::to_string(field.Value)}});
  }
  return text;
}

std::string StepText(const CodingStep& step) {
  std::string terms;
  std::string values;
  for (const StepTerm& term : step.Terms) {
    if (!values.empty()) values += ", ";
    values += std::string(term.Name) + " = " + std::to_string(term.Value);
    if (!terms.empty()) terms += " ⊕ ";
    terms += std::string(term.Name) + "(" + std::to_string(term.Position) +
             ")=" + std::to_string(term.Value);
  }
  std::string pulses;
  for (const StepPulse& pulse : step.Pulses) {
    if (!pulses.empty()) pulses += ", ";
    pulses += std::string(1, pulse.Mark) + " " + std::to_string(pulse.At);
  }
  const std::string rule = "step." + std::string(step.Rule);
  return Fill(FindText(rule).value_or(step.Rule),
              {{"read", step.Read},
               {"position", std::to_string(step.Position)},
               {"terms", terms},
               {"values", values},
               {"digits", step.Digits},
               {"levels", HalfLevelsText(step.Levels)},
               {"pulses", pulses},
               {"row", step.Terms.empty() ? "" : std::to_string(step.Terms.front().Value)},
               {"x", step.Terms.empty() ? "" : std::to_string(step.Terms.front().Value)},
               {"y", step.Terms.size() < 2 ? "" : std::to_string(step.Terms[1].Value)}});
}

std::string StepsJson(const std::vector<CodingStep>& steps) {
  nlohmann::json list = nlohmann::json::array();
  const auto fields = [](const std::vector<StateField>& state) {
    nlohmann::json object = nlohmann::json::object();
    for (const StateField& field : state) object[std::string(field.Key)] = field.Value;
    return object;
  };
  for (const CodingStep& step : steps) {
    nlohmann::json record = {{"position", step.Position},
                             {"rule", std::string(step.Rule)},
                             {"read", step.Read},
                             {"before", fields(step.Before)},
                             {"after", fields(step.After)}};
    if (step.Levels.empty()) {
      record["out"] = step.Digits;
    } else {
      nlohmann::json levels = nlohmann::json::array();
      for (const float level : step.Levels) {
        // As the float is written everywhere else (1/3 as 0.33333334), whatever the locale.
        std::array<char, FloatTextSize> text{};
        const char* end = WriteFloat(text.data(), level);
        levels.push_back(ReadTypedNumber(std::string_view(text.data(), end - text.data())).value_or(level));
      }
      record["out"] = levels;
    }
    if (!step.Terms.empty()) {
      nlohmann::json terms = nlohmann::json::array();
      for (const StepTerm& term : step.Terms) {
        terms.push_back({{"name", std::string(term.Name)},
                         {"position", term.Position},
                         {"value", term.Value}});
      }
      record["terms"] = terms;
    }
    list.push_back(record);
  }
  return list.dump();
}

std::string SubstitutionsJson(const std::vector<Substitution>& substitutions) {
  nlohmann::json list = nlohmann::json::array();
  for (const Substitution& substitution : substitutions) {
    nlohmann::json pulses = nlohmann::json::array();
    for (const StepPulse& pulse : substitution.Pulses) {
      pulses.push_back({{"at", pulse.At}, {"mark", std::string(1, pulse.Mark)}});
    }
    list.push_back({{"bit", substitution.Bit}, {"pulses", pulses}});
  }
  return list.dump();
}

}  // namespace torival
