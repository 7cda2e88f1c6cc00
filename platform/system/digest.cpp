#include "platform/digest.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace platform {

// Qt's own hash: the start loads no crypto library for it.
std::string Sha256(std::string_view bytes) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256);
  return std::string(digest.constData(), static_cast<std::size_t>(digest.size()));
}

}  // namespace platform
