#include "platform/http/module/qt_tls.h"

#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <cstdlib>
#include <mutex>

#include "platform/tls/certificate_text.h"
#include "platform/tls/trust_source.h"

namespace platform::http::qt {

namespace {

// The configuration that every request of the process gets, and what it was
// built from; the clients run on several threads.
struct SharedTls {
  std::mutex mutex;
  bool built = false;
  std::string input;  // ModuleTrustInput then
  QSslConfiguration tls;
  unsigned builds = 0;
};

SharedTls& TheSharedTls() {
  static auto* shared = new SharedTls;  // never destroyed: requests may end during the exit
  return *shared;
}

// The authorities OpenSSL's own TLS trusts (SSL_CTX_set_default_verify_paths):
// the file of SSL_CERT_FILE, else OpenSSL's default file, and the hashed
// entries (<hash>.<n>) of each directory of SSL_CERT_DIR, else of OpenSSL's
// default directory. Qt's own list looks in fixed places and reads neither
// variable.
QList<QSslCertificate> OpenSslDefaultCas() {
  const char* fileEnv = std::getenv(X509_get_default_cert_file_env());
  const char* dirEnv = std::getenv(X509_get_default_cert_dir_env());
  QList<QSslCertificate> cas =
      QSslCertificate::fromPath(QString::fromLocal8Bit(fileEnv != nullptr ? fileEnv : X509_get_default_cert_file()),
                                QSsl::Pem);
  const QString dirs = QString::fromLocal8Bit(dirEnv != nullptr ? dirEnv : X509_get_default_cert_dir());
  static const QRegularExpression hashed(QStringLiteral("^[0-9a-f]{8}\\.[0-9]+$"));
  for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    for (const QFileInfo& entry : QDir(dir).entryInfoList(QDir::Files)) {
      if (hashed.match(entry.fileName()).hasMatch()) cas += QSslCertificate::fromPath(entry.filePath(), QSsl::Pem);
    }
  }
  return cas;
}

QSslConfiguration Build(const std::vector<std::string>& extraFiles) {
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  QList<QSslCertificate> cas = OpenSslDefaultCas();
  for (const std::string& caFile : extraFiles) {
    cas += QSslCertificate::fromPath(QString::fromLocal8Bit(caFile.c_str()), QSsl::Pem);
  }
  tls.setCaCertificates(cas);
  return tls;
}

}  // namespace

QSslConfiguration TlsConfiguration() {
  const std::vector<std::string> extraFiles = tls::ModuleExtraCaFiles();
  const std::string input = tls::ModuleTrustInput(extraFiles);
  SharedTls& shared = TheSharedTls();
  std::lock_guard<std::mutex> lock(shared.mutex);
  if (!shared.built || shared.input != input) {
    shared.tls = Build(extraFiles);
    shared.input = input;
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
