#pragma once

// The two block codes of sequence 1: 4B/5B and Hamming 7/4.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "texts/Texts.h"

namespace torival {

/** A coded form as its page shows it and as it is copied into sequence 2. */
struct CodedForm {
  std::string Shown;  ///< with separators when commas are asked for
  std::string Plain;  ///< code words only
};

/** The sixteen data code groups of 4B/5B (those of FDDI and 100BASE-TX), indexed by the value
 *  of the 4 bits each stands for. */
inline constexpr std::array<std::string_view, 16> FourBFiveBGroups = {
    "11110", "01001", "10100", "10101", "01010", "01011", "01110", "01111",
    "10010", "10011", "10110", "10111", "11010", "11011", "11100", "11101"};

/**
 * A block code's form: each group of `size` characters as `code` gives it (a coder keeps a group
 * with a digit 2 to 9 as it is), in order; with commas the groups are joined by ",". A length that
 * is not a multiple of `size` gives `notMultiple` shown and an empty plain form. `sent`, the
 * digits a group becomes, only reserves room.
 */
template <typename Code>
CodedForm CodeInGroups(std::string_view input, std::size_t size, std::size_t sent,
                       std::string_view notMultiple, bool commas, Code code) {
  CodedForm form;
  if (input.size() % size != 0) {
    form.Shown = notMultiple;
    return form;
  }
  form.Plain.reserve(input.size() / size * sent);
  for (std::size_t i = 0; i < input.size(); i += size) {
    const auto group = code(input.substr(i, size));
    form.Plain.append(group);
    form.Shown.append(group);
    if (commas && i + size < input.size()) form.Shown.push_back(',');
  }
  return form;
}

/** Shown instead of a 4B/5B form when the length is not a multiple of 4. */
inline constexpr Text NotMultipleOf4 = TextOf("form.coded4b5b.notMultipleOf4");

/**
 * 4B/5B: each group of 4 characters replaced by its 5-character data code group (the sixteen
 * data groups of FDDI and 100BASE-TX); a group with a digit 2 to 9 stays as it is. A length that
 * is not a multiple of 4 gives NotMultipleOf4 shown and an empty plain form.
 */
CodedForm Code4B5B(std::string_view input, bool commas);

/**
 * Hamming 7/4 code word p1 p2 d1 p3 d2 d3 d4 of a group of 4 digits, with p1 = d1+d2+d4,
 * p2 = d1+d3+d4, p3 = d2+d3+d4 (mod 2); data characters are copied unchanged.
 */
std::string HammingBlock(std::string_view group);

/** A code word with its parity digits in parentheses: "(p1)(p2)d1(p3)d2d3d4". */
std::string MarkParity(std::string_view codeWord);

/**
 * Hamming 7/4 of the whole groups of 4, followed by a remainder of 1 to 3 characters as it is
 * (uncoded, but carried: no bit of the sequence is lost). With commas the page shows marked code
 * words and the remainder joined by ","; without, the plain ones run together.
 */
CodedForm CodeHamming(std::string_view input, bool commas);

}  // namespace torival
