/*
 * Turns typed or pasted text into bits and checks each stage: reading one digit, loading a whole
 * sequence, the rules for empty or short input, cutting a final line end, and the repeatable
 * random bits. Tables of input and expected result drive the parsers and the rules. A bad
 * character is expected as a RunError whose text is compared exactly, so a change of wording
 * breaks these tests. The random tests hand one state variable from call to call.
 */
#include "signal/BitInput.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "signal/RunError.h"

namespace torival {
namespace {

struct DigitAtCase {
  const char* Text;
  int32_t Position;
  int32_t Value;      // when no error
  const char* Error;  // the error text, or nullptr
};

class DigitAtTest : public ::testing::TestWithParam<DigitAtCase> {};

TEST_P(DigitAtTest, ReadsOneCharacter) {
  const DigitAtCase& c = GetParam();
  if (c.Error == nullptr) {
    EXPECT_EQ(DigitAt(c.Text, c.Position), c.Value);
    return;
  }
  try {
    DigitAt(c.Text, c.Position);
    // FAIL returns from the test and throws no RunError, so the handler below cannot take a
    // missing error for the expected one.
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), c.Error);
  }
}

// Positions count from 1 and in characters, not bytes: in "жж1" the digit is at position 3, though
// each ж takes two bytes in UTF-8. A position past the end reads an empty character, so the
// message quotes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigitAtTest,
    ::testing::Values(DigitAtCase{"0101", 1, 0, nullptr}, DigitAtCase{"0101", 2, 1, nullptr},
                      DigitAtCase{"0191", 3, 9, nullptr},
                      DigitAtCase{"1000", 0, 1, nullptr},  // below 1 reads the first character
                      DigitAtCase{"1000", -5, 1, nullptr},
                      DigitAtCase{"0101", 5, 0, "'' is not a valid integer value"},
                      DigitAtCase{"", 1, 0, "'' is not a valid integer value"},
                      DigitAtCase{"01a1", 3, 0, "'a' is not a valid integer value"},
                      DigitAtCase{"0 1", 2, 0, "' ' is not a valid integer value"},
                      DigitAtCase{"0+1", 2, 0, "'+' is not a valid integer value"},
                      DigitAtCase{"жж1", 2, 0, "'ж' is not a valid integer value"},
                      DigitAtCase{"жж1", 3, 1, nullptr}));

// Element 0 is a zero ahead of the bits, so bit k stands at index k and empty text still gives one
// element.
TEST(LoadBits, GivesOneElementMoreThanCharacters) {
  EXPECT_EQ(LoadBits(""), std::vector<float>({0.0F}));
  EXPECT_EQ(LoadBits("0101"), std::vector<float>({0, 0, 1, 0, 1}));
  // A pasted digit 2 to 9 enters with its value.
  EXPECT_EQ(LoadBits("0921"), std::vector<float>({0, 0, 9, 2, 1}));
}

// The views carry their length, so a NUL is part of the text. Its literal is in two pieces because
// \01 in one piece would be a single octal escape.
TEST(LoadBits, StopsAtTheFirstCharacterThatIsNoDigit) {
  using namespace std::string_view_literals;
  // Control characters are named by their code: a NUL would otherwise end the message.
  for (const auto& [text, error] :
       {std::pair{"01a1"sv, "'a' is not a valid integer value"},
        std::pair{"0x1b"sv, "'x' is not a valid integer value"},
        std::pair{"01ё"sv, "'ё' is not a valid integer value"},
        std::pair{"01\0"
                  "1"sv,
                  "'U+0000' is not a valid integer value"},
        std::pair{"\t1"sv, "'U+0009' is not a valid integer value"},
        std::pair{"1\x7f"sv, "'U+007F' is not a valid integer value"}}) {
    try {
      LoadBits(text);
      ADD_FAILURE() << text;
    } catch (const RunError& e) {
      EXPECT_STREQ(e.what(), error);
    }
  }
}

struct RuleCase {
  const char* In1;
  const char* In2;
  std::string_view Out1;
  std::string_view Out2;
  bool Short;
};

// An empty first sequence brings the default pattern to both, even if the second was typed, and is
// not flagged. A first one that is too short is replaced alone and flagged; the second has no
// minimum of its own.
TEST(ApplyInputRules, DefaultsAndTheMinimumLength) {
  const RuleCase cases[] = {
      {"", "", DefaultPattern, DefaultPattern, false},
      {"", "1111", DefaultPattern, DefaultPattern, false},
      {"0101", "11", DefaultPattern, "11", true},
      {"01010101010", "", DefaultPattern, "", true},
      {"010101010101", "", "010101010101", "", false},  // exactly 12 is enough
      {"100111010001", "1", "100111010001", "1", false},
  };
  for (const RuleCase& c : cases) {
    const PreparedInputs p = ApplyInputRules(c.In1, c.In2);
    EXPECT_EQ(p.Sequence1, c.Out1) << c.In1;
    EXPECT_EQ(p.Sequence2, c.Out2) << c.In1;
    EXPECT_EQ(p.Sequence1WasShort, c.Short) << c.In1;
  }
}

// A file of bits loses its one final line break, however the system that wrote it ends lines.
TEST(WithoutFinalLineBreak, DropsOneLineEndOnly) {
  // CR LF goes as one line end, while two LF are two, so the text with both keeps the first.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"0110\n", "0110"},     {"0110\r\n", "0110"},   {"0110\r", "0110"}, {"0110", "0110"},
      {"0110\n\n", "0110\n"}, {"01\n10\n", "01\n10"}, {"\r\n", ""},       {"", ""},
  };
  for (const auto& [text, line] : cases) {
    EXPECT_EQ(WithoutFinalLineBreak(text), line) << ::testing::PrintToString(std::string(text));
  }
}

TEST(RandomBits, IsTheSameSequenceInEveryRun) {
  // The state moves on with each call, so the second continues the sequence instead of repeating
  // it.
  uint32_t state = 0;
  EXPECT_EQ(RandomBits(state), "00111111000110101111111010000100");
  EXPECT_EQ(RandomBits(state), "01101001101110110000111000011000");
}

TEST(RandomBits, DrawsStayBelowTheRange) {
  uint32_t state = 0;
  for (int i = 0; i < 10000; ++i) {
    const int32_t r = DrawRandom(state, 255);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 255);
  }
}

}  // namespace
}  // namespace torival
