#pragma once

// What a teacher keeps on paper: a class's sheets without keys, the teacher's key and the
// class's marks, as PDF. A question and a signal are drawn one way (DrawQuestion, DrawSignal)
// for the sheets, the key, the question bank's pictures and the lab report alike.

#include <string>

#include "paper/Drawing.h"
#include "recalc/ClassTests.h"
#include "recalc/MoodleQuiz.h"

namespace torival {

/** The learners' sheets of a class's test, or with `key` the teacher's key, as a PDF's bytes:
 *  a learner per page or pages, each question numbered, its signals drawn over their bits, an
 *  empty grid of half bits to draw an encoding on, a box for each answer. */
std::string ClassSheetsPdf(const ClassTest& test, bool key);

/** A class's marks as a PDF's bytes: each learner's score, and charts of which kinds and which
 *  positions the class got wrong. */
std::string ClassMarksPdf(const ClassTest& test, const ClassMarks& marks);

/** The height a signal takes, in points. */
double SignalHeight(const QuestionSignal& signal);

/** The width a signal is drawn at on a sheet: as wide as a hand draws its bits comfortably. */
double SignalWidth(const QuestionSignal& signal);

/** Draws a signal `width` wide from `at`: a level per half bit as a line over a grid of half
 *  bits, the rows at the levels it may take, the bits (or the bits' numbers) over the columns;
 *  with no halves the empty grid to draw on, its rows wider apart for a hand. */
void DrawSignal(paper::Page& page, paper::Point at, double width, const QuestionSignal& signal);

/** A signal alone on a page of its size, as the question bank shows it. */
paper::Page SignalPicture(const QuestionSignal& signal);

/** Draws a question, numbered, with its signals and a box for each answer (the key's answer in
 *  it with `key`), across `width` from (x, top) down; returns its height. Into no page it only
 *  measures. */
double DrawQuestion(paper::Page* page, double x, double top, double width, int number,
                    const Exercise& question, bool key);

}  // namespace torival
