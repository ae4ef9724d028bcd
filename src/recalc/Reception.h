#pragma once

// The receiving end of a coded form of sequence 1: the transmission errors the learner marks or
// draws at random, what the form's decoder makes of the received digits, and how that compares
// with what was sent.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "coding/Decode.h"

namespace torival {

struct CodedFormKind;

/** One coded form received. Positions count from 1. */
struct Reception {
  std::string_view Form;     ///< the coded form's key
  std::string Received;      ///< the plain form with the errors made
  std::vector<int> Flipped;  ///< positions of the form the channel changed, ascending
  Decoding Decoded;          ///< what the form's decoder made of it
  std::vector<int> Errors;   ///< positions of sequence 1 whose decoded bit is not the one sent
};

/**
 * Receives the plain coded form `form` of `sent` (sequence 1) with the digits at `flips` changed.
 * A position given twice is changed twice, so it is not changed. A bit compares by its parity, as
 * the coders read it; an Unreadable bit, or one the form does not carry, is an error. Every
 * position must lie in the form (see FlipsOutsideNotice).
 */
Reception Receive(const CodedFormKind& kind, std::string_view sent, std::string_view form,
                  std::span<const int> flips);

/** Wrong bits per transmission error, when there was one. */
std::optional<double> Multiplication(const Reception& reception);

/**
 * Each position of a form of `length` digits, changed with probability `rate` on its own, drawn
 * from `seed`: the same seed gives the same positions in every edition.
 */
std::vector<int> RandomFlips(std::size_t length, double rate, std::uint64_t seed);

/** Why some positions cannot be changed in a form of `length` digits, or nothing when all can. */
std::optional<std::string> FlipsOutsideNotice(std::span<const int> flips, std::size_t length);

/** What a rate of errors must be, and the notice when it is not. */
inline constexpr double MaxErrorRate = 1.0;
std::optional<std::string> ErrorRateNotice(double rate);

}  // namespace torival
