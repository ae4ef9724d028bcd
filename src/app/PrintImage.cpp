#include "PrintImage.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "signal/RunError.h"

QRectF PrintTarget(QSize pixels, double deviceDpiX, double deviceDpiY) {
  return {0.0, 0.0, pixels.width() * deviceDpiX / ScreenDpi,
          pixels.height() * deviceDpiY / ScreenDpi};
}

void PrintWindowImage(QPagedPaintDevice& device, const QImage& image) {
  QPainter painter;
  if (!painter.begin(&device)) throw torival::RunError("Printing failed");
  painter.drawImage(PrintTarget(image.size(), device.logicalDpiX(), device.logicalDpiY()), image);
  painter.end();
}

void PrintOnDefaultPrinter(const QImage& image, const QString& jobName) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) throw torival::RunError("There is no default printer currently selected");
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(jobName);
  PrintWindowImage(printer, image);
}
