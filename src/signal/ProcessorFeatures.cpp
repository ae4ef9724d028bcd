#include "ProcessorFeatures.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define TORIVAL_READS_CPUID 1
#endif

namespace torival {

namespace {

enum class Register { Ebx, Ecx };

/** One feature: where CPUID reports it, and the first level that may use it. */
struct Feature {
  std::string_view Flag;  ///< as in /proc/cpuinfo
  std::uint32_t Leaf;
  Register In;
  unsigned Bit;
  IsaLevel Level;
};

// x86-64-v2 is the first seven; v3 takes them in and adds AVX2 and its companions; v4 adds the
// AVX-512 subsets GCC and clang enable for it. Ordered by level, so that a level's features are
// a prefix.
constexpr std::array<Feature, 21> Features = {{
    {"cx16", 1, Register::Ecx, 13, IsaLevel::V2},
    {"lahf_lm", 0x80000001, Register::Ecx, 0, IsaLevel::V2},
    {"popcnt", 1, Register::Ecx, 23, IsaLevel::V2},
    {"pni", 1, Register::Ecx, 0, IsaLevel::V2},  // SSE3
    {"ssse3", 1, Register::Ecx, 9, IsaLevel::V2},
    {"sse4_1", 1, Register::Ecx, 19, IsaLevel::V2},
    {"sse4_2", 1, Register::Ecx, 20, IsaLevel::V2},
    {"avx", 1, Register::Ecx, 28, IsaLevel::V3},
    {"avx2", 7, Register::Ebx, 5, IsaLevel::V3},
    {"bmi1", 7, Register::Ebx, 3, IsaLevel::V3},
    {"bmi2", 7, Register::Ebx, 8, IsaLevel::V3},
    {"f16c", 1, Register::Ecx, 29, IsaLevel::V3},
    {"fma", 1, Register::Ecx, 12, IsaLevel::V3},
    {"abm", 0x80000001, Register::Ecx, 5, IsaLevel::V3},  // LZCNT
    {"movbe", 1, Register::Ecx, 22, IsaLevel::V3},
    {"xsave", 1, Register::Ecx, 26, IsaLevel::V3},
    {"avx512f", 7, Register::Ebx, 16, IsaLevel::V4},
    {"avx512dq", 7, Register::Ebx, 17, IsaLevel::V4},
    {"avx512cd", 7, Register::Ebx, 28, IsaLevel::V4},
    {"avx512bw", 7, Register::Ebx, 30, IsaLevel::V4},
    {"avx512vl", 7, Register::Ebx, 31, IsaLevel::V4},
}};

constexpr std::array<std::string_view, Features.size()> Flags = [] {
  std::array<std::string_view, Features.size()> flags{};
  for (std::size_t i = 0; i < Features.size(); ++i) flags[i] = Features[i].Flag;
  return flags;
}();

constexpr std::size_t FeatureCount(IsaLevel level) {
  std::size_t count = 0;
  while (count < Features.size() && Features[count].Level <= level) ++count;
  return count;
}

#ifdef TORIVAL_READS_CPUID
/** The register state XCR0 must show saved: for AVX, SSE and AVX; for AVX-512 its mask and
 *  upper halves as well. Without it the instructions fault even where CPUID lists them. */
constexpr std::uint64_t SavedState(IsaLevel level) {
  switch (level) {
    case IsaLevel::V4:
      return 0xE6;
    case IsaLevel::V3:
      return 0x06;
    case IsaLevel::V2:
      break;
  }
  // Every x86-64 system saves the SSE registers (with FXSAVE, even without XSAVE).
  return 0;
}

constexpr unsigned OsxsaveBit = 27;  // CPUID 1, ECX: the OS has enabled XGETBV

bool Reported(const Feature& feature) {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (static_cast<std::uint32_t>(__get_cpuid_max(feature.Leaf & 0x80000000U, nullptr)) <
      feature.Leaf) {
    return false;
  }
  __cpuid_count(feature.Leaf, 0, eax, ebx, ecx, edx);
  const unsigned word = feature.In == Register::Ebx ? ebx : ecx;
  return ((word >> feature.Bit) & 1U) != 0;
}

std::uint64_t ExtendedControlRegister() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(1, eax, ebx, ecx, edx);
  if (((ecx >> OsxsaveBit) & 1U) == 0) return 0;
  std::uint32_t low = 0, high = 0;
  // XGETBV by its encoding: the intrinsic needs the whole file built with -mxsave.
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(low), "=d"(high) : "c"(0));
  return (std::uint64_t{high} << 32) | low;
}
#endif

}  // namespace

std::span<const std::string_view> IsaLevelFeatures(IsaLevel level) {
  return std::span<const std::string_view>(Flags).first(FeatureCount(level));
}

bool ProcessorHas(IsaLevel level) {
#ifdef TORIVAL_READS_CPUID
  // Read once: under a hypervisor every CPUID is a trap costing microseconds.
  static const std::array<bool, Features.size()> reported = [] {
    std::array<bool, Features.size()> bits{};
    for (std::size_t i = 0; i < Features.size(); ++i) bits[i] = Reported(Features[i]);
    return bits;
  }();
  static const std::uint64_t saved = ExtendedControlRegister();
  for (std::size_t i = 0; i < FeatureCount(level); ++i) {
    if (!reported[i]) return false;
  }
  const std::uint64_t wanted = SavedState(level);
  return (saved & wanted) == wanted;
#else
  (void)level;
  return false;
#endif
}

}  // namespace torival
