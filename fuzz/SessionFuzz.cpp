// The session reader on arbitrary bytes, as a file or a link may bring them: it reads a session
// or refuses it with a message, never anything else; and a session it reads, written again,
// reads back the same.

#include <string_view>

#include "FuzzFields.h"
#include "recalc/SessionFile.h"

using torival::fuzz::Finding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  torival::SessionState state;
  try {
    state = torival::ReadSession(text);
  } catch (const torival::SessionError& error) {
    if (std::string_view(error.what()).empty()) Finding();
    return 0;
  }
  const std::string written = torival::WriteSession(state);
  torival::SessionState again;
  try {
    again = torival::ReadSession(written);
  } catch (const torival::SessionError&) {
    Finding();
  }
  if (torival::WriteSession(again) != written) Finding();
  return 0;
}
