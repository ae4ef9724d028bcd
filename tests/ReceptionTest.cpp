#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "coding/BlockCodes.h"
#include "recalc/Catalogue.h"
#include "recalc/Reception.h"
#include "tool/ReceptionView.h"

namespace torival {
namespace {

const CodedFormKind& Form(std::string_view key) {
  return CodedFormKinds().at(CodedFormIndex(key).value());
}

std::string RandomBitString(std::mt19937& random, std::size_t n) {
  std::string bits(n, '0');
  for (char& c : bits) c = static_cast<char>('0' + random() % 2);
  return bits;
}

Reception ReceiveWith(std::string_view key, std::string_view sent, std::vector<int> flips) {
  const CodedFormKind& kind = Form(key);
  return Receive(kind, sent, kind.Encode(sent, false).Plain, flips);
}

// Every length from the shortest sequence up, so that every remainder of a group and every
// start-up corner meets every form.
TEST(Reception, EveryDecoderGivesBackWhatItsCoderWasGiven) {
  std::mt19937 random(7);
  for (const CodedFormKind& kind : CodedFormKinds()) {
    for (std::size_t n = 12; n <= 300; ++n) {
      for (int draw = 0; draw < 3; ++draw) {
        const std::string sent = RandomBitString(random, n);
        // A block form of a length its groups do not divide has no digits to receive.
        if (kind.Encode(sent, false).Plain.empty()) continue;
        EXPECT_EQ(kind.Decode(kind.Encode(sent, false).Plain).Bits, sent) << kind.Key;
      }
    }
    // All zeros and all ones reach the corners random bits rarely do.
    for (char bit : {'0', '1'}) {
      const std::string sent(16, bit);
      const Decoding decoded = kind.Decode(kind.Encode(sent, false).Plain);
      EXPECT_EQ(decoded.Bits, sent) << kind.Key;
      EXPECT_TRUE(decoded.Detected.empty() && decoded.Corrected.empty()) << kind.Key;
    }
  }
}

TEST(Reception, PastedDigitsComeBackByTheirParityAndWithoutErrors) {
  const std::string sent = "300111012003450110019876";
  for (const CodedFormKind& kind : CodedFormKinds()) {
    const Reception reception = ReceiveWith(kind.Key, sent, {});
    EXPECT_TRUE(reception.Errors.empty()) << kind.Key << ": " << reception.Decoded.Bits;
    EXPECT_TRUE(reception.Decoded.Detected.empty()) << kind.Key;
  }
  // The forms that copy digits give them back as they were.
  EXPECT_EQ(ReceiveWith("coded4b5b", sent, {}).Decoded.Bits, sent);
  EXPECT_EQ(ReceiveWith("codedHamming", sent, {}).Decoded.Bits, sent);
}

/** The wrong bits of sequence 1 after one received digit of a scrambled form was wrong. The
 *  recursion's rows give j and j plus each tap; the start-up rows, whatever reads the bit. */
TEST(Reception, OneWrongScrambledDigitSpoilsWhatItsRowsRead) {
  struct Case {
    const char* Form;
    int Flip;
    std::vector<int> Errors;
  };
  const Case cases[] = {
      // 1,3,5: start-up 4 and 5 read I(1) and I(2) as the taps would.
      {"scramble135", 1, {1, 4, 6}},
      {"scramble135", 2, {2, 5, 7}},
      {"scramble135", 4, {4, 7, 9}},
      {"scramble135", 6, {6, 9, 11}},
      {"scramble135", 20, {20, 23, 25}},
      {"scramble135", 37, {37, 40}},  // a tap falls past the end
      {"scramble135", 38, {38}},
      // 1,3,5,7,9: each start-up bit reads the one before it, so an error runs on to 9.
      {"scramble13579", 1, {1, 4, 5, 7, 8, 10}},
      {"scramble13579", 3, {3, 4, 5, 7, 8, 10, 12}},
      {"scramble13579", 4, {4, 5, 6, 8, 9, 11, 13}},
      {"scramble13579", 9, {9, 12, 14, 16, 18}},
      {"scramble13579", 10, {10, 13, 15, 17, 19}},
      {"scramble13579", 15, {15, 18, 20, 22, 24}},
      // 2,4,6: start-up bits read I(k−2) and I(k−4).
      {"scramble246", 1, {1, 3}},
      {"scramble246", 2, {2, 4, 7}},
      {"scramble246", 4, {4, 6, 7, 9}},
      {"scramble246", 7, {7, 10, 12}},
      // 2,4,6,8: start-up up to 10, the recursion from 11 reads back to 2.
      {"scramble2468", 1, {1, 3}},
      {"scramble2468", 2, {2, 4, 11}},
      {"scramble2468", 6, {6, 8, 11, 13, 15}},
      {"scramble2468", 10, {10, 13, 15, 17, 19}},
      {"scramble2468", 11, {11, 14, 16, 18, 20}},
  };
  const std::string sent = "0110100111010001011011100101110101010011";  // 40 bits
  ASSERT_EQ(sent.size(), 40U);
  for (const Case& c : cases) {
    const std::vector<int> flip = {c.Flip};
    const Reception reception = ReceiveWith(c.Form, sent, flip);
    EXPECT_EQ(reception.Errors, c.Errors) << c.Form << ", digit " << c.Flip;
    EXPECT_TRUE(reception.Decoded.Detected.empty()) << c.Form;
  }
}

// The scramblers are linear, so the bits a wrong digit j spoils are the one input the scrambler
// turns into a result that is 1 at j alone: found here by trying every input of 16 bits.
TEST(Reception, ScrambledErrorsAreTheInputThatScramblesToTheWrongDigit) {
  constexpr int n = 16;
  for (const CodedFormKind& kind : CodedFormKinds()) {
    if (!kind.Key.starts_with("scramble")) continue;
    std::map<std::string, std::string> inputOf;
    for (unsigned value = 0; value < 1U << n; ++value) {
      std::string input(n, '0');
      for (int bit = 0; bit < n; ++bit) {
        if (value >> bit & 1U) input[static_cast<std::size_t>(bit)] = '1';
      }
      inputOf[kind.Encode(input, false).Plain] = input;
    }
    ASSERT_EQ(inputOf.size(), std::size_t{1} << n) << kind.Key << " loses an input bit";
    const std::string zeros(n, '0');
    for (int j = 1; j <= n; ++j) {
      std::string unit = zeros;
      unit[static_cast<std::size_t>(j - 1)] = '1';
      std::vector<int> spoiled;
      for (int i = 0; i < n; ++i) {
        if (inputOf[unit][static_cast<std::size_t>(i)] == '1') spoiled.push_back(i + 1);
      }
      EXPECT_EQ(ReceiveWith(kind.Key, zeros, {j}).Errors, spoiled) << kind.Key << ", digit " << j;
    }
  }
}

TEST(Reception, HammingCorrectsEverySingleErrorInAWordAndNoDoubleOne) {
  for (int value = 0; value < 16; ++value) {
    std::string sent;
    for (int bit = 3; bit >= 0; --bit) sent.push_back(static_cast<char>('0' + (value >> bit & 1)));
    sent = "1011" + sent + "0110";
    for (int a = 8; a <= 14; ++a) {
      const Reception single = ReceiveWith("codedHamming", sent, {a});
      EXPECT_TRUE(single.Errors.empty()) << sent << ", digit " << a;
      EXPECT_EQ(single.Decoded.Corrected, std::vector<int>{a}) << sent;
      for (int b = a + 1; b <= 14; ++b) {
        const Reception twice = ReceiveWith("codedHamming", sent, {a, b});
        EXPECT_FALSE(twice.Errors.empty()) << sent << ", digits " << a << " and " << b;
        // The syndrome of two errors names a third digit of the same word.
        ASSERT_EQ(twice.Decoded.Corrected.size(), 1U);
        const int named = twice.Decoded.Corrected[0];
        EXPECT_TRUE(named >= 8 && named <= 14 && named != a && named != b) << named;
        for (int error : twice.Errors) EXPECT_TRUE(error >= 5 && error <= 8) << error;
      }
    }
  }
}

TEST(Reception, HammingRemainderArrivesUncoded) {
  const std::string sent = "10011101000110";  // 3 words and 2 bits
  const Reception reception = ReceiveWith("codedHamming", sent, {23});
  EXPECT_EQ(reception.Errors, std::vector<int>{14});
  EXPECT_TRUE(reception.Decoded.Corrected.empty());
}

TEST(Reception, FourBFiveBErrorsAreDetectedOrStayInTheirGroup) {
  struct Case {
    const char* Name;
    std::string Sent;
    int Flip;
    std::vector<int> Detected;
    std::vector<int> Errors;
  };
  const Case cases[] = {
      {"11110 becomes 11111, no data code", "0000", 5, {1, 2, 3, 4, 5}, {1, 2, 3, 4}},
      {"11110 becomes 01110, the code of 0110", "0000", 1, {}, {2, 3}},
      {"01001 becomes 01011, the code of 0101", "0001", 4, {}, {2}},
      {"in the second group", "00001111", 6, {6, 7, 8, 9, 10}, {5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    const Reception reception = ReceiveWith("coded4b5b", c.Sent, {c.Flip});
    EXPECT_EQ(reception.Decoded.Detected, c.Detected) << c.Name;
    EXPECT_EQ(reception.Errors, c.Errors) << c.Name;
  }
  // Every single error of every group.
  for (int value = 0; value < 16; ++value) {
    std::string group;
    for (int bit = 3; bit >= 0; --bit) group.push_back(static_cast<char>('0' + (value >> bit & 1)));
    const std::string sent = "0110" + group + "1001";
    for (int flip = 6; flip <= 10; ++flip) {
      const Reception reception = ReceiveWith("coded4b5b", sent, {flip});
      const bool detected = reception.Decoded.Detected == std::vector<int>{6, 7, 8, 9, 10};
      bool within = true;
      for (int error : reception.Errors) within = within && error >= 5 && error <= 8;
      EXPECT_TRUE(detected || (reception.Decoded.Detected.empty() && within))
          << group << ", digit " << flip;
    }
  }
}

TEST(Reception, APositionGivenTwiceIsNotChanged) {
  const Reception reception = ReceiveWith("scramble135", "100111010001", {5, 2, 5, 5, 9, 9});
  EXPECT_EQ(reception.Flipped, (std::vector<int>{2, 5}));
  // Errors 2, 5, 7 and 5, 8, 10: the two at 5 cancel.
  EXPECT_EQ(reception.Errors, (std::vector<int>{2, 7, 8, 10}));
  EXPECT_EQ(Multiplication(reception), 2.0);
  EXPECT_EQ(Multiplication(ReceiveWith("scramble135", "100111010001", {})), std::nullopt);
}

TEST(Reception, AFormNotMadeLeavesEveryBitUnreceived) {
  const Reception reception = ReceiveWith("coded4b5b", "1001110100011", {});
  EXPECT_EQ(reception.Errors.size(), 13U);
}

TEST(RandomFlips, ASeedDrawsItsOwnPositionsAtTheRate) {
  EXPECT_EQ(RandomFlips(1000, 0.05, 42), RandomFlips(1000, 0.05, 42));
  EXPECT_NE(RandomFlips(1000, 0.05, 42), RandomFlips(1000, 0.05, 43));
  EXPECT_TRUE(RandomFlips(1000, 0.0, 1).empty());
  EXPECT_EQ(RandomFlips(1000, 1.0, 1).size(), 1000U);
  // 200,000 draws at 0.1: the count's standard deviation is 134.
  const std::size_t count = RandomFlips(200000, 0.1, 3).size();
  EXPECT_NEAR(static_cast<double>(count), 20000.0, 4 * 134.0);
}

TEST(FlipsOutsideNotice, NamesThePositionAndTheFormsRange) {
  const std::vector<int> inside = {1, 21};
  EXPECT_EQ(FlipsOutsideNotice(inside, 21), std::nullopt);
  const std::vector<int> past = {3, 22};
  EXPECT_EQ(FlipsOutsideNotice(past, 21),
            "Позиция 22 вне кодированной формы: в ней позиции от 1 до 21");
  const std::vector<int> zero = {0};
  EXPECT_EQ(FlipsOutsideNotice(zero, 21),
            "Позиция 0 вне кодированной формы: в ней позиции от 1 до 21");
  EXPECT_EQ(FlipsOutsideNotice(inside, 0), "Позиция 1 вне кодированной формы: форма пуста");
  EXPECT_NE(ErrorRateNotice(1.5), std::nullopt);
  EXPECT_NE(ErrorRateNotice(-0.1), std::nullopt);
  EXPECT_EQ(ErrorRateNotice(0.25), std::nullopt);
}

std::vector<DigitMark> Marks(const StripContents& strip, StripRowKind row) {
  return strip.Rows[static_cast<std::size_t>(row)].Marks;
}

TEST(ReceptionStrip, MarksWhatTheChannelAndTheDecoderDid) {
  using enum DigitMark;
  const std::string sent = "10011101";
  // Word 1: one error, corrected. Word 2: two errors, whose syndrome names its d1, so the
  // decoder spoils a bit that came right.
  const Reception hamming = ReceiveWith("codedHamming", sent, {2, 8, 9});
  const StripContents strip = StripOf(hamming, sent);
  EXPECT_EQ(Marks(strip, StripRowKind::Received),
            (std::vector<DigitMark>{Plain, Repaired, Plain, Plain, Plain, Plain, Plain,  //
                                    Flipped, Flipped, Miscorrected, Plain, Plain, Plain, Plain}));
  EXPECT_EQ(strip.Rows[2].Caption, TextOf("reception.decoded"));
  EXPECT_EQ(strip.Counts,
            (std::vector<std::string>{"Ошибок в канале: 3", "Обнаружено: 2, исправлено: 1 из 3",
                                      "Неверных бит: 1, ×0.3333 на ошибку"}));
  // The same counts as a spreadsheet takes them, a caption and a number a row.
  EXPECT_EQ(StripCountsTsv(strip, "Хэминг 7/4"),
            "Кодированная форма\tХэминг 7/4\nОшибок в канале\t3\nОбнаружено\t2\nИсправлено\t1\n"
            "Неверных бит\t1\nНеверных бит на ошибку\t0.3333\n");
  EXPECT_EQ(Marks(strip, StripRowKind::Decoded),
            (std::vector<DigitMark>{Plain, Plain, Plain, Plain, Wrong, Plain, Plain, Plain}));

  // 11011 with its third digit wrong is 11111, no data code group.
  const Reception fourFive = ReceiveWith("coded4b5b", sent, {8});
  const StripContents invalid = StripOf(fourFive, sent);
  EXPECT_EQ(Marks(invalid, StripRowKind::Received),
            (std::vector<DigitMark>{Plain, Plain, Plain, Plain, Plain, Detected, Detected, Flipped,
                                    Detected, Detected}));
  EXPECT_EQ(Marks(invalid, StripRowKind::Decoded),
            (std::vector<DigitMark>{Plain, Plain, Plain, Plain, Unreadable, Unreadable, Unreadable,
                                    Unreadable}));
  EXPECT_EQ(invalid.Counts[2], "Неверных бит: 4, ×4 на ошибку");

  // A form that carries nothing leaves the decoded row blank, and says why rather than count
  // every bit wrong.
  const StripContents none =
      StripOf(ReceiveWith("coded4b5b", "1001110100011", {}), "1001110100011");
  EXPECT_EQ(none.Rows[2].Digits, std::string(13, ' '));
  EXPECT_EQ(Marks(none, StripRowKind::Decoded), std::vector<DigitMark>(13, Plain));
  EXPECT_EQ(none.Counts, std::vector<std::string>{std::string(TextOf("reception.nothingSent"))});
  EXPECT_EQ(StripCountsTsv(none, "4b/5b"), "Кодированная форма\t4b/5b\n");
}

TEST(ReceptionStrip, ErrorsFollowTheFormTheyWereMadeIn) {
  FormErrors errors;
  errors.Follow("0011001");
  errors.Toggle(5);
  errors.Toggle(2);
  errors.Toggle(7);
  errors.Toggle(5);
  EXPECT_EQ(errors.Flips, (std::vector<int>{2, 7}));
  errors.Follow("0011001");  // the same form from the next run
  EXPECT_EQ(errors.Flips, (std::vector<int>{2, 7}));
  errors.Follow("0011000");
  EXPECT_TRUE(errors.Flips.empty());
  errors.Follow(std::string(1000, '0'));
  errors.DrawAtRandom(0.1);
  EXPECT_EQ(errors.Flips, RandomFlips(1000, 0.1, 1));
  errors.DrawAtRandom(0.1);
  EXPECT_EQ(errors.Flips, RandomFlips(1000, 0.1, 2));
}

// Each bit stands under the digit that carries it; Hamming's uncoded remainder under itself.
TEST(ReceptionStrip, BitsStandUnderTheirWords) {
  struct Case {
    const char* Form;
    std::size_t Bit;
    std::size_t Column;
  };
  const Case cases[] = {
      {"scramble135", 17, 17},  {"coded4b5b", 0, 0},    {"coded4b5b", 3, 3},
      {"coded4b5b", 4, 5},      {"coded4b5b", 9, 11},   {"codedHamming", 0, 2},
      {"codedHamming", 3, 6},   {"codedHamming", 4, 9}, {"codedHamming", 11, 20},
      {"codedHamming", 12, 21},  // the remainder, after three words
      {"codedHamming", 13, 22},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColumnOfBit(Form(c.Form), c.Bit, 14), c.Column) << c.Form << " " << c.Bit;
  }
  // A row scrolled into the middle of a word starts its bits with the word's first.
  EXPECT_EQ(FirstBitAt(Form("scramble246"), 17), 17U);
  EXPECT_EQ(FirstBitAt(Form("coded4b5b"), 7), 4U);
  EXPECT_EQ(FirstBitAt(Form("codedHamming"), 13), 4U);
}

// What a row shows of a window of columns: the digits that stand there, a word cut at the left
// edge included.
TEST(ReceptionStrip, ARowShowsTheDigitsInItsColumns) {
  FormReception reception(Form("codedHamming"));
  reception.Show(CodeHamming("10011101000110", false).Plain, "10011101000110");
  EXPECT_EQ(reception.Columns(), 23U);
  const auto columnsOf = [&](StripRowKind row, std::size_t first, std::size_t count) {
    std::vector<std::size_t> columns;
    for (const DigitInView digit : reception.InView(row, first, count)) {
      columns.push_back(digit.Column);
    }
    return columns;
  };
  EXPECT_EQ(columnsOf(StripRowKind::Sent, 10, 13),
            (std::vector<std::size_t>{11, 12, 13, 16, 18, 19, 20, 21, 22}));
  EXPECT_EQ(columnsOf(StripRowKind::Received, 20, 10), (std::vector<std::size_t>{20, 21, 22}));
  // Bits 3 to 11 stand under d4 of word 1, all of word 2 and d1 to d3 of word 3.
  // Clicks past the form change nothing.
  reception.Toggle(24);
  reception.Toggle(0);
  EXPECT_EQ(reception.Strip().Counts[0], "Ошибок в канале: 0");

  // A form that carries nothing still shows what was sent.
  FormReception refused(Form("coded4b5b"));
  refused.Show("", "1001110100011");
  EXPECT_EQ(refused.Columns(), 16U);  // three words of 5, and the last bit after them
}

TEST(ReceptionStrip, TheKeyboardsCursorStaysAmongTheDigitsAndInSight) {
  struct Row {
    const char* Name;
    StripMove Move;
    std::size_t Cursor;
    std::size_t Received;
    std::size_t Visible;
    std::size_t After;
  };
  const Row rows[] = {
      {"back from the first", StripMove::Back, 0, 10, 4, 0},
      {"on from the last", StripMove::On, 9, 10, 4, 9},
      {"a page on keeps one digit of the last page", StripMove::PageOn, 2, 10, 4, 5},
      {"a page back", StripMove::PageBack, 5, 10, 4, 2},
      {"a page back short of the start", StripMove::PageBack, 1, 10, 4, 0},
      {"a page on past the end", StripMove::PageOn, 8, 10, 4, 9},
      {"a page of one column still moves", StripMove::PageOn, 3, 10, 1, 4},
      {"first", StripMove::First, 7, 10, 4, 0},
      {"last", StripMove::Last, 0, 10, 4, 9},
      {"a cursor left past a shorter form", StripMove::Back, 40, 10, 4, 8},
      {"no digits", StripMove::Last, 3, 0, 4, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(StripCursorAfter(row.Move, row.Cursor, row.Received, row.Visible), row.After)
        << row.Name;
  }
  EXPECT_EQ(StripFirstColumnFor(5, 3, 4), 3u) << "in sight";
  EXPECT_EQ(StripFirstColumnFor(2, 3, 4), 2u) << "before the view";
  EXPECT_EQ(StripFirstColumnFor(9, 3, 4), 6u) << "past the view";
  EXPECT_EQ(StripFirstColumnFor(9, 3, 0), 9u) << "a view without a whole column";
  // Both editions' keys by their DOM names; Space and Enter change a digit, they move nothing.
  EXPECT_EQ(StripMoveOfKey("PageDown"), StripMove::PageOn);
  EXPECT_EQ(StripMoveOfKey("ArrowLeft"), StripMove::Back);
  EXPECT_FALSE(StripMoveOfKey(" "));
  EXPECT_FALSE(StripMoveOfKey("Enter"));
}

}  // namespace
}  // namespace torival
