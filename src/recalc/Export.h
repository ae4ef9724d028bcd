#pragma once

// What a recalculation exports: torival-cli's JSON and its CSV tables, written the same by every
// edition that saves them, every float in the one format of FloatText.h.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Recalculation.h"
#include "Reception.h"
#include "SessionFile.h"
#include "signal/Channel.h"

namespace torival {

/** The CSV tables, by name. */
inline constexpr std::array<std::string_view, 18> CsvTables = {
    "waveform1", "waveform2",  "spectrum1", "spectrum2", "levels1",  "levels2",
    "pages",     "theory1",    "theory2",   "properties", "received1", "received2",
    "eye1",      "eye2",       "ber1",      "ber2",      "symbols1", "symbols2"};

/** Whether a table is one of the channel's: the received signal, the eye or the error rate. */
bool IsChannelTable(std::string_view table);

/** Asks `input` for the curves a table needs: none but its own signal, spectrum or theory. */
void AskForTable(RecalcInput& input, std::string_view table);

/** The whole result as one line of JSON; the theory curves, the properties, a coded form's
 *  reception (`received`) and both sequences through a channel (`channel1`, `channel2`) only
 *  when they were asked for. `members`, written JSON members each after a comma, go last. */
void WriteJson(std::ostream& out, const RecalcResult& result, const Reception* received = nullptr,
               std::span<const Channel> channels = {}, std::string_view members = {});

/** The JSON members --symbols adds: ,"symbols1" and ,"symbols2", each sequence's signal as the
 *  symbols its code sends, [[start, end, level], …] in bit intervals from 0 (SymbolsOf). */
std::string SymbolsMembers(const RecalcResult& result);

/** The JSON member --compare adds: ,"compare":[{"code", "levels", "spectrum", "properties"}],
 *  a sequence each. */
std::string CompareMember(std::span<const SequenceResult> compared);

/** A CSV field, quoted where it holds a separator, a quote or a line break. */
std::string CsvField(std::string_view text);

/** One table of the result, with its header line; a channel's table reads `channels`. */
void WriteCsv(std::ostream& out, const RecalcResult& result, std::string_view table,
              std::span<const Channel> channels = {});

// The charts' own data, as the charts' menus save it in the window and on the page.

/** The spectrum chart: "w,amplitude1,amplitude2", one row per point of the longer series; a
 *  cell is empty where a sequence has no point (a sequence without bits has none). With the
 *  theory shown, "theory1,theory2" follow, the curves' root-mean-square amplitudes. */
std::string SpectrumChartCsv(std::span<const SamplePoint> spectrum1,
                             std::span<const SamplePoint> spectrum2,
                             const std::optional<std::vector<TheoryPoint>>& theory1 = {},
                             const std::optional<std::vector<TheoryPoint>>& theory2 = {});

/** The signal chart: "sequence,t,y", every sample of sequence 1, then of sequence 2. */
std::string SignalChartCsv(std::span<const SamplePoint> signal1,
                           std::span<const SamplePoint> signal2);

}  // namespace torival
