/*
 * Runs one table of typed strings through ReadTypedNumber, first under the "C" locale and then
 * under three locales that write a decimal comma. The expected results don't change between
 * passes, so a reader that follows the process locale fails in at least one of them. The locale is
 * process-wide state, set before each pass and put back at the end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <optional>
#include <string>

#include "recalc/TypedNumber.h"

namespace {

using torival::ReadTypedNumber;

struct Case {
  const char* Name;
  const char* Typed;
  // Empty when the text must be refused, which differs from a read zero: "1e-999" gives 0.0, ""
  // gives nullopt.
  std::optional<double> Read;
};

// Overflow is held to the largest finite double with its sign kept, so "-1e999" reads as -Largest,
// not as infinity.
constexpr double Largest = std::numeric_limits<double>::max();

const Case Cases[] = {
    {"a whole number", "6", 6.0},
    {"a decimal point", "0.5", 0.5},
    {"a decimal comma", "0,5", 0.5},
    {"blanks around it", "  2,25\t", 2.25},
    {"a sign", "-1.5", -1.5},
    {"a plus sign", "+3", 3.0},
    {"no digits before the separator", ",5", 0.5},
    {"no digits after it", "7.", 7.0},
    {"an exponent", "1e-2", 0.01},
    {"an exponent after a comma", "2,5E+1", 25.0},
    {"the nearest double, as a C library reads it", "0.1", 0.1},
    {"too large for a double", "1e999", Largest},
    {"too large and negative", "-1e999", -Largest},
    {"too small to tell from zero", "1e-999", 0.0},
    {"empty", "", std::nullopt},
    {"blanks alone", "   ", std::nullopt},
    {"a separator alone", ",", std::nullopt},
    {"two separators", "0.5.1", std::nullopt},
    {"a point and a comma", "1,000.5", std::nullopt},
    {"a blank inside", "0, 5", std::nullopt},
    {"a letter after it", "0.5x", std::nullopt},
    {"an exponent without digits", "1e", std::nullopt},
    {"a sign alone", "-", std::nullopt},
    {"two signs", "--1", std::nullopt},
    {"infinity spelled out", "inf", std::nullopt},
    {"not a number spelled out", "nan", std::nullopt},
    {"hexadecimal", "0x10", std::nullopt},
};

void ExpectEveryCase(const std::string& locale) {
  for (const Case& c : Cases) {
    // Compared exactly, without tolerance; a mismatch is reported and the remaining rows still
    // run.
    EXPECT_EQ(ReadTypedNumber(c.Typed), c.Read) << c.Name << " under " << locale;
  }
}

}  // namespace

// Every edition reads a typed number alike, whatever locale the process runs in: the C library's
// own conversions read only "0" of "0.5" under a locale with a decimal comma.
TEST(ReadTypedNumber, ReadsPointAndCommaAndNothingElseInAnyLocale) {
  ExpectEveryCase("C");
  for (const char* locale : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    // A locale not installed here returns null and is skipped, so its pass may silently not run.
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    ExpectEveryCase(locale);
  }
  std::setlocale(LC_ALL, "C");
}
