// Build-time tool: turns an icon's PNG into the pixels the program shows
// as they stand (QImage::Format_ARGB32_Premultiplied, rows top to bottom,
// no header), so that loading an icon at run time decodes nothing.
//
//   icon_pixels IN.png SIZE OUT
//
// Fails (status 1) when the PNG cannot be read or is not SIZE x SIZE.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_pixels IN.png SIZE OUT\n");
    return 1;
  }
  const int size = std::atoi(argv[2]);
  QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull() || image.width() != size || image.height() != size) {
    std::fprintf(stderr, "icon_pixels: %s is not a %dx%d PNG\n", argv[1], size, size);
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[3]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[3]);
    return 1;
  }
  for (int y = 0; y < size; ++y) {
    const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
    if (out.write(row, qint64(size) * 4) != qint64(size) * 4) return 1;
  }
  return out.flush() ? 0 : 1;
}
