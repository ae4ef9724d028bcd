#pragma once

// What a recalculation exports: torival-cli's JSON and its CSV tables, written the same by every
// edition that saves them, every float in the one format of FloatText.h.

#include <array>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "Recalculation.h"

namespace torival {

/** The CSV tables, by name. */
inline constexpr std::array<std::string_view, 7> CsvTables = {
    "waveform1", "waveform2", "spectrum1", "spectrum2", "levels1", "levels2", "pages"};

/** The curves a table needs: none but its own signal or spectrum. */
RecalcParts PartsOfTable(std::string_view table);

/** The whole result as one line of JSON. */
void WriteJson(std::ostream& out, const RecalcResult& result);

/** One table of the result, with its header line. */
void WriteCsv(std::ostream& out, const RecalcResult& result, std::string_view table);

// The charts' own data, as the charts' menus save it in the window and on the page.

/** The spectrum chart: "w,amplitude1,amplitude2", one row per point of the longer series; a
 *  cell is empty where a sequence has no point (a sequence without bits has none). */
std::string SpectrumChartCsv(std::span<const SamplePoint> spectrum1,
                             std::span<const SamplePoint> spectrum2);

/** The signal chart: "sequence,t,y", every sample of sequence 1, then of sequence 2. */
std::string SignalChartCsv(std::span<const SamplePoint> signal1,
                           std::span<const SamplePoint> signal2);

}  // namespace torival
