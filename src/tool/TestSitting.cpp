#include "TestSitting.h"

#include <nlohmann/json.hpp>

#include "recalc/Catalogue.h"
#include "texts/Texts.h"
#include "tool/ExerciseView.h"

namespace torival {

void TestSitting::Open(std::string_view testFile) {
  OpenedTest opened = ReadTestFile(testFile);
  File = std::string(testFile);
  Opened = std::move(opened);
  Chosen.reset();
  Answers.clear();
  Shown = 0;
  Drawn.reset();
  if (Opened->Learners.size() == 1) ChooseLearner(0);
}

void TestSitting::Close() {
  File.clear();
  Opened.reset();
  Chosen.reset();
  Answers.clear();
  Shown = 0;
  Drawn.reset();
}

std::vector<std::string> TestSitting::LearnerChoices() const {
  std::vector<std::string> choices;
  if (!Opened) return choices;
  for (const LearnerTest& learner : Opened->Learners) {
    const torival::Learner& who = learner.Who;
    std::string choice = who.Name.empty() ? who.Id : who.Name;
    if (!who.Group.empty()) choice += ", " + who.Group;
    if (!who.Name.empty()) choice += " (" + who.Id + ")";
    choices.push_back(std::move(choice));
  }
  return choices;
}

void TestSitting::ChooseLearner(std::size_t index) {
  if (!Opened || index >= Opened->Learners.size()) return;
  Chosen = index;
  Answers.assign(Opened->Learners[index].Questions.size(), {});
  for (std::size_t i = 0; i < Answers.size(); ++i) {
    Answers[i].assign(AnswerFieldsOf(Opened->Learners[index].Questions[i]).size(), std::string());
  }
  Shown = 0;
  ShowQuestion();
}

const LearnerTest* TestSitting::Learner() const {
  return Opened && Chosen ? &Opened->Learners[*Chosen] : nullptr;
}

std::size_t TestSitting::Count() const {
  return Learner() != nullptr ? Learner()->Questions.size() : 0;
}

void TestSitting::Go(std::size_t question) {
  if (question >= Count()) return;
  Shown = question;
  ShowQuestion();
}

void TestSitting::ShowQuestion() {
  Drawn = LevelGridFor(Question());
  // The grid shows the levels already typed.
  if (Drawn && !Answers[Shown].empty()) Drawn->Read(Answers[Shown].front());
}

const Exercise& TestSitting::Question() const {
  return Learner()->Questions.at(Shown);
}

const std::vector<std::string>& TestSitting::Typed(std::size_t question) const {
  return Answers.at(question);
}

void TestSitting::Keep(std::vector<std::string> typed) {
  if (Learner() == nullptr) return;
  typed.resize(Answers[Shown].size());
  Answers[Shown] = std::move(typed);
}

namespace {

bool Answered(const std::vector<std::string>& typed) {
  for (const std::string& text : typed) {
    if (text.find_first_not_of(" \t") != std::string::npos && text != "-1") return true;
  }
  return false;
}

}  // namespace

std::string TestSitting::ProgressText() const {
  std::size_t answered = 0;
  for (const std::vector<std::string>& typed : Answers) answered += Answered(typed) ? 1 : 0;
  return Fill(TextOf("test.progress"), {{"at", std::to_string(Shown + 1)},
                                        {"count", std::to_string(Count())},
                                        {"answered", std::to_string(answered)}});
}

std::string TestSitting::TitleText() const {
  if (!Opened) return {};
  std::string title = Fill(TextOf("test.sheet.identity"), {{"identity", Opened->Identity}});
  if (const LearnerTest* learner = Learner()) {
    title += " · " + LearnerLine(learner->Who);
  }
  return title;
}

std::string TestSitting::AnswerFile() const {
  const LearnerTest* learner = Learner();
  if (learner == nullptr) return {};
  // The area's choices by their place become the codes' keys, its flags words a marker reads.
  std::vector<std::vector<std::string>> typed = Answers;
  for (std::size_t q = 0; q < typed.size(); ++q) {
    const std::vector<AnswerField> fields = AnswerFieldsOf(learner->Questions[q]);
    for (std::size_t f = 0; f < fields.size() && f < typed[q].size(); ++f) {
      if (fields[f].Input != AnswerInput::Choice) continue;
      const std::vector<LineCode>& choices = *learner->Questions[q].Given.Choices;
      const std::string& index = typed[q][f];
      const bool valid = !index.empty() && index.find_first_not_of("0123456789") == std::string::npos &&
                         std::stoul(index) < choices.size();
      typed[q][f] = valid ? std::string(DefinitionOf(choices[std::stoul(index)]).Key) : std::string();
    }
  }
  return AnswerFileText(*Opened, *learner, typed);
}

std::string TestSitting::AnswerFileName() const {
  const LearnerTest* learner = Learner();
  std::string name = learner != nullptr ? learner->Who.Id : "answers";
  // A file name of the id's letters and digits; anything else, a slash above all, as "_".
  for (char& c : name) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       c == '-' || c == '_' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
    if (!plain) c = '_';
  }
  return name + std::string(AnswerFileExtension);
}

std::string TestSitting::StateText() const {
  if (!Opened) return {};
  nlohmann::json state = {{"torivalSitting", 1}, {"test", File}, {"at", Shown}};
  if (const LearnerTest* learner = Learner()) {
    state["learner"] = learner->Who.Id;
    state["answers"] = Answers;
  }
  return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool TestSitting::RestoreState(std::string_view text) {
  TestSitting restored;
  try {
    const nlohmann::json state = nlohmann::json::parse(text);
    if (!state.is_object() || !state.contains("torivalSitting") ||
        !state["torivalSitting"].is_number_integer() || state["torivalSitting"] != 1) {
      return false;
    }
    restored.Open(state.at("test").get<std::string>());
    if (state.contains("learner")) {
      const std::string id = state["learner"].get<std::string>();
      const std::vector<LearnerTest>& learners = restored.Opened->Learners;
      std::size_t index = 0;
      while (index < learners.size() && learners[index].Who.Id != id) ++index;
      if (index == learners.size()) return false;
      restored.ChooseLearner(index);
      const auto answers = state.at("answers").get<std::vector<std::vector<std::string>>>();
      if (answers.size() != restored.Answers.size()) return false;
      for (std::size_t q = 0; q < answers.size(); ++q) {
        if (answers[q].size() != restored.Answers[q].size()) return false;
      }
      restored.Answers = answers;
      // A place beyond the test is none: the first question is shown.
      const nlohmann::json at = state.value("at", nlohmann::json(0));
      if (at.is_number_unsigned() && at.get<std::uint64_t>() < restored.Count()) {
        restored.Go(static_cast<std::size_t>(at.get<std::uint64_t>()));
      }
    }
  } catch (const nlohmann::json::exception&) {
    return false;
  } catch (const TestError&) {
    return false;
  }
  *this = std::move(restored);
  return true;
}

}  // namespace torival
