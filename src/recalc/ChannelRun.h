#pragma once

// Both sequences of a recalculation through one channel, the channel's controls as the learner
// types them, and what the editions say of settings that cannot be taken.

#include <optional>
#include <string>
#include <vector>

#include "Recalculation.h"
#include "signal/Channel.h"

namespace torival {

/** Sequence 1 and sequence 2 through the channel, in that order. */
std::vector<Channel> PassChannel(const RecalcResult& result, const ChannelSettings& settings);

/** The channel's controls, as typed: what a session keeps of them. */
struct ChannelForm {
  bool Limited = false;  ///< the low-pass is on
  std::string Cutoff = "0.5";
  bool Noisy = true;
  std::string EbN0 = "6";
  std::string Seed = "1";

  bool operator==(const ChannelForm&) const = default;
};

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
