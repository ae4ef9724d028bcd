#include "MarchProbe.h"

namespace torival::probe::TORIVAL_PROBE_ISA {

std::vector<std::string_view> AnnouncedFeatures() {
  std::vector<std::string_view> features;
  // Every instruction-set macro GCC 12 and clang 14 define for x86-64-v3 and v4.
#ifdef __GCC_HAVE_SYNC_COMPARE_AND_SWAP_16
  features.push_back("cx16");
#endif
#ifdef __LAHF_SAHF__
  features.push_back("lahf_lm");
#endif
#ifdef __POPCNT__
  features.push_back("popcnt");
#endif
#ifdef __SSE3__
  features.push_back("pni");
#endif
#ifdef __SSSE3__
  features.push_back("ssse3");
#endif
#ifdef __SSE4_1__
  features.push_back("sse4_1");
#endif
#if defined(__SSE4_2__) || defined(__CRC32__)
  features.push_back("sse4_2");
#endif
#ifdef __AVX__
  features.push_back("avx");
#endif
#ifdef __AVX2__
  features.push_back("avx2");
#endif
#ifdef __BMI__
  features.push_back("bmi1");
#endif
#ifdef __BMI2__
  features.push_back("bmi2");
#endif
#ifdef __F16C__
  features.push_back("f16c");
#endif
#ifdef __FMA__
  features.push_back("fma");
#endif
#ifdef __LZCNT__
  features.push_back("abm");
#endif
#ifdef __MOVBE__
  features.push_back("movbe");
#endif
#ifdef __XSAVE__
  features.push_back("xsave");
#endif
#ifdef __AVX512F__
  features.push_back("avx512f");
#endif
#ifdef __AVX512DQ__
  features.push_back("avx512dq");
#endif
#ifdef __AVX512CD__
  features.push_back("avx512cd");
#endif
#ifdef __AVX512BW__
  features.push_back("avx512bw");
#endif
#ifdef __AVX512VL__
  features.push_back("avx512vl");
#endif
  return features;
}

}  // namespace torival::probe::TORIVAL_PROBE_ISA
