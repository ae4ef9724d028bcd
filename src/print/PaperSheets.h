#pragma once

// What a teacher and a learner keep on paper, as PDF through Qt's own PDF writer: a class's
// sheets without keys, the teacher's key and the class's marks. Every one of them draws a
// question and a signal the same way (QuestionDrawing), so that a sheet, a key and a report
// read alike.

#include <QPainter>
#include <QRectF>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "recalc/ClassTests.h"
#include "recalc/MoodleQuiz.h"
#include "recalc/Export.h"

namespace torival {

/** The learners' sheets of a class's test, or with `key` the teacher's key, as a PDF's bytes:
 *  a learner per page or pages, each question numbered, its signals drawn over their bits, an
 *  empty grid of half bits to draw an encoding on, a box for each answer. */
std::string ClassSheetsPdf(const ClassTest& test, bool key);

/** A class's marks as a PDF's bytes: each learner's score, and charts of which kinds and which
 *  positions the class got wrong. */
std::string ClassMarksPdf(const ClassTest& test, const ClassMarks& marks);

/** A lab report as a PDF's bytes: the head, each sequence with its bits, code and rule, its
 *  signal with the bits over their intervals, both spectra with a legend naming the codes and
 *  the axis in rad per bit with π and 2π marked, the shown coded form and the properties. */
std::string ReportPdf(const ReportContent& content);

/** How a page is laid out, in the painter's units (points at the writer's resolution). */
struct PaperLook {
  double Unit = 1.0;  ///< device units per point
  double Width = 0.0;  ///< of the printable area
  double Height = 0.0;
};

/** The height a signal takes. */
double SignalHeight(const PaperLook& look, const QuestionSignal& signal);

/** Draws a signal `width` wide from `at`: a level per half bit as a line over a grid of half
 *  bits, the rows at the levels it may take, the bits (or the bits' numbers) over the columns;
 *  with no halves the empty grid to draw on, its rows wider apart for a hand. */
void DrawSignal(QPainter& painter, const PaperLook& look, QPointF at, double width,
                const QuestionSignal& signal);

/** A signal as a PNG's bytes, drawn as on the sheets, for a question bank. */
std::string SignalPng(const QuestionSignal& signal);

/** Draws a question, numbered, with its signals and a box for each answer (the key's answer in
 *  it with `key`), from `top` down; returns its height. With `measure` it only measures. */
double DrawQuestion(QPainter& painter, const PaperLook& look, double top, int number,
                    const Exercise& question, bool key, bool measure);

}  // namespace torival
