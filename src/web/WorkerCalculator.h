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
   * One recalculation of the page's settings ({sequences: [{bits, code}, …], commas, and
   * `form`, the key of the one coded form to make, or none for all}).
   * onProgress(done, total), when a function, follows the sweeps. The result holds a record per
   * sequence, {bits (after the input rules), counter (its text), code (its number), levels and
   * spectrum (Float32Array), theory (TheoryArrays), measures (its signal's LevelMeasures)}, the notice the bits call for, the coded forms
   * (with the notice of one too long to copy), the signals' end, the progress total, and an error
   * text that ended the run after the stages before it. With `sweep` false the spectra are left
   * empty (and the total counts them still): workers sweep them in parts, with Spectra. The
   * theory comes always: it costs next to nothing.
   */
  val Recalculate(const val& settings, const val& onProgress, bool sweep);

  /**
   * The amplitudes of both spectra at the frequencies of blocks [firstBlock, firstBlock +
   * blockCount) alone: {spectra: a Float32Array per sequence, empty for one without bits}, or
   * {error}. Parts from several workers laid end to end are Recalculate's spectra exactly.
   * onProgress(done, total) counts this part's frequencies.
   */
  static val Spectra(const val& settings, int firstBlock, int blockCount, const val& onProgress);

  /** The coded form of this key of sequence 1 (`bits` after the input rules, as a
   *  recalculation gives them), which a recalculation whose settings' `form` asked for another
   *  alone left out: {key, shown, plain, tooLong}. */
  static val Form(const std::string& key, const std::string& bits, bool commas);

  /** A sequence's (0 or 1) signal on `columns` pixel columns over [lower, upper], as the
   *  window's chart draws it: {x, y} Float32Arrays, with the signal's first and last sample. */
  val SignalColumns(int sequence, double lower, double upper, int columns) const;

  /**
   * Both sequences of the last recalculation through the channel the panel's fields set
   * (ChannelFormOf), the eyes in the pens' colours (an array of "#rrggbb"): {notice} when the
   * fields do not read (the last channel stays), else {notice: "", sequences: [ChannelRecord,
   * ChannelRecord], rateChart: the error-rate chart (RateChartOf) of both}.
   */
  val PassChannel(const val& form, const val& colours);

  /** The eyes of the last channel passed, in the pens' new colours (an array of "#rrggbb"): an
   *  array of EyeBytes, empty while none is passed. A colour is no input of the channel: it is
   *  not passed again. */
  val Eyes(const val& colours) const;

  /** The channel put away: the received signals are no longer drawn. */
  void CloseChannel() { Channels.clear(); }

  /** A sequence's (0 or 1) received signal on `columns` pixel columns over [lower, upper]: {x,
   *  y} Float32Arrays, empty while no channel is set. */
  val ReceivedColumns(int sequence, double lower, double upper, int columns) const;

  /** One of torival-cli's CSV tables for the settings, computing only what it holds; a channel's
   *  table through the channel of settings.channel (the panel's fields). An error, fields that
   *  do not read among them, is thrown with its text. */
  std::string Table(const val& settings, const std::string& table) const;

  /** The tables named (an array of names) as one ZIP archive of "name.csv" files, its bytes (a
   *  Uint8Array): «Сохранить CSV» is one download. */
  val Tables(const val& settings, const val& tables) const;

 private:
  std::array<torival::SignalTrace, 2> Traces;
  /** What the last recalculation left for the channel. */
  std::array<torival::SentSequence, 2> Kept;
  std::vector<torival::Channel> Channels;
};

}  // namespace torival::web
