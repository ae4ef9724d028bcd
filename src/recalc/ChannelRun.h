#pragma once

// Both sequences of a recalculation through one channel, and what the editions say of a
// channel's settings that cannot be taken.

#include <optional>
#include <string>
#include <vector>

#include "Recalculation.h"
#include "signal/Channel.h"

namespace torival {

/** Sequence 1 and sequence 2 through the channel, in that order. */
std::vector<Channel> PassChannel(const RecalcResult& result, const ChannelSettings& settings);

/** What Eb/N0 in dB must be (infinity is no noise), and the notice when it is not. */
std::optional<std::string> EbN0Notice(double db);

/** What a low-pass's cutoff must be, and the notice when it is not. */
std::optional<std::string> CutoffNotice(double cutoff);

}  // namespace torival
