#pragma once

// The grid a learner draws an encode exercise's signal on, as both editions show it: a column per
// half bit, a row per level the code sends; a click or a key chooses a column's level, and the
// grid and the typed levels stay one answer. The editions paint its picture and map their input
// to its moves.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recalc/Exercises.h"

namespace torival {

/** How the keyboard works the grid: the cursor along the half bits, the level up and down. */
enum class GridMove { Back, On, First, Last, Up, Down, Clear };

/** The move a key's DOM name (`KeyboardEvent.key`) makes, as both editions name keys. */
std::optional<GridMove> GridMoveOfKey(std::string_view key);

/** What to paint, in cells: column c spans [c, c + 1), row r [r, r + 1), row 0 at the top. */
struct GridPicture {
  std::size_t Columns = 0;
  std::size_t Rows = 0;
  std::vector<std::string> RowLabels;     ///< a level per row, as the questions write it
  std::vector<std::string> ColumnLabels;  ///< the bit's number over its first half, else empty
  /** The drawn signal: a horizontal stroke per chosen column at its row's middle, and a vertical
   *  one where two chosen neighbours differ; as x0, y0, x1, y1 in cells. */
  std::vector<std::array<double, 4>> Trace;
  std::vector<std::size_t> Chosen;  ///< columns with a level
  std::vector<std::size_t> Wrong;   ///< columns the last check found wrong, still as they were
  std::size_t Cursor = 0;
};

class LevelGrid {
 public:
  LevelGrid() = default;
  /** A grid for `halves` half bits under a code, nothing chosen. */
  LevelGrid(LineCode code, std::size_t halves);

  std::size_t Columns() const { return Chosen.size(); }
  std::size_t Rows() const { return Levels.size(); }
  std::size_t Cursor() const { return At; }
  /** The row chosen in a column, if any. */
  std::optional<std::size_t> RowOf(std::size_t column) const { return Chosen.at(column); }

  /** A click: the column's level is the row's; the cursor comes to the column. */
  void Choose(std::size_t column, std::size_t row);
  void Move(GridMove move);
  /** The levels as the answer's field reads them: a bit's halves together, "?" where a column
   *  before the last chosen one has none. */
  std::string Text() const;
  /** What the field holds, read into the grid: a word per column, those that are not one of the
   *  rows' levels left unchosen; the marks go. */
  void Read(std::string_view typed);
  /** The wrong half bits of a check (from 1), marked until their column changes. */
  void MarkWrong(std::span<const int> halves);
  GridPicture Picture() const;

 private:
  void Set(std::size_t column, std::optional<std::size_t> row);

  std::vector<float> Levels;
  std::vector<std::optional<std::size_t>> Chosen;
  std::vector<bool> Marked;
  std::size_t At = 0;
};

/** The grid of an exercise that asks for a signal, or nothing. */
std::optional<LevelGrid> LevelGridFor(const Exercise& exercise);

}  // namespace torival
