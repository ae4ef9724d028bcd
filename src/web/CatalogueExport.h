#pragma once

// The catalogue as the page reads it: one object with everything the page offers and starts with.

#include <emscripten/val.h>

namespace torival::web {

/** Everything the page offers and starts with, from the core's one list of each. */
emscripten::val Catalogue();

}  // namespace torival::web
