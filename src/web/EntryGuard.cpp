/*
 * Turns the exception being handled into the text the page shows, by rethrowing it and sorting it
 * by type.
 */
#include "EntryGuard.h"

#include <exception>
#include <new>

#include "recalc/Catalogue.h"
#include "recalc/Notices.h"
#include "signal/RunError.h"

namespace torival::web {

// Handlers are tried in order, so bad_alloc must stand before std::exception, its base.
std::string FailureText() {
  try {
    throw;
  } catch (const torival::RunError& error) {
    return error.what();
  } catch (const std::bad_alloc&) {
    return std::string(torival::TextOf("error.outOfMemory"));
  } catch (const std::exception& error) {
    return torival::InternalErrorNotice(error.what());
  } catch (...) {
    return torival::InternalErrorNotice("");
  }
}

}  // namespace torival::web
