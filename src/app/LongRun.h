#pragma once

// Work that may take seconds, done off the window's thread so that the window keeps painting,
// with a progress dialog the user can cancel.

#include <exception>
#include <functional>

#include "recalc/Catalogue.h"
#include "signal/AmplitudeSweep.h"
#include "tool/Design.h"

class QString;
class QWidget;

/** Ends a handler that the user cancelled; RunGuarded lets it pass without a box. */
struct RunCancelled : std::exception {
  const char* what() const noexcept override { return "cancelled"; }
};

/** How long work may go on before the progress dialog appears, in milliseconds. */
inline constexpr int ProgressDelay = torival::ProgressDelayMs;

/** How a long run meets its user. A test that cancels inside a run holds it after its first
 *  block of frequencies until the cancel, so that no machine is fast enough to finish first. */
struct RunPacing {
  int ProgressDelayMs = ProgressDelay;
  bool HoldUntilCancelled = false;
};

/**
 * Runs work on a thread of its own and waits for it. Until `delay` milliseconds have passed the
 * window takes no input (a click would start another run); then a modal dialog «Расчет спектра…»
 * shows progress.Frequencies (or other steps the work counts there) of `total`, with «Отмена», which sets progress.Cancelled. Returns
 * when the work has ended; rethrows what it threw, a SweepCancelled included.
 */
void RunWithProgress(QWidget* parent, torival::SweepProgress& progress, int total,
                     const std::function<void()>& work, int delay = ProgressDelay);
/** The same for work other than the spectra, which the dialog names by `label`. */
void RunWithProgress(QWidget* parent, torival::SweepProgress& progress, int total,
                     const std::function<void()>& work, const QString& label, int delay);

/** Whether such work is under way: a window closed meanwhile waits for it (DeferClose). */
bool LongRunInProgress();

/** Closes `window` once the work under way ends, done or cancelled: its close, asked for
 *  meanwhile, is neither lost nor carried out under the work's feet. */
void DeferClose(QWidget* window);

/** The wait cursor over the whole application while it lives. */
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};
