#pragma once

// What the editions say of the learner's input and files, filled in from the texts: the counters,
// the notices of fields, files and links, and what is said of a failure inside the program.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace torival {

/** What a sequence field's counter says of its `count` characters (a number as text, so that
 *  the page can fill it in itself). */
std::string CounterText(std::string_view count);

/** What a copy marker says when its coded form (`length` characters) is longer than the field
 *  of sequence 2 can hold (`limit`, MaxSequenceLength unless a field is set shorter). */
std::string DoesNotFitNotice(std::size_t length, std::size_t limit);

/** What a sequence field says of a text (pasted, or from a file) that would take it past its
 *  limit; the field keeps what it had. The numbers come as text, so that the page can fill them
 *  in itself. */
std::string TooLongForFieldNotice(std::string_view field, std::string_view length,
                                  std::string_view limit);

/** Where the character that stops a run stands: «Символ 17 в последовательности 2 — не 0 и не
 *  1». */
std::string NotABitNotice(int sequence, std::size_t position);

/** What is said of a file (`name`, as the learner sees it) that cannot be taken, and why. */
std::string FileNotice(std::string_view name, std::string_view reason);

/** What is said of a file (`name`) too large to be opened: larger than any session. */
std::string TooLargeFileNotice(std::string_view name, std::uintmax_t limitBytes);

/** What is said of a link to a session that cannot be taken; an empty reason when its data do
 *  not even read. */
std::string BrokenLinkNotice(std::string_view reason);

/** What the page says when the browser's storage cannot keep the sequences (0 and 1 for the
 *  first and the second, in any order) until the next visit. */
std::string UnkeptSequencesNotice(std::span<const std::size_t> sequences);

/** What an edition says when something fails inside it that the learner could not have caused,
 *  with what it knows of it. */
std::string InternalErrorNotice(std::string_view what);

}  // namespace torival
