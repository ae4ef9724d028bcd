#pragma once

// Numbers only the holder of a secret can compute: SHA-256 and HMAC-SHA256, so that a class's
// questions follow from the teacher's secret and nothing a learner holds gives their keys away.
// Written here rather than taken from a library because every edition (the page's WebAssembly
// and the static Windows torival-cli among them) must compute the same bytes without one.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace torival {

using Digest = std::array<std::uint8_t, 32>;

/** SHA-256 of bytes (FIPS 180-4). */
Digest Sha256(std::string_view bytes);

/** HMAC-SHA256 of a message under a key (RFC 2104). */
Digest HmacSha256(std::string_view key, std::string_view message);

/** A digest's first bytes in lower-case hex. */
std::string HexOf(const Digest& digest, std::size_t bytes);

/** A digest's first eight bytes as a number, the first byte highest. */
std::uint64_t NumberOf(const Digest& digest);

}  // namespace torival
