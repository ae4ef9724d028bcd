#pragma once

// A page of the paper drawing painted by Qt, for what has to be a raster picture: a chart
// saved or copied as PNG, a question bank's signals. The glyphs are the built-in faces' own, at
// the places the layout gave them, so a picture matches the PDF and SVG of the same page.

#include <QImage>
#include <QPainter>
#include <string>

#include "paper/Drawing.h"
#include "recalc/MoodleQuiz.h"

namespace torival {

/** Paints `page` with `painter`, a point as `scale` device pixels. */
void PaintPage(QPainter& painter, const paper::Page& page, double scale);

/** The page on white, `scale` pixels a point. */
QImage PageImage(const paper::Page& page, double scale);

/** The page as a PNG's bytes. */
std::string PagePng(const paper::Page& page, double scale);

/** A signal as a PNG's bytes, drawn as on the sheets, for a question bank. */
std::string SignalPng(const QuestionSignal& signal);

}  // namespace torival
