#pragma once

// The faces' files as built into the program (written at configure time from fonts/).

#include <string_view>

namespace torival::paper {

std::string_view RegularFontFile();
std::string_view BoldFontFile();

}  // namespace torival::paper
