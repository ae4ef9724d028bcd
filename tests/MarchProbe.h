#pragma once

// What the compiler announces it may emit under each sweep copy's -march flags: this file's
// partner is compiled once per instruction set, like the sweep's kernel.

#include <string_view>
#include <vector>

namespace torival::probe {

namespace sse42 {
/** The features the compiler's predefined macros announce, as /proc/cpuinfo names them. */
std::vector<std::string_view> AnnouncedFeatures();
}  // namespace sse42
namespace avx2 {
std::vector<std::string_view> AnnouncedFeatures();
}
namespace avx512 {
std::vector<std::string_view> AnnouncedFeatures();
}

}  // namespace torival::probe
