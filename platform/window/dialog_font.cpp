#include "platform/window/dialog_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include "platform/dialog.h"

namespace platform {

QFont DialogFont(const char* family, int pointSize) {
  QFont font;
  // A family that is not installed is not asked for: looking for it would
  // have the font database search every font for a fallback.
  const QString asked = QString::fromUtf8(family);
  const QString standIn = QStringLiteral("IPAPGothic");
  font.setFamilies(QFontDatabase::hasFamily(asked) ? QStringList{asked, standIn} : QStringList{standIn});
  font.setPixelSize(MulDiv(pointSize, 96, 72));
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

BaseUnits DialogBaseUnits(const QFont& font, const char* family) {
  const QFontMetrics fm(font);
  const int cx = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const bool standIn =
      QFontInfo(font).family() == QStringLiteral("IPAPGothic") && QString::fromUtf8(family) != QStringLiteral("IPAPGothic");
  const int height = standIn && font.pixelSize() > 0 ? font.pixelSize() : fm.height();
  return BaseUnits{(cx / 26 + 1) / 2, height};
}

}  // namespace platform
