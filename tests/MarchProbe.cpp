/*
 * Builds a null-terminated list of the processor features whose macros the compiler predefines
 * under the flags of this build. TORIVAL_PROBE_ISA names the enclosing namespace, which keeps the
 * lists of several builds apart in one program.
 */
#include "MarchProbe.h"

namespace torival::probe::TORIVAL_PROBE_ISA {

// The header's extern declaration gives this const array external linkage, so TORIVAL_PROBE_ISA
// must be a namespace declared there.
const char* const AnnouncedFeatures[] = {
// Every instruction-set macro GCC 12 and clang 14 define for x86-64-v3 and v4.
#ifdef __GCC_HAVE_SYNC_COMPARE_AND_SWAP_16
    "cx16",
#endif
#ifdef __LAHF_SAHF__
    "lahf_lm",
#endif
#ifdef __POPCNT__
    "popcnt",
#endif
#ifdef __SSE3__
    "pni",
#endif
#ifdef __SSSE3__
    "ssse3",
#endif
#ifdef __SSE4_1__
    "sse4_1",
#endif
#if defined(__SSE4_2__) || defined(__CRC32__)
    "sse4_2",
#endif
#ifdef __AVX__
    "avx",
#endif
#ifdef __AVX2__
    "avx2",
#endif
#ifdef __BMI__
    "bmi1",
#endif
#ifdef __BMI2__
    "bmi2",
#endif
#ifdef __F16C__
    "f16c",
#endif
#ifdef __FMA__
    "fma",
#endif
#ifdef __LZCNT__
    "abm",
#endif
#ifdef __MOVBE__
    "movbe",
#endif
#ifdef __XSAVE__
    "xsave",
#endif
#ifdef __AVX512F__
    "avx512f",
#endif
#ifdef __AVX512DQ__
    "avx512dq",
#endif
#ifdef __AVX512CD__
    "avx512cd",
#endif
#ifdef __AVX512BW__
    "avx512bw",
#endif
#ifdef __AVX512VL__
    "avx512vl",
#endif
    nullptr};

}  // namespace torival::probe::TORIVAL_PROBE_ISA
