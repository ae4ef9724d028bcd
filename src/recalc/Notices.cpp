#include "Notices.h"

#include <algorithm>
#include <vector>

#include "texts/Texts.h"

namespace torival {

std::string CounterText(std::string_view count) {
  return Fill(TextOf("input.counter"), {{"count", count}});
}

std::string DoesNotFitNotice(std::size_t length, std::size_t limit) {
  return Fill(TextOf("input.doesNotFit"),
              {{"length", std::to_string(length)}, {"limit", std::to_string(limit)}});
}

std::string TooLongForFieldNotice(std::string_view field, std::string_view length,
                                  std::string_view limit) {
  return Fill(TextOf("input.tooLongForField"),
              {{"length", length}, {"number", field}, {"limit", limit}});
}

std::string FileNotice(std::string_view name, std::string_view reason) {
  return Fill(TextOf("file.notice"), {{"name", name}, {"reason", reason}});
}

std::string BrokenLinkNotice(std::string_view reason) {
  return Fill(TextOf("session.brokenLink"),
              {{"reason", reason.empty() ? TextOf("session.unreadableLink") : reason}});
}

std::string UnkeptSequencesNotice(std::span<const std::size_t> sequences) {
  std::vector<std::size_t> named(sequences.begin(), sequences.end());
  std::sort(named.begin(), named.end());
  std::string numbers;
  for (const std::size_t sequence : named) {
    if (!numbers.empty()) numbers += TextOf("session.and");
    numbers += std::to_string(sequence + 1);
  }
  return Fill(named.size() > 1 ? TextOf("session.unkeptMany") : TextOf("session.unkeptOne"),
              {{"numbers", numbers}});
}

std::string NotABitNotice(int sequence, std::size_t position) {
  return Fill(TextOf("input.notABit"),
              {{"position", std::to_string(position)}, {"sequence", std::to_string(sequence)}});
}

std::string TooLargeFileNotice(std::string_view name, std::uintmax_t limitBytes) {
  return FileNotice(name, Fill(TextOf("file.tooLarge"), {{"size", std::to_string(limitBytes >> 20)}}));
}

std::string InternalErrorNotice(std::string_view what) {
  if (what.empty()) return std::string(TextOf("error.internal"));
  return Fill(TextOf("error.internalWith"), {{"what", what}});
}

}  // namespace torival
