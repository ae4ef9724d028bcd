#pragma once

// The lab report, what a learner saw, and the comparison of codes it holds: laid out once for
// every edition, the report written as PDF.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "paper/Drawing.h"
#include "recalc/ChannelRun.h"
#include "recalc/Recalculation.h"
#include "recalc/SessionFile.h"

namespace torival {

/** What a lab report shows: who it is by and for what, the run's result (its properties among
 *  it), the sequences' pen colours (0xRRGGBB), the tab shown (a coded form's key, or the
 *  properties'), and what else is open: the codes compared, the channel, the step. */
struct ReportContent {
  ReportHead Head;
  /** The exercise's or test's variant, when one is open. */
  std::string Variant;
  const RecalcResult* Result = nullptr;
  std::array<std::uint32_t, 2> Colours{};
  std::string_view Tab;
  /** Sequence 1 under each compared code, as CompareCodes gives them. */
  std::span<const SequenceResult> Compared;
  /** The channel both sequences went through, when open, and what each got out of it. */
  std::optional<ChannelSettings> ChannelSet;
  std::span<const Channel> Channels;
  /** The step walk's current step, a line each: what it is, its rule, the coder's state. */
  std::vector<std::string> Step;
};

/** The colours compared codes are drawn in, the first code's first. */
inline constexpr std::array<std::uint32_t, MostComparedCodes> ComparedColours = {
    0xD62728, 0x1F4FB4, 0x2CA02C, 0xFF7F0E, 0x9467BD, 0x8C564B};

/** The codes «Сравнить коды…» first compares: the four a course compares first. */
inline constexpr std::array<LineCode, 4> FirstComparedCodes = {LineCode::Nrz, LineCode::Ami, LineCode::Manchester,
                                                               LineCode::Hdb3};

/** The most bits a report writes out in full; of a longer sequence, its start and length. */
inline constexpr std::size_t ReportBits = 2048;

/** The report's pages: the head, each sequence with its bits, code and rule, its signal with the
 *  bits over their intervals, both spectra with a legend naming the codes, the shown coded form,
 *  the properties, then the comparison, the channel and the step when there are. */
paper::Document ReportDocument(const ReportContent& content);

/** The report as a PDF's bytes. */
std::string ReportPdf(const ReportContent& content);

/** Sequence 1 of a session under each of `codes`, as «Сравнить коды…» compares them. */
std::vector<SequenceResult> SessionComparison(const SessionState& session, std::span<const LineCode> codes);

/** The comparison as «Сравнить коды…» shows it: a signal chart a code with the bits over it, one
 *  spectrum chart with a legend, one properties table; a page as wide as a saved chart and as
 *  tall as they need. */
paper::Page ComparisonFigure(std::span<const SequenceResult> compared);

/** The comparison's properties as a spreadsheet takes them: a column a code. */
std::string ComparisonTsv(std::span<const SequenceResult> compared);

/** What is open beside a session that its report shows too. */
struct ReportExtras {
  /** The exercise's or test's variant. */
  std::string Variant;
  /** The codes «Сравнить коды…» puts sequence 1 under. */
  std::vector<LineCode> Compared;
  /** The step walk's current step, a line each. */
  std::vector<std::string> Step;
};

/** The report of a session as the window and the page write it: its sequences run again with
 *  their properties (and the theory when it shows), through its channel when that is open, in
 *  its pens and with its tab's coded form. Throws RunError for what a run refuses. */
std::string SessionReportPdf(const SessionState& session, const ReportExtras& extras);

}  // namespace torival
