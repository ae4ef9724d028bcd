#include "ChannelRun.h"

#include <limits>

#include "FloatText.h"

namespace torival {

std::vector<Channel> PassChannel(const RecalcResult& result, const ChannelSettings& settings) {
  std::vector<Channel> channels;
  for (const SequenceResult& sequence : result.Sequences) {
    channels.emplace_back(sequence.Levels, sequence.Code, sequence.Text.size(), settings);
  }
  return channels;
}

namespace {

/** A number as the notices write it: with a decimal comma. */
std::string Decimal(double value) {
  char digits[FloatTextSize];
  std::string text(digits, WriteFloat(digits, static_cast<float>(value)));
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

}  // namespace

std::optional<std::string> EbN0Notice(double db) {
  if (db == std::numeric_limits<double>::infinity() || (db >= MinEbN0Db && db <= MaxEbN0Db)) {
    return std::nullopt;
  }
  return "Eb/N0 должно лежать от " + Decimal(MinEbN0Db) + " до " + Decimal(MaxEbN0Db) + " дБ";
}

std::optional<std::string> CutoffNotice(double cutoff) {
  if (cutoff >= MinCutoff && cutoff <= MaxCutoff) return std::nullopt;
  return "Полоса канала fc должна лежать от " + Decimal(MinCutoff) + " до " + Decimal(MaxCutoff) +
         " битовой скорости";
}

}  // namespace torival
