#pragma once

// A number as a learner types it into a field or an option, read the same in every edition and
// under every locale: a Russian desktop's decimal comma and the C locale's point alike.

#include <optional>
#include <string_view>

namespace torival {

/**
 * The number `text` spells, or none: blanks around it, an optional sign, digits with at most one
 * decimal point or comma (digits on at least one side of it), and an optional exponent (e or E,
 * an optional sign, digits). Nothing else is taken, and the process's locale plays no part. A
 * number beyond a double's range reads as the largest double of its sign, so that a range check
 * refuses it as too large rather than as no number.
 */
std::optional<double> ReadTypedNumber(std::string_view text);

}  // namespace torival
