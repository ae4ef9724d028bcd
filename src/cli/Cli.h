#pragma once

// torival-cli: one recalculation from the command line, printed as JSON or CSV.

#include <iosfwd>
#include <string>
#include <vector>

namespace torival {

/** Exit status of bad input and of a wrong command line. */
inline constexpr int UsageStatus = 2;

/**
 * Runs the command with its arguments (without the program name). Output goes to out; messages,
 * errors and usage to err. Returns the exit status: 0, or UsageStatus with nothing on out.
 */
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace torival
