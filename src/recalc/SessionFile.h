#pragma once

// A session: what a learner typed and chose, as a file that every edition opens and saves
// (".torival", JSON) and as the state the window remembers between starts. Missing fields take
// the design's defaults and unknown ones are ignored, so that older and newer files still open;
// anything else that is not a session is refused with a message that says why.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ChannelRun.h"
#include "Pens.h"
#include "signal/LineCode.h"
#include "texts/Texts.h"

namespace torival {

/** The format's name and the newest version this program reads and writes. */
inline constexpr std::string_view SessionFormatName = "torival-session";
inline constexpr int SessionFormatVersion = 2;

/** The largest session file read: more is no session, and is refused before it is read. */
inline constexpr std::uintmax_t MaxSessionFileBytes = std::uintmax_t{16} << 20;

/** The deepest nesting of brackets a session may have: a session nests three, and a newer
 *  version's fields that this one ignores have room; deeper is refused before it is parsed. */
inline constexpr int MaxSessionNesting = 32;

/** The file name suffix of sessions. */
inline constexpr std::string_view SessionSuffix = ".torival";

/** One sequence's pen. */
struct SessionPen {
  std::uint32_t Colour;    ///< 0xRRGGBB
  std::string_view Style;  ///< a key of PenStyleKinds()
  int Width;
};

/** Where the window stood: kept with the remembered state only, never in shared files. */
struct WindowPlace {
  int X;
  int Y;
};

/** Everything a session holds; by default the design's start-up. */
/** One sequence of a session: its text as typed, its code, its pen and its code's conventions. */
struct SessionSequence {
  std::string Text;
  LineCode Code;
  SessionPen Pen;
  Conventions Rules;
};

/** Who a lab report is by and what it is for, as typed for it. */
struct ReportHead {
  std::string Name;
  std::string Group;
  std::string Task;
  bool Empty() const { return Name.empty() && Group.empty() && Task.empty(); }
};

/** The presentation sizes a session keeps. */
inline constexpr double SmallestScale = 1.0;
inline constexpr double LargestScale = 2.5;

/** The longest text a report's head holds in each of its fields. */
inline constexpr std::size_t LargestReportField = 500;

struct SessionState {
  /** Sequence 1 and sequence 2: by default empty, each with its field's fallback code and the
   *  design's pen. */
  std::array<SessionSequence, 2> Sequences = DesignSequenceStates();
  bool Commas = true;
  bool Grid = true;
  bool Theory = false;
  std::string_view Tab;  ///< a coded form's key or PropertiesTabKey; the first tab's when empty
  /** «Канал»: whether it is open, and its fields as typed. */
  bool ChannelShown = false;
  ChannelForm Channel;
  std::optional<WindowPlace> Window;
  /** The language the learner chose, if they chose one: an edition follows its desktop's or
   *  browser's otherwise. */
  std::optional<Language> Lang;
  /** The lab report's head: "report": {"name", "group", "task"}. */
  ReportHead Report;
  /** The window's presentation size, its texts, ticks and pens this many times the design's:
   *  "scale", SmallestScale to LargestScale, written only when it is not 1. */
  double Scale = 1.0;

  static std::array<SessionSequence, 2> DesignSequenceStates();
};

/** Why a text is no session this program can open; what() is the message for the user. */
struct SessionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/**
 * The session in a text: version 2, a record per sequence in "sequences", or version 1, its
 * numbered fields ("seq1", "code1", …). Throws SessionError for text that is not JSON, not a
 * session, from a newer version, or with a field of the wrong type or value (a code, pen style or
 * tab this program does not have, a width out of range, a sequence longer than a field holds).
 */
SessionState ReadSession(std::string_view text);

/**
 * The session in a file, read as ReadFileBytes and TextOfFileBytes read one. Throws SessionError,
 * naming the file, for one that cannot be read, is no regular file, is larger than
 * MaxSessionFileBytes or holds no session.
 */
SessionState ReadSessionFile(const std::filesystem::path& path);

/** The session as JSON text of version 2, one field per line; the window's place only when it
 *  has one. */
std::string WriteSession(const SessionState& state);

}  // namespace torival
