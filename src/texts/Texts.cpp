/*
 * Looks texts up in the compile-time table by linear search and fills in their {name}
 * placeholders, two separate steps a caller can chain.
 */
#include "Texts.h"

namespace torival {

std::span<const TextEntry> AllTexts() {
  return TextTable;
}

std::optional<std::string_view> FindText(std::string_view key) {
  for (const TextEntry& entry : TextTable) {
    if (entry.Key == key) return entry.Russian;
  }
  return std::nullopt;
}

std::string Fill(std::string_view text, std::initializer_list<TextValue> values) {
  std::string filled;
  filled.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) break;
    filled.append(text, at, open - at);
    const std::size_t close = text.find('}', open);
    bool put = false;
    if (close != std::string_view::npos) {
      const std::string_view name = text.substr(open + 1, close - open - 1);
      for (const auto& [key, value] : values) {
        if (key == name) {
          filled += value;
          put = true;
          break;
        }
      }
    }
    // An unmatched brace is copied alone and the scan resumes right after it, so "{a{bits}" still
    // gets its inner {bits} filled. Inserted values are never scanned again, so braces inside them
    // stay.
    if (put) {
      at = close + 1;
    } else {
      filled += '{';
      at = open + 1;
    }
  }
  filled.append(text.substr(at));
  return filled;
}

}  // namespace torival
