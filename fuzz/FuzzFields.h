#pragma once

// Turning a fuzzer's bytes into the fields a target needs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace torival::fuzz {

/** The bytes cut at every `separator`, at most `count` fields; missing fields are empty. */
inline std::vector<std::string> Fields(const uint8_t* data, std::size_t size, char separator,
                                       std::size_t count) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == separator && fields.size() < count) {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  fields.resize(count);
  return fields;
}

/** Ends the run as a finding: libFuzzer and the corpus runner both report a crash. */
[[noreturn]] inline void Finding() {
  __builtin_trap();
}

}  // namespace torival::fuzz
