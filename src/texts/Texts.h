#pragma once

// Every text a learner can see or read, in every edition, from one table (TextTable.h): the
// controls' captions, buttons, tooltips, titles, notices, units, spoken names and the rules of
// the codes. The window and torival-cli read it by key, the page gets it whole with the
// catalogue; a key that is not in the table does not compile.

#include <array>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "TextTable.h"

namespace torival {

/** The languages the tool speaks; Russian, the first, is the default. */
enum class Language { Russian, English };

/** The language of a code or of a locale's name ("en", "en_GB.UTF-8", "ru-RU"): the language its
 *  first two letters name, if the tool speaks it. */
std::optional<Language> LanguageOfCode(std::string_view code);

/** The language a desktop's locale variables ask for: the first of LC_ALL, LC_MESSAGES and LANG
 *  that is set (not empty), if the tool speaks its language; Russian, the default, otherwise. */
Language LanguageOfLocale(std::string_view lcAll, std::string_view lcMessages,
                          std::string_view lang);

/** The language this process's environment asks for: LanguageOfLocale of its variables. */
Language LanguageOfEnvironment();

/** The language texts are given in from now on, in every thread. An edition sets it once, before
 *  it shows anything. */
void SetLanguage(Language language);
Language CurrentLanguage();
std::string_view LanguageCode(Language language);

/** A text of the table: converted to a string it is the text in the language in force. It is a
 *  constant, so that a catalogue's entries hold their texts before any language is chosen. */
class Text {
 public:
  constexpr explicit Text(const TextEntry* entry) : Entry(entry) {}
  operator std::string_view() const;  // NOLINT: a text reads as its words
  std::string_view In(Language language) const {
    return language == Language::English ? Entry->English : Entry->Russian;
  }
  std::string_view Key() const { return Entry->Key; }
  friend bool operator==(const Text& text, std::string_view other) {
    return std::string_view(text) == other;
  }

 private:
  const TextEntry* Entry;
};

/** A text written as its words in the language in force. */
std::ostream& operator<<(std::ostream& out, const Text& text);

/** The text under a key, found at compile time. */
consteval Text TextOf(std::string_view key) {
  for (const TextEntry& entry : TextTable) {
    if (entry.Key == key) return Text(&entry);
  }
  throw "no text under this key";
}

/** A language as the editions name it: its code ("ru", "en", as in LANG, a browser's language,
 *  sessions, links and torival-cli's --lang) and its own name, the same in every language. */
struct LanguageKind {
  Language Which;
  std::string_view Code;
  Text Name;
};

inline constexpr std::array<LanguageKind, 2> LanguageKinds = {
    {{Language::Russian, "ru", TextOf("language.ru")},
     {Language::English, "en", TextOf("language.en")}}};

/** The whole table, in its order. */
std::span<const TextEntry> AllTexts();

/** The text under a key known only at run time, in the language in force. */
std::optional<std::string_view> FindText(std::string_view key);

/** A value to put in for a {name} of a text. */
using TextValue = std::pair<std::string_view, std::string_view>;

/** The text with each {name} of `values` put in; any other braces stay as they are. */
std::string Fill(std::string_view text, std::initializer_list<TextValue> values);

}  // namespace torival
