#pragma once

// What the program puts into a sequence field in place of what the learner had there: the input
// rules' default pattern, «Произвольно», a copied coded form, a shown solution. Nothing is lost
// by it: the editions keep what was there, say what replaced it, and put it back on «Вернуть».

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "signal/LineCode.h"

namespace torival {

/** Why the program replaced a field's text. */
enum class ReplacedBy { DefaultPattern, RandomBits, CodedForm, Solution };

/** What one field held before the program replaced it, and why it did. */
struct Replaced {
  std::size_t Field = 0;  ///< 0 for sequence 1, 1 for sequence 2
  std::string Before;
  ReplacedBy Why = ReplacedBy::DefaultPattern;
  /** Sequence 1's code before a solution replaced it too. */
  std::optional<LineCode> CodeBefore;
};

/** The learner's texts the program has replaced since they last took a field back or typed in
 *  it: the first replacement of a field keeps what the learner had, later ones keep it still. */
class Replacements {
 public:
  /** The program puts `after` into `field` in place of `before`; nothing is kept when nothing
   *  is lost (the field was empty, or held the same text). */
  void Add(std::size_t field, const std::string& before, const std::string& after, ReplacedBy why,
           std::optional<LineCode> codeBefore = std::nullopt);
  /** The learner typed in the field, or took everything back: what was kept of it goes. */
  void Forget(std::size_t field);
  void Clear() { Items.clear(); }

  const std::vector<Replaced>& Kept() const { return Items; }
  bool Empty() const { return Items.empty(); }
  /** What the notice beside «Вернуть» says: each field's replacement and how long its text
   *  was, in one line. */
  std::string Notice() const;

 private:
  std::vector<Replaced> Items;
};

}  // namespace torival
