#pragma once

// The catalogue as the page reads it: one object with everything the page offers and starts with.

#include <emscripten/val.h>

#include <string>

namespace torival::web {

/** Everything the page offers and starts with, from the core's one list of each, in the
 *  language in force. */
emscripten::val Catalogue();

/** The language the core speaks from now on, by its code ("ru", "en"); the default for another. */
void SetLanguageOf(const std::string& code);

}  // namespace torival::web
