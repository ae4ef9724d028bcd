#pragma once

// The curves of the window's series, kept from run to run: a series whose sequence and code are
// as they were shows its points again instead of computing them anew.

#include <qcustomplot.h>

#include <span>
#include <tuple>
#include <vector>

#include "LongRun.h"
#include "signal/LineCode.h"
#include "signal/SamplePoint.h"
#include "signal/SignalTrace.h"

class QWidget;

/**
 * The points of one series and what they were computed from. A spectrum's points go into the
 * buffer, which the series' data shares until the next computation refills it in place. A
 * signal keeps its trace, and its data holds what the chart shows of it at screen resolution.
 */
struct Curve {
  QSharedPointer<QCPGraphDataContainer> Data = QSharedPointer<QCPGraphDataContainer>::create();
  QVector<QCPGraphData> Buffer;
  torival::SignalTrace Trace;
  /** A spectrum's points as computed. */
  std::vector<torival::SamplePoint> Points;
  std::vector<float> Levels;  ///< after mapping
  torival::LineCoding Coding;
  bool Valid = false;
  /** The series shows this curve (not emptied since). */
  bool Shown = false;
  /** The horizontal range and pixel columns the signal's data was made for. */
  std::tuple<double, double, int> Columns{0.0, 0.0, 0};

  bool Holds(const std::vector<float>& levels, const torival::LineCoding& coding) const;
  /** Starts a computation from levels under a code; the curve is valid once it is done. */
  void Begin(const std::vector<float>& levels, const torival::LineCoding& coding);
  void Fill(const std::vector<torival::SamplePoint>& points);
  /** The signal's data for keys [lower, upper] on `columns` pixel columns, with its first and
   *  last sample always there, so that the series' key range is the whole signal. */
  void ShowColumns(double lower, double upper, int columns);
};

/** A curve to bring up to date: the signal or the spectrum of mapped levels under a code. */
struct CurveJob {
  Curve* Target;
  const std::vector<float>* Levels;
  torival::LineCoding Coding;
  bool Spectrum;
};

/**
 * Computes the curves that do not yet hold their levels and code. A long computation runs off
 * the window's thread, with a progress dialog over `parent` as `pacing` says. A cancel ends it
 * early: what was done before stays valid, the rest invalid.
 */
void UpdateCurves(std::span<const CurveJob> jobs, QWidget* parent, const RunPacing& pacing);
