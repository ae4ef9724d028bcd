#pragma once

// «Задания» as a graded activity in a learning management system (the page packed for SCORM
// 1.2): the exercises a learner is set, one of each kind, their variants drawn from the learner's
// id in the LMS; what each came to; and the score, the status and the kept data the page hands
// the LMS. The page only finds the LMS and passes these on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torival {

class LmsRecord {
 public:
  /** The exercises set for the learner with this id: the same for the same id on every visit. */
  explicit LmsRecord(std::string_view learner);

  struct Assigned {
    std::string_view Kind;
    std::uint64_t Variant = 0;
    bool Tried = false;
    bool Solved = false;  ///< answered right before its solution was shown
  };
  const std::vector<Assigned>& Exercises() const { return Set; }
  /** The first exercise not yet solved; the first of all when every one is. */
  const Assigned& Next() const;

  /** An exercise checked: right or not, and whether its solution had been shown. One that is not
   *  among the learner's counts for nothing. */
  void Checked(std::string_view kind, std::uint64_t variant, bool correct, bool solutionShown);

  int Score() const;
  int Most() const { return static_cast<int>(Set.size()); }
  /** The LMS's lesson status: "incomplete" until every exercise was tried, then "passed" at a
   *  score of `mastery` percent or more, else "failed". */
  std::string Status(int mastery) const;

  /** What the LMS keeps between visits (SCORM 1.2's suspend_data, 4096 characters at most). */
  std::string KeptData() const;
  /** Takes it back; false, changing nothing, when it is not the learner's. */
  bool Restore(std::string_view kept);

 private:
  std::vector<Assigned> Set;
};

/** The score needed to pass where the LMS names none, in percent. */
inline constexpr int DefaultMastery = 60;

}  // namespace torival
