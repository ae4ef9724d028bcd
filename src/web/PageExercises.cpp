#include "PageExercises.h"

#include "JsValues.h"
#include "recalc/Catalogue.h"
#include "texts/Texts.h"

namespace torival::web {

namespace {

std::string_view InputName(torival::AnswerInput input) {
  switch (input) {
    case torival::AnswerInput::Choice:
      return "choice";
    case torival::AnswerInput::Flag:
      return "flag";
    case torival::AnswerInput::Levels:
      return "levels";
    case torival::AnswerInput::Text:
      break;
  }
  return "text";
}

val FieldsOf(const torival::Exercise& exercise);

}  // namespace

val ExerciseKindList() {
  val kinds = val::array();
  val any = val::object();
  any.set("key", Text(torival::AnyExerciseKey));
  any.set("name", Text(torival::TextOf("exercise.any")));
  kinds.call<void>("push", any);
  for (const torival::ExerciseKind& kind : torival::ExerciseKinds()) {
    val row = val::object();
    row.set("key", Text(kind.Key));
    row.set("name", Text(kind.Name));
    kinds.call<void>("push", row);
  }
  return kinds;
}

val ExerciseSheetParts(const std::string& kind, double first, int count,
                       const std::string& conventions) {
  const std::vector<torival::Exercise> exercises = torival::SheetExercises(
      kind, static_cast<std::uint64_t>(first), count, torival::ConventionsOfList(conventions));
  val parts = val::object();
  parts.set("title", Text(torival::TextOf("exercise.sheet.title")));
  std::vector<std::string> variants;
  for (std::size_t i = 0; i < exercises.size(); ++i) {
    variants.push_back(torival::SheetVariant(i + 1, exercises[i], false));
  }
  parts.set("variants", ArrayOf(variants, [](const std::string& text) { return text; }));
  parts.set("key", torival::SheetKey(exercises, false));
  return parts;
}

val PageExercises::Start(const std::string& kind, double variant, const std::string& conventions) {
  const torival::Exercise* exercise = Sitting.Start(kind, static_cast<std::uint64_t>(variant),
                                                    torival::ConventionsOfList(conventions));
  if (exercise == nullptr) return val::null();
  val shown = val::object();
  shown.set("kind", Text(exercise->Kind));
  shown.set("variant", static_cast<double>(exercise->Seed));
  shown.set("text", exercise->Text);
  shown.set("fields", FieldsOf(*exercise));
  return shown;
}

namespace {

val FieldsOf(const torival::Exercise& exercise) {
  return ArrayOf(torival::AnswerFieldsOf(exercise), [](const torival::AnswerField& field) {
    val row = val::object();
    row.set("key", Text(field.Key));
    row.set("label", Text(field.Label));
    row.set("input", std::string(InputName(field.Input)));
    row.set("choices", ArrayOf(field.Choices, [](const std::string& choice) { return choice; }));
    return row;
  });
}

val GridOf(const torival::LevelGrid* grid) {
  if (grid == nullptr) return val::null();
  const torival::GridPicture picture = grid->Picture();
  const auto whole = [](std::size_t n) { return static_cast<double>(n); };
  val shown = val::object();
  shown.set("columns", whole(picture.Columns));
  shown.set("rows", whole(picture.Rows));
  shown.set("rowLabels", ArrayOf(picture.RowLabels, [](const std::string& label) { return label; }));
  shown.set("columnLabels",
            ArrayOf(picture.ColumnLabels, [](const std::string& label) { return label; }));
  shown.set("trace", ArrayOf(picture.Trace, [](const std::array<double, 4>& stroke) {
              return ArrayOf(stroke, [](double at) { return at; });
            }));
  shown.set("chosen", ArrayOf(picture.Chosen, whole));
  shown.set("wrong", ArrayOf(picture.Wrong, whole));
  shown.set("cursor", whole(picture.Cursor));
  return shown;
}

std::string ChooseOn(torival::LevelGrid* grid, int column, int row) {
  if (grid == nullptr || column < 0 || row < 0) return {};
  grid->Choose(static_cast<std::size_t>(column), static_cast<std::size_t>(row));
  return grid->Text();
}

val KeyOn(torival::LevelGrid* grid, const std::string& key) {
  const std::optional<torival::GridMove> move = torival::GridMoveOfKey(key);
  if (grid == nullptr || !move) return val::null();
  grid->Move(*move);
  return val(grid->Text());
}

}  // namespace

val PageExercises::Grid() {
  return GridOf(Sitting.Grid());
}

std::string PageExercises::ChooseOnGrid(int column, int row) {
  return ChooseOn(Sitting.Grid(), column, row);
}

val PageExercises::KeyOnGrid(const std::string& key) {
  return KeyOn(Sitting.Grid(), key);
}

void PageExercises::ReadIntoGrid(const std::string& typed) {
  if (torival::LevelGrid* grid = Sitting.Grid()) grid->Read(typed);
}

val PageExercises::Check(const val& typed) {
  val said = val::object();
  try {
    const torival::ExerciseCheck check =
        Sitting.Check(emscripten::vecFromJSArray<std::string>(typed));
    said.set("correct", check.Correct);
    said.set("text", torival::CheckText(check));
    said.set("readable", true);
  } catch (const torival::ExerciseAnswerError& error) {
    said.set("correct", false);
    said.set("text", std::string(error.what()));
    said.set("readable", false);
  }
  return said;
}

val PageExercises::Solution() {
  const torival::Exercise* exercise = Sitting.Current();
  if (exercise == nullptr) return val::null();
  Sitting.ShowSolution();
  const torival::ExerciseSolution& solution = exercise->Solution;
  val shown = val::object();
  shown.set("text", torival::SolutionText(*exercise));
  shown.set("bits", solution.Bits);
  shown.set("code", solution.Code ? torival::LineCodeNumber(*solution.Code) : 0);
  shown.set("tab", solution.Form.empty()
                       ? -1
                       : torival::CodedFormKinds()[*torival::CodedFormIndex(solution.Form)].Tab);
  return shown;
}

val PageTest::Open(const std::string& text) {
  val said = val::object();
  try {
    Sitting.Open(text);
  } catch (const torival::TestError& error) {
    said.set("error", std::string(error.what()));
  }
  return said;
}

val PageTest::Learners() const {
  return ArrayOf(Sitting.LearnerChoices(), [](const std::string& choice) { return choice; });
}

void PageTest::Choose(int index) {
  if (index >= 0) Sitting.ChooseLearner(static_cast<std::size_t>(index));
}

val PageTest::Shown() const {
  val shown = val::object();
  shown.set("title", Sitting.TitleText());
  shown.set("chosen", Sitting.Learner() != nullptr);
  if (Sitting.Learner() == nullptr) return shown;
  shown.set("at", static_cast<double>(Sitting.At()));
  shown.set("count", static_cast<double>(Sitting.Count()));
  shown.set("progress", Sitting.ProgressText());
  shown.set("text", std::to_string(Sitting.At() + 1) + ". " + Sitting.Question().Text);
  shown.set("fields", FieldsOf(Sitting.Question()));
  shown.set("typed", ArrayOf(Sitting.Typed(Sitting.At()), [](const std::string& typed) { return typed; }));
  return shown;
}

void PageTest::Go(int question) {
  if (question >= 0) Sitting.Go(static_cast<std::size_t>(question));
}

void PageTest::Keep(const val& typed) {
  Sitting.Keep(emscripten::vecFromJSArray<std::string>(typed));
}

val PageTest::Grid() {
  return GridOf(Sitting.Grid());
}

std::string PageTest::ChooseOnGrid(int column, int row) {
  return ChooseOn(Sitting.Grid(), column, row);
}

val PageTest::KeyOnGrid(const std::string& key) {
  return KeyOn(Sitting.Grid(), key);
}

void PageTest::ReadIntoGrid(const std::string& typed) {
  if (torival::LevelGrid* grid = Sitting.Grid()) grid->Read(typed);
}

val PageLms::Next() const {
  const torival::LmsRecord::Assigned& next = Record.Next();
  val shown = val::object();
  shown.set("kind", Text(next.Kind));
  shown.set("variant", static_cast<double>(next.Variant));
  return shown;
}

}  // namespace torival::web
