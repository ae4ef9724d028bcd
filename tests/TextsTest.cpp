// The table of texts: one text under each key, and the filling in of a text's {name}s.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>
#include <string>

#include "texts/Texts.h"

namespace torival {
namespace {

/** The {name}s a text fills in, in order. */
std::vector<std::string_view> Placeholders(std::string_view text) {
  std::vector<std::string_view> names;
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) continue;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
    if (word) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool HasCyrillic(std::string_view text) {
  // U+0400..U+04FF are D0..D3 lead bytes in UTF-8.
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0xD0 && byte <= 0xD3;
  });
}

// Every key has a text in each language, the English one without a Cyrillic letter, and both
// fill in the same {name}s; the language in force decides which a key gives.
TEST(Texts, EachKeyNamesOneTextInEachLanguage) {
  std::set<std::string_view> keys;
  for (const TextEntry& entry : AllTexts()) {
    EXPECT_TRUE(keys.insert(entry.Key).second) << "twice: " << entry.Key;
    EXPECT_EQ(entry.Russian.empty(), entry.English.empty()) << entry.Key;
    // The language choice names each language in its own words.
    if (entry.Key != "language.choice" && entry.Key != "language.ru") {
      EXPECT_FALSE(HasCyrillic(entry.English)) << entry.Key << ": " << entry.English;
    }
    EXPECT_EQ(Placeholders(entry.Russian), Placeholders(entry.English)) << entry.Key;
    EXPECT_EQ(FindText(entry.Key), entry.Russian);
  }
  EXPECT_EQ(FindText("no.such.key"), std::nullopt);
  SetLanguage(Language::English);
  EXPECT_EQ(FindText("button.quit"), "Quit");
  EXPECT_EQ(std::string_view(TextOf("button.quit")), "Quit");
  SetLanguage(Language::Russian);
  EXPECT_EQ(std::string_view(TextOf("button.quit")), "Выход");
}

TEST(Texts, TheLocaleNamesTheLanguage) {
  struct Row {
    const char* LcAll;
    const char* LcMessages;
    const char* Lang;
    Language Spoken;
  };
  const Row rows[] = {
      {"", "", "", Language::Russian},
      {"", "", "C.UTF-8", Language::Russian},
      {"", "", "en_GB.UTF-8", Language::English},
      {"", "", "ru_RU.UTF-8", Language::Russian},
      {"", "en_US.UTF-8", "ru_RU.UTF-8", Language::English},
      {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::Russian},
      {"", "", "de_DE.UTF-8", Language::Russian},
      {"", "", "english", Language::Russian},
      {"", "", "en", Language::English},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LanguageOfLocale(row.LcAll, row.LcMessages, row.Lang), row.Spoken)
        << row.LcAll << " / " << row.LcMessages << " / " << row.Lang;
  }
  EXPECT_EQ(LanguageOfCode("en-US"), Language::English);
  EXPECT_EQ(LanguageOfCode("ru"), Language::Russian);
  EXPECT_EQ(LanguageOfCode("fr"), std::nullopt);
}

TEST(Texts, FillPutsInTheNamedValuesAndLeavesOtherBraces) {
  struct Row {
    const char* Name;
    std::string_view Text;
    std::string Filled;
  };
  const Row rows[] = {
      {"one name", "Введено {count} символов", "Введено 12 символов"},
      {"a name twice", "{number} и {number}", "2 и 2"},
      {"two names", "от {low} до {high}", "от -2 до 16"},
      {"an unknown name stays", "{count} {unknown}", "12 {unknown}"},
      {"braces that are no name", "{\"x\": целое}", "{\"x\": целое}"},
      {"a brace left open", "{count", "{count"},
      {"none", "Канал", "Канал"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Fill(row.Text, {{"count", "12"}, {"number", "2"}, {"low", "-2"}, {"high", "16"}}),
              row.Filled)
        << row.Name;
  }
  // A value is put in as it is, braces and all.
  EXPECT_EQ(Fill("«{name}»", {{"name", "{count}"}}), "«{count}»");
}

}  // namespace
}  // namespace torival
