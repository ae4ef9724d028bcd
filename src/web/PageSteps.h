#pragma once

// «По шагам» on the page's own thread: the subjects of the last run and the walk over one of
// them, as the application layer gives them.

#include <emscripten/val.h>

#include <string>

#include "tool/StepView.h"

namespace torival::web {

using emscripten::val;

class PageSteps {
 public:
  /** The last run's sequences, [{bits, code, conventions, carriedBefore}]; returns the subjects
   *  to choose from, [{key, name}]. */
  val Take(const val& source);
  /** A walk over a subject from its first step: the view, or {error} where it has none. */
  val Start(const std::string& key);
  /** A move ("next", "back", "first", "whole") or a key's DOM name; the view, or null for a key
   *  it does not take. */
  val Move(const std::string& move);
  /** {caption, rule, state, digits: {before, lit, after}, lit: {sequence, from, to} | null,
   *  register: [{digit, delay, tapped}] (a scrambler's, else empty), formKey (the coded form
   *  walked; empty for a line code), count, hasNext}. */
  val View() const;
  /** Where the step's digits stand in its coded form as the page shows it: {first, length}, or
   *  null for a line code or the whole. */
  val LitInShown(const std::string& shown) const;

 private:
  torival::StepSource Source;
  torival::StepWalk Walk;
};

}  // namespace torival::web
