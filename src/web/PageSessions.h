#pragma once

// Sessions on the page: its state as the core's session and back, a session file's text, and
// the key of a tab a session keeps.

#include <emscripten/val.h>

#include <string>

namespace torival::web {

using emscripten::val;

/** The page's state as a session file's text. */
std::string SessionText(const val& state);

/** A session's text as the page holds it: {state}, or {error} with the reason it is none. */
val ReadPageSession(const std::string& text);

}  // namespace torival::web
