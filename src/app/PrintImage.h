#pragma once

// Printing the window as an image that keeps its on-screen physical size.

#include <QRectF>
#include <QSize>
#include <QString>
#include <string>

class QColor;
class QImage;
class QPagedPaintDevice;

/** Pixels per inch the window was designed for. */
inline constexpr double ScreenDpi = 96.0;

/** Where on the page an image of `pixels` goes: the top-left corner, pixels x device dpi / 96. */
QRectF PrintTarget(QSize pixels, double deviceDpiX, double deviceDpiY);

/** Space between the window's image and what is printed below it, in pixels. */
inline constexpr int PrintGap = 8;

/** `top` with `below` under it, PrintGap apart, on `background`: one image to print. */
QImage StackedImage(const QImage& top, const QImage& below, const QColor& background);

/** Draws the image on one page of the device. Raises RunError when the device cannot paint. */
void PrintWindowImage(QPagedPaintDevice& device, const QImage& image);

/** Whether the system has a default printer. */
bool HasDefaultPrinter();

/** Prints the image as one job on the system's default printer. Raises RunError when there is
 *  no default printer. */
void PrintOnDefaultPrinter(const QImage& image, const QString& jobName);

/** The page the printer would get, as a PDF's bytes (A4, the image at its physical size). */
std::string PrintedPdf(const QImage& image, const QString& title);
