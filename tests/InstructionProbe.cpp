#include "InstructionProbe.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && defined(__linux__)
#include <cpuid.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace torival::probe {

namespace {

// Each instruction is written in assembly, so that no compiler folds it away or picks another,
// and its result is checked: LZCNT and TZCNT run as BSR and BSF on a processor without them
// instead of faulting.

bool Cx16() {
  alignas(16) std::uint64_t memory[2] = {1, 2};
  std::uint64_t low = 1, high = 2;
  __asm__ volatile("lock cmpxchg16b %0"
                   : "+m"(memory), "+a"(low), "+d"(high)
                   : "b"(std::uint64_t{3}), "c"(std::uint64_t{4})
                   : "cc");
  return memory[0] == 3 && memory[1] == 4;
}

bool LahfInLongMode() {
  std::uint64_t ax = 0;
  __asm__ volatile("stc\n\tlahf" : "+a"(ax) : : "cc");
  return ((ax >> 8) & 1U) == 1;  // the carry just set, in AH's bit 0
}

bool Popcnt() {
  std::uint64_t count = 0;
  __asm__ volatile("popcnt %1, %0" : "=r"(count) : "r"(std::uint64_t{0xF0F}) : "cc");
  return count == 8;
}

bool Sse3() {
  const double in[2] = {1, 2};
  double out[2] = {};
  __asm__ volatile("movupd %1, %%xmm0\n\thaddpd %%xmm0, %%xmm0\n\tmovupd %%xmm0, %0"
                   : "=m"(out)
                   : "m"(in)
                   : "xmm0");
  return out[0] == 3 && out[1] == 3;
}

bool Ssse3() {
  const std::int32_t in[4] = {-5, 6, -7, 8};
  std::int32_t out[4] = {};
  __asm__ volatile("movdqu %1, %%xmm0\n\tpabsd %%xmm0, %%xmm0\n\tmovdqu %%xmm0, %0"
                   : "=m"(out)
                   : "m"(in)
                   : "xmm0");
  return out[0] == 5 && out[2] == 7;
}

bool Sse41() {
  const std::int32_t in[4] = {3, 4, 5, 6};
  std::int32_t out[4] = {};
  __asm__ volatile("movdqu %1, %%xmm0\n\tpmulld %%xmm0, %%xmm0\n\tmovdqu %%xmm0, %0"
                   : "=m"(out)
                   : "m"(in)
                   : "xmm0");
  return out[0] == 9 && out[3] == 36;
}

bool Sse42() {
  const std::int64_t left[2] = {5, -5};
  const std::int64_t right[2] = {3, 3};
  std::int64_t out[2] = {};
  __asm__ volatile(
      "movdqu %1, %%xmm0\n\tmovdqu %2, %%xmm1\n\tpcmpgtq %%xmm1, %%xmm0\n\tmovdqu %%xmm0, %0"
      : "=m"(out)
      : "m"(left), "m"(right)
      : "xmm0", "xmm1");
  return out[0] == -1 && out[1] == 0;
}

bool Avx() {
  const double in[4] = {1, 2, 3, 4};
  double out[4] = {};
  __asm__ volatile(
      "vmovupd %1, %%ymm0\n\tvaddpd %%ymm0, %%ymm0, %%ymm0\n\tvmovupd %%ymm0, %0\n\tvzeroupper"
      : "=m"(out)
      : "m"(in)
      : "xmm0");
  return out[3] == 8;
}

bool Avx2() {
  const std::int64_t in[4] = {1, 2, 3, 4};
  std::int64_t out[4] = {};
  __asm__ volatile(
      "vmovdqu %1, %%ymm0\n\tvpaddq %%ymm0, %%ymm0, %%ymm0\n\tvmovdqu %%ymm0, %0\n\tvzeroupper"
      : "=m"(out)
      : "m"(in)
      : "xmm0");
  return out[3] == 8;
}

bool Bmi1() {
  std::uint64_t result = 0;
  // ANDN: the first source inverted, and the second.
  __asm__ volatile("andn %2, %1, %0"
                   : "=r"(result)
                   : "r"(std::uint64_t{0b1100}), "r"(std::uint64_t{0b1010})
                   : "cc");
  return result == 0b0010;
}

bool Bmi2() {
  std::uint64_t result = 0;
  __asm__ volatile("rorx $8, %1, %0" : "=r"(result) : "r"(std::uint64_t{0x1234}));
  return result == 0x3400000000000012U;
}

bool F16c() {
  const std::uint16_t in[8] = {0x3C00, 0xC000};  // 1 and -2 in half precision
  float out[4] = {};
  __asm__ volatile("vmovdqu %1, %%xmm0\n\tvcvtph2ps %%xmm0, %%xmm0\n\tvmovups %%xmm0, %0"
                   : "=m"(out)
                   : "m"(in)
                   : "xmm0");
  return out[0] == 1.0F && out[1] == -2.0F;
}

bool Fma() {
  const double a[2] = {2, 3};
  const double b[2] = {5, 7};
  double sum[2] = {1, 1};
  __asm__ volatile(
      "vmovupd %1, %%xmm0\n\tvmovupd %2, %%xmm1\n\tvmovupd %0, %%xmm2\n\t"
      "vfmadd231pd %%xmm1, %%xmm0, %%xmm2\n\tvmovupd %%xmm2, %0"
      : "+m"(sum)
      : "m"(a), "m"(b)
      : "xmm0", "xmm1", "xmm2");
  return sum[0] == 11 && sum[1] == 22;
}

bool Lzcnt() {
  std::uint32_t zeros = 0;
  __asm__ volatile("lzcnt %1, %0" : "=r"(zeros) : "r"(std::uint32_t{1}) : "cc");
  return zeros == 31;  // BSR, which runs in its place where LZCNT is missing, gives 0
}

bool Movbe() {
  const std::uint32_t in = 0x11223344;
  std::uint32_t out = 0;
  __asm__ volatile("movbe %1, %0" : "=r"(out) : "m"(in));
  return out == 0x44332211;
}

bool Xsave() {
  std::uint32_t low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 1U) != 0;  // the x87 state is always among those saved
}

