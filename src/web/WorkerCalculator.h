#pragma once

// The core in a worker of the page: one recalculation, its numbers handed back as typed arrays,
// the spectra swept in parts, and the signals and the channel kept for the chart at any zoom.

#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "recalc/ChannelRun.h"
#include "signal/Channel.h"
#include "signal/LineCode.h"
#include "signal/SignalTrace.h"

namespace torival::web {

using emscripten::val;

/** One worker's calculator: it keeps the signals of its last recalculation for their columns at
 *  any zoom. */
class Calculator {
 public:
  /**
   * One recalculation. onProgress(done, total), when a function, follows the sweeps. The
   * result holds the sequences after the input rules and their counters' texts, the notice they
   * call for, the codes' numbers, the coded forms (with the notice of one too long to copy), the
   * levels and amplitudes (Float32Array), the signals' end, the progress total, and an error text
   * that ended the run after the stages before it. With `sweep` false the spectra are left empty
   * (and the total counts them still): workers sweep them in parts, with Spectra. The theory
   * of both (theory1, theory2: TheoryArrays) comes always: it costs next to nothing.
   */
  val Recalculate(const val& settings, const val& onProgress, bool sweep);

  /**
   * The amplitudes of both spectra at the frequencies of blocks [firstBlock, firstBlock +
   * blockCount) alone: {spectrum1, spectrum2} (Float32Array, empty for a sequence without bits),
   * or {error}. Parts from several workers laid end to end are Recalculate's spectra exactly.
   * onProgress(done, total) counts this part's frequencies.
   */
  static val Spectra(const val& settings, int firstBlock, int blockCount, const val& onProgress);

  /** Sequence `which`'s (1 or 2) signal on `columns` pixel columns over [lower, upper], as the
   *  window's chart draws it: {x, y} Float32Arrays, with the signal's first and last sample. */
  val SignalColumns(int which, double lower, double upper, int columns) const;

  /**
   * Both sequences of the last recalculation through the channel the panel's fields set
   * (ChannelFormOf), the eyes in the pens' colours ("#rrggbb"): {notice} when the fields do not
   * read (the last channel stays), else {notice: "", sequences: [ChannelRecord, ChannelRecord]}.
   */
  val PassChannel(const val& form, const std::string& colour1, const std::string& colour2);

  /** The eyes of the last channel passed, in the pens' new colours ("#rrggbb"): an array of
   *  EyeBytes, empty while none is passed. A colour is no input of the channel: it is not
   *  passed again. */
  val Eyes(const std::string& colour1, const std::string& colour2) const;

  /** The channel put away: the received signals are no longer drawn. */
  void CloseChannel() { Channels.clear(); }

  /** Sequence `which`'s (1 or 2) received signal on `columns` pixel columns over [lower,
   *  upper]: {x, y} Float32Arrays, empty while no channel is set. */
  val ReceivedColumns(int which, double lower, double upper, int columns) const;

  /** One of torival-cli's CSV tables for the settings, computing only what it holds; a channel's
   *  table through the channel of settings.channel (the panel's fields). An error, fields that
   *  do not read among them, is thrown with its text. */
  std::string Table(const val& settings, const std::string& table) const;

 private:
  std::array<torival::SignalTrace, 2> Traces;
  /** What the last recalculation left for the channel. */
  std::array<torival::SentSequence, 2> Kept;
  std::vector<torival::Channel> Channels;
};

}  // namespace torival::web
