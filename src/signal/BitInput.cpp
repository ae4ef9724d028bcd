#include "BitInput.h"

#include "RunError.h"

namespace torival {

RunError ConversionError(std::string_view piece) {
  std::string text = "'";
  for (const char c : piece) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      // A control character would vanish from the message, and a NUL would end it.
      static constexpr char Hex[] = "0123456789ABCDEF";
      text.append("U+00").push_back(Hex[byte >> 4]);
      text.push_back(Hex[byte & 0xF]);
    } else {
      text.push_back(c);
    }
  }
  text.append("' is not a valid integer value");
  return RunError(text);
}

namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/** Length in bytes of the UTF-8 character that starts at byte index i. */
std::size_t CharacterBytes(std::string_view utf8, std::size_t i) {
  std::size_t end = i + 1;
  while (end < utf8.size() && IsContinuationByte(utf8[end])) ++end;
  return end - i;
}

}  // namespace

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += IsContinuationByte(c) ? 0 : 1;
  return count;
}

int32_t DigitAt(std::string_view utf8, int32_t position) {
  std::size_t i = 0;
  for (int32_t k = 1; k < position && i < utf8.size(); ++k) i += CharacterBytes(utf8, i);
  std::string_view piece = i < utf8.size() ? utf8.substr(i, CharacterBytes(utf8, i)) : "";
  if (piece.size() == 1 && piece[0] >= '0' && piece[0] <= '9') return piece[0] - '0';
  throw ConversionError(piece);
}

std::vector<float> LoadBits(std::string_view utf8) {
  std::vector<float> levels;
  levels.reserve(utf8.size() + 1);
  levels.push_back(0.0F);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    // Every character before this one was an ASCII digit, so byte index and position agree.
    if (c < '0' || c > '9') {
      throw NotADigitError(ConversionError(utf8.substr(i, CharacterBytes(utf8, i))), i + 1);
    }
    levels.push_back(static_cast<float>(c - '0'));
  }
  return levels;
}

std::string_view WithoutFinalLineBreak(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  return text;
}

PreparedInputs ApplyInputRules(std::string sequence1, std::string sequence2) {
  PreparedInputs prepared{std::move(sequence1), std::move(sequence2)};
  if (prepared.Sequence1.empty()) {
    prepared.Sequence1 = DefaultPattern;
    prepared.Sequence2 = DefaultPattern;
    prepared.BothDefaulted = true;
  } else if (CharacterCount(prepared.Sequence1) < MinLength1) {
    prepared.Sequence1 = DefaultPattern;
    prepared.Sequence1WasShort = true;
  }
  return prepared;
}

int32_t DrawRandom(uint32_t& state, int32_t range) {
  state = state * 134775813U + 1U;
  return static_cast<int32_t>((static_cast<uint64_t>(state) * static_cast<uint64_t>(range)) >> 32);
}

std::string RandomBits(uint32_t& state, int count) {
  std::string bits;
  bits.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    bits.push_back(static_cast<char>('0' + DrawRandom(state, 255) % 2));
  return bits;
}

}  // namespace torival
