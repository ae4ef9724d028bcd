#pragma once

// torival-cli: one recalculation from the command line, printed as JSON or CSV.

#include <iosfwd>
#include <string>
#include <vector>

namespace torival {

/** Exit status of bad input and of a wrong command line. */
inline constexpr int UsageStatus = 2;

/** Exit status when the output could not be written or the machine ran out of a resource
 *  (memory, threads). */
inline constexpr int FailureStatus = 1;

/**
 * Runs the command with its arguments (without the program name). Output goes to out; messages,
 * errors and usage to err. Returns the exit status: 0; UsageStatus with nothing on out; or
 * FailureStatus, after which out may hold part of the output.
 */
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace torival
