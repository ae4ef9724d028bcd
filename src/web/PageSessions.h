#pragma once

// Sessions on the page: its state as the core's session and back, a session file's text, and
// the key of a tab a session keeps.

#include <emscripten/val.h>

#include <string>

namespace torival::web {

using emscripten::val;

/** The page's state, a session's own object (the format's newest version), as a session file's
 *  text; throws the reason for a state that is no session. */
std::string SessionText(const val& state);

/** A session's text of any version as the page holds it: {state}, the newest version's object
 *  with every field, or {error} with the reason it is none. */
val ReadPageSession(const std::string& text);

/** Sequence 1 of a session's text under each code of `codes` (their keys), as «Сравнить коды…»
 *  shows it: {svg (the figure's text), pdf (its bytes, a Uint8Array), tsv (its table)}. */
val CompareCodesOfSession(const std::string& text, const val& codes);

/** The lab report of a session's text and what else the page shows ({exercise: {kind, variant}}
 *  or {variant: a test's title}, step: [lines], compared: [code keys]), as a PDF's bytes (a
 *  Uint8Array), written as the window writes it. */
val ReportPdfOfSession(const std::string& text, const val& extras);

}  // namespace torival::web
