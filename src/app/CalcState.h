#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "recalc/Catalogue.h"
#include "recalc/ChannelRun.h"
#include "signal/LineCode.h"
#include "tool/StepView.h"

/**
 * The state one recalculation leaves behind, shared by all handlers of the window. Levels hold
 * n + 1 elements for n characters (element 0 unused): bit values after loading, signal levels
 * after mapping. The coded forms of sequence 1 are kept without separators, as the copy markers put
 * them into sequence 2.
 */
struct CalcState {
  /** What one sequence's run left: its levels, its code and its bits as typed. */
  using Sequence = torival::SentSequence;
  std::array<Sequence, 2> Sequences;
  /** Indexed as torival::CodedFormKinds(). */
  std::array<std::string, torival::CodedFormCount> CodedForms;
  /** Both sequences' bits and codes, as «По шагам» and the substitutions' marks read them. */
  torival::StepSource Steps;
};
