/*
 * Keeps the language in force and turns table entries into words. The choice lives in one atomic
 * value that SetLanguage writes and a Text reads each time it converts to a string, so one Text
 * can read differently after a switch. Looking up the environment only returns a language; it
 * takes effect once passed to SetLanguage.
 */
#include "Texts.h"

#include <atomic>
#include <cstdlib>
#include <ostream>

namespace torival {

namespace {

std::atomic<Language> Spoken{Language::Russian};

}  // namespace

std::optional<Language> LanguageOfCode(std::string_view code) {
  for (const LanguageKind& kind : LanguageKinds) {
    // The separator test lets "en_GB" match but not "eng". code[2] is reached only when two
    // letters matched and the length is not 2, so it is in range.
    if (code.substr(0, 2) == kind.Code && (code.size() == 2 || code[2] == '_' || code[2] == '-' ||
                                           code[2] == '.' || code[2] == '@')) {
      return kind.Which;
    }
  }
  return std::nullopt;
}

Language LanguageOfLocale(std::string_view lcAll, std::string_view lcMessages,
                          std::string_view lang) {
  for (const std::string_view value : {lcAll, lcMessages, lang}) {
    // The first set variable decides even if its language is unknown: LC_ALL "de_DE" with LANG
    // "en_US" gives Russian.
    if (!value.empty()) return LanguageOfCode(value).value_or(Language::Russian);
  }
  return Language::Russian;
}

Language LanguageOfEnvironment() {
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value == nullptr ? "" : value);
  };
  return LanguageOfLocale(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"));
}

void SetLanguage(Language language) {
  Spoken.store(language, std::memory_order_relaxed);
}

Language CurrentLanguage() {
  return Spoken.load(std::memory_order_relaxed);
}

std::string_view LanguageCode(Language language) {
  for (const LanguageKind& kind : LanguageKinds) {
    if (kind.Which == language) return kind.Code;
  }
  return LanguageKinds.front().Code;
}

Text::operator std::string_view() const {
  return In(CurrentLanguage());
}

std::ostream& operator<<(std::ostream& out, const Text& text) {
  return out << std::string_view(text);
}

std::span<const TextEntry> AllTexts() {
  return TextTable;
}

std::optional<std::string_view> FindText(std::string_view key) {
  for (const TextEntry& entry : TextTable) {
    // Converted to a view here, so the result does not follow a later SetLanguage.
    if (entry.Key == key) return Text(&entry);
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
          // Only `text` is scanned, so braces inside a value stay literal.
          filled += value;
          put = true;
          break;
        }
      }
    }
    if (put) {
      at = close + 1;
    } else {
      // Only the brace is consumed, so a name after it is still found: "{a{n}" with n = "5" gives
      // "{a5".
      filled += '{';
      at = open + 1;
    }
  }
  filled.append(text.substr(at));
  return filled;
}

}  // namespace torival
