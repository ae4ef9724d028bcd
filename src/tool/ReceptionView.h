#pragma once

// The receiving strip under a coded form, as both editions draw it: three rows of digits (the
// form as received, sequence 1 as sent, and what the decoder made of it) with a mark on each
// digit, the counts beside them, and what a click on a received digit does.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "recalc/Catalogue.h"
#include "recalc/Reception.h"

namespace torival {

/** How one digit of the strip is marked. */
enum class DigitMark : std::uint8_t {
  Plain,
  Flipped,       ///< the channel changed it, and the decoder did not change it back
  Repaired,      ///< the channel changed it, and the decoder changed it back
  Miscorrected,  ///< the decoder changed it though it came right
  Detected,      ///< in a word the decoder found in breach of its code
  Wrong,         ///< a decoded bit that is not the one sent
  Unreadable,    ///< a bit the decoder could not read
};

inline constexpr std::array AllDigitMarks = {
    DigitMark::Plain,    DigitMark::Flipped, DigitMark::Repaired,  DigitMark::Miscorrected,
    DigitMark::Detected, DigitMark::Wrong,   DigitMark::Unreadable};

/** The colour a mark gives its digit, 0xRRGGBB; a plain digit keeps the text's own. */
std::uint32_t MarkColour(DigitMark mark);

/** One row of the strip. */
struct StripRow {
  std::string_view Caption;
  std::string Digits;
  std::vector<DigitMark> Marks;  ///< one per digit
};

/** Which row is which. */
enum class StripRowKind : std::size_t { Received, Sent, Decoded };

/** What the strip shows: its three rows, and the counts beside them. */
struct StripContents {
  std::array<StripRow, 3> Rows;
  /** The counts, a line each: the channel's errors, what the decoder found and corrected, and
   *  the wrong bits with their number per error. */
  std::vector<std::string> Counts;
  /** The same counts as a table's rows: a caption and a number each. */
  std::vector<std::vector<std::string>> Table;
};

/** The strip's counts as a spreadsheet takes them (TsvText): the coded form's caption, then a
 *  row per count. */
std::string StripCountsTsv(const StripContents& strip, std::string_view formCaption);

/** The strip of a reception of `sent` (sequence 1). A bit the form does not carry shows as a
 *  blank that is wrong. */
StripContents StripOf(const Reception& reception, std::string_view sent);

/** The errors the learner has made in one coded form. */
struct FormErrors {
  std::string Form;        ///< the plain form they were made in
  std::vector<int> Flips;  ///< ascending positions, from 1
  std::uint64_t Seed = 1;  ///< what the next «Случайные ошибки» draws from

  /** A run gave `form`: the errors stay while it is the one they were made in. */
  void Follow(std::string_view form);
  /** A click on the digit at `position`: its error is made, or taken back. */
  void Toggle(int position);
  /** «Случайные ошибки»: errors drawn at `rate` from the next seed, in place of the others. */
  void DrawAtRandom(double rate);
};

/** The column (from 0) of the received row that bit `bit` (from 0) of `bits` in the sent and
 *  decoded rows stands under: under the digit of its word that carries it, so that the rows
 *  scroll together; a remainder that is carried uncoded under itself. */
std::size_t ColumnOfBit(const CodedFormKind& kind, std::size_t bit, std::size_t bits);

/** The first bit of the word that holds received column `column`. */
std::size_t FirstBitAt(const CodedFormKind& kind, std::size_t column);

/** A digit of a row in view: its column, and its index in the row. */
struct DigitInView {
  std::size_t Column;
  std::size_t Index;
};

/** How the keyboard moves the strip's cursor over the received digits. */
enum class StripMove { Back, On, PageBack, PageOn, First, Last };

/** The move a key's DOM name makes (← → PageUp PageDown Home End), as both editions name keys. */
std::optional<StripMove> StripMoveOfKey(std::string_view key);

/** The received digit (from 0, among `received`) the cursor stands on after a move from
 *  `cursor` with `visible` columns in view: a page is the columns in view but one, so that the
 *  digit left stays in sight. */
std::size_t StripCursorAfter(StripMove move, std::size_t cursor, std::size_t received,
                             std::size_t visible);

/** The first column in view that keeps the cursor in sight: `first` while it is, else the
 *  least scroll that brings it in. */
std::size_t StripFirstColumnFor(std::size_t cursor, std::size_t first, std::size_t visible);

/** The rate of «Случайные ошибки» its field gives, typed in per cent with a decimal point or
 *  comma ("2,5" is 2.5 %, never 25); throws RunError saying what the field takes for anything
 *  else, so that nothing is drawn at a rate the learner did not type. */
double ErrorRateOfPercent(std::string_view typed);

/** What the field of that rate shows at first. */
std::string DefaultErrorPercent();

/** One coded form's reception as an edition shows it: the errors the learner makes, and the strip
 *  they give. */
class FormReception {
 public:
  explicit FormReception(const CodedFormKind& kind) : Kind(kind) {}

  /** A run gave `form` of `sent`; the errors stay while the form is the one they were made in.
   *  `changedMeanwhile`: runs since the form was last shown gave others, which took its errors
   *  (an edition that brings a form up to date only when it shows it). */
  void Show(std::string_view form, std::string_view sent, bool changedMeanwhile = false);
  /** A click on received digit `position` (from 1), when there is one. */
  void Toggle(int position);
  /** «Случайные ошибки» at `rate`. */
  void DrawAtRandom(double rate);
  /** «Без ошибок». */
  void Clear();

  const CodedFormKind& Form() const { return Kind; }
  const StripContents& Strip() const { return Shown; }
  /** The columns the rows take: the received form's, or the sent bits' where the form is
   *  shorter (one that carries nothing). */
  std::size_t Columns() const;
  /** The digits of a row that stand in columns [first, first + count). */
  std::vector<DigitInView> InView(StripRowKind row, std::size_t first, std::size_t count) const;

 private:
  void Receive();

  const CodedFormKind& Kind;
  std::string Sent;
  FormErrors Errors;
  StripContents Shown;
};

}  // namespace torival
