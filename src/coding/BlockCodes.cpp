#include "BlockCodes.h"

#include <array>
#include <cstddef>

#include "Digits.h"

namespace torival {

namespace {

/** The code group of 4 binary characters, or the group itself when it holds another digit. */
std::string_view CodeGroupOf(std::string_view group) {
  std::size_t index = 0;
  for (char c : group) {
    if (!IsBit(c)) return group;
    index = index * 2 + static_cast<std::size_t>(c - '0');
  }
  return FourBFiveBGroups[index];
}

}  // namespace

CodedForm Code4B5B(std::string_view input, bool commas) {
  return CodeInGroups(input, 4, 5, NotMultipleOf4, commas, CodeGroupOf);
}

std::string HammingBlock(std::string_view group) {
  const int d1 = DigitValue(group[0]);
  const int d2 = DigitValue(group[1]);
  const int d3 = DigitValue(group[2]);
  const int d4 = DigitValue(group[3]);
  return {ParityChar(d1 + d2 + d4),
          ParityChar(d1 + d3 + d4),
          group[0],
          ParityChar(d2 + d3 + d4),
          group[1],
          group[2],
          group[3]};
}

std::string MarkParity(std::string_view w) {
  return std::string{'(', w[0], ')', '(', w[1], ')', w[2], '(', w[3], ')', w[4], w[5], w[6]};
}

CodedForm CodeHamming(std::string_view input, bool commas) {
  CodedForm form;
  const std::size_t groups = input.size() / 4;
  const std::string_view remainder = input.substr(groups * 4);
  form.Plain.reserve(groups * 7 + remainder.size());
  for (std::size_t j = 0; j < groups; ++j) {
    const std::string word = HammingBlock(input.substr(j * 4, 4));
    form.Plain.append(word);
    if (commas) {
      if (j > 0) form.Shown.push_back(',');
      form.Shown.append(MarkParity(word));
    }
  }
  form.Plain.append(remainder);
  if (commas && !remainder.empty()) {
    if (groups > 0) form.Shown.push_back(',');
    form.Shown.append(remainder);
  }
  if (!commas) form.Shown = form.Plain;
  return form;
}

}  // namespace torival