/** Runs a 512-bit (or, with EVEX-only registers, narrower) operation on in and checks out[7].
 *  ymm16 goes unnamed among the clobbers, which GCC allows only where AVX-512 is enabled: this
 *  file is built without it, so the compiler never keeps anything there. */
#define TORIVAL_PROBE_ZMM(name, body, expected)                                       \
  bool name() {                                                                       \
    const std::int64_t in[8] = {1, 2, 3, 4, 5, 6, 7, 8};                              \
    std::int64_t out[8] = {};                                                         \
    __asm__ volatile("vmovdqu64 (%1), %%zmm0\n\t" body "\n\tvmovdqu64 %%zmm0, (%0)\n\t" \
                     "vzeroupper"                                                     \
                     :                                                                \
                     : "r"(out), "r"(in)                                              \
                     : "xmm0", "memory");                                    \
    return out[7] == (expected);                                                      \
  }

TORIVAL_PROBE_ZMM(Avx512f, "vpaddq %%zmm0, %%zmm0, %%zmm0", 16)
TORIVAL_PROBE_ZMM(Avx512dq, "vpmullq %%zmm0, %%zmm0, %%zmm0", 64)
TORIVAL_PROBE_ZMM(Avx512cd, "vplzcntq %%zmm0, %%zmm0", 60)
// Words: the top word of 8 doubles to 16.
TORIVAL_PROBE_ZMM(Avx512bw, "vpaddw %%zmm0, %%zmm0, %%zmm0", 16)
// ymm16 exists only with an EVEX prefix on a 256-bit operation, which is what VL adds.
TORIVAL_PROBE_ZMM(Avx512vl,
                  "vmovdqa64 %%ymm0, %%ymm16\n\tvpaddq %%ymm16, %%ymm16, %%ymm16\n\t"
                  "vinserti64x4 $1, %%ymm16, %%zmm0, %%zmm0",
                  8)
#undef TORIVAL_PROBE_ZMM

enum class Register { Ebx, Ecx };

/** A feature's CPUID bit and an instruction of it. The bits are written out again from the
 *  processor manuals on purpose: a test that read the detection's own table could not catch a
 *  wrong bit in it. */
struct Probe {
  std::string_view Flag;
  std::uint32_t Leaf;
  Register In;
  unsigned Bit;
  bool (*Run)();
};

constexpr std::array<Probe, 21> Probes = {{
    {"cx16", 1, Register::Ecx, 13, Cx16},
    {"lahf_lm", 0x80000001, Register::Ecx, 0, LahfInLongMode},
    {"popcnt", 1, Register::Ecx, 23, Popcnt},
    {"pni", 1, Register::Ecx, 0, Sse3},
    {"ssse3", 1, Register::Ecx, 9, Ssse3},
    {"sse4_1", 1, Register::Ecx, 19, Sse41},
    {"sse4_2", 1, Register::Ecx, 20, Sse42},
    {"avx", 1, Register::Ecx, 28, Avx},
    {"avx2", 7, Register::Ebx, 5, Avx2},
    {"bmi1", 7, Register::Ebx, 3, Bmi1},
    {"bmi2", 7, Register::Ebx, 8, Bmi2},
    {"f16c", 1, Register::Ecx, 29, F16c},
    {"fma", 1, Register::Ecx, 12, Fma},
    {"abm", 0x80000001, Register::Ecx, 5, Lzcnt},
    {"movbe", 1, Register::Ecx, 22, Movbe},
    {"xsave", 1, Register::Ecx, 26, Xsave},
    {"avx512f", 7, Register::Ebx, 16, Avx512f},
    {"avx512dq", 7, Register::Ebx, 17, Avx512dq},
    {"avx512cd", 7, Register::Ebx, 28, Avx512cd},
    {"avx512bw", 7, Register::Ebx, 30, Avx512bw},
    {"avx512vl", 7, Register::Ebx, 31, Avx512vl},
}};

bool CpuidReports(const Probe& probe) {
  if (static_cast<std::uint32_t>(__get_cpuid_max(probe.Leaf & 0x80000000U, nullptr)) <
      probe.Leaf) {
    return false;
  }
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid_count(probe.Leaf, 0, eax, ebx, ecx, edx);
  return (((probe.In == Register::Ebx ? ebx : ecx) >> probe.Bit) & 1U) != 0;
}

/** Runs the instruction in a child, so that an illegal instruction ends the child alone. */
bool RunsInChild(bool (*run)()) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) _exit(run() ? 0 : 1);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::optional<bool> Executes(std::string_view feature) {
  for (const Probe& probe : Probes) {
    if (probe.Flag == feature) return CpuidReports(probe) && RunsInChild(probe.Run);
  }
  return std::nullopt;
}

}  // namespace torival::probe

#else

namespace torival::probe {
std::optional<bool> Executes(std::string_view) { return std::nullopt; }
}  // namespace torival::probe

#endif
