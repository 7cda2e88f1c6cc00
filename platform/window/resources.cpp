#include "platform/window/resources.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageReader>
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
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
    // Read as PNG by name: a reader left to detect the format (as QIcon::addFile
    // does) first asks every image plugin, which loads them all.
    QImageReader reader(dir.filePath(name), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace platform
