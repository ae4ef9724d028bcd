#pragma once

// The one place where an error that ends a handler is caught and shown to the user.
//
// Qt does not let exceptions pass through its event loop or its signal emission, so every
// handler is entered through RunGuarded (or connected through Guarded): the error ends that
// handler, keeps what it wrote so far, and the window stays usable.

#include <exception>
#include <new>
#include <utility>

#include <QString>

#include "LongRun.h"
#include "Text.h"
#include "recalc/Catalogue.h"

class QWidget;

/** The title of every box of the program, and its application name. */
inline constexpr torival::Text AppTitle = torival::TextOf("app.short");

/** The text an error box shows: the error's text with a full stop appended when it has none. */
QString ErrorBoxText(const QString& text);

/** Shows the modal error box: stop icon, one OK button, the application title. */
void ShowErrorBox(QWidget* parent, const QString& text);

/** Says that a file could not be written, naming it and the reason. */
void ShowWriteError(QWidget* parent, const QString& path, const QString& reason);

/** Shows the program's own notice: modal, centred on the screen, no icon, one OK button. */
void ShowNotice(const QString& text);

/** Runs a handler; an exception it throws ends it and is shown in the error box. */
template <typename Handler>
void RunGuarded(QWidget* owner, Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const RunCancelled&) {
    // The user stopped it; nothing to say.
  } catch (const std::bad_alloc&) {
    const std::string_view text = torival::TextOf("error.outOfMemory");
    ShowErrorBox(owner, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  } catch (const std::exception& error) {
    ShowErrorBox(owner, QString::fromUtf8(error.what()));
  }
}

/** A slot for connect() that runs a handler through RunGuarded. */
template <typename Handler>
auto Guarded(QWidget* owner, Handler handler) {
  return [owner, handler = std::move(handler)]() { RunGuarded(owner, handler); };
}
