#include "platform/http/module/qt_tls.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <cstdlib>

#include "platform/tls/certificate_text.h"

namespace platform::http::qt {

QSslConfiguration TlsConfiguration() {
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  const char* caFile = std::getenv("TAVEK_TLS_CA_FILE");
  if (caFile != nullptr && *caFile != '\0') {
    QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
    cas += QSslCertificate::fromPath(QString::fromLocal8Bit(caFile), QSsl::Pem);
    tls.setCaCertificates(cas);
  }
  return tls;
}

bool PeerMatchesPin(const QNetworkReply* reply, const std::string& pin) {
  const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
  if (peer.isNull()) return false;
  return peer.digest(QCryptographicHash::Sha256).toHex().toStdString() == pin;
}

std::string PeerFingerprint(const QNetworkReply* reply) {
  const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
  return peer.isNull() ? std::string() : peer.digest(QCryptographicHash::Sha256).toHex().toStdString();
}

std::string CertificateProblem(const QSslError& e, const std::string& host) {
  switch (e.error()) {
    case QSslError::CertificateExpired: return tls::certificate_text::kExpired;
    case QSslError::CertificateNotYetValid: return tls::certificate_text::kNotYetValid;
    case QSslError::HostNameMismatch: return tls::certificate_text::NotFor(host);
    case QSslError::CertificateRevoked: return "certificate has been revoked";
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted: return tls::certificate_text::kIssuerUnknown;
    default: return "certificate refused (" + std::to_string(static_cast<int>(e.error())) + ")";
  }
}

}  // namespace platform::http::qt
