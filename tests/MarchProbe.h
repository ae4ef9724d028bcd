#pragma once

// What the compiler announces it may emit under each sweep copy's -march flags: this file's
// partner is compiled once per instruction set, like the sweep's kernel. It holds data alone, no
// code, so that the test reads the AVX-512 copy's list on a processor without AVX-512.

namespace torival::probe {

namespace sse42 {
/** The features the compiler's predefined macros announce, as /proc/cpuinfo names them; a null
 *  pointer ends the list. */
extern const char* const AnnouncedFeatures[];
}  // namespace sse42
namespace avx2 {
extern const char* const AnnouncedFeatures[];
}
namespace avx512 {
extern const char* const AnnouncedFeatures[];
}

}  // namespace torival::probe
