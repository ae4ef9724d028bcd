#pragma once

// Both sequences of a recalculation through one channel, the channel's controls as the learner
// types them, and what the editions say of settings that cannot be taken.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Recalculation.h"
#include "signal/Channel.h"

namespace torival {

/** What a sequence's run leaves for the channel: its levels after mapping (element 0 unused),
 *  its code with its conventions, and its bits as typed (2B1Q's levels may hold one more). */
struct SentSequence {
  std::vector<float> Levels;
  LineCoding Coding;
  std::size_t Bits = 0;

  bool operator==(const SentSequence&) const = default;
};

/** What each sequence of a run leaves for the channel, in order. */
std::vector<SentSequence> SentSequences(const RecalcResult& result);

/** Each sequence through the channel, in order: the one pass every edition makes. `passed`, when
 *  given, is called after each sequence (to count progress, or to throw to stop). */
std::vector<Channel> ThroughChannel(std::span<const SentSequence> sequences,
                                    const ChannelSettings& settings,
                                    const std::function<void()>& passed = {});

/** The channel's controls, as typed: what a session keeps of them. */
struct ChannelForm {
  bool Limited = false;  ///< the low-pass is on
  std::string Cutoff = "0.5";
  bool Noisy = true;
  std::string EbN0 = "6";
  std::string Seed = "1";

  bool operator==(const ChannelForm&) const = default;
};

/** A seed as its field takes it: plain decimal digits, 0 to 2^64 - 1; none for anything else
 *  (a sign, a blank, another base, nothing). */
std::optional<std::uint64_t> ReadSeed(std::string_view text);

/** The settings a form gives, or what is wrong with it (the first fault, in the form's order). */
struct ChannelReading {
  std::optional<ChannelSettings> Settings;
  std::string Notice;
};
ChannelReading ReadChannelForm(const ChannelForm& form);

/** What Eb/N0 in dB must be (infinity is no noise), and the notice when it is not. */
std::optional<std::string> EbN0Notice(double db);

/** What a low-pass's cutoff must be, and the notice when it is not. */
std::optional<std::string> CutoffNotice(double cutoff);

}  // namespace torival
