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
#include "signal/SignalTrace.h"
#include "texts/Texts.h"

namespace torival {

namespace {

std::string Bit(float value) {
  return value != 0.0F ? "1" : "0";
}

/** A step of one bit at position k, with no state. */
CodingStep BitStep(const std::vector<float>& bits, std::size_t k, std::string_view one,
                   std::string_view zero, HalfLevels halves) {
  CodingStep step;
  step.Position = static_cast<int>(k);
  step.Read = Bit(bits[k]);
  step.Rule = bits[k] != 0.0F ? one : zero;
  step.Levels = {halves.First, halves.Second};
  return step;
}

/** The steps of a code without state, whose bit k sends `halves(bits[k])`. */
template <typename Halves>
void StatelessSteps(const std::vector<float>& bits, std::string_view one, std::string_view zero,
                    Halves halves, StepSink& sink) {
  for (std::size_t k = 1; k < bits.size(); ++k) {
    if (sink.Wants()) {
      sink.Put(BitStep(bits, k, one, zero, halves(bits[k])));
    } else {
      sink.Pass(2);
    }
  }
}

std::string SignText(int value) {
  return value > 0 ? "+1" : value < 0 ? "−1" : "0";
}


}  // namespace

namespace steps {

void Nrz(const std::vector<float>& bits, float /*markSum*/,
         const Conventions& /*rules*/, StepSink& sink) {
  StatelessSteps(bits, "nrz.one", "nrz.zero", [](float bit) {
    const float level = bit != 0.0F ? -1.0F : 1.0F;
    return HalfLevels{level, level};
  }, sink);
}

void BipolarPulse(const std::vector<float>& bits, float /*markSum*/,
                  const Conventions& /*rules*/, StepSink& sink) {
  StatelessSteps(bits, "rz.one", "rz.zero", [](float bit) {
    return HalfLevels{bit != 0.0F ? 1.0F : -1.0F, 0.0F};
  }, sink);
}

void Manchester(const std::vector<float>& bits, float /*markSum*/,
                const Conventions& rules, StepSink& sink) {
  const bool up = rules.ManchesterZeroUp;
  StatelessSteps(bits, up ? "manchester.oneDown" : "manchester.one",
                 up ? "manchester.zeroUp" : "manchester.zero",
                 [up](float bit) { return ManchesterHalves(bit, up); }, sink);
}

void UnipolarNrz(const std::vector<float>& bits, float /*markSum*/,
                 const Conventions& /*rules*/, StepSink& sink) {
  StatelessSteps(bits, "unrz.one", "unrz.zero", [](float bit) {
    const float level = bit != 0.0F ? 1.0F : 0.0F;
    return HalfLevels{level, level};
  }, sink);
}

void UnipolarRz(const std::vector<float>& bits, float /*markSum*/,
                const Conventions& /*rules*/, StepSink& sink) {
  StatelessSteps(bits, "urz.one", "urz.zero", [](float bit) {
    return HalfLevels{bit != 0.0F ? 1.0F : 0.0F, 0.0F};
  }, sink);
}

void Pseudoternary(const std::vector<float>& bits, float /*markSum*/,
                   const Conventions& rules, StepSink& sink) {
  int last = rules.FirstMark > 0.0F ? -1 : 1;
  for (std::size_t k = 1; k < bits.size(); ++k) {
    const int before = last;
    if (bits[k] == 0.0F) last = -last;
    if (!sink.Wants()) {
      sink.Pass(2);
      continue;
    }
    CodingStep step = BitStep(bits, k, "pseudoternary.one", "pseudoternary.zero", {0.0F, 0.0F});
    step.Before = {{"last", before}};
    if (bits[k] == 0.0F) step.Levels = {static_cast<float>(last), static_cast<float>(last)};
    step.After = {{"last", last}};
    sink.Put(std::move(step));
  }
}

void DifferentialManchester(const std::vector<float>& bits, float /*markSum*/,
                            const Conventions& rules, StepSink& sink) {
  int line = rules.Start > 0.0F ? 1 : -1;
  for (std::size_t k = 1; k < bits.size(); ++k) {
    const int before = line;
    if (bits[k] == 0.0F) line = -line;
    const int first = line;
    line = -line;
    if (!sink.Wants()) {
      sink.Pass(2);
      continue;
    }
    CodingStep step = BitStep(bits, k, "dmanchester.one", "dmanchester.zero",
                              {static_cast<float>(first), static_cast<float>(line)});
    step.Before = {{"line", before}};
    step.After = {{"line", line}};
    sink.Put(std::move(step));
  }
}

void Cmi(const std::vector<float>& bits, float /*markSum*/,
         const Conventions& rules, StepSink& sink) {
  int last = rules.FirstMark > 0.0F ? -1 : 1;
  for (std::size_t k = 1; k < bits.size(); ++k) {
    const int before = last;
    if (bits[k] != 0.0F) last = -last;
    if (!sink.Wants()) {
      sink.Pass(2);
      continue;
    }
    const auto mark = static_cast<float>(last);
    CodingStep step = BitStep(bits, k, "cmi.one", "cmi.zero",
                              bits[k] != 0.0F ? HalfLevels{mark, mark} : HalfLevels{-1.0F, 1.0F});
    step.Before = {{"last", before}};
    step.After = {{"last", last}};
    sink.Put(std::move(step));
  }
}

void Ami(const std::vector<float>& bits, float markSum, const Conventions& rules, StepSink& sink) {
  // An odd count of ones before: the last mark was the first mark; none, or an even count: the
  // next is the first mark.
  const int first = rules.FirstMark > 0.0F ? 1 : -1;
  int last = markSum == 1.0F ? first : -first;
  for (std::size_t k = 1; k < bits.size(); ++k) {
    const int before = last;
    if (bits[k] != 0.0F) last = -last;
    if (!sink.Wants()) {
      sink.Pass(2);
      continue;
    }
    CodingStep step = BitStep(bits, k, "ami.mark", "ami.zero", {0.0F, 0.0F});
    step.Before = {{"last", before}};
    if (bits[k] != 0.0F) step.Levels = {static_cast<float>(last), static_cast<float>(last)};
    step.After = {{"last", last}};
    sink.Put(std::move(step));
  }
}

void Nrzi(const std::vector<float>& bits, float /*markSum*/,
          const Conventions& rules, StepSink& sink) {
  int level = rules.Start > 0.0F ? 1 : -1;
  for (std::size_t k = 1; k < bits.size(); ++k) {
    const int before = level;
    if (bits[k] != 0.0F) level = -level;
    if (!sink.Wants()) {
      sink.Pass(2);
      continue;
    }
    CodingStep step = BitStep(bits, k, "nrzi.one", "nrzi.zero",
                              {static_cast<float>(level), static_cast<float>(level)});
    step.Before = {{"level", before}};
    step.After = {{"level", level}};
    sink.Put(std::move(step));
  }
}

void Miller(const std::vector<float>& bits, float /*markSum*/,
            const Conventions& /*rules*/, StepSink& sink) {
  int line = 1;
  for (std::size_t k = 1; k < bits.size(); ++k) {
    const bool zero = bits[k] == 0.0F;
    const bool afterZero = k >= 2 && bits[k - 1] == 0.0F;
    const int before = line;
    if (zero && afterZero) line = -line;
    const int first = line;
    if (!zero) line = -line;
    if (!sink.Wants()) {
      sink.Pass(2);
      continue;
    }
    CodingStep step = BitStep(bits, k, "miller.one",
                              afterZero ? "miller.zeroAfterZero" : "miller.zero",
                              {static_cast<float>(first), static_cast<float>(line)});
    step.Before = {{"line", before}};
    step.After = {{"line", line}};
    sink.Put(std::move(step));
  }
}

void Tokens(const std::vector<float>& bits, const LineCoding& coding, StepSink& sink) {
  const TokenMachine machine = *TokenMachineOf(coding);
  int state = machine.Start;
  const std::size_t tail = WalkTokens(bits, machine, [&](const TokenRead& read) {
    const std::string_view token = machine.Tokens[read.Token];
    state = read.Step.Next;
    if (!sink.Wants()) {
      sink.Pass(2 * token.size());
      return;
    }
    CodingStep step;
    step.Position = static_cast<int>(read.At);
    step.Read = std::string(token);
    step.Rule = read.Step.Rule;
    step.Before = machine.Fields(read.State);
    step.After = machine.Fields(read.Step.Next);
    for (std::size_t i = 0; i < token.size(); ++i) {
      step.Levels.push_back(read.Step.Levels[i]);
      step.Levels.push_back(read.Step.Levels[i]);
      if (read.Step.Marks[i] != 0) {
        step.Pulses.push_back({static_cast<int>(read.At + i), read.Step.Marks[i]});
      }
    }
    sink.Put(std::move(step));
  });
  if (tail < bits.size()) {
    if (!sink.Wants()) {
      sink.Pass(2 * (bits.size() - tail));
      return;
    }
    // Zeros too few for a substitution send nothing.
    CodingStep step;
    step.Position = static_cast<int>(tail);
    for (std::size_t k = tail; k < bits.size(); ++k) step.Read += Bit(bits[k]);
    step.Rule = "tokens.tail";
    step.Before = step.After = machine.Fields(state);
    step.Levels.assign(2 * (bits.size() - tail), 0.0F);
    sink.Put(std::move(step));
  }
}

void TwoB1Q(const std::vector<float>& bits, float /*markSum*/,
            const Conventions& /*rules*/, StepSink& sink) {
  for (std::size_t k = 1; k < bits.size(); k += 2) {
    if (!sink.Wants()) {
      sink.Pass(4);
      continue;
    }
    const bool padded = k + 1 >= bits.size();
    const bool sign = bits[k] != 0.0F;
    const bool inner = !padded && bits[k + 1] != 0.0F;
    const float magnitude = inner ? 1.0F / 3.0F : 1.0F;
    const float level = sign ? magnitude : -magnitude;
    CodingStep step;
    step.Position = static_cast<int>(k);
    step.Read = Bit(bits[k]) + (padded ? "0" : Bit(bits[k + 1]));
    step.Rule = padded ? "2b1q.padded" : "2b1q.pair";
    step.Levels.assign(4, level);
    sink.Put(std::move(step));
  }
}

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

StepSink LineStepPage(std::string_view bits, const LineCoding& coding, float markSum,
                      std::size_t first, std::size_t count) {
  const LineCode code = coding.Code;
  if (bits.find_first_not_of("01") != std::string_view::npos) {
    throw RunError(std::string(TextOf("step.onlyBits")));
  }
  StepSink sink(first, count);
  KindOf(code).Steps(LoadBits(bits), markSum, coding.Rules, sink);
  // The steps tell the signal's story or none: checked against the signal where they stand.
  std::vector<float> joined;
  for (const CodingStep& step : sink.Steps) joined.insert(joined.end(), step.Levels.begin(), step.Levels.end());
  // Only the page's halves of the signal, which a long walk makes again at every page.
  std::vector<float> levels = LoadBits(bits);
  MapLevels(levels, coding, markSum);
  const SignalTrace trace(levels, coding);
  CheckPage(sink, joined, 2 * trace.Intervals(), [&trace](std::size_t half) {
    const HalfLevels pair = trace.HalvesOf(static_cast<int64_t>(half / 2 + 1));
    return half % 2 == 0 ? pair.First : pair.Second;
  }, KindOf(code).Key);
  return sink;
}

std::vector<CodingStep> LineSteps(std::string_view bits, const LineCoding& coding, float markSum) {
  return LineStepPage(bits, coding, markSum, 0, std::numeric_limits<std::size_t>::max()).Steps;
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
