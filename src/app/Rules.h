#pragma once

// The rules the program computes by, in words for the learner: the tooltips of the line-code
// items and of the coded-form pages. Where the rule is data of the calculation (a scrambler's
// taps, the 4B/5B table) the text is made from that data, so the two cannot drift apart.

#include <QString>

#include "signal/LineCode.h"

namespace torival {
struct ScramblerRow;
}

/** How a line code maps bits to the signal, as MapLevels and the waveform draw it. */
QString LineCodeRule(torival::LineCode code);

/** A scrambler's equations: copied positions, start-up positions, and the recursion. */
QString ScramblerRule(const torival::ScramblerRow& row);

/** The sixteen 4B/5B code groups, and what happens to other lengths and digits. */
QString Code4B5BRule();

/** The Hamming 7/4 bit order and parity equations. */
QString HammingRule();
