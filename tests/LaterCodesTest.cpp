// The codes added after the first fifteen, each against an encoder written from its published
// rule alone (not from its machine), on hand-worked examples and on random bits; their
// receivers read a noiseless signal back and see a breach of the rule.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "signal/BitInput.h"
#include "signal/Channel.h"
#include "signal/LineCode.h"
#include "signal/LineCodeDefinition.h"

namespace torival {
namespace {

LineCode Code(std::string_view key) {
  const std::optional<LineCode> code = LineCodeOfKey(key);
  EXPECT_TRUE(code.has_value()) << key;
  return code.value_or(LineCode::Nrz);
}

/** B3ZS as the T3 carrier's rule states it: AMI, each 000 (counted from the left) sent as 00V
 *  after an odd number of pulses since the last substitution and B0V after an even one; the
 *  pulse before the first is −1, and no pulse has gone before any substitution. */
std::vector<float> B3zs(const std::string& bits) {
  std::vector<float> out;
  float last = -1.0F;
  int pulses = 0;
  for (std::size_t k = 0; k < bits.size();) {
    if (bits.compare(k, 3, "000") == 0) {
      if (pulses % 2 == 1) {
        out.insert(out.end(), {0.0F, 0.0F, last});
      } else {
        last = -last;
        out.insert(out.end(), {last, 0.0F, last});
      }
      pulses = 0;
      k += 3;
      continue;
    }
    if (bits[k] == '1') {
      last = -last;
      out.push_back(last);
      ++pulses;
    } else {
      out.push_back(0.0F);
    }
    ++k;
  }
  return out;
}

/** Duobinary with precoding: p_k = b_k xor p_(k−1) from p_0 = 0, sent as p_k + p_(k−1) − 1. */
std::vector<float> Duobinary(const std::string& bits) {
  std::vector<float> out;
  int before = 0;
  for (const char bit : bits) {
    const int precoded = (bit - '0') ^ before;
    out.push_back(static_cast<float>(precoded + before - 1));
    before = precoded;
  }
  return out;
}

/** Dicode: b_k − b_(k−1) from b_0 = 0. */
std::vector<float> Dicode(const std::string& bits) {
  std::vector<float> out;
  int before = 0;
  for (const char bit : bits) {
    out.push_back(static_cast<float>(bit - '0' - before));
    before = bit - '0';
  }
  return out;
}

std::vector<float> Levels(const std::string& bits, LineCode code) {
  std::vector<float> levels = LoadBits(bits);
  int carried = 0;
  MapLevels(levels, code, carried);
  return {levels.begin() + 1, levels.end()};
}

struct Encoder {
  const char* Key;
  std::vector<float> (*Encode)(const std::string&);
};
constexpr Encoder Encoders[] = {{"b3zs", B3zs}, {"duobinary", Duobinary}, {"dicode", Dicode}};

TEST(LaterCodes, HandWorkedExamples) {
  struct Case {
    const char* Name;
    const char* Key;
    const char* Bits;
    std::vector<float> Levels;
  };
  const Case cases[] = {
      // An even count (none) before the first 000: B0V; then a mark makes it odd: 00V.
      {"B3ZS from the start", "b3zs", "0001000", {1, 0, 1, -1, 0, 0, -1}},
      {"B3ZS after two marks", "b3zs", "11000", {1, -1, 1, 0, 1}},
      {"B3ZS, two zeros left over", "b3zs", "1100", {1, -1, 0, 0}},
      {"duobinary", "duobinary", "1011000", {0, 1, 0, 0, 1, 1, 1}},
      {"dicode", "dicode", "0110100", {0, 1, 0, -1, 1, -1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Levels(c.Bits, Code(c.Key)), c.Levels) << c.Name;
}

TEST(LaterCodes, RandomBitsAsTheirRulesSay) {
  std::mt19937 random(59);
  for (int round = 0; round < 200; ++round) {
    std::string bits;
    const int length = 1 + static_cast<int>(random() % 64);
    // Runs of zeros often enough that B3ZS substitutes.
    for (int i = 0; i < length; ++i) bits += random() % 3 == 0 ? '1' : '0';
    for (const Encoder& encoder : Encoders) {
      EXPECT_EQ(Levels(bits, Code(encoder.Key)), encoder.Encode(bits)) << encoder.Key << " " << bits;
    }
  }
}

TEST(LaterCodes, ReceiversReadTheBitsBackAndSeeABreach) {
  struct Case {
    const char* Key;
    const char* Bits;
    int Changed;  // a level changed, from 0, that breaks the rule
    float To;
  };
  const Case cases[] = {
      {"b3zs", "1011001", 3, -1.0F},      // a second −1 with no substitution behind it
      {"duobinary", "0011010", 1, 1.0F},  // a zero sent −1 after a zero sent −1 becomes +1
      {"dicode", "0110100", 2, 1.0F},     // +1 twice with no −1 between
  };
  const ChannelSettings noiseless;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    const LineCode code = Code(c.Key);
    std::vector<float> levels = LoadBits(c.Bits);
    int carried = 0;
    MapLevels(levels, code, carried);
    const Channel channel(levels, code, levels.size() - 1, noiseless);
    std::string read;
    for (const std::uint8_t bit : channel.Carried()) read += bit != 0 ? '1' : '0';
    EXPECT_EQ(read, c.Bits);
    EXPECT_EQ(channel.Outcome().Violations, 0U);
    levels[static_cast<std::size_t>(c.Changed) + 1] = c.To;
    const Channel broken(levels, code, levels.size() - 1, noiseless);
    EXPECT_GE(broken.Outcome().Violations, 1U);
  }
}

}  // namespace
}  // namespace torival
