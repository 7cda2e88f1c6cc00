#include "platform/app_name.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace platform {

std::string ApplicationName() {
  // argv[0] as started, so that a copy under another name is another application.
  const QStringList args = QCoreApplication::arguments();
  const QString path = args.isEmpty() ? QStringLiteral("tavek") : args.first();
  const QFileInfo info(path);
  const QString name = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  return name.toStdString();
}

std::string ApplicationTitle() { return "TAVEK"; }

}  // namespace platform
