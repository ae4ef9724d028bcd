#pragma once

// What the program computes and offers, listed once for every edition: the coded forms of
// sequence 1 and the line codes, each with the names the editions show and the rule it applies
// in words for the learner (UTF-8), and the design's look and notices. The window builds its
// pages and lists from here, torival-cli its keys, the page all of it, the tests their loops.
// The length limits and the default pattern are the input rules' own (signal/BitInput.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "coding/BlockCodes.h"
#include "coding/Decode.h"
#include "signal/LineCode.h"
#include "signal/SignalProperties.h"

namespace torival {

/** One coded form of sequence 1. */
struct CodedFormKind {
  std::string_view Key;  ///< torival-cli's JSON key and CSV row
  std::string_view
      Stem;  ///< the window's names: Stem + "Page", Stem + "Field", "Copy" + Stem + "Marker"
  std::string_view Caption;  ///< its tab page's caption
  int Tab;                   ///< its tab page's position, from 0
  CodedForm (*Encode)(std::string_view bits, bool commas);
  /** Its receiver: the plain form, with whatever errors it came with, back to bits. */
  Decoding (*Decode)(std::string_view received);
  int WordLength;  ///< the digits of one code word: 1 for a scrambler
  /** Where in a word the bits of sequence 1 it carries stand (from 0), one per bit: Hamming's
   *  d1 d2 d3 d4 at 2, 4, 5 and 6; 4B/5B's, which no digit carries alone, at the first four. */
  std::span<const int> DataColumns;
  std::string (*Rule)();  ///< how it is computed and received, for the page's tooltip
};

inline constexpr std::size_t CodedFormCount = 6;

/** The coded forms in the order a recalculation gives them and torival-cli prints them. */
const std::array<CodedFormKind, CodedFormCount>& CodedFormKinds();

/** The place in CodedFormKinds() (and in a recalculation's pages) of the form with a key. */
std::optional<std::size_t> CodedFormIndex(std::string_view key);

/** One line code. */
struct LineCodeKind {
  LineCode Code;
  std::string_view Key;   ///< torival-cli's short name
  std::string_view Rule;  ///< how it makes its levels, for the learner
};

/** One criterion a line code is judged by: a row of the properties' table, and a key of
 *  torival-cli's JSON and CSV. */
struct SignalPropertyKind {
  std::string_view Key;
  std::string_view Caption;      ///< the row's name
  std::string_view Unit;         ///< empty for a plain number
  std::string_view Explanation;  ///< what it means, and what a good line code wants of it
  bool Whole;                    ///< a count, written without a fraction
  std::optional<double> (*Value)(const SignalProperties&);
  /** What random bits give under a code in the long run, where the theory says. */
  std::optional<double> (*Expected)(LineCode);
};

/** The criteria in the order the table and the exports give them. */
std::span<const SignalPropertyKind> SignalPropertyKinds();

inline constexpr std::string_view PropertiesTabKey = "properties";

/** The share of digits «Случайные ошибки» changes when the learner has set none. */
inline constexpr double DefaultErrorRate = 0.05;


/** The line codes in code order. */
const std::array<LineCodeKind, AllLineCodes.size()>& LineCodeKinds();

/** The entry of a code. */
const LineCodeKind& KindOf(LineCode code);

/** The code with a short name, if any. */
std::optional<LineCode> LineCodeOfKey(std::string_view key);

/** The keys of the codes a sequence is offered, joined by commas: "nrz, ami, …". */
std::string LineCodeKeys(Sequence sequence);

/** How a sequence's curves are first drawn. */
struct SequenceDesign {
  std::uint32_t Colour;  ///< 0xRRGGBB, the swatch's and both curves'
  int Width;             ///< pen width, 1 to MaxPenWidth
};

/** Sequence 1 in red at width 4, sequence 2 in dark blue at width 2. */
inline constexpr std::array<SequenceDesign, 2> DesignSequences = {{{0xFF0000, 4}, {0x0000A0, 2}}};

inline constexpr int MinPenWidth = 1;
inline constexpr int MaxPenWidth = 5;

/** The charts' grid lines, 0xRRGGBB, in every edition. */
inline constexpr std::uint32_t GridColour = 0xCACACA;
/** How opaque the theory's band is, of 255: light enough to leave the spectra in front. */
inline constexpr int TheoryBandAlpha = 45;
/** How opaque a received signal is drawn on the signal chart, of 255: light enough to leave the
 *  sent one in front. */
inline constexpr int ReceivedAlpha = 110;


/** What a sequence field's counter says of its `count` characters (a number as text, so that
 *  the page can fill it in itself). */
std::string CounterText(std::string_view count);


/** A coded form's tooltip shows it whole, in lines of this many characters, up to a limit after
 *  which it is cut and ends in "…" (a form of millions of characters would fill the screen). */
inline constexpr int HoverLineLength = 80;
inline constexpr int HoverCharacterLimit = 2000;

/** A pen style the curves can be drawn in: its key, and its dashes and gaps in pen widths (a
 *  solid line has none). The patterns are those the window's pens draw. */
struct PenStyleKind {
  std::string_view Key;
  std::string_view Name;  ///< what a screen reader says of it
  std::span<const float> Dashes;
};

/** Solid, dash, dot, dash-dot and dash-dot-dot, in the order of the window's style lists. */
std::span<const PenStyleKind> PenStyleKinds();

/** A range of a chart's axis in its design view. */
struct AxisRange {
  double Low;
  double High;
};

inline constexpr AxisRange SignalLevelRange = {-1.5, 1.5};
inline constexpr AxisRange SpectrumAmplitudeRange = {-0.05, 1.1};
/** The sweep's frequencies, 0.0001 to just under 8, with room to the round end. */
inline constexpr AxisRange SpectrumFrequencyRange = {0.0, 8.0};
/** What one notch of the wheel turned away from the learner leaves of a chart's horizontal
 *  range, about the cursor; a notch toward the learner widens it by its inverse. */
inline constexpr double WheelZoomFactor = 0.85;

/** How long a recalculation may compute before its progress shows, in milliseconds. */
inline constexpr int ProgressDelayMs = 500;

/** What an edition says when something fails inside it that the learner could not have caused,
 *  with what it knows of it. */
std::string InternalErrorNotice(std::string_view what);

/** The characters typing puts into a sequence field. */
inline constexpr std::string_view TypedBits = "01";

/** What a copy marker says when its coded form (`length` characters) is longer than the field
 *  of sequence 2 can hold (`limit`, MaxSequenceLength unless a field is set shorter). */
std::string DoesNotFitNotice(std::size_t length, std::size_t limit);

/** What is said of a file (`name`, as the learner sees it) that cannot be taken, and why. */
std::string FileNotice(std::string_view name, std::string_view reason);

/** What is said of a link to a session that cannot be taken; an empty reason when its data do
 *  not even read. */
std::string BrokenLinkNotice(std::string_view reason);

/** What the page says when the browser's storage cannot keep the sequences (0 and 1 for the
 *  first and the second, in any order) until the next visit. */
std::string UnkeptSequencesNotice(std::span<const std::size_t> sequences);

/** What is said of a file (`name`) too large to be opened: larger than any session. */
std::string TooLargeFileNotice(std::string_view name, std::uintmax_t limitBytes);

/** What a sequence field says of a text (pasted, or from a file) that would take it past its
 *  limit; the field keeps what it had. The numbers come as text, so that the page can fill them
 *  in itself. */
std::string TooLongForFieldNotice(std::string_view field, std::string_view length,
                                  std::string_view limit);

}  // namespace torival
