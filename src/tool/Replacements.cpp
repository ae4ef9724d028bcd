#include "Replacements.h"

#include <algorithm>

#include "signal/BitInput.h"
#include "texts/Texts.h"

namespace torival {

namespace {

Text NoticeOf(ReplacedBy why) {
  switch (why) {
    case ReplacedBy::DefaultPattern:
      return TextOf("replaced.default");
    case ReplacedBy::RandomBits:
      return TextOf("replaced.random");
    case ReplacedBy::CodedForm:
      return TextOf("replaced.form");
    case ReplacedBy::Solution:
      return TextOf("replaced.solution");
  }
  return TextOf("replaced.default");
}

}  // namespace

void Replacements::Add(std::size_t field, const std::string& before, const std::string& after,
                       ReplacedBy why, std::optional<LineCode> codeBefore) {
  if (before.empty() || before == after) return;
  // The learner's own text stays the one to take back, however often it is replaced since.
  const bool kept = std::any_of(Items.begin(), Items.end(),
                                [field](const Replaced& item) { return item.Field == field; });
  if (!kept) Items.push_back({field, before, why, codeBefore});
}

void Replacements::Forget(std::size_t field) {
  std::erase_if(Items, [field](const Replaced& item) { return item.Field == field; });
}

std::string Replacements::Notice() const {
  std::string notice;
  for (const Replaced& item : Items) {
    if (!notice.empty()) notice += ' ';
    notice += Fill(NoticeOf(item.Why),
                   {{"sequence", std::to_string(item.Field + 1)},
                    {"count", std::to_string(CharacterCount(item.Before))}});
  }
  return notice;
}

}  // namespace torival
