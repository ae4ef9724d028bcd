#pragma once

// What an x86-64 processor offers, read off CPUID and the operating system's saved state, for
// choosing among the sweep's copies compiled for wider instruction sets. Each copy may use every
// feature of its -march level, so a copy is chosen only when all of them are present; a
// processor lacking any one gets a slower copy, never an illegal instruction.

#include <span>
#include <string_view>

namespace torival {

/** The psABI levels the sweep is compiled for beyond the x86-64 baseline (x86-64-v2, v3 and
 *  v4). */
enum class IsaLevel { V2, V3, V4 };

/** The features a level lets the compiler emit (its own and those of the levels below), named
 *  as Linux's /proc/cpuinfo spells them. */
std::span<const std::string_view> IsaLevelFeatures(IsaLevel level);

/** Whether this processor has every feature of the level and the operating system saves the
 *  registers they use. Always false off x86-64. */
bool ProcessorHas(IsaLevel level);

}  // namespace torival
