#pragma once

// The one guard every entry of the page's core is bound through, so that whatever fails inside
// reaches JavaScript as an Error with the text the page says.

#include <emscripten/val.h>

#include <string>
#include <utility>

namespace torival::web {

/** What an entry point says when it cannot answer: a run's own notice, the one for a lack of
 *  memory, or what went wrong inside. Called inside a catch block. */
std::string FailureText();

/**
 * Every entry point of the page's core is bound through this: it gives the entry's result, or
 * throws a JavaScript Error whose message is the text the page shows (a C++ exception would reach
 * JavaScript as a bare number). The workers pass that text on, and the page says it and ends the
 * run, wherever it came from.
 */
template <auto Entry>
struct Guarded;

/** One entry's call, its result or the Error. */
template <typename Call>
decltype(auto) Answered(const Call& call) {
  std::string failure;
  try {
    return call();
  } catch (...) {
    failure = FailureText();
  }
  emscripten::val::global("Error").new_(failure).throw_();
}

template <typename Result, typename... Args, Result (*Entry)(Args...)>
struct Guarded<Entry> {
  static Result Call(Args... args) {
    return Answered([&]() -> Result { return Entry(std::forward<Args>(args)...); });
  }
};

template <typename Class, typename Result, typename... Args, Result (Class::*Entry)(Args...)>
struct Guarded<Entry> {
  static Result Call(Class& self, Args... args) {
    return Answered([&]() -> Result { return (self.*Entry)(std::forward<Args>(args)...); });
  }
};

template <typename Class, typename Result, typename... Args, Result (Class::*Entry)(Args...) const>
struct Guarded<Entry> {
  static Result Call(const Class& self, Args... args) {
    return Answered([&]() -> Result { return (self.*Entry)(std::forward<Args>(args)...); });
  }
};

}  // namespace torival::web
