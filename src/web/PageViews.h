#pragma once

// The application layer on the page's own thread: what the charts show under a cursor, their fit
// and tables, the receiving strip of the form shown, and the controls' texts and rules.

#include <emscripten/val.h>

#include <array>
#include <string>

#include "signal/SignalProperties.h"
#include "tool/ReceptionView.h"
#include "tool/Replacements.h"
#include "tool/ShownCurves.h"
#include "tool/StepView.h"

namespace torival::web {

using emscripten::val;

/** «Произвольно»: the window's own generator, from the state the page keeps between presses:
 *  {bits, state}, the state to give the next press. */
val RandomBitsFrom(double state);

/** A text file of bits as a field takes it. */
std::string BitsFileText(const std::string& text);
/** A file's bytes as text, by the rule every edition reads files by (TextOfFileBytes). */
std::string TextOfFile(const std::string& bytes);

/** The counter under sequence field i. */
std::string CounterOf(double count);

/** A code's rule (by its number) with the conventions of a "name=value,…" list that differ from
 *  the defaults, as the code box's tooltip says it. */
std::string RuleOfCoding(int code, const std::string& conventions);

/** What field `field` (1 or 2, as its caption numbers it) says of a text of `length` characters that it cannot hold. */
std::string TooLongForField(int field, double length);

/** The properties' table as the clipboard takes it: the texts shown, [sequence][row], and each
 *  sequence's code number. */
std::string PropertiesTsvOf(const val& values, const val& codeNumbers);

/** Each criterion's tooltip under the codes of these numbers, one per sequence. */
val PropertyExplanations(const val& codeNumbers);

/** The notices the page fills in, and the controls' rules, in the core's words. */
std::string FileNoticeOf(const std::string& name, const std::string& reason);
std::string BrokenLinkNoticeOf(const std::string& reason);
std::string UnkeptSequencesNoticeOf(const val& sequences);
int ClampedPenWidthOf(int width);
int PenWidthOfTyped(const std::string& typed, int last);

/** «Случайные ошибки»' rate from its field, typed in per cent; throws what the field takes. */
double ErrorRateOfPercentText(const std::string& typed);
std::string HoverTextOf(const std::string& text);

/** Where a key (its DOM name) moves the receiving strip's cursor, or null for a key that moves
 *  nothing. */
val StripCursorAfterKey(const std::string& key, int cursor, int received, int visible);
/** The first column in view that keeps the strip's cursor in sight. */
int StripFirstColumnOf(int cursor, int first, int visible);

/** Where the Eb/N0 slider goes for a typed value: a number, or null where it stays. */
val EbN0SliderValueOf(const std::string& typed);

/** What the page's two charts show, kept on the page's thread: what they say under a cursor,
 *  their fit and their tables come from here, as the window's do. */
class PageCurves {
 public:
  /** Sequence i's (0 or 1) curves from its record of a recalculation: its levels after mapping
   *  (without element 0) under the code of its number, its spectrum's amplitudes and its
   *  theory's, at the sweep's frequencies (a Float32Array each; empty for none), and its
   *  signal's level measures. */
  void Show(int i, const val& run);

  void SetTheoryShown(bool shown) { Shown.TheoryShown = shown; }

  /** The readout of chart "signal" or "spectrum" at a key: null, or {cursor, lines: [{text,
   *  sequence}]}, sequence 0 or 1 for a line in that sequence's colour, -1 for the axis'. */
  val Readout(const std::string& chart, double key) const;

  /** Where the keyboard's readout goes from key `from` (NaN for none), `steps` keys on within
   *  [lower, upper]: the key, or null. */
  val KeyboardKey(const std::string& chart, double from, double steps, double lower,
                  double upper) const;

  /** «Вписать по вертикали» over keys [lower, upper]: null, or {min, max}. */
  val FittedRange(const std::string& chart, double lower, double upper) const;

  /** The B and V of both sequences' substitutions within [lower, upper] on the signal chart:
   *  [{t, level, mark, sequence}], none where they would crowd it. */
  val MarksInView(double lower, double upper) const;

  /** The chart's data as its menu saves it. */
  std::string Csv(const std::string& chart) const;

  /** The chart as its menu saves it, over view {x0, x1, y0, y1} in the pens' colours ("#rrggbb"
   *  each): an SVG's text for `format` "svg", else a PDF's bytes (a Uint8Array). */
  val Figure(const std::string& chart, const val& view, const val& colours, const std::string& format) const;

  /** Sequence i's properties as the table shows them, in the catalogue's order, from its
   *  signal's measures (the worker's) and its spectrum: empty texts while it has no spectrum. */
  val Properties(int i) const;

 private:
  torival::ShownCurves Shown;
  std::array<torival::LevelMeasures, 2> Measures;
  std::array<std::vector<torival::SubstitutionMark>, 2> Marks;
};

/** One coded form's reception on the page's thread: the errors the learner makes in it, and what
 *  its strip shows of them. */
class PageReception {
 public:
  explicit PageReception(const std::string& key);

  void Show(const std::string& form, const std::string& sent, bool changedMeanwhile) {
    Reception.Show(form, sent, changedMeanwhile);
  }
  void Toggle(int position) { Reception.Toggle(position); }
  void DrawAtRandom(double rate) { Reception.DrawAtRandom(rate); }
  void Clear() { Reception.Clear(); }
  int Columns() const { return static_cast<int>(Reception.Columns()); }
  int Received() const { return static_cast<int>(Reception.Strip().Rows[0].Digits.size()); }
  val Counts() const;
  /** The counts as a spreadsheet takes them from the clipboard. */
  std::string CountsTsv() const { return torival::StripCountsTsv(Reception.Strip(), Reception.Form().Caption); }

  /** The rows in columns [first, first + count): each {caption, digits (a string), columns
   *  (Int32Array), marks (Uint8Array), positions (Int32Array, from 1)}. */
  val InView(int first, int count) const;

 private:
  torival::FormReception Reception;
};

/** A new reception of the coded form of this key. */
PageReception* MakeReception(const std::string& key);

/** The learner's texts the page has replaced (the default pattern, «Произвольно», a copied
 *  coded form, a shown solution), for «Вернуть» and the field's Ctrl+Z: the core's record. */
class PageReplacements {
 public:
  /** Field 0 or 1 takes `after` in place of `before`, for `why` ("default", "random", "form" or
   *  "solution"); `codeBefore`, a code's number, is sequence 1's code a solution replaced (0
   *  for none). */
  void Add(int field, const std::string& before, const std::string& after, const std::string& why,
           int codeBefore);
  void Forget(int field) { Items.Forget(static_cast<std::size_t>(field)); }
  void Clear() { Items.Clear(); }
  std::string Notice() const { return Items.Notice(); }
  /** [{field, before, code (0 for none)}]. */
  val Kept() const;

 private:
  torival::Replacements Items;
};

}  // namespace torival::web
