#include "Deflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace torival::paper {

namespace {

/** Bits written from the least significant end of each byte, as deflate packs them. */
class BitWriter {
 public:
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1U);
  }
  /** A Huffman code, whose bits go most significant first. */
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1U);
  }
  std::string Finish() {
    if (filled_ > 0) out_.push_back(static_cast<char>(current_));
    return std::move(out_);
  }

 private:
  void Bit(std::uint32_t bit) {
    current_ |= bit << filled_;
    if (++filled_ == 8) {
      out_.push_back(static_cast<char>(current_));
      current_ = 0;
      filled_ = 0;
    }
  }
  std::string out_;
  std::uint32_t current_ = 0;
  int filled_ = 0;
};

/** A literal or length symbol in the fixed code. */
void Symbol(BitWriter& out, int symbol) {
  if (symbol < 144) {
    out.Code(0x30 + symbol, 8);
  } else if (symbol < 256) {
    out.Code(0x190 + (symbol - 144), 9);
  } else if (symbol < 280) {
    out.Code(symbol - 256, 7);
  } else {
    out.Code(0xC0 + (symbol - 280), 8);
  }
}

constexpr std::array<int, 29> LengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DistanceBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                              33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Match(BitWriter& out, int length, int distance) {
  int l = 28;
  while (LengthBase[static_cast<std::size_t>(l)] > length) --l;
  Symbol(out, 257 + l);
  out.Bits(static_cast<std::uint32_t>(length - LengthBase[static_cast<std::size_t>(l)]), LengthExtra[static_cast<std::size_t>(l)]);
  int d = 29;
  while (DistanceBase[static_cast<std::size_t>(d)] > distance) --d;
  out.Code(static_cast<std::uint32_t>(d), 5);
  out.Bits(static_cast<std::uint32_t>(distance - DistanceBase[static_cast<std::size_t>(d)]), DistanceExtra[static_cast<std::size_t>(d)]);
}

std::uint32_t Adler32(std::string_view bytes) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char byte : bytes) {
    a = (a + static_cast<unsigned char>(byte)) % 65521U;
    b = (b + a) % 65521U;
  }
  return (b << 16) | a;
}

constexpr int Window = 32768;
constexpr int MaxMatch = 258;
constexpr int MinMatch = 3;
/** How many earlier places with the same three bytes are tried: enough for a page's repeats. */
constexpr int Chain = 48;
constexpr int HashBits = 15;

}  // namespace

std::string ZlibCompressed(std::string_view bytes) {
  BitWriter out;
  out.Bits(1, 1);  // the last block
  out.Bits(1, 2);  // fixed codes
  const auto size = static_cast<int>(bytes.size());
  std::vector<int> head(1U << HashBits, -1);
  std::vector<int> previous(bytes.size(), -1);
  const auto at = [&](int i) { return static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]); };
  const auto hash = [&](int i) {
    return static_cast<std::size_t>(((at(i) << 10) ^ (at(i + 1) << 5) ^ at(i + 2)) & ((1U << HashBits) - 1));
  };
  const auto insert = [&](int i) {
    if (i + MinMatch > size) return;
    const std::size_t h = hash(i);
    previous[static_cast<std::size_t>(i)] = head[h];
    head[h] = i;
  };
  int i = 0;
  while (i < size) {
    int bestLength = 0;
    int bestDistance = 0;
    if (i + MinMatch <= size) {
      int candidate = head[hash(i)];
      for (int tries = 0; candidate >= 0 && i - candidate <= Window && tries < Chain; ++tries) {
        int length = 0;
        const int most = std::min(MaxMatch, size - i);
        while (length < most && at(candidate + length) == at(i + length)) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = i - candidate;
          if (length == most) break;
        }
        candidate = previous[static_cast<std::size_t>(candidate)];
      }
    }
    if (bestLength >= MinMatch) {
      Match(out, bestLength, bestDistance);
      for (int k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      Symbol(out, at(i));
      insert(i);
      ++i;
    }
  }
  Symbol(out, 256);
  std::string stream = "\x78\x01";
  stream += out.Finish();
  const std::uint32_t check = Adler32(bytes);
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<char>((check >> shift) & 0xFF));
  return stream;
}

}  // namespace torival::paper
