#include "PrintImage.h"

#include <algorithm>

#include <QColor>
#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "Text.h"
#include "signal/RunError.h"

QRectF PrintTarget(QSize pixels, double deviceDpiX, double deviceDpiY) {
  return {0.0, 0.0, pixels.width() * deviceDpiX / ScreenDpi,
          pixels.height() * deviceDpiY / ScreenDpi};
}

QImage StackedImage(const QImage& top, const QImage& below, const QColor& background) {
  QImage stacked(std::max(top.width(), below.width()), top.height() + PrintGap + below.height(),
                 QImage::Format_RGB32);
  stacked.fill(background);
  QPainter painter(&stacked);
  painter.drawImage(0, 0, top);
  painter.drawImage(0, top.height() + PrintGap, below);
  return stacked;
}

void PrintWindowImage(QPagedPaintDevice& device, const QImage& image) {
  QPainter painter;
  if (!painter.begin(&device)) throw torival::RunError(std::string(torival::TextOf("print.failed")));
  painter.drawImage(PrintTarget(image.size(), device.logicalDpiX(), device.logicalDpiY()), image);
  painter.end();
}

bool HasDefaultPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

std::string PrintedPdf(const QImage& image, const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("torival"));
    PrintWindowImage(writer, image);
  }
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

void PrintOnDefaultPrinter(const QImage& image, const QString& jobName) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) throw torival::RunError(std::string(torival::TextOf("print.noPrinter")));
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(jobName);
  PrintWindowImage(printer, image);
}
