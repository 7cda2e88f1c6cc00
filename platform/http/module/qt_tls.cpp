#include "platform/http/module/qt_tls.h"

#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <cstdlib>
#include <mutex>

#include "platform/tls/certificate_text.h"

namespace platform::http::qt {

namespace {

// The configuration that every request of the process gets, and what it was
// built from; the clients run on several threads.
struct SharedTls {
  std::mutex mutex;
  bool built = false;
  std::string caFile;  // TAVEK_TLS_CA_FILE then
  QSslConfiguration tls;
  unsigned builds = 0;
};

SharedTls& TheSharedTls() {
  static auto* shared = new SharedTls;  // never destroyed: requests may end during the exit
  return *shared;
}

QSslConfiguration Build(const std::string& caFile) {
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (!caFile.empty()) {
    QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
    cas += QSslCertificate::fromPath(QString::fromLocal8Bit(caFile.c_str()), QSsl::Pem);
    tls.setCaCertificates(cas);
  }
  return tls;
}

}  // namespace

QSslConfiguration TlsConfiguration() {
  const char* env = std::getenv("TAVEK_TLS_CA_FILE");
  const std::string caFile = env != nullptr ? env : "";
  SharedTls& shared = TheSharedTls();
  std::lock_guard<std::mutex> lock(shared.mutex);
  if (!shared.built || shared.caFile != caFile) {
    shared.tls = Build(caFile);
    shared.caFile = caFile;
    shared.built = true;
    ++shared.builds;
  }
  return shared.tls;
}

unsigned TlsConfigurationBuilds() {
  SharedTls& shared = TheSharedTls();
  std::lock_guard<std::mutex> lock(shared.mutex);
  return shared.builds;
}

bool PeerMatchesPin(const QNetworkReply* reply, const std::string& pin) {
  const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
  if (peer.isNull()) return false;
  return peer.digest(QCryptographicHash::Sha256).toHex().toStdString() == pin;
}

bool PeerIsFor(const QNetworkReply* reply, const QString& host) {
  const QByteArray der = reply->sslConfiguration().peerCertificate().toDer();
  const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
  X509* cert = d2i_X509(nullptr, &bytes, der.size());
  if (cert == nullptr) return false;
  int match = 0;
  if (!QHostAddress(host).isNull()) {
    match = X509_check_ip_asc(cert, host.toLatin1().constData(), 0);
  } else {
    const QByteArray name = QUrl::toAce(host);
    match = X509_check_host(cert, name.constData(), static_cast<std::size_t>(name.size()),
                            X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS, nullptr);
  }
  X509_free(cert);
  return match == 1;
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
