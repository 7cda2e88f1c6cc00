#include "platform/window/dialog_font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include "platform/dialog.h"

namespace platform {

QFont DialogFont(const char* family, int pointSize) {
  QFont font;
  font.setFamilies(QStringList{QString::fromUtf8(family), QStringLiteral("IPAPGothic")});
  font.setPixelSize(MulDiv(pointSize, 96, 72));
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

BaseUnits DialogBaseUnits(const QFont& font) {
  const QFontMetrics fm(font);
  const int cx = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const bool standIn = QFontInfo(font).family() == QStringLiteral("IPAPGothic") && !font.families().isEmpty() &&
                       font.families().first() != QStringLiteral("IPAPGothic");
  const int height = standIn && font.pixelSize() > 0 ? font.pixelSize() : fm.height();
  return BaseUnits{(cx / 26 + 1) / 2, height};
}

}  // namespace platform
