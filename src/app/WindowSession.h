#pragma once

// The window's controls as a session and back: what SessionFiles saves, opens and remembers.

#include "WindowControls.h"
#include "recalc/SessionFile.h"

/** The session the controls show; it holds no window place. */
torival::SessionState SessionOf(const WindowControls& controls);

/** The controls and the charts' pens take a session; nothing is recalculated. */
void ShowSession(const WindowControls& controls, const torival::SessionState& session);
