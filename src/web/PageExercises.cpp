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

std::string ExerciseSheetText(const std::string& kind, double first, int count) {
  return torival::ExerciseSheet(
      torival::SheetExercises(kind, static_cast<std::uint64_t>(first), count), false);
}

val PageExercises::Start(const std::string& kind, double variant, const std::string& conventions) {
  const torival::Exercise* exercise = Sitting.Start(kind, static_cast<std::uint64_t>(variant),
                                                    torival::ConventionsOfList(conventions));
  if (exercise == nullptr) return val::null();
  val shown = val::object();
  shown.set("kind", Text(exercise->Kind));
  shown.set("variant", static_cast<double>(exercise->Seed));
  shown.set("text", exercise->Text);
  shown.set("fields",
            ArrayOf(torival::AnswerFieldsOf(*exercise), [](const torival::AnswerField& field) {
              val row = val::object();
              row.set("key", Text(field.Key));
              row.set("label", Text(field.Label));
              row.set("input", std::string(InputName(field.Input)));
              row.set("choices",
                      ArrayOf(field.Choices, [](const std::string& choice) { return choice; }));
              return row;
            }));
  return shown;
}

val PageExercises::Grid() {
  const torival::LevelGrid* grid = Sitting.Grid();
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

std::string PageExercises::ChooseOnGrid(int column, int row) {
  torival::LevelGrid* grid = Sitting.Grid();
  if (grid == nullptr || column < 0 || row < 0) return {};
  grid->Choose(static_cast<std::size_t>(column), static_cast<std::size_t>(row));
  return grid->Text();
}

val PageExercises::KeyOnGrid(const std::string& key) {
  torival::LevelGrid* grid = Sitting.Grid();
  const std::optional<torival::GridMove> move = torival::GridMoveOfKey(key);
  if (grid == nullptr || !move) return val::null();
  grid->Move(*move);
  return val(grid->Text());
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

}  // namespace torival::web
