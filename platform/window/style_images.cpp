#include "platform/window/style_images.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

namespace platform {
namespace {

// The hexadecimal form QPixmap::load puts into its cache key: each byte of the
// value in memory order, low nibble first.
template <typename T>
QString KeyHex(T value) {
  static const char kDigits[] = "0123456789abcdef";
  QString out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out += QLatin1Char(kDigits[bytes[i] & 0xf]);
    out += QLatin1Char(kDigits[bytes[i] >> 4]);
  }
  return out;
}

void Prime(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return;
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (image.isNull()) return;
  // QPixmap::load's key: the path, its time, its size and the pixmap type (0).
  const QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
                      KeyHex<unsigned>(static_cast<unsigned>(info.lastModified().toSecsSinceEpoch())) +
                      KeyHex<quint64>(static_cast<quint64>(info.size())) + KeyHex<unsigned>(0);
  QPixmapCache::insert(key, QPixmap::fromImage(image));
}

}  // namespace

void PrimeStyleImages() { Prime(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")); }

}  // namespace platform
