// The rules of the controls that both editions apply.

#include "recalc/Notices.h"
#include "tool/Controls.h"

#include "recalc/Catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace torival {
namespace {

TEST(HoverText, LinesOfAFixedLengthAndAnEllipsisPastTheLimit) {
  struct Case {
    std::size_t Length;
    std::string Expected;
  };
  auto digits = [](std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('0' + i % 10);
    return text;
  };
  const Case cases[] = {
      {0, ""},         {4, "0123"},          {5, "01234"},
      {6, "01234\n5"}, {10, "01234\n56789"}, {11, "01234\n56789\u2026"},
  };
  for (const Case& c : cases) EXPECT_EQ(HoverText(digits(c.Length), 5, 10), c.Expected) << c.Length;
  std::string whole = HoverText(digits(5000));
  std::erase(whole, '\n');
  EXPECT_EQ(whole, digits(2000) + "\u2026");
}

TEST(PenWidthOf, AWholeNumberClampedOrTheLastWidth) {
  struct Case {
    const char* Typed;
    int Width;
  };
  const Case cases[] = {
      {"3", 3},
      {" 4 ", 4},
      {"+2", 2},
      {"0", 1},
      {"-7", 1},
      {"55", 5},
      {"99999999999999999999999", 5},
      {"-99999999999999999999999", 1},
      {"", 2},
      {"  ", 2},
      {"2.6", 2},
      {"3x", 2},
      {"x", 2},
      {"+", 2},
      {"1 2", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(PenWidthOf(c.Typed, 2), c.Width) << '"' << c.Typed << '"';
}

// The page's notice agrees in number with the sequences it names, in their order.
TEST(PresentationScaleAfter, StepsHeldAtBothEnds) {
  struct Case {
    double From;
    int Steps;
    double To;
  };
  const Case cases[] = {{1.0, 1, 1.25}, {1.25, -1, 1.0}, {1.0, -1, 1.0}, {2.5, 1, 2.5}, {2.0, 1, 2.5},
                        {1.0, 9, 2.5},  {2.5, -9, 1.0}, {1.3, 1, 1.5},   {1.3, -1, 1.25}, {0.5, 1, 1.25}};
  for (const Case& c : cases) EXPECT_EQ(PresentationScaleAfter(c.From, c.Steps), c.To) << c.From << " " << c.Steps;
}

TEST(UnkeptSequencesNotice, OneSequenceOrBoth) {
  const std::size_t second[] = {1};
  const std::size_t both[] = {1, 0};
  EXPECT_EQ(UnkeptSequencesNotice(second),
            "Последовательность 2 слишком велика для хранилища браузера и не сохранится до "
            "следующего посещения.");
  EXPECT_EQ(UnkeptSequencesNotice(both),
            "Последовательности 1 и 2 слишком велики для хранилища браузера и не сохранятся до "
            "следующего посещения.");
}

}  // namespace
}  // namespace torival
