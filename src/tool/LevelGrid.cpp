#include "LevelGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ExerciseView.h"
#include "recalc/Catalogue.h"

namespace torival {

std::optional<GridMove> GridMoveOfKey(std::string_view key) {
  static constexpr std::pair<std::string_view, GridMove> Keys[] = {
      {"ArrowLeft", GridMove::Back}, {"ArrowRight", GridMove::On},    {"Home", GridMove::First},
      {"End", GridMove::Last},       {"ArrowUp", GridMove::Up},       {"ArrowDown", GridMove::Down},
      {"Delete", GridMove::Clear},   {"Backspace", GridMove::Clear}};
  for (const auto& [name, move] : Keys) {
    if (name == key) return move;
  }
  return std::nullopt;
}

LevelGrid::LevelGrid(LineCode code, std::size_t halves)
    : Chosen(halves), Marked(halves, false) {
  const std::span<const float> levels = DefinitionOf(code).LevelRows;
  Levels.assign(levels.begin(), levels.end());
}

void LevelGrid::Set(std::size_t column, std::optional<std::size_t> row) {
  if (Chosen[column] != row) Marked[column] = false;
  Chosen[column] = row;
}

void LevelGrid::Choose(std::size_t column, std::size_t row) {
  if (column >= Columns() || row >= Rows()) return;
  Set(column, row);
  At = column;
}

void LevelGrid::Move(GridMove move) {
  if (Columns() == 0) return;
  const std::optional<std::size_t> row = Chosen[At];
  switch (move) {
    case GridMove::Back:
      At = At == 0 ? 0 : At - 1;
      break;
    case GridMove::On:
      At = std::min(At + 1, Columns() - 1);
      break;
    case GridMove::First:
      At = 0;
      break;
    case GridMove::Last:
      At = Columns() - 1;
      break;
    // A column without a level takes the top one going up and the bottom one going down, so
    // that one key gives either extreme.
    case GridMove::Up:
      Set(At, row ? (*row == 0 ? 0 : *row - 1) : 0);
      break;
    case GridMove::Down:
      Set(At, row ? std::min(*row + 1, Rows() - 1) : Rows() - 1);
      break;
    case GridMove::Clear:
      Set(At, std::nullopt);
      break;
  }
}

std::string LevelGrid::Text() const {
  std::size_t end = Columns();
  while (end > 0 && !Chosen[end - 1]) --end;
  std::string text;
  for (std::size_t column = 0; column < end; ++column) {
    if (column > 0) text += column % 2 == 0 ? " | " : " ";
    text += Chosen[column] ? HalfLevelText(Levels[*Chosen[column]]) : "?";
  }
  return text;
}

void LevelGrid::Read(std::string_view typed) {
  const std::vector<TypedLevel> words = TypedLevels(typed);
  for (std::size_t column = 0; column < Columns(); ++column) {
    std::optional<std::size_t> row;
    if (column < words.size() && words[column].Level) {
      for (std::size_t r = 0; r < Rows(); ++r) {
        if (std::fabs(Levels[r] - *words[column].Level) <= LevelTolerance) row = r;
      }
    }
    Chosen[column] = row;
    Marked[column] = false;
  }
}

void LevelGrid::MarkWrong(std::span<const int> halves) {
  std::fill(Marked.begin(), Marked.end(), false);
  for (const int half : halves) {
    if (half >= 1 && static_cast<std::size_t>(half) <= Columns()) Marked[half - 1] = true;
  }
}

GridPicture LevelGrid::Picture() const {
  GridPicture picture;
  picture.Columns = Columns();
  picture.Rows = Rows();
  picture.Cursor = At;
  for (const float level : Levels) picture.RowLabels.push_back(HalfLevelText(level));
  for (std::size_t column = 0; column < Columns(); ++column) {
    picture.ColumnLabels.push_back(column % 2 == 0 ? std::to_string(column / 2 + 1) : "");
    if (Marked[column]) picture.Wrong.push_back(column);
    if (!Chosen[column]) continue;
    picture.Chosen.push_back(column);
    const double y = static_cast<double>(*Chosen[column]) + 0.5;
    const auto x = static_cast<double>(column);
    picture.Trace.push_back({x, y, x + 1.0, y});
    if (column + 1 < Columns() && Chosen[column + 1] && Chosen[column + 1] != Chosen[column]) {
      picture.Trace.push_back({x + 1.0, y, x + 1.0, static_cast<double>(*Chosen[column + 1]) + 0.5});
    }
  }
  return picture;
}

std::optional<LevelGrid> LevelGridFor(const Exercise& exercise) {
  if (!exercise.Answer.Halves || !exercise.Given.Code) return std::nullopt;
  return LevelGrid(*exercise.Given.Code, exercise.Answer.Halves->size());
}

}  // namespace torival
