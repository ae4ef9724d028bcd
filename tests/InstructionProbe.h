#pragma once

// Whether this processor really has a feature, told by running one of its instructions rather
// than by a flag list: a kernel or hypervisor may hide or rename a flag the processor has.

#include <optional>
#include <string_view>

namespace torival::probe {

/** Whether CPUID reports the feature (named as /proc/cpuinfo names it) and one of its
 *  instructions, run in a child process, gives the right result there. Empty for a name this
 *  probe has no instruction for, and off x86-64. */
std::optional<bool> Executes(std::string_view feature);

}  // namespace torival::probe
