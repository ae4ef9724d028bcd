#pragma once

// JavaScript values of the page's entry: typed arrays copied out of the module's memory, texts,
// arrays made from the core's lists, colours, and the records the page hands in.

#include <emscripten/val.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "recalc/Catalogue.h"
#include "recalc/ChannelRun.h"
#include "tool/Design.h"

namespace torival::web {

using emscripten::val;

/** A copy of numbers as a JavaScript typed array of `type` (the view into the module's memory
 *  would move when the memory grows). */
template <typename Number>
inline val TypedArray(const char* type, const Number* data, std::size_t count) {
  return val::global(type).new_(emscripten::typed_memory_view(count, data));
}

inline val Floats(const float* data, std::size_t count) {
  return TypedArray("Float32Array", data, count);
}

/** A file's bytes (a PDF, a ZIP) as a JavaScript Uint8Array. */
inline val Bytes(std::string_view bytes) {
  return TypedArray("Uint8Array", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

/** UTF-8 text as a JavaScript string. */
inline val Text(std::string_view text) {
  return val(std::string(text));
}

template <typename Range, typename Make>
inline val ArrayOf(const Range& range, Make make) {
  val array = val::array();
  for (const auto& item : range) array.call<void>("push", make(item));
  return array;
}

inline std::string Colour(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
  return text;
}

/** "#rrggbb" as 0xRRGGBB; black for anything else. */
inline std::uint32_t ColourOf(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return 0;
  return static_cast<std::uint32_t>(std::strtoul(text.c_str() + 1, nullptr, 16));
}

/** A JavaScript array of numbers (a typed array or not) as floats. */
inline std::vector<float> FloatsOf(const val& array) {
  return emscripten::convertJSArrayToNumberVector<float>(array);
}

inline val Range(torival::AxisRange range) {
  val pair = val::array();
  pair.call<void>("push", range.Low);
  pair.call<void>("push", range.High);
  return pair;
}


/** A sequence's code and conventions as the page carries them: {code: its number, conventions:
 *  "name=value,…"}; the defaults where the list is missing. */
inline torival::LineCoding CodingOf(const val& sequence) {
  const val conventions = sequence["conventions"];
  return {torival::LineCodeAt(sequence["code"].as<int>()),
          conventions.isString() ? torival::ConventionsOfList(conventions.as<std::string>())
                                 : torival::Conventions{}};
}

/** The channel panel's fields: {limited, cutoff, noisy, ebn0, seed}, the numbers as typed. */
inline torival::ChannelForm ChannelFormOf(const val& form) {
  return {form["limited"].as<bool>(), form["cutoff"].as<std::string>(), form["noisy"].as<bool>(),
          form["ebn0"].as<std::string>(), form["seed"].as<std::string>()};
}

}  // namespace torival::web
