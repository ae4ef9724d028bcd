#include "ChannelRun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "Catalogue.h"
#include "FloatText.h"
#include "TypedNumber.h"

namespace torival {

std::vector<SentSequence> SentSequences(const RecalcResult& result) {
  std::vector<SentSequence> sent;
  for (const SequenceResult& sequence : result.Sequences) {
    sent.push_back({sequence.Levels, sequence.Coding(), sequence.Text.size()});
  }
  return sent;
}

std::vector<Channel> ThroughChannel(std::span<const SentSequence> sequences,
                                    const ChannelSettings& settings,
                                    const std::function<void()>& passed) {
  std::vector<Channel> channels;
  for (const SentSequence& sequence : sequences) {
    channels.emplace_back(sequence.Levels, sequence.Coding, sequence.Bits, settings);
    if (passed) passed();
  }
  return channels;
}

namespace {

/** A number as the notices write it: with the decimal comma of Russian, the point of English. */
std::string Decimal(double value) {
  char digits[FloatTextSize];
  std::string text(digits, WriteFloat(digits, static_cast<float>(value)));
  if (CurrentLanguage() != Language::Russian) return text;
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
  return Fill(TextOf("channel.ebn0Range"),
              {{"low", Decimal(MinEbN0Db)}, {"high", Decimal(MaxEbN0Db)}});
}

std::optional<std::string> CutoffNotice(double cutoff) {
  if (cutoff >= MinCutoff && cutoff <= MaxCutoff) return std::nullopt;
  return Fill(TextOf("channel.cutoffRange"),
              {{"low", Decimal(MinCutoff)}, {"high", Decimal(MaxCutoff)}});
}

ChannelReading ReadChannelForm(const ChannelForm& form) {
  ChannelSettings settings;
  if (form.Limited) {
    const std::optional<double> cutoff = ReadTypedNumber(form.Cutoff);
    if (!cutoff) return {std::nullopt, std::string(TextOf("channel.cutoffNotNumber"))};
    if (std::optional<std::string> notice = CutoffNotice(*cutoff)) return {std::nullopt, *notice};
    settings.Cutoff = cutoff;
  }
  if (form.Noisy) {
    const std::optional<double> db = ReadTypedNumber(form.EbN0);
    if (!db) return {std::nullopt, std::string(TextOf("channel.ebn0NotNumber"))};
    if (std::optional<std::string> notice = EbN0Notice(*db)) return {std::nullopt, *notice};
    settings.EbN0Db = *db;
  }
  const std::optional<std::uint64_t> seed = ReadSeed(form.Seed);
  if (!seed) return {std::nullopt, std::string(TextOf("channel.badSeed"))};
  settings.Seed = *seed;
  return {settings, {}};
}

std::optional<std::uint64_t> ReadSeed(std::string_view text) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

}  // namespace torival
