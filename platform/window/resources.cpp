#include "platform/window/resources.h"

#include <QIcon>
#include <QImage>
#include <QResource>
#include <QPixmap>
#include <QString>
#include <QtCore/qglobal.h>

#include "res/resources.h"

// Q_INIT_RESOURCE declares the resource's initializer in the enclosing
// namespace, which has to be the global one.
static void InitIconResources() { Q_INIT_RESOURCE(tavek_icons); }

namespace platform {

void InitResources() {
  static bool done = false;
  if (!done) {
    InitIconResources();
    done = true;
  }
}

QIcon LoadIcon(int id) {
  InitResources();
  QIcon icon;
  const QString folder = QString::fromUtf8(res::IconPath(id));
  if (folder.isEmpty()) return icon;
  for (const int size : {TAVEK_ICON_SIZES}) {  // the sizes the build drew
    // The pixels as shown, uncompressed in the program's image: the image
    // refers to them where they lie (the resource lives as long as the process).
    const QResource pixels(folder + QStringLiteral("/%1.argb").arg(size));
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != qint64(size) * size * 4) {
      continue;
    }
    const QImage image(pixels.data(), size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace platform
