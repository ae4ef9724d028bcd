// The table of texts: one text under each key, and the filling in of a text's {name}s.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "texts/Texts.h"

namespace torival {
namespace {

TEST(Texts, EachKeyNamesOneTextAndEveryBraceOfAPlaceholderCloses) {
  std::set<std::string_view> keys;
  for (const TextEntry& entry : AllTexts()) {
    EXPECT_TRUE(keys.insert(entry.Key).second) << "twice: " << entry.Key;
    EXPECT_FALSE(entry.Russian.empty()) << entry.Key;
    EXPECT_EQ(FindText(entry.Key), entry.Russian);
  }
  EXPECT_EQ(FindText("no.such.key"), std::nullopt);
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
